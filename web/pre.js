// The page's side of the game, run inside the program's module before main(): where its files
// live, the player's data kept in IndexedDB, and the asset packs fetched in the order the screens
// need them (site/packs.json, made by scripts/web/make-site).
var slotsPage = Module.slotsPage || {};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.SLOTS_DATA_DIR = "/data";
  // The seal key of the protected store lives apart from the data, in a folder of its own.
  ENV.SLOTS_CONFIG_DIR = "/config";
  ENV.SLOTS_ASSETS_DIR = "/assets";
  // The reward server serves the page: its address is the page's own origin.
  ENV.SLOTS_REDEEM_BASE_URL = location.origin;
  if (slotsPage.env) {
    for (var name in slotsPage.env) ENV[name] = slotsPage.env[name];
  }

  // The player's data and the seal key: folders in memory, filled from IndexedDB before the game
  // reads them and written back after every save (FS.syncfs covers every mounted folder).
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  FS.mkdir("/config");
  FS.mount(IDBFS, {}, "/config");
  addRunDependency("slots-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("slots: the saved game could not be read: " + err);
    removeRunDependency("slots-data");
  });

  // The packs the first screens need arrive before main(); the rest stream in behind.
  addRunDependency("slots-first-packs");
  slotsPacks.start(function () {
    removeRunDependency("slots-first-packs");
  });

  // A script for the scripted driver (?script=URL) is fetched into the file system first.
  if (slotsPage.scriptUrl) {
    addRunDependency("slots-script");
    fetch(slotsPage.scriptUrl)
      .then(function (r) {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.text();
      })
      .then(function (text) {
        FS.mkdirTree("/run");
        FS.writeFile("/run/game.script", text);
        removeRunDependency("slots-script");
      })
      .catch(function (e) {
        console.error("slots: the script " + slotsPage.scriptUrl + " could not be read: " + e);
        removeRunDependency("slots-script");
      });
  }
});

// Writing the data folder back to IndexedDB: one write at a time, and a request made during one
// starts another when it ends, so the last save always reaches the disk.
var slotsData = {
  busy: false,
  again: false,
  writes: 0,
  changed: function () {
    if (slotsData.busy) {
      slotsData.again = true;
      return;
    }
    slotsData.busy = true;
    FS.syncfs(false, function (err) {
      slotsData.busy = false;
      slotsData.writes++;
      if (err) console.warn("slots: the game could not be saved to the browser: " + err);
      if (slotsData.again) {
        slotsData.again = false;
        slotsData.changed();
      }
    });
  },
  // Whether every save so far is in IndexedDB.
  settled: function () {
    return !slotsData.busy && !slotsData.again;
  },
};
Module.slotsDataChanged = slotsData.changed;
Module.slotsDataSettled = slotsData.settled;

