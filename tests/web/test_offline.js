// The game without a network: opened once, the page keeps it (its service worker's cache);
// with the server stopped it loads again and reaches the main menu, with no failed request.
// Then a new build on the server replaces the kept one at the next visit, and is the one kept
// for offline play from then on.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const lib = require("./lib.js");
const screens = require("./screens.js");

const kPhone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function kept(page) {
  return lib.look(page, async function () {
    const keys = await caches.keys();
    const files = [];
    for (const key of keys) {
      const cache = await caches.open(key);
      for (const request of await cache.keys()) files.push(new URL(request.url).pathname + new URL(request.url).search);
    }
    return { keys: keys, files: files, controlled: !!navigator.serviceWorker.controller,
             build: document.documentElement.dataset.build };
  });
}

async function mainMenu(page, out, name, failures, what) {
  await lib.waitFor(what + ": the game runs", async function () {
    const state = await lib.gameState(page);
    if (state === "failed") throw new Error("the page failed");
    return state === "running";
  }, 60000);
  const end = Date.now() + 30000;
  for (;;) {
    const p = await screens.capture(page, out, name);
    if (screens.is.mainMenu(p)) return failures.check(true, what);
    if (Date.now() > end) return failures.check(false, what);
    await lib.waitFrames(page, 5);
  }
}

// A copy of the site that differs from it as a new build does: another name, so other
// addresses for every versioned file.
function newBuild(site, folder) {
  fs.cpSync(site, folder, { recursive: true });
  const old = fs.readFileSync(path.join(site, "build.txt"), "utf8").trim();
  const fresh = "0newbuild000";
  for (const file of ["index.html", "sw.js"]) {
    const p = path.join(folder, file);
    fs.writeFileSync(p, fs.readFileSync(p, "utf8").split(old).join(fresh));
  }
  fs.writeFileSync(path.join(folder, "build.txt"), fresh + "\n");
  return { old: old, fresh: fresh };
}

(async function main() {
  const failures = new lib.Failures("offline");
  const out = lib.ensureOut("offline");
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "quorvane-site-"));
  let site = await lib.serveSite();
  const port = site.port;
  const origin = "http://127.0.0.1:" + port;
  const browser = await lib.launch();
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  try {
    await page.goto(origin + "/");
    await mainMenu(page, out, "01-online", failures, "online, the game reaches its main menu");
    const build = fs.readFileSync(path.join(lib.kSite, "build.txt"), "utf8").trim();
    const held = await lib.waitFor("the service worker to keep the game", async function () {
      const k = await kept(page);
      const music = k.files.some(function (f) { return /^\/Audio\/.*\.mp3/.test(f); });
      return k.controlled && k.keys.includes("quorvane-" + build) && music &&
             k.files.some(function (f) { return f.startsWith("/game.wasm?v=" + build); }) ? k : null;
    }, 120000);
    const tracks = held.files.filter(function (f) { return /\.mp3/.test(f); });
    failures.check(tracks.length === 1, "only the screen's music track is fetched and kept: " + tracks.join(", "));

    // The server stops: the page comes from the kept copy.
    await site.close();
    const log = lib.watchPage(page);
    await page.reload();
    await mainMenu(page, out, "02-offline", failures, "offline, the game reaches its main menu from the kept copy");
    failures.check(log.failed.length === 0, "offline, no request failed " + log.failed.join("; "));
    failures.check(log.errors.length === 0, "offline, no page error " + log.errors.join("; "));

    // A new build is served: the next visit runs it, and it is the one kept.
    const names = newBuild(lib.kSite, copy);
    site = await lib.serveSite({ site: copy, port: port });
    await page.goto(origin + "/");
    await mainMenu(page, out, "03-new-build", failures, "the new build starts at the next visit");
    const now = await kept(page);
    failures.check(now.build === names.fresh, "the page is the new build's (" + now.build + ")");
    await lib.waitFor("the new build to replace the kept one", async function () {
      const k = await kept(page);
      return k.keys.length === 1 && k.keys[0] === "quorvane-" + names.fresh;
    }, 120000);
    failures.check(true, "the new build's copy replaces the old one");
    await site.close();
    site = null;
    const again = lib.watchPage(page);
    await page.reload();
    await mainMenu(page, out, "04-new-build-offline", failures, "offline again, the new build starts from its copy");
    failures.check(again.failed.length === 0, "offline again, no request failed (the music too) " + again.failed.join("; "));
    failures.check((await kept(page)).build === names.fresh, "offline, the page is the new build's");
  } catch (error) {
    failures.check(false, String(error && error.message || error));
  } finally {
    await context.close();
    await browser.close();
    if (site) await site.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
  failures.finish();
})();
