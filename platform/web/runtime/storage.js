// The game's saved files in the browser's own storage (IndexedDB: one record per file, named
// as the file). Before the game starts, every stored file is put into its application folder;
// after each save (platform/web/storage.cpp reports the rename that completes it) the whole
// file is stored in one transaction, so a stored file is always a whole one: the previous
// version until the new one has been committed. Two tabs each store what they save; the last
// save of a file wins. A browser that refuses storage (a private window), a full storage or
// storage cleared while the page is open never stop the game: it plays on with the files it
// holds, and the page says once what is not being kept.
(function () {
  "use strict";
  const q = (Module["quorvane"] = Module["quorvane"] || {});
  const kDatabase = "quorvane";
  const kStore = "files";
  const kVersion = 1;
  // Where the game keeps its saved files (platform/web/pdl.cpp).
  const kAppFolder = "/quorvane/";
  // A saved file is a few hundred bytes; anything far larger in the store is not the game's.
  const kMaxFileSize = 16 * 1024 * 1024;
  const kPlainName = /^[A-Za-z0-9][A-Za-z0-9._-]{0,127}$/;

  let database = null;
  let opening = null;
  const told = {};
  let pending = 0;
  let stored = 0;
  let failed = 0;
  const latest = {};  // the last save's number, per file

  function tell(kind, text) {
    if (told[kind]) return;
    told[kind] = true;
    q.notify("notice", text);
  }

  function open() {
    if (database) return Promise.resolve(database);
    if (opening) return opening;
    opening = new Promise(function (resolve) {
      let request;
      try {
        request = indexedDB.open(kDatabase, kVersion);
      } catch (e) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = function () {
        const db = request.result;
        if (!db.objectStoreNames.contains(kStore)) db.createObjectStore(kStore);
      };
      request.onsuccess = function () {
        const db = request.result;
        // Storage cleared by the player, or a newer build in another tab: let go, and open
        // again at the next save.
        db.onclose = function () {
          if (database === db) database = null;
        };
        db.onversionchange = function () {
          db.close();
          if (database === db) database = null;
        };
        database = db;
        resolve(db);
      };
      request.onerror = function (event) {
        event.preventDefault();
        resolve(null);
      };
    }).then(function (db) {
      opening = null;
      return db;
    });
    return opening;
  }

  // A stored value as bytes, or null for anything that cannot be a file.
  function bytesOf(value) {
    if (value instanceof Uint8Array) return value;
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    if (typeof value === "string") return new TextEncoder().encode(value);
    return null;
  }

  function readAll(db) {
    return new Promise(function (resolve) {
      const files = {};
      let transaction;
      try {
        transaction = db.transaction(kStore, "readonly");
      } catch (e) {
        resolve(files);
        return;
      }
      const cursor = transaction.objectStore(kStore).openCursor();
      cursor.onsuccess = function () {
        const c = cursor.result;
        if (!c) return;
        const name = c.key;
        const bytes = bytesOf(c.value);
        if (typeof name === "string" && kPlainName.test(name) && bytes && bytes.length <= kMaxFileSize) {
          files[name] = bytes;
        }
        c.continue();
      };
      transaction.oncomplete = function () {
        resolve(files);
      };
      transaction.onerror = transaction.onabort = function (event) {
        if (event && event.preventDefault) event.preventDefault();
        resolve(files);
      };
    });
  }

  // The stored files, read as soon as the program's script runs (beside the download and
  // compilation of its code and data) and in place before the game starts.
  const reading = open()
    .then(function (db) {
      if (!db) {
        tell("unavailable", "This browser keeps no files for the game here (a private " +
             "window?): your options and progress last only while the page is open.");
        return {};
      }
      return readAll(db);
    })
    .catch(function (e) {
      console.log("quorvane: the saved files could not be read: " + e);
      return {};
    });
  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    addRunDependency("quorvane saved files");
    reading
      .then(function (files) {
        FS.mkdirTree(kAppFolder);
        for (const name of Object.keys(files)) FS.writeFile(kAppFolder + name, files[name]);
      })
      .catch(function (e) {
        console.log("quorvane: the saved files could not be read: " + e);
      })
      .then(function () {
        removeRunDependency("quorvane saved files");
      });
  });

  function put(db, name, bytes) {
    return new Promise(function (resolve, reject) {
      const transaction = db.transaction(kStore, "readwrite", { durability: "strict" });
      transaction.objectStore(kStore).put(bytes, name);
      transaction.oncomplete = function () {
        resolve();
      };
      transaction.onabort = transaction.onerror = function (event) {
        if (event && event.preventDefault) event.preventDefault();
        reject(transaction.error || (event && event.target && event.target.error) ||
               new Error("the transaction was aborted"));
      };
    });
  }

  function store(name, bytes, save, retried) {
    return open().then(function (db) {
      if (!db) {
        tell("unavailable", "This browser keeps no files for the game here (a private " +
             "window?): your options and progress last only while the page is open.");
        return false;
      }
      let attempt;
      try {
        attempt = put(db, name, bytes);
      } catch (e) {
        attempt = Promise.reject(e);
      }
      return attempt.then(function () {
        return true;
      }, function (error) {
        const kind = error && error.name;
        if (kind === "QuotaExceededError") {
          tell("full", "The browser's storage for this site is full: your latest progress " +
               "could not be kept.");
          return false;
        }
        // A connection closed under us (storage cleared, the browser shutting it): once more
        // on a fresh one.
        // A save made since then stands instead.
        if (!retried && latest[name] === save) {
          if (database === db) database = null;
          try {
            db.close();
          } catch (e) {
            // already closed
          }
          return store(name, bytes, save, true);
        }
        console.log("quorvane: " + name + " could not be stored: " + error);
        return false;
      });
    });
  }

  q.storage = {
    // Called after the rename that completed a saved file (the file is whole at its path).
    saved: function (path) {
      if (path.indexOf(kAppFolder) !== 0) return;
      const name = path.substring(kAppFolder.length);
      if (!kPlainName.test(name)) return;
      let bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        return;
      }
      pending++;
      latest[name] = (latest[name] || 0) + 1;
      store(name, bytes.slice(), latest[name], false).then(function (ok) {
        pending--;
        if (ok) stored++;
        else failed++;
        q.notify("stored", { name: name, ok: ok });
      });
    },
    // For the page's tests: saves in flight, stored and failed since the page loaded.
    state: function () {
      return { pending: pending, stored: stored, failed: failed, open: !!database };
    },
  };
})();
