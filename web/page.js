// The page around the game's canvas: the browser's storage mounted before
// the game starts and copied out after every save, the resources fetched
// into the game's file system (by the table the build wrote into the page), the phone's Back through the history, the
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
  // OrchardFiles (written into the page by the build) names each file the
  // game opens and the URL it comes from; pictures with transparency also
  // come as WebP, decoded here when this browser decodes them exactly.
  var files = OrchardFiles.files;
  var webp = null; // a promise: can this browser decode the WebP pictures exactly?
  var fetched = []; // every URL the game's files came from, to be kept for offline play
  var loaded = {}; // "hd@first", "font"…: the parts the game has
  var pictureSet = null;
  var webpKnown = null;
  var resourceRoot = "/res";

  // The face comes cut to the game's own texts; a name typed with other
  // characters needs the wide one (all the common hanzi), fetched then and
  // from then on at every start instead of the first.
  var faceKey = "orchard-face";
  var wideFace = null;

  function usesWideFace() {
    if (wideFace === null) {
      try {
        wideFace = localStorage.getItem(faceKey) === "wide";
      } catch (e) {
        wideFace = false;
      }
    }
    return wideFace;
  }

  /** The face's entry in the file table ({url, wide, chars}) and its name, or null. */
  function faceEntry() {
    var fonts = files.font || {};
    var name = Object.keys(fonts).filter(function (n) {
      return fonts[n].wide;
    })[0];
    return name ? { name: name, entry: fonts[name] } : null;
  }

  /** Whether the first face lacks a character of `text` (one beyond printable ASCII it was not cut with). */
  function needsWideFace(text) {
    var face = faceEntry();
    if (!face) return false;
    for (var i = 0; i < text.length; i++) {
      var c = text.codePointAt(i);
      if (c > 0xffff) i++;
      if (c > 0x7e && face.entry.chars.indexOf(String.fromCodePoint(c)) < 0) return true;
    }
    return false;
  }

  /** Makes sure the game draws `text` with a face that has its characters: the wide one is fetched when needed. */
  function faceFor(text) {
    var face = faceEntry();
    if (!face || usesWideFace() || !needsWideFace(text)) return Promise.resolve();
    return fetchBytes(face.entry.wide).then(
      function (bytes) {
        var folder = resourceRoot + "/font/wide";
        Module.FS.mkdirTree(folder);
        Module.FS.writeFile(folder + "/" + face.name, new Uint8Array(bytes));
        Module.ccall("orchard_web_use_face", null, ["string"], [folder + "/" + face.name]);
        wideFace = true;
        try {
          localStorage.setItem(faceKey, "wide");
        } catch (e) {
          // The next start fetches the first face; the name shows with it as it can.
        }
        fetched.push(face.entry.wide);
        keepWhenComplete();
      },
      function (err) {
        console.warn("Orchard: the face with all common hanzi could not be fetched (" + err + ")");
      }
    );
  }

  // The language whose captioned pictures the page fetches: the one the game
  // spoke last time (it tells the page, see useLanguage), else the browser's
  // first, as the game itself decides on a first start.
  var languageKey = "orchard-language";
  var spoken = null;

  function language() {
    if (spoken) return spoken;
    try {
      spoken = localStorage.getItem(languageKey);
    } catch (e) {
      spoken = null; // no storage in this window: the browser's language then
    }
    if (spoken !== "zh" && spoken !== "en") {
      var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
      spoken = /^zh([-_.@]|$)/i.test(wanted[0] || "") ? "zh" : "en";
    }
    return spoken;
  }

  /** The game speaks `code` now: its pictures are fetched from now on, and at the next start first. */
  function useLanguage(code) {
    spoken = code;
    try {
      localStorage.setItem(languageKey, code);
    } catch (e) {
      // The next start guesses from the browser again; the game still loads what it speaks.
    }
  }

  // The page's own words, in the language the game speaks.
  var words = {
    zh: { shake: "摇一摇", cancel: "取消", ok: "确定" },
    en: { shake: "Shake", cancel: "Cancel", ok: "OK" },
  };
  function word(name) {
    return (words[language()] || words.zh)[name];
  }

  function fetchBytes(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ": " + r.status);
      return r.arrayBuffer();
    });
  }

  /**
   * The bytes the game reads for one file: the WebP decoded, else the file as
   * it is. `started`, when given, is the fetch of the WebP (or of the file,
   * when it has none) begun before the check told whether WebP will do.
   */
  function fileBytes(entry, canWebp, started) {
    if (entry.wide && usesWideFace()) {
      // The wide face under the first one's name: the game opens that. Offline
      // without it kept, the first face still lets the game start.
      return fetchBytes(entry.wide).then(
        function (b) {
          fetched.push(entry.wide);
          return new Uint8Array(b);
        },
        function (err) {
          console.warn("Orchard: the face with all common hanzi could not be fetched (" + err + "); the first one it is");
          wideFace = false; // a name confirmed later fetches it again
          fetched.push(entry.url);
          return fetchBytes(entry.url).then(function (b) { return new Uint8Array(b); });
        }
      );
    }
    if (!(entry.webp && canWebp)) {
      fetched.push(entry.url);
      return (started && !entry.webp ? started : fetchBytes(entry.url)).then(function (b) {
        return new Uint8Array(b);
      });
    }
    return (started || fetchBytes(entry.webp))
      .then(OrchardPictures.toQoi)
      .then(
        function (qoi) {
          fetched.push(entry.webp);
          return qoi;
        },
        function (err) {
          // Larger than this phone's WebGL textures, say: its PNG then.
          console.warn("Orchard: " + entry.webp + " could not be decoded here (" + err + "); fetching the PNG");
          fetched.push(entry.url);
          return fetchBytes(entry.url).then(function (b) { return new Uint8Array(b); });
        }
      );
  }

  /**
   * The files of one part: "hd" (the whole set), "hd@first" (what the title
   * menu reads), "hd@rest" (the others), in the language the game speaks;
   * "hd@en": the set's English files alone.
   */
  function namesOf(spec) {
    var folder = spec.split("@")[0];
    var part = spec.split("@")[1];
    var table = files[folder];
    if (!table) throw new Error("no resource folder " + folder);
    var onlyLanguage = part === "zh" || part === "en";
    var lang = onlyLanguage ? part : language();
    var names = Object.keys(table).filter(function (name) {
      return onlyLanguage ? table[name].lang === lang : !table[name].lang || table[name].lang === lang;
    });
    if (onlyLanguage) return { folder: folder, names: names };
    var first = (files.first || {})[folder];
    if (part && first) {
      names = names.filter(function (name) {
        return (first.indexOf(name) >= 0) === (part === "first");
      });
    } else if (part === "rest") {
      names = []; // no list of first files: the first part was the whole folder
    }
    return { folder: folder, names: names };
  }

  function complete(folder) {
    return !!(folder && (loaded[folder] || (loaded[folder + "@first"] && loaded[folder + "@rest"])));
  }

  function allLoaded() {
    return complete(pictureSet) && complete("sound") && complete("font");
  }

  /** Once the game has its whole picture set, the sounds and the face, they are kept for offline play. */
  function keepWhenComplete() {
    if (allLoaded()) OrchardOffline.keep(fetched.slice(), pictureSet, language());
  }

  /** A promise: whether this browser decodes the WebP pictures exactly (checked once). */
  function webpChecked() {
    if (!webp) {
      webp = OrchardPictures.check().then(function (can) {
        webpKnown = can;
        return can;
      });
    }
    return webp;
  }

  // The pictures of the title menu are fetched as soon as the page runs,
  // beside the program, rather than once it has started and asks for them.
  // The picture set is the one the game will choose by its own rule for this
  // surface (AppDelegate::resourceSetFor): a 3:2 one or one no wider than the
  // design frame's 320 pixels takes "normal" (a 640 x 1136 shape "hd" all the
  // same), any other "hd". Were it wrong, the game would fetch its own set as ever.
  var early = {}; // "hd/zh/img_menu.png" -> a promise of the bytes the game reads

  function likelySet() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.round(canvas.getBoundingClientRect().width * ratio);
    var height = Math.round(canvas.getBoundingClientRect().height * ratio);
    var shortSide = Math.min(width, height);
    var longSide = Math.max(width, height);
    var shape = longSide / shortSide;
    if (shape === 1.775) return "hd";
    return shortSide <= 0 || shape === 1.5 || shortSide <= 320 ? "normal" : "hd";
  }

  function fetchEarly() {
    var set = likelySet();
    if (!files.first || !files.first[set]) return; // without a list the first part is the whole set
    var part = namesOf(set + "@first");
    part.names.forEach(function (name) {
      var entry = files[set][name];
      // The WebP at once, as nearly every browser decodes it; the check runs meanwhile.
      var started = fetchBytes(entry.webp || entry.url);
      started.catch(function () {}); // a failure is told where the bytes are taken
      early[set + "/" + name] = webpChecked().then(function (canWebp) {
        return fileBytes(entry, canWebp, started);
      });
    });
  }

  /** The bytes of `folder`/`name` fetched early, once (null when they were not). */
  function takeEarly(folder, name) {
    var key = folder + "/" + name;
    var bytes = early[key] || null;
    delete early[key];
    return bytes;
  }

  function fetchResources(root, folders) {
    var FS = Module.FS;
    resourceRoot = root;
    var total = 0;
    var done = 0;
    webpChecked()
      .then(function (canWebp) {
        FS.mkdirTree(root);
        var jobs = [];
        folders.forEach(function (spec) {
          var part = namesOf(spec);
          if (part.folder === "hd" || part.folder === "normal") pictureSet = part.folder;
          FS.mkdirTree(root + "/" + part.folder);
          part.names.forEach(function (name) {
            total++;
            jobs.push(
              (takeEarly(part.folder, name) || fileBytes(files[part.folder][name], canWebp)).then(function (bytes) {
                var path = root + "/" + part.folder + "/" + name;
                FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
                FS.writeFile(path, bytes);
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
          folders.forEach(function (spec) {
            loaded[spec] = true;
          });
          Module._orchard_web_resources_done(1);
          keepWhenComplete();
        },
        function (err) {
          console.error("Orchard: loading the resources failed:", err);
          Module._orchard_web_resources_done(0);
        }
      );
  }

  /** Starts the program (orchard.js and its wasm, by their hashed names). */
  function startProgram() {
    var script = document.createElement("script");
    script.src = OrchardFiles.program.js;
    script.async = true;
    script.onerror = function () {
      failed("The game could not be loaded: check the connection and reload.");
    };
    document.body.appendChild(script);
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
        linkApp();
      }, 0);
    });
  }

  /** The manifest and the home screen icon, linked once the game has drawn: nothing before needs them. */
  function linkApp() {
    var links = OrchardFiles.links || {};
    Object.keys(links).forEach(function (rel) {
      var link = document.createElement("link");
      link.rel = rel;
      link.href = links[rel];
      document.head.appendChild(link);
    });
  }

  function failed(text) {
    console.error("Orchard: " + text);
    loading.hidden = false;
    loading.querySelector(".bar").hidden = true;
    why.textContent = text;
  }

  // A phone (a touch screen) held sideways is told, quietly, to turn upright.
  if (navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches)
    document.documentElement.classList.add("touch");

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
    prompt.elements.cancel.textContent = word("cancel");
    prompt.elements.ok.textContent = word("ok");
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
    if (text.length === 0 || prompt.elements.ok.disabled) return; // an empty name cannot be confirmed
    // The buttons wait while a face with the name's characters is fetched.
    prompt.elements.ok.disabled = prompt.elements.cancel.disabled = true;
    faceFor(text).then(function () {
      prompt.elements.ok.disabled = prompt.elements.cancel.disabled = false;
      if (prompt.hidden) return; // given up meanwhile (the phone's Back)
      closePrompt();
      Module.ccall("orchard_web_prompt_done", null, ["string"], [text]);
    });
  });
  prompt.elements.cancel.addEventListener("click", function () {
    closePrompt();
    Module._orchard_web_prompt_done(0);
  });

  // --- shake -------------------------------------------------------------------
  function showShakeButton(shown) {
    if (shown) shake.textContent = word("shake");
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
    language: language,
    useLanguage: useLanguage,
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
    /** True once every file the game fetched is there (for tests and tools). */
    allLoaded: allLoaded,
    /** "wide" once the face with all common hanzi is in use, else "first" (for tests and tools). */
    face: function () {
      return usesWideFace() ? "wide" : "first";
    },
    /** Whether the pictures came as WebP decoded here: true, false, or null before it is known. */
    decodesWebp: function () {
      return webpKnown;
    },
    startProgram: startProgram,
    fetchEarly: fetchEarly,
    /** True while a copy to the browser's storage is under way (for tests and tools). */
    storageBusy: function () {
      return syncing;
    },
  };
})();

var Module = {
  canvas: document.getElementById("canvas"),
  locateFile: function (path, prefix) {
    return path === "orchard.wasm" ? OrchardFiles.program.wasm : prefix + path;
  },
  preRun: [OrchardPage.mountStorage],
  onAbort: function (what) {
    OrchardPage.failed("The game stopped: " + what);
  },
};

OrchardPage.startProgram();
OrchardPage.fetchEarly();
