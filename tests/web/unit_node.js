// The unit tests as WebAssembly under node, on the browser's own in-memory file system (where
// the game's saved files live in the browser): only the source tree is mounted from the real
// disk, at its own path, for the game's data and the tests' fixtures. The tests' settings
// (QUORVANE_*, SDL_*) come from node's environment.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  const root = process.env.QUORVANE_SOURCE_TREE;
  if (root) {
    FS.mkdirTree(root);
    FS.mount(NODEFS, { root: root }, root);
  }
  for (const name of Object.keys(process.env)) {
    if (/^(QUORVANE|SDL)_/.test(name)) ENV[name] = process.env[name];
  }
  FS.mkdirTree("/tmp");
  if (ENV.QUORVANE_APP_DIR) FS.mkdirTree(ENV.QUORVANE_APP_DIR);
});
