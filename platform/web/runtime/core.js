// The browser's half of the web platform layer (the C++ half is platform/web/*.cpp). These
// scripts run inside the game's module, before it starts. This one holds the layer's shared
// object, Module.quorvane, the start-up settings the page passes, the frame loop's pause
// between frames and its timings, the end of the program, and opening pages.
(function () {
  "use strict";
  const q = (Module["quorvane"] = Module["quorvane"] || {});
  const settings = Module["quorvaneSettings"] || {};

  // Status the page and its tests watch: "loading", "running", "ended".
  q.status = "loading";
  q.notify = function (kind, detail) {
    const listener = Module["quorvaneListener"];
    if (listener) listener(kind, detail);
  };

  // The game reads its few settings from the environment, as on the desktop; the page takes
  // them from its address. Files the page fetched for the run (a test script) are put in
  // place, and the run's own folder is the working folder (saved test frames land there).
  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    // Marks on the page's timeline where the load's steps end (the benchmark reads them):
    // the program's code is compiled, its runtime is up, and the game has its video mode,
    // from which its splash counts (runtime/input.js).
    performance.mark("quorvane-pre-run");
    // Files and folders are created as under the desktop's usual mask (022); emscripten's file
    // system has a umask call but no mask (platform/web/libc.cpp sets the call's to match).
    const mknod = FS.mknod;
    FS.mknod = function (path, mode, dev) {
      return mknod.call(FS, path, mode & ~0o022, dev);
    };
    const env = settings.env || {};
    for (const name of Object.keys(env)) ENV[name] = String(env[name]);
    if (settings.workFolder) FS.mkdirTree(settings.workFolder);
    // The page's files may still be on their way (they were asked for beside the program):
    // the program starts once they are in place. If they never come, it never starts (the
    // page says why).
    const place = function () {
      const files = settings.files || {};
      for (const path of Object.keys(files)) {
        FS.mkdirTree(path.substring(0, path.lastIndexOf("/")) || "/");
        FS.writeFile(path, files[path]);
      }
      if (settings.workFolder) FS.chdir(settings.workFolder);
    };
    if (!settings.ready) {
      place();
      return;
    }
    addRunDependency("quorvane page files");
    settings.ready.then(function () {
      place();
      removeRunDependency("quorvane page files");
    }, function () {});
  });

  // Frame timings, in milliseconds of the page's clock: when each frame was handed to the
  // browser (after its present), how long the game itself worked on it (its update and draw,
  // with the OpenGL ES emulation's calls into WebGL: platform/web/framebuffer.cpp marks them),
  // and the time from the end of the draw to the hand-over (the swap: mostly the present).
  const kTimings = 1200;
  const timing = {
    shown: new Float64Array(kTimings),
    work: new Float64Array(kTimings),
    present: new Float64Array(kTimings),
    count: 0,
    begun: 0,
    drawn: 0,
  };
  q.markBegin = function () {
    timing.begun = performance.now();
  };
  q.markDrawn = function () {
    timing.drawn = performance.now();
  };
  q.markSwap = function () {
    const now = performance.now();
    const i = timing.count % kTimings;
    const drawn = timing.drawn || now;
    timing.shown[i] = now;
    timing.work[i] = timing.begun && timing.drawn ? timing.drawn - timing.begun : 0;
    timing.present[i] = now - drawn;
    timing.count++;
    timing.begun = timing.drawn = 0;
  };
  // The last n frames' timings (oldest first).
  q.timings = function (n) {
    n = Math.min(n || kTimings, timing.count, kTimings);
    const shown = [], work = [], present = [];
    for (let k = timing.count - n; k < timing.count; k++) {
      shown.push(timing.shown[k % kTimings]);
      work.push(timing.work[k % kTimings]);
      present.push(timing.present[k % kTimings]);
    }
    return { frames: timing.count, shown: shown, work: work, present: present };
  };

  // The pause between frames. Normally the browser's next frame (which does not come while
  // the page is hidden: the game then stands still). With the test mode's fixed clock a turn
  // of the event loop is enough, so scripted runs go as fast as the machine draws. A pending
  // event that must not wait for a hidden page's next frame (its deactivation) ends the
  // pause at once.
  let wake = null;
  const channel = new MessageChannel();
  let channelResolve = null;
  channel.port1.onmessage = function () {
    const r = channelResolve;
    channelResolve = null;
    if (r) r();
  };
  q.nextFrame = function (fixedClock) {
    if (q.status === "loading") {
      q.status = "running";
      q.notify("running");
    }
    q.markSwap();
    return new Promise(function (resolve) {
      let done = false;
      const finish = function () {
        if (done) return;
        done = true;
        wake = null;
        resolve();
      };
      wake = finish;
      // The test mode may also keep the display's pace (for measuring frames as shown).
      if (fixedClock && !settings.paced) {
        channelResolve = finish;
        channel.port2.postMessage(0);
      } else {
        requestAnimationFrame(finish);
      }
    });
  };
  q.wakeFrame = function () {
    const w = wake;
    if (w) setTimeout(w, 0);
  };

  Module["onRuntimeInitialized"] = function () {
    performance.mark("quorvane-runtime");
  };
  q.ended = function () {
    q.status = "ended";
    q.notify("ended");
  };

  // Pages the game opens, in a new tab. Without a gesture behind it a browser may refuse the
  // tab: the page then offers the link itself.
  q.page = {
    open: function (address) {
      let url;
      try {
        url = new URL(address, document.baseURI);
      } catch (e) {
        return 0;
      }
      if (url.protocol !== "https:" && url.protocol !== "http:") return 0;
      window.open(url.href, "_blank", "noopener");
      // With noopener the browser answers null even when it opened the tab, so a blocked one
      // cannot be told: the page offers the link itself either way.
      q.notify("page", url.href);
      return 1;
    },
  };
})();
