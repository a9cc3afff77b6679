// The web build's figures for docs/benchmarks.md, measured in one run on this machine:
//   1. what a first visit transfers, compressed (gzip, and brotli where the host offers it):
//      the code (game.js, game.wasm) and the data (data.js, data.data, the one music track);
//   2. from the start of the page's load to its first frame and to the first frame showing
//      the main menu (the splash lasts 5 s), served from 127.0.0.1;
//   3. frames shown per second in headless Chromium at the display's pace (rAF), in the main
//      menu and in busy onslaught (the onslaught replay's second half, played on the test mode
//      at the display's pace), with the game's own cost per frame in the browser (main-thread
//      time from the end of one pause to the next swap: events, update, draw and present as
//      WebGL calls; the GPU process's drawing is not in it);
//   4. the same replay unpaced in the browser and on the desktop build beside it (Xvfb,
//      llvmpipe), whole frames per second of wall time: both draw in software, so the ratio is
//      the browser's cost over the desktop's for the same frames.
// Prints a markdown table.   node bench_web.js
"use strict";
const fs = require("fs");
const path = require("path");
const lib = require("./lib.js");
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

async function transfers(browser, origin, gzipOnly) {
  // A first visit to the server, not measured: the server compresses each file once, as a
  // host's precompressed files would be.
  {
    const warm = await browser.createBrowserContext();
    const page = await warm.newPage();
    await page.goto(origin + "/");
    await lib.waitFor("the game to run", async function () { return (await lib.gameState(page)) === "running"; }, 60000);
    await warm.close();
  }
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
    if (url) sizes[new URL(url).pathname] = e.encodedDataLength;
  });
  await page.setViewport({ width: 960, height: 640, deviceScaleFactor: 1 });
  const t0 = Date.now();
  await page.goto(origin + "/");
  await lib.waitFor("the game to run", async function () { return (await lib.gameState(page)) === "running"; }, 60000);
  const firstFrame = await lib.look(page, function () {
    const t = Module.quorvane.timings(1200);
    return t.shown.length ? t.shown[0] : NaN;
  });
  let menuAt = NaN;
  const out = lib.ensureOut("bench");
  for (;;) {
    const p = await screens.capture(page, out, "menu");
    const now = await lib.look(page, function () { return performance.now(); });
    if (screens.is.mainMenu(p)) {
      menuAt = now;
      break;
    }
    if (Date.now() - t0 > 60000) break;
  }
  // The menu's own frames: five seconds of them.
  const startCount = await lib.frame(page);
  await lib.waitFrames(page, 300);
  const menu = await lib.look(page, function (n) { return Module.quorvane.timings(n); }, (await lib.frame(page)) - startCount);
  await context.close();
  return { sizes: sizes, firstFrame: firstFrame, menuAt: menuAt, menu: menu };
}

async function replay(browser, origin, paced) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 960, height: 640, deviceScaleFactor: 1 });
  const t0 = Date.now();
  await page.goto(origin + "/?program=replay&test_script=test/replay/onslaught_minute.script" + (paced ? "&test_paced" : ""));
  // The second half of the minute: the busiest part.
  await lib.waitFor("frame 2900", async function () { return (await lib.frame(page)) >= 2900; }, 600000);
  const start = Date.now();
  await lib.waitFor("the replay's end", async function () { return (await lib.gameState(page)) === "ended"; }, 600000);
  const seconds = (Date.now() - start) / 1000;
  const t = await lib.look(page, function () { return Module.quorvane.timings(1200); });
  await context.close();
  return { timings: t, busySeconds: seconds, seconds: (Date.now() - t0) / 1000 };
}

function kb(bytes) {
  return (bytes / 1000).toFixed(0) + " KB";
}

