// The game as an installed app: the service worker (sw.js) keeps every file
// the game needs, so that after one visit it starts with no network at all
// and a repeat visit fetches nothing but the worker's own update check.
//
// A new version is fetched in the background while the old one plays. The
// page then says it is ready; it starts once no page of the game runs the
// old one any more (the app closed and opened again), as service workers
// do: a running game never has its files switched under it.
"use strict";

var OrchardOffline = (function () {
  var supported = "serviceWorker" in navigator && window.isSecureContext;
  // "none" (no worker here), "installing", "caching", "ready" (everything the
  // game needs is kept), "failed".
  var state = supported ? "installing" : "none";
  var kept = null; // the URLs the running game fetched, to be kept
  var note = document.getElementById("update");

  function send(worker, message) {
    return new Promise(function (resolve) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function (e) {
        resolve(e.data);
      };
      worker.postMessage(message, [channel.port2]);
    });
  }

  function showNote() {
    if (note) note.hidden = false;
  }

  function watch(registration) {
    if (registration.waiting && navigator.serviceWorker.controller) showNote();
    registration.addEventListener("updatefound", function () {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener("statechange", function () {
        // A first install has no page version to replace: nothing to say.
        if (worker.state === "installed" && navigator.serviceWorker.controller) showNote();
      });
    });
  }

  /**
   * Registers the worker once the game has what it needs (so that it never
   * competes with the first visit's downloads) and asks it to keep `urls`:
   * the picture set and language this phone uses, besides the files every
   * phone needs.
   */
  function keep(urls, set, language) {
    kept = { type: "keep", urls: urls, set: set, language: language };
    if (!supported) return;
    navigator.serviceWorker
      .register("sw.js")
      .then(function (registration) {
        watch(registration);
        return navigator.serviceWorker.ready;
      })
      .then(function (registration) {
        state = "caching";
        return send(registration.active, kept);
      })
      .then(
        function (answer) {
          state = answer && answer.ok ? "ready" : "failed";
          if (state === "failed") console.warn("Orchard: the game could not be kept for offline play:", answer);
        },
        function (err) {
          state = "failed";
          console.warn("Orchard: the game could not be kept for offline play:", err);
        }
      );
  }

  return {
    keep: keep,
    /** "none", "installing", "caching", "ready" or "failed" (for tests and tools). */
    state: function () {
      return state;
    },
  };
})();
