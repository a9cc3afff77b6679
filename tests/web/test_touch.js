// A player's journey on a phone held sideways (844 x 390 CSS pixels at a device-pixel ratio of
// 3, touch only), every input a real touch event (Input.dispatchTouchEvent): the menus and the
// options, a change of option kept across a reload, onslaught with its tip closed, a swipe that
// turns the turret, a double tap, the accessory panel and its pause button; the phone held
// upright (the page asks for it to be turned, and the game pauses); a second finger during a
// drag, which must change nothing; the audio running after the first tap; no page error and no
// failed request throughout. Each step waits for what the screen shows (the game's own images
// where the game draws them), and its picture is kept in web-output/touch/.
"use strict";
const fs = require("fs");
const path = require("path");
const lib = require("./lib.js");
const screens = require("./screens.js");

const { Player, openGame, kPhone, kUpright } = require("./player.js");

(async function main() {
  const failures = new lib.Failures("touch journey");
  const out = lib.ensureOut("touch");
  for (const f of fs.readdirSync(out)) fs.rmSync(path.join(out, f));
  const site = await lib.serveSite();
  const browser = await lib.launch();
  const origin = "http://127.0.0.1:" + site.port;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const log = lib.watchPage(page);
  try {
    await page.setViewport(kPhone);
    const cdp = await page.createCDPSession();
    const player = new Player(page, cdp, out, failures);
    await openGame(page, origin);

    const box = await player.box();
    const ratio = await lib.look(page, function () { return window.devicePixelRatio; });
    const canvas = await lib.look(page, function () {
      const c = document.getElementById("game");
      return { width: c.width, height: c.height };
    });
    // 390 CSS pixels are 1170 device pixels: the picture is 1755 x 1170, centred.
    failures.check(ratio === 3 && canvas.height === 1170 && canvas.width === 1755 &&
                   Math.abs(box.height * 3 - canvas.height) < 0.01 && Math.abs(box.width * 3 - canvas.width) < 0.01,
      "the canvas fills the height in whole device pixels at 3:2 (" + canvas.width + " x " + canvas.height +
      " device pixels, " + box.width.toFixed(2) + " x " + box.height.toFixed(2) + " CSS)");
    failures.check(Math.abs(box.x - (844 - box.width) / 2) < 0.5 && box.y === 0, "the picture is centred");
    const scroll = await lib.look(page, function () {
      return { w: document.documentElement.scrollWidth, h: document.documentElement.scrollHeight };
    });
    failures.check(scroll.w <= 844 && scroll.h <= 390, "the page does not scroll");

    const audioBefore = await lib.look(page, function () { return Module.quorvane.audio.state().context; });
    let menu = await player.await("main-menu", "the main menu appears after the splash", screens.is.mainMenu, 30);

    // The first tap: on the options button.
    await player.tap(48, 195);
    await player.await("options", "a tap on options opens them", screens.is.options);
    const audioAfter = await lib.look(page, function () { return Module.quorvane.audio.state().context; });
    failures.check(audioBefore === "suspended" && audioAfter === "running",
      "the audio starts with the first tap (" + audioBefore + ", then " + audioAfter + ")");
    await player.tap(280, 179);  // the music box
    await player.await("music-off", "the music box shows off", function (p) { return screens.is.musicBox(p, "OFF"); });
    await lib.waitFor("the options to be stored", async function () {
      return (await lib.look(page, function () { return Module.quorvane.storage.state(); })).stored >= 1;
    });
    await player.tap(20, 20);  // back
    await player.await("main-menu-back", "the back button leads back", screens.is.mainMenu);

    // The taps arrive where the player touched, in the phone's portrait surface pixels.
    const taps = (await player.trace()).filter(function (l) { return / press /.test(l); });
    failures.check(taps.length === 3 && / landscape 48 195$/.test(taps[0]) && / landscape 280 179$/.test(taps[1]) &&
                   / landscape 20 20$/.test(taps[2]), "each tap reaches the game where it touched: " + taps.join(" | "));

    // Reloaded, the option is still off.
    await page.reload();
    await lib.waitFor("the game to run again", async function () { return (await lib.gameState(page)) === "running"; }, 60000);
    await player.await("reloaded", "the main menu appears after the reload", screens.is.mainMenu, 30);
    await player.tap(48, 195);
    await player.await("options-reloaded", "after the reload the music is still off",
      function (p) { return screens.is.musicBox(p, "OFF"); });
    await player.tap(280, 179);  // on again, for the rest of the journey
    await player.await("music-on", "the music box shows on", function (p) { return screens.is.musicBox(p, "ON"); });
    await player.tap(20, 20);
    await player.await("main-menu-again", "back at the main menu", screens.is.mainMenu);

    // The menu's link opens the game's own how-to-play page in a new tab.
    const opened = browser.waitForTarget(function (t) { return /\/howto\.html$/.test(t.url()); }, { timeout: 30000 });
    await player.tap(100, 285);  // more games: the game's page of its own
    const tab = await (await opened).page();
    await lib.waitFor("the how-to-play page", function () {
      return lib.look(tab, function () { return document.readyState === "complete" && document.title; });
    });
    const title = await lib.look(tab, function () { return document.title; });
    const images = await lib.look(tab, function () {
      return Array.from(document.images).every(function (i) { return i.complete && i.naturalWidth > 0; });
    });
    await tab.screenshot({ path: path.join(out, String(++player.step).padStart(2, "0") + "-howto.png") });
    failures.check(/How to play/.test(title) && images, "the menu's link opens the how-to-play page in a new tab, whole");
    await tab.close();
    await page.bringToFront();
    await player.await("main-menu-after-link", "the game is still at its main menu", screens.is.mainMenu);

    // Onslaught, its tip closed.
    await player.tap(384, 224);
    await player.await("mode-choice", "play leads to the mode choice", screens.is.modeChoice);
    await player.tap(240, 198);
    await player.await("tip", "onslaught begins with its tip", screens.is.overlay, 30);
    await player.tap(455, 25);
    const play = await player.await("onslaught", "the tip closes and onslaught plays", screens.is.noOverlay);
    await lib.waitFor("the music to play", async function () {
      return (await lib.look(page, function () { return Module.quorvane.audio.state(); })).music;
    }, 30000);
    failures.check(true, "the music plays in onslaught");

    // A swipe to the right turns the turret a quarter: the radar turns with it.
    await player.swipe([140, 200], [300, 200], 6);
    const turned = await player.await("swiped", "a swipe turns the turret (the radar turns)", function (p) {
      return screens.changed(play, p, 20, 190, 120, 300) > 0.05;
    });
    // A double tap on the field: two quick taps at one place reach the game as such, and a
    // rocket leaves (its counter at the right goes down).
    const before = (await player.trace()).length;
    const beforeRocket = await player.shot("before-double-tap");
    await player.tap(240, 140);
    await player.tap(240, 140);
    await lib.waitFrames(page, 3);
    const doubled = (await player.trace()).slice(before).filter(function (l) { return / (press|release) /.test(l); });
    const frames = doubled.map(function (l) { return Number(l.split(" ")[0]); });
    failures.check(doubled.length === 4 && doubled.every(function (l) { return / landscape 240 140$/.test(l); }) &&
                   frames[3] - frames[0] < 20,
      "a double tap reaches the game as two taps at one place within " + (frames[3] - frames[0]) + " frames");
    await player.await("double-tap", "a double tap launches a rocket (its counter changes)", function (p) {
      return screens.changed(beforeRocket, p, 425, 30, 458, 54) > 0.05;
    });

    // The accessory panel, then its pause button.
    await player.tap(456, 294);
    await player.await("panel", "the corner button opens the accessory panel", function (p) {
      return screens.brightness(p, 300, 10, 420, 80) > screens.brightness(turned, 300, 10, 420, 80) + 20;
    });
    await player.tap(443, 40);
    await player.await("pause-menu", "the panel's pause button pauses", screens.is.pauseMenu);
    await player.tap(240, 60);  // continue
    await player.await("resumed", "continue resumes play", screens.is.playing);

    // Held upright: the page asks for the phone to be turned, and the game pauses.
    await page.setViewport(kUpright);
    await lib.waitFor("the turn-sideways message", function () {
      return lib.look(page, function () {
        return getComputedStyle(document.getElementById("turn")).display !== "none";
      });
    });
    await page.screenshot({ path: path.join(out, String(++player.step).padStart(2, "0") + "-upright.png") });
    failures.check(true, "held upright, the page asks to turn the phone sideways");
    await page.setViewport(kPhone);
    await player.await("paused-by-turning", "turned upright, the game paused", screens.is.pauseMenu);
    await player.tap(240, 60);
    await player.await("resumed-again", "continue resumes play again", screens.is.playing);

    // A second finger during a drag changes nothing: one press, one release, the first
    // finger's moves only.
    const mark = (await player.trace()).length;
    const a = await player.at(200, 150), b = await player.at(420, 60), c = await player.at(260, 150);
    await player.touches("touchStart", [{ x: a.x, y: a.y, id: 90 }]);
    await player.touches("touchMove", [{ x: (a.x + c.x) / 2, y: a.y, id: 90 }]);
    await player.touches("touchStart", [{ x: (a.x + c.x) / 2, y: a.y, id: 90 }, { x: b.x, y: b.y, id: 91 }]);
    await player.touches("touchMove", [{ x: c.x, y: c.y, id: 90 }, { x: b.x - 30, y: b.y + 30, id: 91 }]);
    await player.touches("touchEnd", [{ x: c.x, y: c.y, id: 90 }]);
    await player.touches("touchEnd", []);
    await lib.waitFrames(page, 3);
    const second = (await player.trace()).slice(mark);
    const kinds = second.map(function (l) { return l.split(" ")[1]; });
    const presses = kinds.filter(function (k) { return k === "press"; }).length;
    const releases = kinds.filter(function (k) { return k === "release"; }).length;
    const strays = second.filter(function (l) {
      const m = / landscape (\d+) (\d+)$/.exec(l);
      return m && (Number(m[2]) < 140 || Number(m[1]) > 300);
    });
    failures.check(presses === 1 && releases === 1 && strays.length === 0 && / landscape 260 150$/.test(second[second.length - 1]),
      "a second finger during a drag changes nothing: " + second.join(" | "));
    await player.shot("second-finger");

    failures.check(log.errors.length === 0, "no page error " + log.errors.join("; "));
    failures.check(log.failed.length === 0, "no failed request " + log.failed.join("; "));
  } catch (error) {
    failures.check(false, String(error && error.message || error));
  } finally {
    fs.writeFileSync(path.join(out, "console.txt"), log.console.join("\n") + "\n");
    await context.close();
    await browser.close();
    await site.close();
  }
  failures.finish();
})();
