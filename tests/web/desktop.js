// The desktop build's replay program, run under a private Xvfb as the desktop replay tests run
// it, for pictures to compare the browser's with: the same tree, the same script, this run.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { kRoot } = require("./lib.js");

const kProgram = process.env.DESKTOP_REPLAY || path.join(kRoot, "build", "tests", "e2e", "e2e_replay");

function startXvfb(work, prefix) {
  return new Promise(function (resolve, reject) {
    const displayFile = path.join(work, "display");
    const fd = fs.openSync(displayFile, "w");
    const command = prefix.concat(["Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp"]);
    const xvfb = spawn(command[0], command.slice(1),
                       { stdio: ["ignore", "ignore", "ignore", fd] });
    xvfb.on("error", reject);
    const started = Date.now();
    const poll = setInterval(function () {
      const text = fs.readFileSync(displayFile, "utf8").trim();
      if (text) {
        clearInterval(poll);
        fs.closeSync(fd);
        resolve({ process: xvfb, display: ":" + text.split("\n")[0] });
      } else if (Date.now() - started > 30000) {
        clearInterval(poll);
        xvfb.kill();
        reject(new Error("Xvfb did not start"));
      }
    }, 50);
  });
}

// Plays tests/e2e/replay/NAME.script on the desktop build; resolves with the folder holding
// its summary and saved pictures. options.script and options.saved ({ file: bytes }) play
// another script from other saved files; options.env adds to the program's environment, and
// options.prefix ([command, args...], taskset for example) runs it and its X server through
// another command.
async function desktopReplay(name, outFolder, options) {
  options = options || {};
  if (!fs.existsSync(kProgram)) throw new Error("no desktop replay program " + kProgram + " (./scripts/build)");
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quorvane-desktop-"));
  const app = path.join(work, "app");
  fs.mkdirSync(app);
  for (const folder of ["Config", "Audio", "Graphics"]) {
    fs.symlinkSync(path.join(kRoot, "data", folder), path.join(app, folder));
  }
  const replayFolder = path.join(kRoot, "tests", "e2e", "replay");
  if (options.saved) {
    for (const file of Object.keys(options.saved)) fs.writeFileSync(path.join(app, file), options.saved[file]);
  } else {
    for (const saved of ["ProgressState.xml", "VRData.txt", "TutorialStats.xml"]) {
      const file = path.join(replayFolder, name + "." + saved);
      if (fs.existsSync(file)) fs.copyFileSync(file, path.join(app, saved));
    }
  }
  fs.mkdirSync(outFolder, { recursive: true });
  const prefix = options.prefix || [];
  const x = await startXvfb(work, prefix);
  try {
    await new Promise(function (resolve, reject) {
      const env = Object.assign({}, process.env, {
        DISPLAY: x.display, SDL_AUDIODRIVER: "dummy", QUORVANE_APP_DIR: app + "/",
        QUORVANE_TEST_SCRIPT: options.script || path.join(replayFolder, name + ".script"),
        QUORVANE_REPLAY_SUMMARY: path.join(outFolder, "summary.txt"),
      }, options.env || {});
      const log = fs.openSync(path.join(outFolder, "log.txt"), "w");
      const command = prefix.concat([kProgram]);
      const child = spawn(command[0], command.slice(1), { cwd: outFolder, env: env, stdio: ["ignore", log, log] });
      const timer = setTimeout(function () { child.kill(); }, 600000);
      child.on("error", reject);
      child.on("exit", function (code, signal) {
        clearTimeout(timer);
        fs.closeSync(log);
        if (code === 0) resolve();
        else reject(new Error("the desktop replay " + name + " ended with " + (signal || code)));
      });
    });
  } finally {
    x.process.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
  return outFolder;
}

module.exports = { desktopReplay };
