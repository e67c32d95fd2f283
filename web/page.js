// The page around the game's canvas: the browser's storage mounted before
// the game starts and copied out after every save, the resources fetched
// into the game's file system, the phone's Back through the history, the
// text dialog, the shake button, and the loading view.
"use strict";

var OrchardPage = (function () {
  var saveDir = "/save";
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var fill = loading.querySelector(".fill");
  var why = loading.querySelector(".why");
  var prompt = document.getElementById("prompt");
  var promptInput = prompt.querySelector("input");
  var shake = document.getElementById("shake");
  var syncing = false;
  var syncAgain = false;
  var leaving = false;
  var started = false;

  // --- storage: IndexedDB behind the save folder ---------------------------
  function mountStorage() {
    var FS = Module.FS;
    FS.mkdir(saveDir);
    FS.mount(FS.filesystems.IDBFS, {}, saveDir);
    Module.addRunDependency("orchard-storage");
    FS.syncfs(true, function (err) {
      // Without IndexedDB (some private windows) the game still runs; its progress lasts the visit.
      if (err) console.warn("Orchard: the browser's storage cannot be read; progress lasts this visit only", err);
      Module.removeRunDependency("orchard-storage");
    });
  }

  function syncStorage() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error("Orchard: saving to the browser's storage failed", err);
      if (syncAgain) {
        syncAgain = false;
        syncStorage();
      }
    });
  }

  // --- resources ------------------------------------------------------------
  function fetchResources(root, folders) {
    var FS = Module.FS;
    var total = 0;
    var done = 0;
    fetch("res/manifest.json")
      .then(function (r) {
        if (!r.ok) throw new Error("res/manifest.json: " + r.status);
        return r.json();
      })
      .then(function (manifest) {
        FS.mkdirTree(root);
        var jobs = [];
        folders.forEach(function (spec) {
          // "hd" is the whole folder; "hd@first" the files the title menu reads, "hd@rest" the others.
          var folder = spec.split("@")[0];
          var part = spec.split("@")[1];
          var names = manifest[folder];
          if (!names) throw new Error("no resource folder " + folder);
          var first = (manifest.first || {})[folder];
          if (part && first) {
            names = names.filter(function (name) {
              return (first.indexOf(name) >= 0) === (part === "first");
            });
          } else if (part === "rest") {
            names = []; // no list of first files: the first part was the whole folder
          }
          FS.mkdirTree(root + "/" + folder);
          names.forEach(function (name) {
            total++;
            var url = "res/" + folder + "/" + encodeURIComponent(name);
            jobs.push(
              fetch(url)
                .then(function (r) {
                  if (!r.ok) throw new Error(url + ": " + r.status);
                  return r.arrayBuffer();
                })
                .then(function (bytes) {
                  FS.writeFile(root + "/" + folder + "/" + name, new Uint8Array(bytes));
                  done++;
                  fill.style.width = Math.round((100 * done) / total) + "%";
                })
            );
          });
        });
        return Promise.all(jobs);
      })
      .then(
        function () {
          Module._orchard_web_resources_done(1);
        },
        function (err) {
          console.error("Orchard: loading the resources failed:", err);
          Module._orchard_web_resources_done(0);
        }
      );
  }

  // When the first frame was drawn and what had come over the network by then.
  var firstFrame = null;

  function ready() {
    // The bytes count what came before the game drew: the sounds follow after.
    var readyAt = performance.now();
    started = true;
    loading.hidden = true;
    canvas.focus();
    // The game's loop was just set up on the animation frames: the next one draws its first frame.
    requestAnimationFrame(function () {
      setTimeout(function () {
        var now = performance.now();
        var bytes = 0;
        var entries = performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"));
        entries.forEach(function (e) {
          if (e.responseEnd > 0 && e.responseEnd <= readyAt) bytes += e.transferSize || 0;
        });
        firstFrame = { ms: now, bytes: bytes };
      }, 0);
    });
  }

  function failed(text) {
    console.error("Orchard: " + text);
    loading.hidden = false;
    loading.querySelector(".bar").hidden = true;
    why.textContent = text;
  }

  // --- the phone's Back: one history entry of our own, taken back each time --
  if (!(history.state && history.state.orchard === "game")) {
    history.replaceState({ orchard: "root" }, "");
    history.pushState({ orchard: "game" }, "");
  }
  window.addEventListener("popstate", function () {
    if (leaving) return;
    if (!started) {
      // Nothing of the game to go back in yet: Back leaves the page as it would any other.
      leaving = true;
      history.back();
      return;
    }
    history.pushState({ orchard: "game" }, "");
    Module._orchard_web_back();
  });

  function leave() {
    leaving = true;
    if (history.length > 2) history.go(-2);
    else location.reload();
  }

  // --- the text dialog --------------------------------------------------------
  function openPrompt(title, initial) {
    prompt.querySelector(".title").textContent = title;
    promptInput.value = initial;
    prompt.hidden = false;
    promptInput.focus();
    promptInput.select();
  }

  function closePrompt() {
    prompt.hidden = true;
    canvas.focus();
  }

  prompt.addEventListener("submit", function (e) {
    e.preventDefault();
    var text = promptInput.value;
    if (text.length === 0) return; // an empty name cannot be confirmed
    closePrompt();
    Module.ccall("orchard_web_prompt_done", null, ["string"], [text]);
  });
  prompt.elements.cancel.addEventListener("click", function () {
    closePrompt();
    Module._orchard_web_prompt_done(0);
  });

  // --- shake -------------------------------------------------------------------
  function showShakeButton(shown) {
    shake.hidden = !shown;
  }
  shake.addEventListener("pointerdown", function (e) {
    e.preventDefault();
    if (started) Module._orchard_web_shake();
  });

  // Motion needs a permission on some phones, and only a touch may ask for it.
  window.addEventListener(
    "touchend",
    function () {
      if (typeof DeviceMotionEvent !== "undefined" && typeof DeviceMotionEvent.requestPermission === "function")
        DeviceMotionEvent.requestPermission().catch(function () {});
    },
    { once: true }
  );

  // Browsers start sound only from a touch's end, a click or a key, never from
  // a touch's start (where SDL asks): the first of those wakes the game's audio.
  function audioContext() {
    return typeof Module !== "undefined" && Module.SDL2 ? Module.SDL2.audioContext : null;
  }
  function wakeAudio() {
    var context = audioContext();
    if (context && context.state === "suspended") context.resume().catch(function () {});
  }
  ["touchend", "pointerup", "click", "keydown"].forEach(function (type) {
    document.addEventListener(type, wakeAudio, true);
  });

  // Keys reach the game while the canvas has the focus.
  canvas.addEventListener("pointerdown", function () {
    canvas.focus();
  });
  canvas.addEventListener("contextmenu", function (e) {
    e.preventDefault();
  });
  // A hidden page may never come back: its saves are copied out now.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && started) syncStorage();
  });

  return {
    mountStorage: mountStorage,
    syncStorage: syncStorage,
    fetchResources: fetchResources,
    ready: ready,
    failed: failed,
    leave: leave,
    openPrompt: openPrompt,
    closePrompt: closePrompt,
    showShakeButton: showShakeButton,
    /** {ms, bytes}: time from navigation to the first frame and bytes fetched by then; null before. */
    firstFrame: function () {
      return firstFrame;
    },
    /** The game's audio: "running", "suspended" (before the first touch) or "none". */
    audioState: function () {
      var context = audioContext();
      return context ? context.state : "none";
    },
    /** True while a copy to the browser's storage is under way (for tests and tools). */
    storageBusy: function () {
      return syncing;
    },
  };
})();

var Module = {
  canvas: document.getElementById("canvas"),
  preRun: [OrchardPage.mountStorage],
  onAbort: function (what) {
    OrchardPage.failed("The game stopped: " + what);
  },
};
