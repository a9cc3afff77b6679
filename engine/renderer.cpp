/*
 * Draws textured quads, triangles, lines, points and bands through fixed-function OpenGL ES. It
 * keeps its own copies of the model, view and projection matrices beside GL's, so that points can
 * be projected and rays picked on the CPU. A frame starts with BeginFrame3D, which updates the
 * camera, loads the view and resets blending; 2D calls then switch GL to landscape pixels through
 * Set2DMode. The blend mode and bound texture are recorded as they are set, because the quad path
 * reads them to skip or cut what would not show. Textures are loaded by name, owned by the cache
 * and freed together.
 */
#include "engine/renderer.h"

#include "platform/gles.h"

#include <algorithm>
#include <cmath>

namespace {

// Corners go round the quad in order, so the two triangles share the diagonal from 0 to 2. Corner
// arrays drawn with these indices must keep that order.
const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
const uint16_t kSegmentIndices[2] = {0, 1};
// One pair per corner, in the order DrawBand lays its corners out: the whole texture is stretched
// over each band.
const float kBandUV[8] = {0, 0, 1, 0, 1, 1, 0, 1};

// Projected band points live here rather than on the stack or the heap; no band list of the
// game comes near the size.
constexpr int kMaxProjectedPoints = 512;
// One buffer for the whole process, overwritten by each DrawProjectedBands call; its contents mean
// nothing once that call returns.
float g_projectedPoints[kMaxProjectedPoints * 2];

// A kind other than 2 or 3 is drawn as separate triangles.
GLenum TriangleMode(int kind) {
    if (kind == 2) return GL_TRIANGLE_STRIP;
    if (kind == 3) return GL_TRIANGLE_FAN;
    return GL_TRIANGLES;
}

// A sprite size as the whole pixels its padded rectangle is built from. Sizes come from layouts
// and images, so a wild value (NaN, or beyond int) is pinned instead of reaching the float to
// int conversion, whose result would be undefined; NextPowerOfTwo stops at 2^30 as well.
int WholePixels(float v) {
    constexpr int kLargest = 1 << 30;
    // Written as a negated comparison so that NaN, which fails every comparison, ends here as 0
    // along with negatives.
    if (!(v > 0)) return 0;
    if (v >= float(kLargest)) return kLargest;
    return int(v);
}

// Channels 0, 1 and 2 are red, green and blue as fractions of 1. The colour stays current in GL,
// so each draw sets its own first.
void SetColour(uint32_t colour, float alpha) {
    glColor4f(ColourChannel(colour, 0), ColourChannel(colour, 1), ColourChannel(colour, 2), alpha);
}

}  // namespace

