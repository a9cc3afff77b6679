// The web build's figures for docs/benchmarks.md, measured in one run on this machine
// (./scripts/web --bench builds and runs it):
//   1. what a first visit transfers, compressed (gzip, and brotli where the host offers it):
//      the code (game.js, game.wasm) and the data (data.js, data.data, the one music track);
//   2. from the start of the page's navigation to the end of each load step (the page's
//      performance marks), to the game's first frame, and to the first frame the browser
//      showed with the main menu on it (found in its composited frames, each with its time;
//      the splash lasts 5 s from the game's video mode), served from 127.0.0.1, over a few
//      first visits (BENCH_VISITS, 3 by default);
//   3. frames shown per second in headless Chromium at the display's pace (rAF), in the main
//      menu and in busy onslaught (the onslaught replay's last 1200 frames, played on the test
//      mode at the display's pace), with the game's own work per frame in the browser (its
//      update and draw, with the OpenGL ES emulation's calls into WebGL; the GPU process's
//      drawing is not in it) and the present apart;
//   4. beside it, at the same time, the same replay played over and over by the desktop build
//      (Xvfb, llvmpipe), the same span of its frames timed (tests/web/frame_times.c): the
//      ratio of the browser's work per frame to the desktop's for the same frames.
// Prints a markdown table.   node bench_web.js   (DESKTOP_CPUS: a taskset list for the desktop)
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const lib = require("./lib.js");
const png = require("./png.js");
const screens = require("./screens.js");
const { desktopReplay } = require("./desktop.js");

function median(values) {
  const v = values.slice().sort(function (a, b) { return a - b; });
  return v.length ? v[v.length >> 1] : NaN;
}
function percentile(values, p) {
  const v = values.slice().sort(function (a, b) { return a - b; });
  return v.length ? v[Math.min(v.length - 1, Math.floor(p * v.length))] : NaN;
}
function rate(shown) {
  return shown.length > 1 ? (1000 * (shown.length - 1)) / (shown[shown.length - 1] - shown[0]) : NaN;
}

// A visit with the browser's cache off, as a first visit is (the server has compressed each
// file once already, as a host's precompressed files are): the compressed bytes of each
// response, when the game's first frame came, and when the main menu first showed, between
// two screenshots: after the start of the last one without it, by the end of the first with
// it. Times count from the start of the page's navigation.
async function visit(browser, origin, menuFrames) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  const sizes = {};
  const urls = {};
  cdp.on("Network.responseReceived", function (e) { urls[e.requestId] = e.response.url; });
  cdp.on("Network.loadingFinished", function (e) {
    const url = urls[e.requestId];
    if (url) sizes[new URL(url).pathname] = (sizes[new URL(url).pathname] || 0) + e.encodedDataLength;
  });
  await page.setViewport({ width: 960, height: 640, deviceScaleFactor: 1 });
  const t0 = Date.now();
  await page.goto(origin + "/");
  await lib.waitFor("the game to run", async function () { return (await lib.gameState(page)) === "running"; }, 60000);
  const firstFrame = await lib.look(page, function () {
    const t = Module.quorvane.timings(1200);
    return t.shown.length ? t.shown[0] : NaN;
  });
  const marks = await lib.look(page, function () {
    const m = {};
    for (const e of performance.getEntriesByType("mark")) m[e.name.replace("quorvane-", "")] = e.startTime;
    return m;
  });
  // The page's frames as the browser composites them, each with the time it was shown, from
  // just before the splash's end until well after: the first that shows the main menu.
  const out = lib.ensureOut("bench");
  const shown = [];
  const onFrame = function (e) {
    shown.push({ data: e.data, time: e.metadata.timestamp * 1000 });
    cdp.send("Page.screencastFrameAck", { sessionId: e.sessionId }).catch(function () {});
  };
  const splashStart = marks["video-mode"];
  await lib.waitFor("the splash's last second", async function () {
    return (await lib.look(page, function () { return performance.now(); })) > splashStart + 4000;
  }, 60000);
  cdp.on("Page.screencastFrame", onFrame);
  await cdp.send("Page.startScreencast", { format: "png", everyNthFrame: 1 });
  await lib.waitFor("the menu's first second", async function () {
    return (await lib.look(page, function () { return performance.now(); })) > splashStart + 6500;
  }, 60000);
  await cdp.send("Page.stopScreencast");
  cdp.off("Page.screencastFrame", onFrame);
  const origin0 = await lib.look(page, function () { return performance.timeOrigin; });
  const box = await lib.look(page, function () {
    const r = document.getElementById("game").getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height, viewport: window.innerWidth };
  });
  // The first frame the game draws its main menu in (the splash's fade-out begins: the
  // picture is no longer the splash's), as the desktop's figure counts it; and the first in
  // which the menu has come in whole.
  let menuDrawn = NaN, menuAfter = NaN, menuBy = NaN;
  let splash = null;
  for (const f of shown) {
    const file = path.join(out, "cast.png");
    fs.writeFileSync(file, Buffer.from(f.data, "base64"));
    const device = png.readPng(file);
    const s = device.width / box.viewport;
    const picture = screens.fromDevice(device, { x: box.x * s, y: box.y * s, width: box.width * s, height: box.height * s }, "cast");
    if (!splash) splash = picture;
    if (isNaN(menuDrawn) && screens.changed(splash, picture, 0, 0, picture.width, picture.height) > 0.02) {
      menuDrawn = f.time - origin0;
      screens.writePng(path.join(out, "first-menu-frame.png"), picture.width, picture.height, picture.rgb);
    }
    if (screens.is.mainMenu(picture)) {
      menuBy = f.time - origin0;
      screens.writePng(path.join(out, "menu-in-whole.png"), picture.width, picture.height, picture.rgb);
      break;
    }
    menuAfter = f.time - origin0;
  }
  let menu = null;
  if (menuFrames) {
    const startCount = await lib.frame(page);
    await lib.waitFrames(page, menuFrames);
    menu = await lib.look(page, function (n) { return Module.quorvane.timings(n); }, (await lib.frame(page)) - startCount);
  }
  await context.close();
  return { sizes: sizes, firstFrame: firstFrame, marks: marks, menuDrawn: menuDrawn, menuAfter: menuAfter, menuBy: menuBy, menu: menu };
}

