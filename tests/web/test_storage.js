// The saved files in the browser's storage, and the browser's own ways of failing them:
//   - a save is stored at once (a tab closed right after keeps it);
//   - a browser that refuses storage (a private window) still plays, and says so once;
//   - storage full: the game plays on, says so once, and the stored file stays the last whole
//     one; with room again the next save is stored;
//   - storage cleared while the page is open: the next save is stored anew;
//   - two tabs at once: each file stored is whole, and the last save wins;
//   - a reload in the middle of a save: the stored file is the old one or the new one, whole;
//   - hostile saved files planted in the storage: the game makes of them what the desktop's
//     build makes of the same files (the same replay summary), and stored values that cannot
//     be the game's files are left alone.
"use strict";
const fs = require("fs");
const path = require("path");
const lib = require("./lib.js");
const screens = require("./screens.js");
const { Player, openGame, kPhone } = require("./player.js");
const { desktopReplay } = require("./desktop.js");

const kScripts = path.join(__dirname, "scripts");

// Notices the page shows, counted from the start of each page (before the game's own code).
const kCountNotices = function () {
  window.__notices = [];
  new MutationObserver(function () {
    const n = document.getElementById("notice");
    if (n && !n.hidden && n.textContent) window.__notices.push(n.textContent);
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true,
                         attributeFilter: ["hidden"] });
};

async function newPlayer(context, origin, out, failures, name, before) {
  const page = await context.newPage();
  await page.setViewport(kPhone);
  await page.evaluateOnNewDocument(kCountNotices);
  if (before) await page.evaluateOnNewDocument(before);
  const log = lib.watchPage(page);
  const folder = path.join(out, name);
  fs.mkdirSync(folder, { recursive: true });
  const player = new Player(page, await page.createCDPSession(), folder, failures);
  await openGame(page, origin, "");
  await player.await("main-menu", name + ": the main menu appears", screens.is.mainMenu, 40);
  return { page: page, player: player, log: log };
}

function storageState(page) {
  return lib.look(page, function () { return Module.quorvane.storage.state(); });
}

function memoryFile(page, name) {
  return lib.readFsFile(page, "/quorvane/" + name).then(function (b) { return b ? b.toString("utf8") : null; });
}

function notices(page) {
  return lib.look(page, function () { return [...new Set(window.__notices || [])]; });
}

// Toggles the music in the options screen and comes back to the main menu; resolves once the
// save has been stored or has failed.
async function toggleMusic(p, state) {
  const before = await storageState(p.page);
  await p.player.tap(48, 195);
  await p.player.await("options", "the options open", screens.is.options);
  await p.player.tap(280, 179);
  await p.player.await("music-" + state, "the music box shows " + state,
    function (pic) { return screens.is.musicBox(pic, state); });
  const after = await lib.waitFor("the save to be stored or refused", async function () {
    const s = await storageState(p.page);
    return s.stored + s.failed > before.stored + before.failed ? s : null;
  });
  await p.player.tap(20, 20);
  await p.player.await("menu", "back at the main menu", screens.is.mainMenu);
  return after.stored > before.stored;
}

async function storedText(page, name) {
  const files = await lib.storedFiles(page);
  return files && files[name] ? files[name].toString("utf8") : null;
}

function wholeSettings(text) {
  // The settings file: five numbers on one line, as the game writes it.
  return typeof text === "string" && /^-?\d+( -?\d+){4}$/.test(text);
}

async function saveIsStoredAtOnce(browser, origin, out, failures) {
  const context = await browser.createBrowserContext();
  try {
    const a = await newPlayer(context, origin, out, failures, "stored-at-once");
    const t0 = Date.now();
    const stored = await toggleMusic(a, "OFF");
    const written = await memoryFile(a.page, "VRData.txt");
    failures.check(stored && (await storedText(a.page, "VRData.txt")) === written && wholeSettings(written),
      "a save is stored whole as the game wrote it (" + (Date.now() - t0) + " ms from the tap, menus included)");
    await a.page.close();
    const b = await newPlayer(context, origin, out, failures, "stored-at-once-reopened");
    failures.check((await memoryFile(b.page, "VRData.txt")) === written, "a tab closed right after the save keeps it");
    failures.check(b.log.errors.length === 0 && a.log.errors.length === 0, "no page error");
  } finally {
    await context.close();
  }
}

