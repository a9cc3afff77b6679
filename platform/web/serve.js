#!/usr/bin/env node
// A static server for the web build, on this machine only (127.0.0.1): what `./scripts/web
// --serve` runs, and what the web tests serve the site with. It sends each file with its type
// (WebAssembly must come as application/wasm), compressed with gzip or brotli where that
// helps and the browser accepts it (as a web host would), and asks browsers to check back
// before reusing a file (so a new build is seen at once). Nothing outside the served folders,
// no hidden files, only GET and HEAD.
//   node serve.js DIR [PORT]     serves DIR at http://127.0.0.1:PORT/ (8000 by default)
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".mp3": "audio/mpeg",
  ".txt": "text/plain; charset=utf-8",
  ".script": "text/plain; charset=utf-8",
  ".xml": "text/xml; charset=utf-8",
};
// Already compressed: sent as they are.
const kCompressed = new Set([".png", ".mp3"]);

// Files compressed once per version of the file.
const packed = new Map();

function compress(file, stat, encoding) {
  const key = file + "\n" + stat.mtimeMs + "\n" + stat.size + "\n" + encoding;
  let body = packed.get(key);
  if (!body) {
    const raw = fs.readFileSync(file);
    body = encoding === "br"
      ? zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 } })
      : zlib.gzipSync(raw, { level: 9 });
    packed.set(key, body);
  }
  return body;
}

// The file for a request path, or null: mounts map a path prefix to a folder.
function resolve(mounts, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch (e) {
    return null;
  }
  if (decoded.indexOf("\0") >= 0) return null;
  for (const [prefix, folder] of mounts) {
    if (!decoded.startsWith(prefix)) continue;
    const rest = decoded.substring(prefix.length);
    const parts = rest.split("/").filter(function (p) { return p.length > 0; });
    if (parts.some(function (p) { return p[0] === "." ; })) return null;
    let file = path.join(folder, ...parts);
    if (!file.startsWith(folder)) return null;
    try {
      if (fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
    } catch (e) {
      continue;
    }
    return file;
  }
  return null;
}

// Starts serving; mounts is a list of [URL prefix, folder], the most specific first.
function startServer(options) {
  const mounts = options.mounts.map(function (m) {
    return [m[0], path.resolve(m[1])];
  });
  const server = http.createServer(function (request, response) {
    const url = new URL(request.url, "http://localhost");
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" });
      response.end();
      return;
    }
    const file = resolve(mounts, url.pathname);
    let stat = null;
    try {
      stat = file && fs.statSync(file);
    } catch (e) {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" });
      response.end("Not found\n");
      return;
    }
    const extension = path.extname(file).toLowerCase();
    const tag = '"' + stat.size.toString(16) + "-" + Math.floor(stat.mtimeMs).toString(16) + '"';
    const headers = {
      "Content-Type": kTypes[extension] || "application/octet-stream",
      "Cache-Control": "no-cache",
      ETag: tag,
      "X-Content-Type-Options": "nosniff",
      Vary: "Accept-Encoding",
    };
    if (request.headers["if-none-match"] === tag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    const accepted = String(request.headers["accept-encoding"] || "");
    let encoding = null;
    if (!kCompressed.has(extension)) {
      if (/\bbr\b/.test(accepted) && !options.gzipOnly) encoding = "br";
      else if (/\bgzip\b/.test(accepted)) encoding = "gzip";
    }
    let body;
    if (encoding) {
      body = compress(file, stat, encoding);
      headers["Content-Encoding"] = encoding;
    } else {
      body = fs.readFileSync(file);
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  });
  return new Promise(function (resolvePromise, reject) {
    server.once("error", reject);
    server.listen(options.port || 0, "127.0.0.1", function () {
      resolvePromise({
        server: server,
        port: server.address().port,
        close: function () {
          return new Promise(function (done) {
            server.close(function () { done(); });
            server.closeAllConnections && server.closeAllConnections();
          });
        },
      });
    });
  });
}

module.exports = { startServer: startServer };

if (require.main === module) {
  const folder = process.argv[2];
  const port = process.argv[3] ? Number(process.argv[3]) : 8000;
  if (!folder || !fs.existsSync(path.join(folder, "index.html")) || !(port >= 0 && port < 65536)) {
    console.error("usage: serve.js DIR [PORT]   (DIR holds the web build's index.html)");
    process.exit(2);
  }
  startServer({ mounts: [["/", folder]], port: port }).then(function (s) {
    console.log("Serving " + folder + " at http://127.0.0.1:" + s.port + "/ (Ctrl+C stops)");
    const stop = function () {
      s.close().then(function () { process.exit(0); });
    };
    process.on("SIGINT", stop);
    process.on("SIGTERM", stop);
  }, function (error) {
    console.error("serve.js: " + error.message);
    process.exit(1);
  });
}