(async function main() {
  const site = await lib.serveSite();
  const gzipSite = await lib.serveSite({ gzipOnly: true });
  const browser = await lib.launch();
  const origin = "http://127.0.0.1:" + site.port;
  const rows = [];
  const push = rows.push.bind(rows);
  rows.push = function (r) { console.log("# " + r.join(" | ")); return push(r); };
  try {
    const br = await transfers(browser, origin, false);
    const gz = await transfers(browser, "http://127.0.0.1:" + gzipSite.port, true);
    const sum = function (sizes, names) {
      return names.reduce(function (a, n) { return a + (sizes[n] || 0); }, 0);
    };
    const music = Object.keys(gz.sizes).filter(function (n) { return /\.mp3$/.test(n); });
    const code = ["/game.js", "/game.wasm"];
    const data = ["/data.js", "/data.data"].concat(music);
    const page = ["/", "/page.js", "/style.css", "/manifest.webmanifest", "/icons/icon-48.png"];
    rows.push(["Transfer, code (game.js + game.wasm)", kb(sum(gz.sizes, code)) + " gzip, " + kb(sum(br.sizes, code)) + " brotli", "at most 300 KB"]);
    rows.push(["Transfer, data (data.js + data.data + " + music.map(function (m) { return m.split("/").pop(); }).join(", ") + ")",
               (sum(gz.sizes, data) / 1e6).toFixed(2) + " MB gzip, " + (sum(br.sizes, data) / 1e6).toFixed(2) + " MB brotli", "at most 6 MB"]);
    rows.push(["Transfer, the page itself (HTML, script, style, manifest, icon)", kb(sum(gz.sizes, page)) + " gzip", ""]);
    rows.push(["Music tracks fetched", String(music.length), "one"]);
    rows.push(["Page load to the game's first frame", (br.firstFrame / 1000).toFixed(2) + " s", ""]);
    rows.push(["Page load to the first frame showing the main menu", (br.menuAt / 1000).toFixed(2) + " s (screenshots 50-100 ms apart)", "5 s splash + at most 0.5 s"]);
    const menuShown = br.menu.shown;
    rows.push(["Main menu, frames per second (rAF)", rate(menuShown).toFixed(1), "60"]);
    rows.push(["Main menu, the game's own cost per frame in the browser", median(br.menu.work).toFixed(2) + " ms median, " + percentile(br.menu.work, 0.95).toFixed(2) + " ms 95th percentile", ""]);

    const paced = await replay(browser, origin, true);
    const busyShown = paced.timings.shown.slice(-1200), busyWork = paced.timings.work.slice(-1200);
    rows.push(["Busy onslaught (onslaught replay, frames 3100-4300 at the display's pace), frames per second", rate(busyShown).toFixed(1), "60"]);
    rows.push(["Busy onslaught, the game's own cost per frame in the browser", median(busyWork).toFixed(2) + " ms median, " + percentile(busyWork, 0.95).toFixed(2) + " ms 95th percentile", "under 16.7 ms"]);

    const desktopStarted = Date.now();
    let desktopSeconds = NaN;
    const desktop = desktopReplay("onslaught_minute", path.join(lib.ensureOut("bench"), "desktop"))
      .then(function () { desktopSeconds = (Date.now() - desktopStarted) / 1000; });
    const unpaced = await replay(browser, origin, false);
    const webRate = rate(unpaced.timings.shown.slice(-1200));
    await desktop;
    rows.push(["The whole onslaught replay unpaced (4300 frames), wall time", "browser " + unpaced.seconds.toFixed(1) + " s (busy half " + webRate.toFixed(0) + " frames/s); desktop " + desktopSeconds.toFixed(1) + " s, side by side", ""]);
    rows.push(["Browser over desktop, time per frame of the same replay", (unpaced.seconds / desktopSeconds).toFixed(2), ""]);
  } finally {
    await browser.close();
    await site.close();
    await gzipSite.close();
  }
  console.log("| Figure | Measured | Aim |\n|---|---|---|");
  for (const r of rows) console.log("| " + r.join(" | ") + " |");
})().catch(function (error) {
  console.log("bench_web: " + (error && error.stack || error));
  process.exitCode = 1;
});
