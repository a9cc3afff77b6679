// A player on the game's page: real touch events at landscape game pixels (each sent at the
// pixel's centre, in CSS pixels of the page), pictures of what the screen shows, and waits for
// what it should show next.
"use strict";
const lib = require("./lib.js");
const screens = require("./screens.js");

const kPhone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kUpright = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

class Player {
  constructor(page, cdp, out, failures) {
    // cdp: a DevTools session of the page (page.createCDPSession()).
    this.page = page;
    this.cdp = cdp;
    this.out = out;
    this.failures = failures;
    this.step = 0;
    this.nextId = 1;
  }

  async box() {
    return lib.look(this.page, function () {
      const r = document.getElementById("game").getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
  }

  // A landscape game pixel's centre in CSS pixels of the page.
  async at(x, y) {
    const b = await this.box();
    return { x: b.x + ((x + 0.5) * b.width) / 480, y: b.y + ((y + 0.5) * b.height) / 320 };
  }

  // A touch the page never acknowledges (it went away under the finger: a reload) is given
  // up after a while.
  async touches(type, points) {
    let timer = null;
    await Promise.race([
      this.cdp.send("Input.dispatchTouchEvent", { type: type, touchPoints: points }),
      new Promise(function (resolve) { timer = setTimeout(resolve, 10000); }),
    ]).finally(function () { clearTimeout(timer); });
  }

  async tap(x, y) {
    const p = await this.at(x, y);
    const id = this.nextId++;
    await this.touches("touchStart", [{ x: p.x, y: p.y, id: id }]);
    await this.touches("touchEnd", []);
  }

  async swipe(from, to, steps) {
    const id = this.nextId++;
    const a = await this.at(from[0], from[1]);
    const b = await this.at(to[0], to[1]);
    await this.touches("touchStart", [{ x: a.x, y: a.y, id: id }]);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await this.touches("touchMove", [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: id }]);
      await lib.waitFrames(this.page, 1);
    }
    // The finger lifts a moment after its last move, as a player's does (the game turns the
    // turret while the swipe is held: a move and a lift in one frame would turn nothing).
    await lib.waitFrames(this.page, 2);
    await this.touches("touchEnd", []);
  }

  async shot(name) {
    return screens.capture(this.page, this.out, String(++this.step).padStart(2, "0") + "-" + name);
  }

  // Takes pictures until check(picture) holds; the step fails after the time.
  async await(name, what, check, seconds) {
    const end = Date.now() + (seconds || 20) * 1000;
    for (;;) {
      const picture = await screens.capture(this.page, this.out, "last");
      if (check(picture)) {
        const kept = await this.shot(name);
        this.failures.check(true, what);
        return kept;
      }
      if (Date.now() > end) {
        await this.shot(name + "-failed");
        this.failures.check(false, what);
        throw new Error("stopped at: " + what);
      }
      await lib.waitFrames(this.page, 2);
    }
  }

  trace() {
    return lib.readFsFile(this.page, "/test/trace.txt").then(function (b) {
      return b ? b.toString("utf8").trim().split("\n").filter(Boolean) : [];
    });
  }
}

// Opens the game's page (with the trace of the input the game receives) and waits for it to run.
async function openGame(page, origin, query) {
  await page.goto(origin + "/" + (query === undefined ? "?test_trace" : query));
  await lib.waitFor("the game to run", async function () { return (await lib.gameState(page)) === "running"; }, 60000);
}

module.exports = { Player, openGame, kPhone, kUpright };