Renderer::Renderer() {
    // Meshes nest a few part transforms; reserving now keeps the first frames off the heap.
    modelStack.reserve(16);
    // A starting size only; BeginFrame3D and SetViewport replace it with the surface's own.
    glViewport(0, 0, 640, 480);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// Deletes GL textures, so the GL context must still be current when the renderer is destroyed.
Renderer::~Renderer() { ReleaseAllGraphics(); }

void Renderer::ReleaseAllGraphics() { ClearTextures(); }

// The size and the turn must be stored before the projection is built, since its aspect comes from
// them. The GL viewport is left alone here; BeginFrame3D or SetViewport sets it.
void Renderer::SetScreen(int width, int height, bool isRotated) {
    surfaceWidth = width;
    surfaceHeight = height;
    rotated = isRotated;
    UpdateProjection();
}

// Covers the surface exactly, without shake, so quads may be cut to their ink again. The
// projection and the viewport matrix keep the size they were built with.
void Renderer::SetViewport(int width, int height) {
    surfaceWidth = width;
    surfaceHeight = height;
    glViewport(0, 0, width, height);
    viewportOneToOne_ = true;
}

// Landscape width: a turned surface of 320 by 480 gives 480 here and 320 from GetScreenHeight.
int Renderer::GetScreenWidth() const { return rotated ? surfaceHeight : surfaceWidth; }

int Renderer::GetScreenHeight() const { return rotated ? surfaceWidth : surfaceHeight; }

// GL's colour mask applies to clears too, so after BeginFrame3D the surface's alpha channel keeps
// its old value.
void Renderer::Clear(const float rgb[3]) {
    glClearColor(rgb[0], rgb[1], rgb[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The aspect is height over width, so 480 by 320 passes 0.667. The viewport matrix is rebuilt
// last, and screenTransform takes it up at the next UpdateDerived; BeginFrame3D and Set2DMode both
// follow with a SetView, which runs it.
void Renderer::UpdateProjection() {
    Matrix4 p;
    Perspective(p, camera.near, camera.far, camera.fovY,
                float(GetScreenHeight()) / float(GetScreenWidth()));
    SetProjection(p);
    camera.SetProjectionMatrix(p);
    UpdateViewportMatrix();
}

// Only GL's matrix gets the quarter turn for a rotated surface. The stored projection stays
// unturned, which keeps Project and PickRay in landscape coordinates.
void Renderer::SetProjection(const Matrix4& p) {
    projection = p;
    UpdateDerived();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (rotated) glRotatef(-90, 0, 0, 1);
    glMultMatrixf(projection.m);
    glMatrixMode(GL_MODELVIEW);
}

void Renderer::SetView(const Matrix4& v) {
    view = v;
    UpdateDerived();
    LoadModelView();
}

// The model is no part of viewProjection or screenTransform, so only the modelview needs
// refreshing.
void Renderer::SetModel(const Matrix4& m) {
    model = m;
    LoadModelView();
}

// Replaces whatever modelview GL holds, including the turn Set2DMode loads. After a model or view
// change in 2D, only a forced Set2DMode brings the 2D matrices back.
void Renderer::LoadModelView() {
    MultiplyInto(view, model, modelView);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView.m);
}

// The order matters: each product uses the one above it, and screenTransform ends as viewport
// times projection times view, taking world points to landscape pixels.
void Renderer::UpdateDerived() {
    MultiplyInto(view, model, modelView);
    MultiplyInto(projection, view, viewProjection);
    MultiplyInto(viewportMatrix, viewProjection, screenTransform);
}

// Maps the -1 to 1 range to pixels with y turned to run downward. At 480 by 320, x = -1 gives 0
// and x = 1 gives 480, while y = 1 gives 160 - 160 = 0, the top edge.
void Renderer::UpdateViewportMatrix() {
    const float w = float(GetScreenWidth()), h = float(GetScreenHeight());
    viewportMatrix = Matrix4();
    viewportMatrix.m[0] = w / 2;
    viewportMatrix.m[5] = -h / 2;
    viewportMatrix.m[12] = w / 2;
    viewportMatrix.m[13] = h / 2;
}

// The new transform acts inside the current one. The old model is copied first because the product
// is written into model, which is also an operand.
void Renderer::PushModel(const Matrix4& m) {
    modelStack.push_back(model);
    const Matrix4 previous = model;
    MultiplyInto(previous, m, model);
    LoadModelView();
}

// Restores the saved matrix itself rather than undoing the product, so nested pushes leave no
// rounding error. An extra pop gives a default matrix instead of reading an empty stack.
void Renderer::PopModel() {
    if (modelStack.empty()) {
        model = Matrix4();
    } else {
        model = modelStack.back();
        modelStack.pop_back();
    }
    LoadModelView();
}

// The camera is updated first, as its view and its dirty flag are read straight after. The
// projection is reloaded only when that flag is set; otherwise GL keeps the one it has. Blending
// starts each frame as additive.
void Renderer::BeginFrame3D(float dt) {
    camera.Update(dt);
    if (camera.projectionDirty) UpdateProjection();
    SetView(camera.view);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    blendMode_ = kBlendAdditive;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    in2D = false;
    // The shake moves and stretches the viewport: scale 2 and offset 3 shift it by 6 pixels and
    // widen it by 6.
    const float k = g_shakeScale, sx = g_shakeOffset[0], sy = g_shakeOffset[1];
    const int dx = int(k * sx), dy = int(k * sy);
    glViewport(dx, dy, int(float(surfaceWidth) + k * sx), int(float(surfaceHeight) + k * sy));
    // The size is tested apart from the shift because truncation treats them differently: a shake
    // of -0.4 shifts by 0, yet a width of 640 becomes int(639.6) = 639, which is no longer one to
    // one.
    viewportOneToOne_ = dx == 0 && dy == 0 && int(float(surfaceWidth) + k * sx) == surfaceWidth &&
                        int(float(surfaceHeight) + k * sy) == surfaceHeight;
}

// Only GL's matrices change on entering 2D; the stored view and projection stay, and going back to
// 3D reloads from them and the camera. Force reloads even when the flag already agrees, for when
// something else has replaced GL's matrices.
void Renderer::Set2DMode(bool twoD, bool force) {
    if (twoD == in2D && !force) return;
    if (!twoD) {
        UpdateProjection();
        SetView(view);
        in2D = false;
        return;
    }
    const float ws = float(surfaceWidth), hs = float(surfaceHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(ws, 0, 0, hs, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Turns landscape pixels onto the upright surface: (x, y) becomes (y, hs - x). On a 320 by 480
    // surface, (0, 0) lands at (0, 480), which this projection shows at the top right, matching
    // the turn SetProjection applies in 3D.
    if (rotated) {
        glTranslatef(0, hs, 0);
        glRotatef(-90, 0, 0, 1);
    }
    in2D = true;
}

// An unknown mode changes nothing. BeginFrame3D sets additive again, so a choice lasts at most
// until the next frame starts.
void Renderer::SetBlendMode(int mode) {
    switch (mode) {
        case kBlendAdditive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case kBlendTransparent: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
        case kBlendAddIgnoringAlpha: glBlendFunc(GL_ONE, GL_ONE); break;
        default: return;
    }
    // Before the first 3D frame blending is off, whatever the function.
    if (blendMode_ != 0) blendMode_ = mode;
}

// False selects additive blending; it does not turn blending off.
void Renderer::SetAlphaBlend(bool normal) { SetBlendMode(normal ? kBlendTransparent : kBlendAdditive); }

void Renderer::SetCulling(bool on) {
    if (on) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void Renderer::DisableLineSmoothing() { glDisable(GL_LINE_SMOOTH); }

// Null turns texturing off for plain coloured shapes. A texture without a GL name binds name 0.
// The pointer is only remembered, never owned.
void Renderer::BindTexture(const Texture* texture) {
    bound_ = texture;
    if (!texture) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture->glName < 0 ? 0 : texture->glName));
}

// The mipmap and smoothing choices count only on the first request for a name; later calls return
// the cached texture as it is. A new texture is cached whatever its loading gave, so the file is
// not tried again on each call, and it becomes the bound one, while a cached one is returned
// unbound.
Texture* Renderer::GetTexture(std::string_view name, bool mipmaps, bool smooth) {
    auto found = textures.find(name);
    if (found != textures.end()) return found->second;
    Texture* texture = new Texture;
    texture->mipmaps = mipmaps;
    texture->smooth = smooth;
    const std::string key(name);
    texture->LoadFile(key);
    textures.emplace(key, texture);
    BindTexture(texture);
    return texture;
}

// Never loads: a name not yet in the cache turns texturing off.
void Renderer::BindTextureByName(std::string_view name) {
    auto found = textures.find(name);
    BindTexture(found == textures.end() ? nullptr : found->second);
}

// Every pointer GetTexture has handed out dangles after this, so holders must fetch theirs again.
// GL ignores name 0 in a delete, which covers textures that never got a name.
void Renderer::ClearTextures() {
    bound_ = nullptr;  // the texture object it named goes, and GL binds none in its place
    for (auto& entry : textures) {
        GLuint name = GLuint(entry.second->glName < 0 ? 0 : entry.second->glName);
        glDeleteTextures(1, &name);
        entry.second->glName = -1;
        delete entry.second;
    }
    textures.clear();
}

// False means the draw cannot change the picture. Black at alpha 0.5 is skipped in additive mode
// but drawn in transparent mode, where it darkens. With blending off, recorded as 0, nothing is
// skipped.
bool Renderer::BlendingShows(uint32_t colour, float alpha) const {
    // Blending as the frame starts it (source alpha, one) and the normal transparency both
    // leave the picture alone where the source alpha is 0; the additive modes add nothing
    // where the colour is black.
    if ((blendMode_ == kBlendAdditive || blendMode_ == kBlendTransparent) && alpha <= 0) return false;
    if ((blendMode_ == kBlendAdditive || blendMode_ == kBlendAddIgnoringAlpha) && (colour & 0xFFFFFF) == 0) return false;
    return true;
}

// Takes the corners in either order, in landscape pixels; a box that just touches an edge counts
// as on screen.
bool Renderer::OnScreen(float x1, float y1, float x2, float y2) const {
    const float w = float(GetScreenWidth()), h = float(GetScreenHeight());
    return !(std::max(x1, x2) < 0 || std::min(x1, x2) > w || std::max(y1, y2) < 0 ||
             std::min(y1, y2) > h);
}

// With blending off even clear texels overwrite the picture, so a quad may not be trimmed then;
// null tells the caller to draw it whole.
const Texture* Renderer::InkedTexture() const {
    if (blendMode_ == 0 || !bound_ || !bound_->inkFound || bound_->glName <= 0) return nullptr;
    return bound_;
}

// Leaves 2D mode on, even when the quad is skipped, so a run of quads loads the matrices once.
// Rotation is in degrees, clockwise on screen.
void Renderer::DrawQuad2D(float x1, float y1, float x2, float y2, uint32_t colour, float alpha,
                          float rotation, float u0, float v0, float u1, float v1) {
    Set2DMode(true, false);
    if (!BlendingShows(colour, alpha)) return;
    if (rotation != 0) {
        // Turned, it may reach anywhere within half its diagonal of the centre.
        const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        // For a quad of 30 by 40 the diagonal is 50, so the reach is 25 each way.
        const float reach = std::hypot(x2 - x1, y2 - y1) / 2;
        if (!OnScreen(cx - reach, cy - reach, cx + reach, cy + reach)) return;
    } else if (!OnScreen(x1, y1, x2, y2)) {
        return;
    }
    TexturedQuad q{x1, y1, x2, y2, u0, v0, u1, v1};
    if (const Texture* t = InkedTexture()) {
        // When alpha is ignored, a texel with zero alpha still adds its colour, so the box must
        // come from colour instead.
        const TexelBox& ink = blendMode_ == kBlendAddIgnoringAlpha ? t->colourInk : t->alphaInk;
        const int32_t margin = FilterMargin(*t, q, t->paddedWidth, t->paddedHeight);
        // A turned quad's part would turn about another centre; a shaken viewport scales the
        // picture off the grid that cutting relies on.
        const bool cut = rotation == 0 && viewportOneToOne_;
        // A false result drops the quad altogether, which can happen for turned quads too.
        if (!CutToInk(q, ink, t->paddedWidth, t->paddedHeight, margin, cut)) return;
    }
    float xy[8] = {q.x1, q.y1, q.x2, q.y1, q.x2, q.y2, q.x1, q.y2};
    const float uv[8] = {q.u0, q.v0, q.u1, q.v0, q.u1, q.v1, q.u0, q.v1};
    if (rotation != 0) {
        // About the whole quad's centre, as if it were drawn whole.
        const double a = double(rotation) * 0.017453292;
        const double c = std::cos(a), s = std::sin(a);
        const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
        for (int i = 0; i < 4; ++i) {
            const double dx = xy[2 * i] - cx, dy = xy[2 * i + 1] - cy;
            xy[2 * i] = float(cx + dx * c - dy * s);
            xy[2 * i + 1] = float(cy + dx * s + dy * c);
        }
    }
    SetColour(colour, alpha);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // These arrays are on the stack, which is enough: GL reads client arrays before glDrawElements
    // returns.
    glVertexPointer(2, GL_FLOAT, 0, xy);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuadIndices);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Works out position and size from the modes, shifts by the anchors, then pads the size to powers
// of two for drawing. The texture coordinates span the padded rectangle, not the visible size.
void Renderer::DrawSprite(const SpriteDesc& d) {
    const float ws = float(surfaceWidth), hs = float(surfaceHeight);
    float x = d.x, y = d.y;
    // Fractions of the landscape screen: on a 320 by 480 surface, (0.5, 0.5) gives (240, 160).
    if (d.positionMode == 10) {
        x = d.x * hs;
        y = d.y * ws;
    }
    float w = 0, h = 0;
    switch (d.sizeMode) {
        case 5:
            if (d.texture) {
                w = float(d.texture->width);
                h = float(d.texture->height);
            }
            break;
        // Both sides scale by the landscape height, so equal fractions stay square: 0.25 by 0.5 on
        // a surface 320 wide gives 80 by 160.
        case 6: w = d.w * ws; h = d.h * ws; break;
        case 7:
            w = float(NextPowerOfTwo(WholePixels(d.w * ws)));
            h = float(NextPowerOfTwo(WholePixels(d.h * ws)));
            break;
        case 8: w = d.w; h = d.h; break;
        case 9:
            w = float(NextPowerOfTwo(WholePixels(d.w)));
            h = float(NextPowerOfTwo(WholePixels(d.h)));
            break;
        default: break;
    }
    // Anchors use the size before padding, so the padding spills to the right and below without
    // moving the picture.
    if (d.horizontalAnchor == 1) x -= w;
    if (d.horizontalAnchor == 2) x -= w / 2;
    if (d.verticalAnchor == 2) y -= h / 2;
    if (d.verticalAnchor == 4) y -= h;
    const float pw = float(NextPowerOfTwo(WholePixels(w)));
    const float ph = float(NextPowerOfTwo(WholePixels(h)));
    // Must come before the quad, which reads the bound texture to find its ink.
    BindTexture(d.texture);
    DrawQuad2D(x, y, x + pw, y + ph, d.colour, d.alpha, d.rotation, d.u0, d.v0, d.u1, d.v1);
}

// Only stores the values; no GL fog is set. Fog shows where a colour is passed through ApplyFog.
void Renderer::SetFog(float near, float far, uint32_t colour) {
    fogNear = near;
    fogFar = far;
    fogColour = colour;
}

// One factor for the whole object, from its position alone. Near 100, far 300 and distance 150
// give 50 / 200 = 0.25. With near equal to far, one of the two tests above always returns first,
// so the division never sees zero.
float Renderer::GetFogFactor(const SceneObject3D& object) const {
    if (!fogEnabled) return 0;
    const float d = camera.NearPlaneDistance(object.position);
    if (d < fogNear) return 0;
    if (d >= fogFar) return 1;
    return (d - fogNear) / (fogFar - fogNear);
}

// Mixes each channel linearly and truncates: black halfway to white is 127.5, stored as 127,
// giving 0x7F7F7F.
uint32_t Renderer::ApplyFog(uint32_t colour, float factor) const {
    if (factor >= 1) return fogColour;
    // Also keeps a NaN factor from reaching the float to int conversion below.
    if (!(factor > 0)) return colour;
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c) {
        const float from = ColourChannel(colour, c), to = ColourChannel(fogColour, c);
        const uint32_t channel = uint32_t((from + (to - from) * factor) * 255.0f);
        result |= (channel > 255 ? 255 : channel) << (16 - 8 * c);
    }
    return result;
}

// Takes a world point to landscape pixels. The model matrix is not included, so model-space points
// must be transformed first, as DrawProjectedBands does.
Vector4 Renderer::Project(const Vector3& p) const {
    const float* m = screenTransform.m;
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return Vector4{x / w, y / w, z / w, 1};
}

void Renderer::PickRay(float x, float y, Vector3& origin, Vector3& direction) const {
    // The surface's height is the landscape width and its width the landscape height, which
    // is what the game runs on whether or not the surface is turned.
    const float ndcX = 2 * x / float(surfaceHeight) - 1;
    const float ndcY = 1 - 2 * y / float(surfaceWidth);
    // Dividing by the projection's scales undoes the perspective at depth 1. On a landscape screen
    // of 480 by 320, the point (240, 160) gives (0, 0, 1), straight ahead.
    const Vector3 d(ndcX / projection.m[0], ndcY / projection.m[5], 1);
    Matrix4 n;
    AffineInverse(n, view);
    // Only the rotation part is applied, since a direction must not be moved; the translation part
    // of the inverse is the camera's position, used as the origin below.
    direction = Vector3(n.m[0] * d.x + n.m[4] * d.y + n.m[8] * d.z,
                        n.m[1] * d.x + n.m[5] * d.y + n.m[9] * d.z,
                        n.m[2] * d.x + n.m[6] * d.y + n.m[10] * d.z);
    direction.Normalise();
    origin = Vector3(n.m[12], n.m[13], n.m[14]);
}

// Makes no checks of its own; its callers rule out null arrays and empty counts. Each array is
// switched off again so that a later draw does not read through an old pointer.
void Renderer::DrawIndexed(int kind, int dimensions, const float* vertices,
                           const uint16_t* indices, const float* uv, int indexCount,
                           uint32_t colour, float alpha) {
    SetColour(colour, alpha);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(dimensions, GL_FLOAT, 0, vertices);
    if (uv) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, uv);
    }
    glDrawElements(TriangleMode(kind), indexCount, GL_UNSIGNED_SHORT, indices);
    if (uv) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void Renderer::DrawTriangles3D(int kind, const Vector3* vertices, const uint16_t* indices,
                               const float* uv, int indexCount, uint32_t colour, float alpha) {
    if (!vertices || !indices || indexCount <= 0) return;
    // Passed to GL as tightly packed floats, so Vector3 must stay exactly three floats.
    DrawIndexed(kind, 3, &vertices->x, indices, uv, indexCount, colour, alpha);
}

// Puts the caller's mode back, unlike DrawQuad2D. Called from 3D, that rebuilds the projection and
// view each time, so a run of such calls is cheaper inside 2D mode.
void Renderer::DrawTriangles2D(int kind, const float* xy, const uint16_t* indices, const float* uv,
                               int indexCount, uint32_t colour, float alpha) {
    if (!xy || !indices || indexCount <= 0) return;
    const bool was2D = in2D;
    Set2DMode(true, false);
    DrawIndexed(kind, 2, xy, indices, uv, indexCount, colour, alpha);
    if (!was2D) Set2DMode(false, false);
}

void Renderer::DrawPoint3D(const Vector3& p, float size, uint32_t colour, float alpha) {
    glPointSize(size);
    SetColour(colour, alpha);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, &p.x);
    glDrawArrays(GL_POINTS, 0, 1);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Indices are taken in pairs; GL ignores an odd one at the end.
void Renderer::DrawLines2D(const float* xy, const uint16_t* indices, int indexCount, float width,
                           uint32_t colour, float alpha) {
    if (!xy || !indices || indexCount <= 0) return;
    // Pixel coordinates mean nothing under the 3D matrices, so the call makes sure of 2D.
    const bool was2D = in2D;
    Set2DMode(true, false);
    SetColour(colour, alpha);
    glLineWidth(width);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, xy);
    glDrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (!was2D) Set2DMode(false, false);
}

void Renderer::DrawLine2D(float x0, float y0, float x1, float y1, float width, uint32_t colour,
                          float alpha) {
    const float xy[4] = {x0, y0, x1, y1};
    DrawLines2D(xy, kSegmentIndices, 2, width, colour, alpha);
}

void Renderer::DrawLines3D(const Vector3* vertices, const uint16_t* indices, int indexCount,
                           float width, uint32_t colour, float alpha, bool /*glow*/) {
    // The glow flag stays in the signature for its callers; the phone's look is one pass at
    // the given width and alpha either way.
    if (!vertices || !indices || indexCount <= 0) return;
    SetColour(colour, alpha);
    glLineWidth(width);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glDrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void Renderer::DrawLine3D(const Vector3& p0, const Vector3& p1, float width, uint32_t colour,
                          float alpha, bool glow) {
    const Vector3 ends[2] = {p0, p1};
    DrawLines3D(ends, kSegmentIndices, 2, width, colour, alpha, glow);
}

// DrawBandPairs must have enabled the vertex and texture coordinate arrays. From (10, 20) to (50,
// 20) with half width 2, the band covers y from 18 to 22. A vertical segment has no area and shows
// nothing.
void Renderer::DrawBand(const float* a, const float* b, float halfWidth, uint32_t colour,
                        float alpha) {
    // Thickened in screen y only, not across the segment: the game's bands (range rings, the
    // horizon) run mostly across the screen, where the two are alike.
    const float xy[8] = {a[0], a[1] - halfWidth, b[0], b[1] - halfWidth,
                         b[0], b[1] + halfWidth, a[0], a[1] + halfWidth};
    SetColour(colour, alpha);
    glVertexPointer(2, GL_FLOAT, 0, xy);
    glTexCoordPointer(2, GL_FLOAT, 0, kBandUV);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuadIndices);
}

void Renderer::DrawBands2D(const float* xy, const uint16_t* indices, int indexCount,
                           float halfWidth, uint32_t colour, float alpha) {
    // One more than the largest 16-bit index, so no pair is skipped; the caller must keep its
    // indices inside xy.
    DrawBandPairs(xy, 0x10000, indices, indexCount, halfWidth, colour, alpha);
}

void Renderer::DrawBandPairs(const float* xy, int pointCount, const uint16_t* indices,
                             int indexCount, float halfWidth, uint32_t colour, float alpha) {
    if (!xy || !indices || indexCount < 2) return;
    const bool was2D = in2D;
    Set2DMode(true, false);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (int i = 0; i + 1 < indexCount; i += 2) {
        const int a = indices[i], b = indices[i + 1];
        // Skips only this pair, so one index out of reach does not lose the other bands.
        if (a >= pointCount || b >= pointCount) continue;
        DrawBand(xy + 2 * a, xy + 2 * b, halfWidth, colour, alpha);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (!was2D) Set2DMode(false, false);
}

// Projects on the CPU and draws in 2D, so a band keeps its pixel width at any distance.
void Renderer::DrawProjectedBands(const Vector3* vertices, const uint16_t* indices, int indexCount,
                                  float halfWidth, uint32_t colour, float alpha) {
    if (!vertices || !indices || indexCount < 2) return;
    // Drops an unpaired last index, 7 becoming 6, so it cannot raise the number of points
    // projected.
    const int pairIndices = indexCount & ~1;
    int last = -1;
    for (int i = 0; i < pairIndices; ++i)
        if (indices[i] > last) last = indices[i];
    // Points past the scratch array are not projected, and the pairs that use them are skipped
    // by the drawing below: the bands within reach are still drawn.
    if (last >= kMaxProjectedPoints) last = kMaxProjectedPoints - 1;
    // Projects every vertex up to the highest index used, including ones no band names, so the
    // vertex array must reach that far.
    for (int i = 0; i <= last; ++i) {
        Vector3 p = vertices[i];
        TransformPoint(p, model);
        const Vector4 q = Project(p);
        g_projectedPoints[2 * i] = q.x;
        g_projectedPoints[2 * i + 1] = q.y;
    }
    DrawBandPairs(g_projectedPoints, kMaxProjectedPoints, indices, pairIndices, halfWidth, colour,
                  alpha);
}
