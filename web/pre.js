// Set-up the page's game needs before main() runs: its arguments from the address's query, and the
// saved data folder kept in the browser (IndexedDB), read back in before the game starts.
Module.arguments = Module.arguments || (function () {
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    // ?renderer=software|opengles2 picks SDL's renderer (the page's own choice otherwise).
    if (key === "renderer") {
      Module.preRun = (Module.preRun || []).concat([function () { ENV.SDL_RENDER_DRIVER = value; }]);
      return;
    }
    args.push("--" + key);
    if (value !== "") args.push(value);
  });
  return args;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = "/save";
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency("saved-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("saves: cannot read the saved data back: " + err);
    removeRunDependency("saved-data");
  });
});

// Copies the saved data folder into IndexedDB. One copy runs at a time; a write during it is copied by
// the next, which starts as soon as the running one ends.
(function () {
  var running = false, again = false;
  Module.emberloftSyncs = 0;
  Module.emberloftSync = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        // A file the game replaced while the copy ran (a settings file's temporary) fails the copy: the
        // next one, a moment later, finds the folder settled.
        console.warn("saves: copying the saved data again: " + err);
        setTimeout(Module.emberloftSync, 100);
        return;
      }
      Module.emberloftSyncs++;
      if (again) {
        again = false;
        Module.emberloftSync();
      }
    });
  };
  Module.emberloftSynced = function () { return !running && !again; };
  // Files written by other means than the store (the settings) are caught by a look every second.
  var lastSeen = "";
  setInterval(function () {
    if (typeof FS === "undefined" || !FS.analyzePath("/save").exists) return;
    var seen = "";
    FS.readdir("/save").forEach(function (name) {
      if (name === "." || name === "..") return;
      var st = FS.stat("/save/" + name);
      seen += name + ":" + st.size + ":" + st.mtime.getTime() + ";";
    });
    if (seen !== lastSeen) {
      lastSeen = seen;
      Module.emberloftSync();
    }
  }, 1000);
  // A page going away (hidden, closed, reloaded) copies what it has once more.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && Module.emberloftSync) Module.emberloftSync();
  });
  window.addEventListener("pagehide", function () { if (Module.emberloftSync) Module.emberloftSync(); });
})();
