// Reading 8-bit RGB and RGBA PNG files (the test mode's saved frames, Chromium's screenshots,
// the game's images), and comparing two pictures.
"use strict";
const fs = require("fs");
const zlib = require("zlib");

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, channels (3 or 4), rows: Buffer of width * height * channels }
function readPngRows(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error(file + " is not a PNG");
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || body[12] !== 0) {
        throw new Error(file + ": only 8-bit RGB or RGBA without interlacing is read");
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const v = line[x];
      rows[y * stride + x] = (filter === 0 ? v : filter === 1 ? v + a : filter === 2 ? v + b
                              : filter === 3 ? v + ((a + b) >> 1) : v + paeth(a, b, c)) & 255;
    }
  }
  return { width, height, channels, rows };
}

// { width, height, rgb: Buffer of width * height * 3 }, alpha dropped.
function readPng(file) {
  const { width, height, channels, rows } = readPngRows(file);
  if (channels === 3) return { width, height, rgb: rows };
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++) {
    rgb[i * 3] = rows[i * 4];
    rgb[i * 3 + 1] = rows[i * 4 + 1];
    rgb[i * 3 + 2] = rows[i * 4 + 2];
  }
  return { width, height, rgb };
}

// PSNR in dB over all channels (Infinity for equal pictures), and the pixels whose largest
// channel difference exceeds a tenth of the range (more than 25 of 255).
function compare(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    return { sameSize: false, psnr: 0, differing: a.width * a.height, pixels: a.width * a.height };
  }
  let squares = 0, differing = 0;
  const pixels = a.width * a.height;
  for (let i = 0; i < pixels; i++) {
    let worst = 0;
    for (let k = 0; k < 3; k++) {
      const d = a.rgb[i * 3 + k] - b.rgb[i * 3 + k];
      squares += d * d;
      if (Math.abs(d) > worst) worst = Math.abs(d);
    }
    if (worst > 25) differing++;
  }
  const mse = squares / (pixels * 3);
  return { sameSize: true, psnr: mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse),
           differing: differing, pixels: pixels };
}

// Where two pictures differ: black where equal, the differing pixels bright.
function differenceRgb(a, b) {
  const out = Buffer.alloc(a.rgb.length);
  for (let i = 0; i < a.rgb.length; i++) out[i] = Math.min(255, Math.abs(a.rgb[i] - b.rgb[i]) * 4);
  return out;
}

module.exports = { readPng, readPngRows, compare, differenceRgb };
