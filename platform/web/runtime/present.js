// Shows the game's portrait surface on the canvas turned to landscape, each canvas pixel the
// nearest surface pixel: sharp at any size. It draws with WebGL directly, beside the OpenGL ES
// emulation the game draws through, so it restores every piece of WebGL state it touches; the
// emulation then finds the context as it left it. Only state the browser keeps on its own
// side is asked for: a question that must go to the GPU process waits for all the frame's
// drawing to finish first. So the framebuffer to restore comes from the caller, and the
// colour mask is left as the game set it (the game never masks red, green or blue, and the
// canvas has no alpha).
(function () {
  "use strict";
  const q = (Module["quorvane"] = Module["quorvane"] || {});
  let program = null, quad = null, sampler = null;

  const kVertex =
    "attribute vec2 corner;\n" +
    "varying vec2 landscape;\n" +
    "void main() {\n" +
    "  landscape = vec2(corner.x + 1.0, 1.0 - corner.y) * 0.5;\n" +
    "  gl_Position = vec4(corner, 0.0, 1.0);\n" +
    "}\n";
  // Landscape (u across, v down) is the surface's column 1 - v and row 1 - u (its rows count
  // from the bottom, as GL stores them).
  const kFragment =
    "precision mediump float;\n" +
    "uniform sampler2D surface;\n" +
    "varying vec2 landscape;\n" +
    "void main() {\n" +
    "  gl_FragColor = vec4(texture2D(surface, vec2(1.0 - landscape.y, 1.0 - landscape.x)).rgb, 1.0);\n" +
    "}\n";

  function compile(gl, type, source) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    return shader;
  }

  function setUp(gl) {
    program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, kVertex));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, kFragment));
    gl.bindAttribLocation(program, 0, "corner");
    gl.linkProgram(program);
    sampler = gl.getUniformLocation(program, "surface");
    quad = gl.createBuffer();
    const previous = gl.getParameter(gl.ARRAY_BUFFER_BINDING);
    gl.bindBuffer(gl.ARRAY_BUFFER, quad);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.bindBuffer(gl.ARRAY_BUFFER, previous);
  }

  // With the test mode's fixed clock frames come faster than the browser shows them; drawing
  // each into the canvas would make every one wait for the browser's compositing, so only
  // those a display would show (one every 1/60 s of real time) are drawn there.
  let lastShown = -Infinity;
  q.present = function (texture, framebuffer, fixedClock) {
    if (fixedClock && !(Module["quorvaneSettings"] || {}).paced) {
      const now = performance.now();
      if (now - lastShown < 1000 / 60) return;
      lastShown = now;
    }
    const gl = GLctx;
    if (!gl || !GL.textures[texture]) return;
    if (!program) setUp(gl);
    const canvas = gl.canvas;

    const saved = {
      program: gl.getParameter(gl.CURRENT_PROGRAM),
      arrayBuffer: gl.getParameter(gl.ARRAY_BUFFER_BINDING),
      activeTexture: gl.getParameter(gl.ACTIVE_TEXTURE),
      viewport: gl.getParameter(gl.VIEWPORT),
      blend: gl.isEnabled(gl.BLEND),
      depth: gl.isEnabled(gl.DEPTH_TEST),
      cull: gl.isEnabled(gl.CULL_FACE),
      scissor: gl.isEnabled(gl.SCISSOR_TEST),
      stencil: gl.isEnabled(gl.STENCIL_TEST),
      attribEnabled: gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_ENABLED),
      attribBuffer: gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING),
      attribSize: gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_SIZE),
      attribType: gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_TYPE),
      attribNormalized: gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_NORMALIZED),
      attribStride: gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_STRIDE),
      attribOffset: gl.getVertexAttribOffset(0, gl.VERTEX_ATTRIB_ARRAY_POINTER),
    };
    gl.activeTexture(gl.TEXTURE0);
    const savedTexture = gl.getParameter(gl.TEXTURE_BINDING_2D);

    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.disable(gl.BLEND);
    gl.disable(gl.DEPTH_TEST);
    gl.disable(gl.CULL_FACE);
    gl.disable(gl.SCISSOR_TEST);
    gl.disable(gl.STENCIL_TEST);
    gl.useProgram(program);
    gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
    gl.uniform1i(sampler, 0);
    gl.bindBuffer(gl.ARRAY_BUFFER, quad);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);

    if (saved.attribBuffer) {
      gl.bindBuffer(gl.ARRAY_BUFFER, saved.attribBuffer);
      gl.vertexAttribPointer(0, saved.attribSize, saved.attribType, saved.attribNormalized,
                             saved.attribStride, saved.attribOffset);
    }
    if (!saved.attribEnabled) gl.disableVertexAttribArray(0);
    gl.bindBuffer(gl.ARRAY_BUFFER, saved.arrayBuffer);
    gl.bindTexture(gl.TEXTURE_2D, savedTexture);
    gl.activeTexture(saved.activeTexture);
    gl.useProgram(saved.program);
    if (saved.blend) gl.enable(gl.BLEND);
    if (saved.depth) gl.enable(gl.DEPTH_TEST);
    if (saved.cull) gl.enable(gl.CULL_FACE);
    if (saved.scissor) gl.enable(gl.SCISSOR_TEST);
    if (saved.stencil) gl.enable(gl.STENCIL_TEST);
    const v = saved.viewport;
    gl.viewport(v[0], v[1], v[2], v[3]);
    gl.bindFramebuffer(gl.FRAMEBUFFER, GL.framebuffers[framebuffer] || null);
  };
})();