async function storageRefused(browser, origin, out, failures) {
  const context = await browser.createBrowserContext();
  try {
    // As some private windows do: every open of the database fails.
    const refuse = function () {
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function () {
        throw new DOMException("The user denied permission to access the database.", "SecurityError");
      };
      void open;
    };
    const a = await newPlayer(context, origin, out, failures, "refused", refuse);
    await toggleMusic(a, "OFF");
    await toggleMusic(a, "ON");
    const told = await notices(a.page);
    failures.check(told.length === 1 && /keeps no files/.test(told[0]),
      "without storage the game plays and says so once: " + JSON.stringify(told));
    failures.check(/^1 1 /.test(await memoryFile(a.page, "VRData.txt")), "the options hold while the page is open");
    failures.check(a.log.errors.length === 0, "no page error " + a.log.errors.join("; "));
  } finally {
    await context.close();
  }
}

// A full storage: the browser's own quota (set before the site's storage opens: the browser
// reads it then), and a storage that fails a write the way a full one does, after a save was
// stored.
async function storageFull(browser, origin, out, failures) {
  let context = await browser.createBrowserContext();
  try {
    const blank = await context.newPage();
    await (await blank.createCDPSession()).send("Storage.overrideQuotaForOrigin", { origin: origin, quotaSize: 1 });
    const a = await newPlayer(context, origin, out, failures, "full-quota");
    failures.check(!(await toggleMusic(a, "OFF")), "with the browser's quota spent the save is not stored");
    failures.check(!(await toggleMusic(a, "ON")), "nor the next one");
    failures.check(/^1 1 /.test(await memoryFile(a.page, "VRData.txt")), "the game plays on with the file it wrote");
    const files = await lib.storedFiles(a.page);
    failures.check(files && Object.keys(files).length === 0, "nothing was stored");
    const told = await notices(a.page);
    failures.check(told.length === 1 && /full/.test(told[0]), "the page says once that storage is full: " + JSON.stringify(told));
    failures.check(a.log.errors.length === 0, "no page error " + a.log.errors.join("; "));
  } finally {
    await context.close();
  }

  context = await browser.createBrowserContext();
  try {
    const a = await newPlayer(context, origin, out, failures, "full-later");
    await toggleMusic(a, "OFF");
    const kept = await storedText(a.page, "VRData.txt");
    await lib.look(a.page, function () {
      window.__put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
    });
    failures.check(!(await toggleMusic(a, "ON")), "when the storage fills up the save is not stored");
    failures.check((await storedText(a.page, "VRData.txt")) === kept && wholeSettings(kept),
      "the stored file is still the last whole one");
    failures.check(/full/.test((await notices(a.page)).join(" ")), "the page says so");
    await lib.look(a.page, function () { IDBObjectStore.prototype.put = window.__put; });
    failures.check(await toggleMusic(a, "OFF"), "with room again the next save is stored");
    failures.check((await storedText(a.page, "VRData.txt")) === (await memoryFile(a.page, "VRData.txt")),
      "and it is the game's file");
  } finally {
    await context.close();
  }
}

async function storageCleared(browser, origin, out, failures) {
  const context = await browser.createBrowserContext();
  try {
    const a = await newPlayer(context, origin, out, failures, "cleared");
    await toggleMusic(a, "OFF");
    const cdp = await a.page.createCDPSession();
    await cdp.send("Storage.clearDataForOrigin", { origin: origin, storageTypes: "indexeddb" });
    await lib.waitFor("the storage to be empty", async function () {
      const files = await lib.storedFiles(a.page);
      return files && Object.keys(files).length === 0;
    });
    failures.check(await toggleMusic(a, "ON"), "after storage is cleared under the page the next save is stored");
    const written = await memoryFile(a.page, "VRData.txt");
    failures.check((await storedText(a.page, "VRData.txt")) === written, "the stored file is the game's");
    await a.page.reload();
    await lib.waitFor("the game to run", async function () { return (await lib.gameState(a.page)) === "running"; }, 60000);
    failures.check((await memoryFile(a.page, "VRData.txt")) === written, "reloaded, the game has it");
    failures.check(a.log.errors.length === 0, "no page error " + a.log.errors.join("; "));
  } finally {
    await context.close();
  }
}

