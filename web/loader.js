// The page before the game runs: the program's arguments from the address, the download bar, the
// back key and the first tap that lets the browser play sound.
//
//   index.html?seed=7&virtual-time&script=tests/first.script&clock=2026-03-10T23:58:00
//
// gives the program `--seed 7 --virtual-time --script ... --clock ...`, as on the desktop.
(function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  var page = { env: {} };
  var flags = ["virtual-time", "perf", "ads-close-early", "ads-auto-close", "analytics-stdout"];
  var values = ["seed", "clock", "ads-fill", "ads-show-fail", "ads-load-seconds"];
  flags.forEach(function (name) {
    if (params.has(name) && params.get(name) !== "0") args.push("--" + name);
  });
  values.forEach(function (name) {
    if (params.has(name)) args.push("--" + name, params.get(name));
  });
  if (params.has("script")) {
    page.scriptUrl = params.get("script");
    args.push("--script", "/run/game.script");
  }

  var boot = document.getElementById("boot");
  var bootFill = boot.querySelector(".fill");
  var stream = document.getElementById("stream");
  var streamFill = stream.querySelector(".fill");
  var wasmShare = 0.35; // of the first bar: the program itself, the rest the first packs
  var wasmDone = 0;
  var packsDone = 0;
  function showBoot() {
    bootFill.style.width = Math.round(100 * (wasmShare * wasmDone + (1 - wasmShare) * packsDone)) + "%";
  }
  page.onProgress = function (p) {
    if (p.first) {
      packsDone = p.firstBytes > 0 ? Math.min(1, p.done / p.firstBytes) : 1;
      showBoot();
    } else {
      stream.style.display = "block";
      var all = 0;
      Module.slotsPacks.manifest.forEach(function (pack) {
        all += pack.bytes;
      });
      streamFill.style.width = Math.round((100 * p.done) / all) + "%";
    }
  };
  page.onPacksDone = function () {
    stream.style.display = "none";
    window.slotsPacksDone = true;
  };

  // Bytes over the network so far (compressed, as sent), from the browser's own resource timing.
  function transferred() {
    return performance.getEntriesByType("resource").reduce(function (sum, e) {
      return sum + (e.transferSize || 0);
    }, 0);
  }
  window.slotsTransferred = transferred;

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    slotsPage: page,
    print: function (t) {
      console.log(t);
    },
    printErr: function (t) {
      console.warn(t);
    },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () {
      boot.style.display = "none";
      window.slotsStarted = performance.now();
    },
    onFirstFrame: function () {
      window.slotsFirstFrame = performance.now();
      window.slotsBytesBeforeFirstFrame = transferred();
    },
    // A scripted run (or a quit) ended; tests read the status here.
    onGameEnd: function (status) {
      window.slotsExit = status;
      window.slotsEnded = performance.now();
    },
  };

  // The program's bytes, for the download bar.
  var realFetch = window.fetch.bind(window);
  window.fetch = function (url, opts) {
    if (typeof url === "string" && /slots\.wasm$/.test(url)) {
      return realFetch(url, opts).then(function (r) {
        var total = 4.5e6; // about the compressed program; the bar only needs a rough share
        var seen = 0;
        if (!r.body || !r.body.getReader) return r;
        var reader = r.body.getReader();
        var stream2 = new ReadableStream({
          pull: function (c) {
            return reader.read().then(function (step) {
              if (step.done) {
                wasmDone = 1;
                showBoot();
                c.close();
                return;
              }
              seen += step.value.length;
              wasmDone = Math.min(1, seen / total);
              showBoot();
              c.enqueue(step.value);
            });
          },
        });
        return new Response(stream2, { headers: { "Content-Type": "application/wasm" } });
      });
    }
    return realFetch(url, opts);
  };

  // The browser's back: a history entry of our own, so that back reaches the game as its back key
  // (Escape) instead of leaving the page.
  history.pushState({ slots: true }, "");
  window.addEventListener("popstate", function () {
    history.pushState({ slots: true }, "");
    var canvas = document.getElementById("canvas");
    ["keydown", "keyup"].forEach(function (type) {
      var e = new KeyboardEvent(type, { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true });
      canvas.dispatchEvent(e);
    });
  });

  // A tab that closes sends pagehide without hiding first: what is in memory is saved then too.
  window.addEventListener("pagehide", function () {
    if (Module._slots_suspend) Module._slots_suspend();
  });

  // Keyboard input goes to the canvas; a tap focuses it.
  document.getElementById("canvas").addEventListener("pointerdown", function () {
    this.focus();
  });
})();
