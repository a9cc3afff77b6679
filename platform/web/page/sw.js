// The game's offline copy. Installing this build keeps every file the game starts with in a
// cache of its own (named after the build); a new build brings a new worker, whose cache
// replaces this one. The page itself is asked of the network first (so a new build is the one
// that starts), and from the cache when there is no network; everything else comes from the
// cache first, and what was fetched later (the music track the screen plays, the how-to-play
// page's pictures) is kept as it arrives.
"use strict";
const BUILD = "@BUILD@";
const CACHE = "quorvane-" + BUILD;
const CORE = [@CORE@];
// A network that answers nothing in this time counts as none.
const kNetworkWaitMs = 4000;

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      // Files an earlier build already holds under the same address are not fetched again.
      return Promise.all(CORE.map(function (url) {
        return caches.match(url).then(function (held) {
          return held ? cache.put(url, held) : cache.add(url);
        });
      }));
    }).then(function () {
      return self.skipWaiting();
    }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches.keys().then(function (keys) {
      return Promise.all(keys.filter(function (key) {
        return key.indexOf("quorvane-") === 0 && key !== CACHE;
      }).map(function (key) {
        return caches.delete(key);
      }));
    }).then(function () {
      return self.clients.claim();
    }));
});

function fromNetwork(request) {
  return new Promise(function (resolve, reject) {
    const timer = setTimeout(function () {
      reject(new Error("no answer"));
    }, kNetworkWaitMs);
    fetch(request).then(function (response) {
      clearTimeout(timer);
      resolve(response);
    }, function (error) {
      clearTimeout(timer);
      reject(error);
    });
  });
}

function keep(request, response) {
  if (response && response.ok && response.type === "basic") {
    const copy = response.clone();
    caches.open(CACHE).then(function (cache) {
      return cache.put(request, copy);
    });
  }
  return response;
}

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    // The page without its settings is the one kept: ?screen=small starts the same page.
    const page = url.pathname.endsWith("/") ? url.pathname + "index.html" : url.pathname;
    event.respondWith(
      fromNetwork(request).then(function (response) {
        return keep(new Request(page), response);
      }).catch(function () {
        return caches.match(page).then(function (held) {
          return held || caches.match("index.html");
        }).then(function (held) {
          return held || Response.error();
        });
      }));
    return;
  }
  event.respondWith(
    caches.match(request).then(function (held) {
      return held || fetch(request).then(function (response) {
        return keep(request, response);
      });
    }));
});
