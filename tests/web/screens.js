// What the player sees, as the desktop's real-input test looks at it: a picture of the page's
// canvas brought back to the game's 480 x 320 landscape pixels (each the device pixel at its
// centre), and the screens known by the game's own images drawn where the game draws them.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const png = require("./png.js");
const lib = require("./lib.js");
const { kRoot } = lib;

const kGraphics = path.join(kRoot, "data", "Graphics");
const kWidth = 480, kHeight = 320;

function writePng(file, width, height, rgb) {
  const crcTable = [];
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }
  const crc = function (buffer) {
    let c = 0xffffffff;
    for (const b of buffer) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = function (type, body) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, "latin1");
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) rgb.copy(rows, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  fs.writeFileSync(file, Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr), chunk("IDAT", zlib.deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]));
}

// The canvas as the player sees it (device pixels, as the browser composited them), and the
// same brought to landscape game pixels. Saves both under folder/name when given.
async function capture(page, folder, name) {
  const box = await lib.look(page, function () {
    const r = document.getElementById("game").getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const file = path.join(folder, name + "-device.png");
  await page.screenshot({ path: file, clip: box, captureBeyondViewport: false });
  const device = png.readPng(file);
  const picture = fromDevice(device, { x: 0, y: 0, width: device.width, height: device.height }, name);
  writePng(path.join(folder, name + ".png"), kWidth, kHeight, picture.rgb);
  return picture;
}

// The game's landscape pixels from a picture of the page (device: { width, height, rgb }) in
// which the canvas covers box (device pixels).
function fromDevice(device, box, name) {
  const rgb = Buffer.alloc(kWidth * kHeight * 3);
  for (let y = 0; y < kHeight; y++) {
    const dy = Math.min(device.height - 1, Math.floor(box.y + ((y + 0.5) * box.height) / kHeight));
    for (let x = 0; x < kWidth; x++) {
      const dx = Math.min(device.width - 1, Math.floor(box.x + ((x + 0.5) * box.width) / kWidth));
      device.rgb.copy(rgb, (y * kWidth + x) * 3, (dy * device.width + dx) * 3, (dy * device.width + dx) * 3 + 3);
    }
  }
  return { width: kWidth, height: kHeight, rgb: rgb, device: device, name: name };
}

const images = new Map();
// A game image laid over black, as RGB.
function image(file) {
  let held = images.get(file);
  if (!held) {
    const raw = readRgba(path.join(kGraphics, file));
    held = raw;
    images.set(file, held);
  }
  return held;
}

// A picture with alpha as RGB laid over black.
function readRgba(file) {
  const { width, height, channels, rows } = png.readPngRows(file);
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++) {
    const alpha = channels === 4 ? rows[i * 4 + 3] / 255 : 1;
    for (let k = 0; k < 3; k++) rgb[i * 3 + k] = Math.round(rows[i * channels + k] * alpha);
  }
  return { width, height, rgb };
}

// The root mean square difference (0..1) between the picture at landscape pixel (x, y) and the
// game's image laid over black, over the part (sx, sy, sw, sh) of the image (all of it by
// default): small where the image is drawn, large where something else is.
function imageError(picture, file, x, y, sx, sy, sw, sh) {
  const img = image(file);
  sx = sx || 0;
  sy = sy || 0;
  sw = sw || img.width;
  sh = sh || img.height;
  let sum = 0, count = 0;
  for (let j = sy; j < sy + sh; j++) {
    for (let i = sx; i < sx + sw; i++) {
      const px = x + i, py = y + j;
      for (let k = 0; k < 3; k++) {
        const expected = img.rgb[(j * img.width + i) * 3 + k];
        const actual = px >= 0 && py >= 0 && px < kWidth && py < kHeight
          ? picture.rgb[(py * kWidth + px) * 3 + k] : 0;
        const d = (actual - expected) / 255;
        sum += d * d;
        count++;
      }
    }
  }
  return Math.sqrt(sum / count);
}

function looksLike(picture, file, x, y, sx, sy, sw, sh) {
  return imageError(picture, file, x, y, sx, sy, sw, sh) < 0.11;
}

// Mean brightness (0..1000) over a landscape region.
function brightness(picture, x0, y0, x1, y1) {
  let sum = 0, count = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * kWidth + x) * 3;
      sum += (picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2]) / 3;
      count++;
    }
  }
  return Math.round((1000 * sum) / (255 * count));
}

// The share (0..1) of a region's pixels that differ by more than a tenth between two pictures.
function changed(a, b, x0, y0, x1, y1) {
  let differing = 0, count = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * kWidth + x) * 3;
      let worst = 0;
      for (let k = 0; k < 3; k++) worst = Math.max(worst, Math.abs(a.rgb[i + k] - b.rgb[i + k]));
      if (worst > 25) differing++;
      count++;
    }
  }
  return differing / count;
}

// What each screen is known by (the places are the desktop test's).
const is = {
  mainMenu: (p) => looksLike(p, "logo_lite_480.png", 48, 0) && looksLike(p, "PlayButton.png", 320, 202),
  options: (p) => looksLike(p, "SubMenu_Options.png", 140, 22) && looksLike(p, "back_button.png", 10, 3),
  musicBox: (p, state) => looksLike(p, "CheckBox_" + state + ".png", 264, 163) &&
    looksLike(p, "CheckBox_ON.png", 264, 99),
  modeChoice: (p) => looksLike(p, "menu_campaign.png", 140, 96) && looksLike(p, "menu_onslaught.png", 140, 176),
  continueOrNew: (p) => looksLike(p, "menu_continue.png", 140, 96) && looksLike(p, "menu_newgame.png", 140, 176),
  overlay: (p) => looksLike(p, "close_icon.png", 423, -7, 0, 7, 64, 57),
  noOverlay: (p) => !looksLike(p, "close_icon.png", 423, -7, 0, 7, 64, 57),
  pauseMenu: (p) => looksLike(p, "SubMenu_Continue.png", 140, 48) && looksLike(p, "SubMenu_Restart.png", 140, 109) &&
    looksLike(p, "SubMenu_Options.png", 140, 170) && looksLike(p, "SubMenu_MainMenu.png", 140, 230),
  playing: (p) => !looksLike(p, "SubMenu_Continue.png", 140, 48) && !looksLike(p, "back_button.png", 10, 3),
};

module.exports = { capture, fromDevice, imageError, looksLike, brightness, changed, is, writePng };
