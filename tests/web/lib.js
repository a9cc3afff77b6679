// What the web tests share: the site served on 127.0.0.1, Debian's Chromium headless with
// software WebGL, the game's page and its states, real touches, and small checks.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { startServer } = require("../../platform/web/serve.js");

const kRoot = path.resolve(__dirname, "../..");
const kSite = process.env.QUORVANE_WEB_SITE || path.join(kRoot, "build-web");
const kTestSite = process.env.QUORVANE_WEB_TEST_SITE || path.join(kRoot, "build-web-cmake", "test-site");
const kOut = process.env.OUT || path.join(kRoot, "build-web-cmake", "web-output");
const kChromium = process.env.CHROMIUM || "/usr/bin/chromium";

// The site, with the test programs and the replays' scripts beside it under /test/.
function serveSite(options) {
  options = options || {};
  return startServer({
    mounts: [["/test/replay/", path.join(kRoot, "tests", "e2e", "replay")],
             ["/test/web/", path.join(kRoot, "tests", "web", "scripts")],
             ["/test/", kTestSite], ["/", options.site || kSite]],
    port: options.port || 0,
    gzipOnly: options.gzipOnly,
  });
}

async function launch(options) {
  options = options || {};
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quorvane-chromium-"));
  const args = [
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
    "--disable-features=Translate,MediaRouter,OptimizationHints",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
  ];
  // Chromium refuses its sandbox to root; a player's own machine keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    dumpio: !!options.dumpio,
    executablePath: kChromium,
    headless: true,
    userDataDir: profile,
    args: args.concat(options.args || []),
    defaultViewport: null,
    // Browsers start audio only after a gesture (the page's sound test depends on it); a muted
    // browser lets it start at once, and puppeteer mutes by default: this one plays into no
    // device instead.
    ignoreDefaultArgs: ["--mute-audio"],
    protocolTimeout: 600000,
  });
  const close = browser.close.bind(browser);
  browser.close = async function () {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Waits until check() gives a true value (returned), polling; fails with what after the
// time, which is generous: CI may be a loaded two-core machine.
async function waitFor(what, check, timeoutMs) {
  const end = Date.now() + (timeoutMs || 120000);
  let last;
  for (;;) {
    try {
      last = await check();
    } catch (e) {
      last = undefined;
    }
    if (last) return last;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await new Promise(function (r) { setTimeout(r, 50); });
  }
}

// The page's errors and failed requests, collected for the checks.
function watchPage(page, log) {
  log = log || { errors: [], failed: [], console: [] };
  page.on("pageerror", function (error) { log.errors.push(String(error && error.message || error)); });
  page.on("requestfailed", function (request) {
    log.failed.push(request.url() + " " + (request.failure() ? request.failure().errorText : ""));
  });
  page.on("response", function (response) {
    if (response.status() >= 400) log.failed.push(response.url() + " " + response.status());
  });
  page.on("console", function (message) {
    log.console.push(message.type() + ": " + message.text());
  });
  return log;
}

// Runs fn(...args) in the page and gives its value, without the user gesture that
// puppeteer's own evaluate lends the page (a gesture would start the page's audio, and let it
// open tabs, as only a player's touch should).
const sessions = new WeakMap();
async function look(page, fn, ...args) {
  let session = sessions.get(page);
  if (!session) {
    session = await page.createCDPSession();
    sessions.set(page, session);
  }
  // A page that navigates away may never answer: a question gives up after a while.
  let timer = null;
  const result = await Promise.race([
    session.send("Runtime.evaluate", {
      expression: "(" + fn.toString() + ")(..." + JSON.stringify(args) + ")",
      awaitPromise: true, returnByValue: true, userGesture: false,
    }),
    new Promise(function (resolve, reject) {
      timer = setTimeout(function () { reject(new Error("the page did not answer")); }, 20000);
    }),
  ]).finally(function () { clearTimeout(timer); });
  if (result.exceptionDetails) {
    throw new Error(result.exceptionDetails.exception ? result.exceptionDetails.exception.description
                                                      : result.exceptionDetails.text);
  }
  return result.result.value;
}

function gameState(page) {
  return look(page, function () { return document.documentElement.dataset.state; });
}

function frame(page) {
  return look(page, function () {
    return typeof Module !== "undefined" && Module._quorvane_web_frame ? Module._quorvane_web_frame() : 0;
  });
}

// Waits until the game has drawn n more frames.
async function waitFrames(page, n, timeoutMs) {
  const start = await frame(page);
  await waitFor(n + " frames", async function () { return (await frame(page)) >= start + n; }, timeoutMs);
}

function ensureOut(name) {
  const folder = path.join(kOut, name);
  fs.mkdirSync(folder, { recursive: true });
  return folder;
}

function readFsFile(page, file) {
  return look(page, function (p) {
    try {
      return Array.from(FS.readFile(p));
    } catch (e) {
      return null;
    }
  }, file).then(function (bytes) { return bytes ? Buffer.from(bytes) : null; });
}

class Failures {
  constructor(name) {
    this.name = name;
    this.count = 0;
    this.passed = 0;
  }
  check(ok, what) {
    if (ok) {
      this.passed++;
      console.log("ok - " + what);
    } else {
      this.count++;
      console.log("FAILED - " + what);
    }
    return ok;
  }
  finish() {
    console.log(this.name + ": " + this.passed + " passed, " + this.count + " failed");
    process.exitCode = this.count ? 1 : 0;
  }
}

module.exports = {
  kRoot, kSite, kTestSite, kOut, serveSite, launch, waitFor, watchPage, look, gameState, frame,
  waitFrames, ensureOut, readFsFile, Failures,
};

// Saved files put into the browser's storage for the site, as the game's platform layer keeps
// them (IndexedDB "quorvane", store "files", one record per file name); done from another
// page of the site, before the game's page opens. files: { name: Buffer or string }.
async function plantSavedFiles(context, origin, files) {
  const page = await context.newPage();
  await page.goto(origin + "/howto.html");
  const plain = {};
  for (const name of Object.keys(files)) {
    plain[name] = Buffer.isBuffer(files[name]) ? Array.from(files[name]) : files[name];
  }
  await page.evaluate(function (entries) {
    return new Promise(function (resolve, reject) {
      const request = indexedDB.open("quorvane", 1);
      request.onupgradeneeded = function () {
        request.result.createObjectStore("files");
      };
      request.onerror = function () { reject(request.error); };
      request.onsuccess = function () {
        const db = request.result;
        const t = db.transaction("files", "readwrite");
        for (const name of Object.keys(entries)) {
          const v = entries[name];
          t.objectStore("files").put(Array.isArray(v) ? new Uint8Array(v) : v, name);
        }
        t.oncomplete = function () { db.close(); resolve(); };
        t.onerror = function () { reject(t.error); };
      };
    });
  }, plain);
  await page.close();
}

// The saved files the browser keeps for the site: { name: Buffer }.
async function storedFiles(page) {
  const entries = await look(page, function () {
    return new Promise(function (resolve) {
      const request = indexedDB.open("quorvane", 1);
      request.onupgradeneeded = function () { request.result.createObjectStore("files"); };
      request.onerror = function () { resolve(null); };
      request.onsuccess = function () {
        const db = request.result;
        const out = {};
        const t = db.transaction("files", "readonly");
        const cursor = t.objectStore("files").openCursor();
        cursor.onsuccess = function () {
          const c = cursor.result;
          if (!c) return;
          out[c.key] = c.value instanceof Uint8Array ? Array.from(c.value) : String(c.value);
          c.continue();
        };
        t.oncomplete = function () { db.close(); resolve(out); };
      };
    });
  });
  if (!entries) return null;
  const files = {};
  for (const name of Object.keys(entries)) {
    files[name] = Array.isArray(entries[name]) ? Buffer.from(entries[name]) : Buffer.from(entries[name]);
  }
  return files;
}

module.exports.plantSavedFiles = plantSavedFiles;
module.exports.storedFiles = storedFiles;