// The onslaught replay from the page, on the test mode's fixed clock: at the display's pace
// (paced) or as fast as it goes. Gives the last 1200 frames' timings (the busy second half).
async function replay(browser, origin, paced) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 960, height: 640, deviceScaleFactor: 1 });
  const t0 = Date.now();
  await page.goto(origin + "/?program=replay&test_script=test/replay/onslaught_minute.script" + (paced ? "&test_paced" : ""));
  await lib.waitFor("the replay's end", async function () { return (await lib.gameState(page)) === "ended"; }, 900000);
  const t = await lib.look(page, function () { return Module.quorvane.timings(1200); });
  await context.close();
  return { timings: t, seconds: (Date.now() - t0) / 1000 };
}

// The desktop build's replay program playing the same script, again and again until stop()
// is called, its frames' own work timed by tests/web/frame_times.c (preloaded), on the
// processors DESKTOP_CPUS names (through taskset) when it is set. Gives the last 1200 frames of
// each whole run.
function desktopFrames(out) {
  const library = path.join(out, "frame_times.so");
  execFileSync("cc", ["-shared", "-fPIC", "-O2", "-o", library, path.join(__dirname, "frame_times.c"), "-ldl"]);
  const times = path.join(out, "desktop-frame-times.txt");
  const prefix = process.env.DESKTOP_CPUS ? ["taskset", "-c", process.env.DESKTOP_CPUS] : [];
  let stopping = false;
  const result = { work: [], frames: 0, runs: 0, seconds: [] };
  const done = (async function () {
    while (!stopping) {
      const started = Date.now();
      await desktopReplay("onslaught_minute", path.join(out, "desktop"), {
        prefix: prefix, env: { LD_PRELOAD: library, QUORVANE_FRAME_TIMES: times },
      });
      const work = fs.readFileSync(times, "utf8").trim().split("\n").map(function (line) {
        return Number(line.split(" ")[1]);
      });
      result.work = result.work.concat(work.slice(-1200));
      result.frames = work.length;
      result.runs++;
      result.seconds.push((Date.now() - started) / 1000);
    }
    return result;
  })();
  return { stop: function () { stopping = true; return done; } };
}

function mean(values) {
  return values.reduce(function (a, b) { return a + b; }, 0) / values.length;
}

function ms(values) {
  return median(values).toFixed(2) + " ms median, " + mean(values).toFixed(2) + " ms mean, " +
    percentile(values, 0.95).toFixed(2) + " ms 95th percentile";
}

function kb(bytes) {
  return (bytes / 1000).toFixed(0) + " KB";
}

