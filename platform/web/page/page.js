// The game's page: takes its few settings from the address, fetches the one music track the
// screen plays, loads the data package and then the game, installs the service worker that
// keeps the game for offline play, and shows the page's own words (loading, notices,
// errors). The game's platform layer itself runs inside the module (runtime/*.js).
//
// Settings in the address:
//   ?screen=small         the phone with the smaller display (400 x 320)
//   ?test_script=PATH     the deterministic test mode, playing the script at PATH (a path on
//                         this site); the run's summary, trace and saved frames stay in /test/
//   ?test_trace           the input the game receives, written to /test/trace.txt
//   ?test_paced           with test_script: the frames at the display's pace
//   ?program=replay       the test program that writes a replay's summary (test/replay.js,
//                         where a test server serves it)
(function () {
  "use strict";
  const root = document.documentElement;
  const build = root.dataset.build || "";
  const params = new URLSearchParams(location.search);
  const small = params.get("screen") === "small";
  // The test program lives beside the site, under test/, where a test server has it.
  const program = params.get("program") === "replay" ? "test/replay" : "game";
  const canvas = document.getElementById("game");
  const status = document.getElementById("status");
  const notice = document.getElementById("notice");

  function versioned(path) {
    return build ? path + "?v=" + build : path;
  }

  let noticeTimer = 0;
  function showNotice(text, link) {
    notice.textContent = text;
    if (link) {
      notice.appendChild(document.createTextNode(" "));
      const a = document.createElement("a");
      a.href = link.href;
      a.target = "_blank";
      a.rel = "noopener";
      a.textContent = link.text;
      notice.appendChild(a);
    }
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () {
      notice.hidden = true;
    }, 8000);
  }

  function fail(text) {
    status.innerHTML = "";
    status.appendChild(document.createTextNode("Quorvane Lite"));
    status.appendChild(document.createElement("br"));
    const small = document.createElement("small");
    small.textContent = text;
    status.appendChild(small);
    document.body.classList.remove("running");
    root.dataset.state = "failed";
  }

  // A path on this site, never another site's address or a way out of the site's folder.
  function sitePath(path) {
    if (!path || !/^[A-Za-z0-9_./-]+$/.test(path) || path.indexOf("..") >= 0 || path[0] === "/") {
      return null;
    }
    return path;
  }

  function fetchBytes(path) {
    return fetch(path).then(function (response) {
      if (!response.ok) throw new Error(path + ": " + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) {
      return new Uint8Array(buffer);
    });
  }

  const settings = { env: {}, files: {}, workFolder: null };
  if (small) settings.env.QUORVANE_SCREEN = "small";
  const waits = [];

  // Only the track the screen plays; without it the game plays on without music.
  const music = small ? root.dataset.musicSmall : root.dataset.musicNormal;
  const musicUrl = versioned("Audio/" + music);
  let musicBytes = null;
  if (music && music[0] !== "@") {
    waits.push(fetchBytes(musicUrl).then(function (bytes) {
      settings.files["/quorvane/Audio/" + music] = bytes;
      musicBytes = bytes;
    }, function (error) {
      console.log("quorvane: no music: " + error);
    }));
  }

  // The input the game receives, one line per event (for tests; see platform/test_mode.h).
  if (params.has("test_trace")) {
    settings.env.QUORVANE_TEST_TRACE = "/test/trace.txt";
    settings.workFolder = "/test";
  }

  // The test mode's frames at the display's pace rather than as fast as they come.
  if (params.has("test_paced")) settings.paced = true;

  const script = sitePath(params.get("test_script"));
  if (params.has("test_script")) {
    if (!script) {
      fail("the test script must be a path on this site");
      return;
    }
    // The script keeps its name: the replay's summary names it.
    const scriptFile = "/test/" + script.substring(script.lastIndexOf("/") + 1);
    settings.env.QUORVANE_TEST_SCRIPT = scriptFile;
    settings.env.QUORVANE_TEST_TRACE = "/test/trace.txt";
    settings.env.QUORVANE_REPLAY_SUMMARY = "/test/summary.txt";
    settings.workFolder = "/test";
    waits.push(fetchBytes(script).then(function (bytes) {
      settings.files[scriptFile] = bytes;
    }));
  }

  // The game's WebGL context, made by the page while the program and its data download, so
  // that the program's video mode finds it ready instead of waiting for the browser to set
  // WebGL up. The game draws into a surface of its own (platform/web/device.cpp) and only
  // shows it on the canvas, so the canvas needs no depth, stencil, alpha or smoothing.
  function makeContext() {
    const attributes = { antialias: false, alpha: false, depth: false, stencil: false,
                         preserveDrawingBuffer: false };
    try {
      return !!(canvas.getContext("webgl", attributes) || canvas.getContext("experimental-webgl", attributes));
    } catch (e) {
      return false;
    }
  }

  // The program's scripts, fetched at once and run in order (the data package's loader
  // first: it must see the module before the program starts it).
  function load(src) {
    return new Promise(function (resolve, reject) {
      const element = document.createElement("script");
      element.src = versioned(src);
      element.async = false;
      element.onload = resolve;
      element.onerror = function () {
        reject(new Error("cannot load " + src));
      };
      document.body.appendChild(element);
    });
  }

  // What a script asks for only once it runs (the data), asked for now: everything arrives
  // side by side instead of one after the other.
  function preload(path, as) {
    const link = document.createElement("link");
    link.rel = "preload";
    link.as = as || "fetch";
    if (!as) link.crossOrigin = "anonymous";
    link.href = versioned(path);
    document.head.appendChild(link);
  }

  // The program's code, compiled while it downloads, from the page's start: the program's
  // script only takes the compiled code when it runs (emscripten's instantiateWasm), instead
  // of asking for it then. A host that sends it as another type than application/wasm gets
  // it compiled from its bytes.
  function compile(path) {
    const url = versioned(path);
    const fromBytes = function () {
      return fetch(url).then(function (response) {
        if (!response.ok) throw new Error(path + ": " + response.status);
        return response.arrayBuffer();
      }).then(function (bytes) {
        return WebAssembly.compile(bytes);
      });
    };
    if (!WebAssembly.compileStreaming) return fromBytes();
    return WebAssembly.compileStreaming(fetch(url)).catch(fromBytes);
  }

  window.Module = {
    canvas: canvas,
    quorvaneSettings: settings,
    // The page takes the keyboard itself (runtime/input.js): the browser's keys stay its own.
    doNotCaptureKeyboard: true,
    // Beside the script that asks (the program's .wasm), or beside the page (the data).
    locateFile: function (path, prefix) {
      return versioned((prefix || "") + path);
    },
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
    setStatus: function (text) {
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) status.querySelector("small").textContent = "loading " + Math.round((100 * m[1]) / m[3]) + " %";
    },
    instantiateWasm: function (imports, receive) {
      code.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          receive(instance, module);
        });
      }).catch(function (error) {
        fail("the game's code cannot start: " + (error.message || error));
      });
      return {};
    },
    onAbort: function (what) {
      fail("stopped: " + what);
    },
    quorvaneListener: function (kind, detail) {
      if (kind === "running") {
        document.body.classList.add("running");
        root.dataset.state = "running";
      } else if (kind === "ended") {
        root.dataset.state = "ended";
      } else if (kind === "notice") {
        showNotice(detail);
      } else if (kind === "page") {
        showNotice("The page opens in a new tab:", { href: detail, text: "open it" });
      }
    },
  };
  root.dataset.state = "loading";

  // What the scripts ask for only once they run is asked for first, then the scripts
  // themselves: everything downloads side by side while the context is made.
  const code = typeof WebAssembly === "object" ? compile(program + ".wasm") : null;
  if (!code) {
    fail("this browser cannot run the game: it has no WebAssembly");
    return;
  }
  preload("data.data");
  preload("data.js", "script");
  preload(program + ".js", "script");
  if (!makeContext()) {
    fail("this browser cannot show the game: WebGL is off or missing");
    return;
  }

  // The files the page fetched for the run hold the program's start (its first run step)
  // until they are there, while the program and its data load beside them; a test script that
  // cannot be had stops the page instead.
  settings.ready = Promise.all(waits);
  settings.ready.catch(function (error) {
    fail(String(error.message || error));
  });
  Promise.all([load("data.js"), load(program + ".js")]).catch(function (error) {
    fail(String(error.message || error));
  });

  // The game is kept for offline play by its service worker (only where the page is served
  // over HTTPS or from this machine).
  if ("serviceWorker" in navigator && !params.has("test_script") && program === "game") {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").then(function () {
        return navigator.serviceWorker.ready;
      }).then(function () {
        // The first visit fetched its music before the worker was there: the track joins the
        // build's copy (sw.js names it) from what the page already holds.
        return Promise.all(waits).then(function () {
          if (!musicBytes || !window.caches) return null;
          return caches.open("quorvane-" + build).then(function (cache) {
            return cache.match(musicUrl).then(function (held) {
              return held || cache.put(musicUrl, new Response(musicBytes, {
                headers: { "Content-Type": "audio/mpeg" } }));
            });
          });
        });
      }).catch(function (error) {
        console.log("quorvane: no offline copy: " + error);
      });
    });
  }
})();