async function twoTabs(browser, origin, out, failures) {
  const context = await browser.createBrowserContext();
  try {
    // A tab in the background stands still (the browser shows it no frames), as on a phone:
    // each is brought to the front to be played.
    const a = await newPlayer(context, origin, out, failures, "tab-a");
    const b = await newPlayer(context, origin, out, failures, "tab-b");
    await a.page.bringToFront();
    await toggleMusic(a, "OFF");          // a: sound on, music off
    const fromA = await memoryFile(a.page, "VRData.txt");
    await b.page.bringToFront();
    await toggleMusic(b, "OFF");          // b never saw a's save: its own file, whole
    const fromB = await memoryFile(b.page, "VRData.txt");
    await b.player.tap(48, 195);
    await b.player.await("options", "the options open", screens.is.options);
    await b.player.tap(280, 115);         // b: the sound box as well
    await lib.waitFor("b's second save", async function () { return (await storageState(b.page)).stored >= 2; });
    const lastB = await memoryFile(b.page, "VRData.txt");
    const stored = await storedText(a.page, "VRData.txt");
    failures.check(wholeSettings(fromA) && wholeSettings(fromB) && stored === lastB && stored !== fromA,
      "two tabs: the stored file is whole and the last save's (tab b's)");
    const c = await newPlayer(context, origin, out, failures, "tab-c");
    failures.check((await memoryFile(c.page, "VRData.txt")) === lastB, "a new tab opens with the last save");
    failures.check(a.log.errors.length + b.log.errors.length + c.log.errors.length === 0, "no page error");
  } finally {
    await context.close();
  }
}

async function reloadDuringSave(browser, origin, out, failures) {
  const context = await browser.createBrowserContext();
  try {
    const a = await newPlayer(context, origin, out, failures, "reload-during-save");
    await toggleMusic(a, "OFF");
    for (let round = 1; round <= 3; round++) await reloadOnce(a, failures, round);
  } finally {
    await context.close();
  }
}

async function reloadOnce(a, failures, round) {
  const old = await storedText(a.page, "VRData.txt");
  const musicOn = /^1 1 /.test(old);
  // The page is reloaded the moment the game's save is handed to the storage, before the
  // browser can have committed it.
  await lib.look(a.page, function () {
    window.__beforeReload = true;
    const storage = Module.quorvane.storage;
    const saved = storage.saved;
    storage.saved = function (p) {
      saved.call(storage, p);
      location.reload();
    };
  });
  await a.player.tap(48, 195);
  await a.player.await("options", "the options open", screens.is.options);
  await a.player.tap(280, 179);
  await lib.waitFor("the reload", function () {
    return lib.look(a.page, function () { return !window.__beforeReload; });
  }, 60000);
  await lib.waitFor("the game to run again", async function () { return (await lib.gameState(a.page)) === "running"; }, 60000);
  const now = await storedText(a.page, "VRData.txt");
  const inMemory = await memoryFile(a.page, "VRData.txt");
  const fresh = musicOn ? /^1 0 / : /^1 1 /;
  failures.check(wholeSettings(now) && (now === old || fresh.test(now)) && inMemory === now,
    "round " + round + ": a reload in the middle of a save leaves the old file or the new one, whole (" +
    (now === old ? "the old" : "the new") + ")");
  await a.player.await("menu-" + round, "the main menu after the reload", screens.is.mainMenu, 40);
}

// Hostile files: what the game makes of each, here and on the desktop.
function hostileCases() {
  const deep = "<a>".repeat(50000) + "</a>".repeat(50000);
  return [
    { name: "cut-utf8", files: { "ProgressState.xml": Buffer.from([0xef, 0xbb, 0xbf, 0x3c, 0x61, 0x3e, 0xc3]) } },
    { name: "extreme-values", files: { "ProgressState.xml": '<?xml version="1.0" ?>\n<Quorvane key="1" difficulty="7" wave="99999" bunker="-3" resources="1e40" rockets="-5" emps="2147483648" nukes="nan" upgrades="' + "shield ".repeat(2000) + '" />\n',
                                       "VRData.txt": "9\n-1\n99999999999999999999\nx\n1e30\n" } },
    { name: "deep-nesting", files: { "ProgressState.xml": deep, "TutorialStats.xml": deep } },
    { name: "binary", files: { "ProgressState.xml": Buffer.from(Array.from({ length: 4096 }, function (_, i) { return (i * 73 + 11) & 255; })),
                               "VRData.txt": Buffer.from([0, 0, 0, 255, 10, 13, 0]) } },
  ];
}