(async function main() {
  const visits = Number(process.env.BENCH_VISITS || 3);
  const site = await lib.serveSite();
  const gzipSite = await lib.serveSite({ gzipOnly: true });
  const browser = await lib.launch();
  const origin = "http://127.0.0.1:" + site.port;
  const out = lib.ensureOut("bench");
  const rows = [];
  const push = rows.push.bind(rows);
  rows.push = function (r) { console.log("# " + r.join(" | ")); return push(r); };
  console.log("# load average before: " + os.loadavg().map(function (l) { return l.toFixed(1); }).join(" "));
  try {
    // One visit to each server first, not measured: each compresses a file once.
    await visit(browser, origin, 0);
    await visit(browser, "http://127.0.0.1:" + gzipSite.port, 0);
    const gz = await visit(browser, "http://127.0.0.1:" + gzipSite.port, 0);
    const loads = [];
    for (let i = 0; i < visits; i++) loads.push(await visit(browser, origin, i === visits - 1 ? 300 : 0));
    const br = loads[loads.length - 1];
    const sum = function (sizes, names) {
      return names.reduce(function (a, n) { return a + (sizes[n] || 0); }, 0);
    };
    const music = Object.keys(gz.sizes).filter(function (n) { return /\.mp3$/.test(n); });
    const code = ["/game.js", "/game.wasm"];
    const data = ["/data.js", "/data.data"].concat(music);
    const page = ["/", "/page.js", "/style.css", "/manifest.webmanifest", "/icons/icon-48.png"];
    rows.push(["Transfer, code (game.js + game.wasm)", kb(sum(gz.sizes, code)) + " gzip, " + kb(sum(br.sizes, code)) + " brotli", "at most 300 KB"]);
    rows.push(["Transfer, data (data.js + data.data + " + music.map(function (m) { return m.split("/").pop(); }).join(", ") + ")",
               (sum(gz.sizes, data) / 1e6).toFixed(3) + " MB gzip, " + (sum(br.sizes, data) / 1e6).toFixed(3) + " MB brotli", "at most 6 MB"]);
    rows.push(["Transfer, the page itself (HTML, script, style, manifest, icon)", kb(sum(gz.sizes, page)) + " gzip", ""]);
    rows.push(["Music tracks fetched", String(music.length), "one"]);
    const list = function (key) {
      return loads.map(function (l) { return (l[key] / 1000).toFixed(2); }).join(", ") + " s";
    };
    const steps = function (l) {
      return ["pre-run", "runtime", "video-mode"].map(function (k) { return (l.marks[k] / 1000).toFixed(2); }).join(" / ");
    };
    rows.push(["Page load to the program's code compiled / its runtime up / the game's video mode (the splash's clock starts)",
               loads.map(steps).join("; ") + " s", ""]);
    rows.push(["Page load to the game's first frame (" + visits + " visits)", list("firstFrame"), ""]);
    rows.push(["Page load to the first frame showing the main menu (its fade-in begins; " + visits + " visits)",
               list("menuDrawn"), "5 s splash + at most 0.5 s"]);
    rows.push(["Page load to the first frame with the main menu in whole (the frame before it)",
               list("menuBy") + " (" + list("menuAfter") + ")", ""]);
    rows.push(["Main menu, frames per second (rAF)", rate(br.menu.shown).toFixed(1), "60"]);
    rows.push(["Main menu, the game's own work per frame in the browser", ms(br.menu.work), ""]);
    rows.push(["Main menu, the present per frame in the browser", ms(br.menu.present), ""]);

    // The same replay on the desktop build beside it, over and over while the browser plays
    // it at the display's pace.
    console.log("# load average before the side-by-side run: " + os.loadavg().map(function (l) { return l.toFixed(1); }).join(" "));
    const desktop = desktopFrames(out);
    const paced = await replay(browser, origin, true);
    const d = await desktop.stop();
    console.log("# load average after the side-by-side run: " + os.loadavg().map(function (l) { return l.toFixed(1); }).join(" "));
    rows.push(["Busy onslaught (onslaught replay, its last 1200 frames at the display's pace), frames per second", rate(paced.timings.shown).toFixed(1), "60"]);
    rows.push(["Busy onslaught, the game's own work per frame in the browser", ms(paced.timings.work), "under 16.7 ms"]);
    rows.push(["Busy onslaught, the present per frame in the browser", ms(paced.timings.present), ""]);
    rows.push(["The same frames' own work on the desktop build at the same time (Xvfb, llvmpipe; last 1200 of " + d.frames + " frames, " + d.runs + " runs)", ms(d.work), ""]);
    rows.push(["Browser over desktop, the game's own work per frame (median; mean)",
               (median(paced.timings.work) / median(d.work)).toFixed(2) + "; " + (mean(paced.timings.work) / mean(d.work)).toFixed(2), ""]);
    rows.push(["The whole replay, wall time", "browser at the display's pace " + paced.seconds.toFixed(1) + " s; desktop unpaced " +
               d.seconds.map(function (x) { return x.toFixed(1); }).join(", ") + " s", ""]);
  } finally {
    await browser.close();
    await site.close();
    await gzipSite.close();
  }
  console.log("# load average after: " + os.loadavg().map(function (l) { return l.toFixed(1); }).join(" "));
  console.log("| Figure | Measured | Aim |\n|---|---|---|");
  for (const r of rows) console.log("| " + r.join(" | ") + " |");
})().catch(function (error) {
  console.log("bench_web: " + (error && error.stack || error));
  process.exitCode = 1;
});