// The asset packs, fetched one after another in the order of site/packs.json, each whole (the
// server compresses it) and its files written under the paths the manifest gives. "first" packs
// arrive before main(); "start" packs are what the loading screen waits for before the lobby; the
// game may hurry the pack of the screen the player chose. Progress goes to the page
// (slotsPage.onProgress).
var slotsPacks = {
  manifest: null,
  queue: [],
  loaded: {},
  pending: {},
  inFlight: null,
  inFlightBytes: 0,
  bytesDone: 0,
  bytesFirst: 0,
  bytesStart: 0,
  startDone: 0,

  start: function (firstDone) {
    fetch("packs.json")
      .then(function (r) {
        return r.json();
      })
      .then(function (manifest) {
        slotsPacks.manifest = manifest.packs;
        slotsPacks.queue = manifest.packs.slice();
        manifest.packs.forEach(function (pack) {
          // A scripted run plays on its own clock: the network's pace must not move its steps, so
          // the lobby's packs are in before it starts.
          if (slotsPage.scriptUrl && pack.start) pack.first = true;
          pack.files.forEach(function (f) {
            slotsPacks.pending[f.path] = true;
          });
          if (pack.first) slotsPacks.bytesFirst += pack.bytes;
          if (pack.start) slotsPacks.bytesStart += pack.bytes;
        });
        slotsPacks.next(firstDone);
      })
      .catch(function (e) {
        console.error("slots: the list of asset packs could not be read: " + e);
        firstDone();
      });
  },

  isPending: function (path) {
    return slotsPacks.pending[path] === true;
  },

  // The share of the first screens' packs that is in, 1 when all are.
  startShare: function () {
    if (!slotsPacks.manifest) return 0;
    if (slotsPacks.bytesStart === 0 || slotsPacks.startDone >= slotsPacks.bytesStart) return 1;
    var flying = slotsPacks.inFlight && slotsPacks.inFlight.start ? slotsPacks.inFlightBytes : 0;
    return Math.min(0.999, (slotsPacks.startDone + flying) / slotsPacks.bytesStart);
  },

  // The next pack to fetch is the first waiting one with a file under `prefix`.
  hurry: function (prefix) {
    var at = slotsPacks.queue.findIndex(function (pack) {
      return pack.files.some(function (f) {
        return f.path.indexOf(prefix) === 0;
      });
    });
    if (at > 0) slotsPacks.queue.unshift(slotsPacks.queue.splice(at, 1)[0]);
  },

  // Fetches the packs one after another; `firstDone` runs once the first ones are in.
  next: function (firstDone) {
    var pack = slotsPacks.queue.shift();
    if (firstDone && (!pack || !pack.first)) {
      var done = firstDone;
      firstDone = null;
      done();
    }
    if (!pack) {
      if (slotsPage.onPacksDone) slotsPage.onPacksDone();
      return;
    }
    slotsPacks.fetchPack(pack, function () {
      slotsPacks.next(firstDone);
    });
  },

  fetchPack: function (pack, done) {
    slotsPacks.inFlight = pack;
    slotsPacks.inFlightBytes = 0;
    var report = function (bytes) {
      slotsPacks.inFlightBytes = bytes;
      if (slotsPage.onProgress) {
        slotsPage.onProgress({
          pack: pack.name,
          first: pack.first,
          done: slotsPacks.bytesDone + bytes,
          firstBytes: slotsPacks.bytesFirst,
        });
      }
    };
    fetch(pack.file)
      .then(function (r) {
        if (!r.ok) throw new Error("HTTP " + r.status);
        if (!r.body || !r.body.getReader) {
          return r.arrayBuffer().then(function (b) {
            return new Uint8Array(b);
          });
        }
        var reader = r.body.getReader();
        var body = new Uint8Array(pack.bytes);
        var at = 0;
        var pump = function () {
          return reader.read().then(function (step) {
            if (step.done) return body.subarray(0, at);
            if (at + step.value.length > body.length) {
              var bigger = new Uint8Array(at + step.value.length);
              bigger.set(body.subarray(0, at));
              body = bigger;
            }
            body.set(step.value, at);
            at += step.value.length;
            report(at);
            return pump();
          });
        };
        return pump();
      })
      .then(function (body) {
        if (body.length !== pack.bytes) throw new Error("the pack has " + body.length + " bytes, not " + pack.bytes);
        pack.files.forEach(function (f) {
          FS.mkdirTree(f.path.substring(0, f.path.lastIndexOf("/")));
          FS.writeFile(f.path, body.subarray(f.offset, f.offset + f.size));
          delete slotsPacks.pending[f.path];
        });
        slotsPacks.loaded[pack.name] = true;
        slotsPacks.bytesDone += pack.bytes;
        if (pack.start) slotsPacks.startDone += pack.bytes;
        if (pack.start && slotsPacks.startDone >= slotsPacks.bytesStart) slotsPage.startPacksIn = performance.now();
        slotsPacks.inFlight = null;
        report(0);
        done();
      })
      .catch(function (e) {
        console.error("slots: the asset pack " + pack.name + " could not be fetched (" + e + "); trying again");
        setTimeout(function () {
          slotsPacks.fetchPack(pack, done);
        }, 2000);
      });
  },
};
Module.slotsPacks = slotsPacks;
