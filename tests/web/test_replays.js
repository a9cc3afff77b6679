// The three recorded replays, played by the browser from the page on the test mode (the same
// scripts as the desktop's replay tests, with their saved files planted in the browser's
// storage): each summary must be the committed tests/e2e/replay/NAME.expected, with no
// picture failing to load, no page error and no failed request. The pictures the scripts save
// are then compared with the desktop build's, played from the same scripts in this run:
// WebGL's lines differ from desktop OpenGL's at their edges only, so the pictures must agree
// within PSNR >= 30 dB with at most 2 % of the pixels off by more than a tenth.
//   node test_replays.js [NAME...]
"use strict";
const fs = require("fs");
const path = require("path");
const lib = require("./lib.js");
const png = require("./png.js");
const { desktopReplay } = require("./desktop.js");

const kReplays = path.join(lib.kRoot, "tests", "e2e", "replay");
const kMinimumPsnr = 30;
const kMostDiffering = 0.02;
// Replays whose pictures are compared with the desktop's: busy play, and menus over play with
// the game-over screen.
const kCompared = ["onslaught_minute", "pause_options_restart"];

async function webReplay(browser, origin, name, out) {
  const context = await browser.createBrowserContext();
  try {
    const saved = {};
    for (const file of ["ProgressState.xml", "VRData.txt", "TutorialStats.xml"]) {
      const p = path.join(kReplays, name + "." + file);
      if (fs.existsSync(p)) saved[file] = fs.readFileSync(p);
    }
    if (Object.keys(saved).length) await lib.plantSavedFiles(context, origin, saved);
    const page = await context.newPage();
    await page.setViewport({ width: 480, height: 320, deviceScaleFactor: 1 });
    const log = lib.watchPage(page);
    const started = Date.now();
    await page.goto(origin + "/?program=replay&test_script=test/replay/" + name + ".script");
    await lib.waitFor(name + " to end", async function () {
      const state = await lib.gameState(page);
      if (state === "failed") throw new Error("the page failed");
      return state === "ended";
    }, 900000);
    const seconds = (Date.now() - started) / 1000;
    const frames = await lib.frame(page);
    fs.rmSync(out, { recursive: true, force: true });
    fs.mkdirSync(out, { recursive: true });
    const files = await lib.look(page, function () { return FS.readdir("/test"); });
    for (const file of files) {
      if (file.endsWith(".png") || file === "summary.txt" || file === "trace.txt") {
        fs.writeFileSync(path.join(out, file), await lib.readFsFile(page, "/test/" + file));
      }
    }
    fs.writeFileSync(path.join(out, "console.txt"), log.console.join("\n") + "\n");
    return { log: log, seconds: seconds, frames: frames };
  } finally {
    await context.close();
  }
}

(async function main() {
  const names = process.argv.slice(2).length ? process.argv.slice(2)
    : fs.readdirSync(kReplays).filter(function (f) { return f.endsWith(".script"); })
        .map(function (f) { return f.replace(/\.script$/, ""); }).sort();
  const failures = new lib.Failures("web replays");
  const outRoot = lib.ensureOut("replay");
  // The desktop's pictures are made meanwhile, beside the browser.
  const desktop = Promise.all(kCompared.filter(function (n) { return names.includes(n); })
    .map(function (name) {
      return desktopReplay(name, path.join(outRoot, name + "-desktop")).then(function (folder) {
        return [name, folder];
      }, function (error) {
        return [name, error];
      });
    }));
  const site = await lib.serveSite();
  const browser = await lib.launch();
  const origin = "http://127.0.0.1:" + site.port;
  try {
    for (const name of names) {
      const out = path.join(outRoot, name);
      const run = await webReplay(browser, origin, name, out);
      console.log("# " + name + ": " + run.frames + " frames in " + run.seconds.toFixed(1) + " s");
      const summary = fs.readFileSync(path.join(out, "summary.txt"), "utf8");
      const expected = fs.readFileSync(path.join(kReplays, name + ".expected"), "utf8");
      if (!failures.check(summary === expected, name + ": the summary is " + name + ".expected")) {
        console.log("# the browser's summary: " + path.join(out, "summary.txt"));
      }
      failures.check(/^Pictures that failed to load: none$/m.test(summary), name + ": every picture loaded");
      const unloaded = run.log.console.filter(function (line) { return /Unable to load/.test(line); });
      failures.check(unloaded.length === 0, name + ": every sound and the music loaded " + unloaded.join("; "));
      failures.check(run.log.errors.length === 0, name + ": no page error " + run.log.errors.join("; "));
      failures.check(run.log.failed.length === 0, name + ": no failed request " + run.log.failed.join("; "));
    }
  } finally {
    await browser.close();
    await site.close();
  }

  for (const [name, result] of await desktop) {
    if (!failures.check(!(result instanceof Error), name + ": the desktop's replay ran " + (result.message || ""))) continue;
    const desktopSummary = fs.readFileSync(path.join(result, "summary.txt"), "utf8");
    const webSummary = fs.readFileSync(path.join(outRoot, name, "summary.txt"), "utf8");
    failures.check(desktopSummary === webSummary, name + ": the desktop's summary is the browser's");
    const shots = fs.readdirSync(result).filter(function (f) { return f.endsWith(".png"); }).sort();
    failures.check(shots.length > 0, name + ": the desktop saved pictures");
    for (const shot of shots) {
      const webFile = path.join(outRoot, name, shot);
      if (!failures.check(fs.existsSync(webFile), name + ": the browser saved " + shot)) continue;
      const a = png.readPng(path.join(result, shot)), b = png.readPng(webFile);
      const c = png.compare(a, b);
      const share = c.differing / c.pixels;
      failures.check(c.sameSize && c.psnr >= kMinimumPsnr && share <= kMostDiffering,
        name + "/" + shot + ": like the desktop's (PSNR " + c.psnr.toFixed(1) + " dB, " + c.differing +
        " of " + c.pixels + " pixels differ by more than 10 %)");
    }
  }
  failures.finish();
})().catch(function (error) {
  console.log("FAILED - " + (error && error.stack || error));
  process.exitCode = 1;
});