async function hostileFiles(browser, origin, out, failures) {
  const script = path.join(kScripts, "saved_campaign.script");
  for (const c of hostileCases()) {
    const folder = path.join(out, "hostile-" + c.name);
    fs.rmSync(folder, { recursive: true, force: true });
    const desktop = desktopReplay("saved_campaign", folder + "-desktop", { script: script, saved: c.files });
    const context = await browser.createBrowserContext();
    let web = null;
    try {
      await lib.plantSavedFiles(context, origin, c.files);
      const page = await context.newPage();
      await page.setViewport({ width: 480, height: 320, deviceScaleFactor: 1 });
      const log = lib.watchPage(page);
      await page.goto(origin + "/?program=replay&test_script=test/web/saved_campaign.script");
      await lib.waitFor(c.name + ": the replay's end", async function () {
        const state = await lib.gameState(page);
        if (state === "failed") throw new Error("the page failed");
        return state === "ended";
      }, 300000);
      fs.mkdirSync(folder, { recursive: true });
      web = (await lib.readFsFile(page, "/test/summary.txt")).toString("utf8");
      fs.writeFileSync(path.join(folder, "summary.txt"), web);
      failures.check(log.errors.length === 0, c.name + ": no page error " + log.errors.join("; "));
    } catch (error) {
      failures.check(false, c.name + ": " + (error && error.message || error));
    } finally {
      await context.close();
    }
    let mine = null;
    try {
      mine = fs.readFileSync(path.join(await desktop, "summary.txt"), "utf8");
    } catch (error) {
      failures.check(false, c.name + ": the desktop's replay ran: " + (error && error.message || error));
      continue;
    }
    failures.check(web !== null && web === mine,
      "hostile saved files (" + c.name + "): the browser makes of them what the desktop makes (" +
      path.join(folder, "summary.txt") + ")");
  }

  // Values in the storage that cannot be the game's files are left where they are.
  const context = await browser.createBrowserContext();
  try {
    const page0 = await context.newPage();
    await page0.goto(origin + "/howto.html");
    await lib.look(page0, function () {
      return new Promise(function (resolve) {
        const r = indexedDB.open("quorvane", 1);
        r.onupgradeneeded = function () { r.result.createObjectStore("files"); };
        r.onsuccess = function () {
          const t = r.result.transaction("files", "readwrite");
          const s = t.objectStore("files");
          s.put(new Uint8Array(20 * 1024 * 1024), "VRData.txt");
          s.put({ not: "bytes" }, "TutorialStats.xml");
          s.put(new TextEncoder().encode("x"), "../../escape");
          s.put(new TextEncoder().encode("x"), ".hidden");
          s.put(new TextEncoder().encode("1\n0\n0\n0\n0\n"), 7);
          t.oncomplete = function () { r.result.close(); resolve(); };
        };
      });
    });
    await page0.close();
    const a = await newPlayer(context, origin, out, failures, "odd-values");
    const listing = await lib.look(a.page, function () {
      return { app: FS.readdir("/quorvane"), root: FS.readdir("/") };
    });
    failures.check(!listing.app.includes("VRData.txt") && !listing.app.includes("TutorialStats.xml") &&
                   !listing.app.includes(".hidden") && !listing.root.includes("escape"),
      "stored values that cannot be the game's files are not given to it: " + listing.app.join(" "));
    failures.check(a.log.errors.length === 0, "no page error " + a.log.errors.join("; "));
  } finally {
    await context.close();
  }
}

(async function main() {
  const only = process.argv.slice(2);
  const failures = new lib.Failures("storage");
  const out = lib.ensureOut("storage");
  const site = await lib.serveSite();
  const browser = await lib.launch();
  const origin = "http://127.0.0.1:" + site.port;
  const parts = { saveIsStoredAtOnce, storageRefused, storageFull, storageCleared, twoTabs,
                  reloadDuringSave, hostileFiles };
  try {
    for (const name of Object.keys(parts)) {
      if (only.length && !only.includes(name)) continue;
      console.log("# " + name);
      try {
        await parts[name](browser, origin, out, failures);
      } catch (error) {
        failures.check(false, name + ": " + (error && error.stack || error));
      }
    }
  } finally {
    await browser.close();
    await site.close();
  }
  failures.finish();
})();
