// The service worker: keeps the game's files for offline play and answers
// the page's requests from them. Each version keeps its files in a cache of
// its own, named after the version; the build writes the version's file
// table in place of the marker below. Files carry their content's hash in
// their names, so a new version fetches only what changed and copies the
// rest from the cache of the version before it. A new version waits until
// no page runs the old one; the old one's cache is kept until the version
// after it all the same: names never collide, so any kept cache may answer.
"use strict";

/*ORCHARD_FILES*/

var CACHE = "orchard-" + OrchardFiles.version;
// What the page asked to keep beyond the shell (this phone's picture set and
// language), so that a new version keeps the same files.
var CHOICE = "orchard-choice";
var CHOICE_URL = "orchard-choice.json";
var PAGE = new URL("./", self.registration.scope).href;
var ACTIVE_URL = "orchard-active.json"; // in CHOICE: the version that ran before this one

function fresh(url) {
  // The page has no hash in its name: always the server's own copy.
  return new Request(url, { cache: url === "./" || new URL(url, PAGE).href === PAGE ? "reload" : "default" });
}

function olderCaches() {
  return caches.keys().then(function (names) {
    return names.filter(function (name) {
      return name.indexOf("orchard-") === 0 && name !== CACHE && name !== CHOICE;
    });
  });
}

/** Puts every URL into the cache: from an older version's cache where it is there, else fetched. */
function keepAll(urls) {
  return Promise.all([caches.open(CACHE), olderCaches()]).then(function (opened) {
    var cache = opened[0];
    var older = opened[1];
    return Promise.all(
      urls.map(function (url) {
        var page = new URL(url, PAGE).href === PAGE;
        return cache.match(url).then(function (hit) {
          if (hit) return;
          var copied = page
            ? Promise.resolve(null)
            : older.reduce(function (found, name) {
                return found.then(function (response) {
                  return response || caches.open(name).then(function (c) { return c.match(url); });
                });
              }, Promise.resolve(null));
          return copied.then(function (response) {
            if (response) return cache.put(url, response);
            return fetch(fresh(url)).then(function (response) {
              if (!response.ok) throw new Error(url + ": " + response.status);
              return cache.put(url, response);
            });
          });
        });
      })
    );
  });
}

function savedChoice() {
  return caches
    .open(CHOICE)
    .then(function (cache) { return cache.match(CHOICE_URL); })
    .then(function (response) { return response ? response.json() : null; })
    .catch(function () { return null; });
}

/** The URLs of one picture set for one language, as the page would fetch them. */
function setUrls(choice) {
  var files = OrchardFiles.files[choice.set];
  if (!files) return [];
  return Object.keys(files)
    .filter(function (name) {
      var lang = files[name].lang;
      return !lang || lang === choice.language;
    })
    .map(function (name) {
      var entry = files[name];
      return choice.webp && entry.webp ? entry.webp : entry.url;
    });
}

/** The wide faces (all common hanzi) of the file table: kept once the page fetched one. */
function wideFaceUrls() {
  var fonts = OrchardFiles.files.font || {};
  return Object.keys(fonts)
    .filter(function (name) { return fonts[name].wide; })
    .map(function (name) { return fonts[name].wide; });
}

self.addEventListener("install", function (event) {
  event.waitUntil(
    savedChoice().then(function (choice) {
      var chosen = choice ? setUrls(choice).concat(choice.wideFace ? wideFaceUrls() : []) : [];
      return keepAll(OrchardFiles.shell.concat(chosen));
    })
  );
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches
      .open(CHOICE)
      .then(function (cache) {
        return cache.match(ACTIVE_URL).then(function (response) {
          var before = response ? response.json() : Promise.resolve(null);
          return before.then(function (previous) {
            var json = JSON.stringify({ cache: CACHE, previous: previous && previous.cache !== CACHE ? previous.cache : null });
            return cache.put(ACTIVE_URL, new Response(json)).then(function () {
              return previous && previous.cache !== CACHE ? previous.cache : null;
            });
          });
        });
      })
      .then(function (kept) {
        return olderCaches().then(function (names) {
          return Promise.all(
            names
              .filter(function (name) { return name !== kept; })
              .map(function (name) { return caches.delete(name); })
          );
        });
      })
      .then(function () { return self.clients.claim(); })
  );
});

self.addEventListener("message", function (event) {
  var reply = event.ports && event.ports[0];
  var data = event.data || {};
  if (data.type === "keep") {
    var wide = wideFaceUrls();
    var choice = {
      set: data.set,
      language: data.language,
      webp: data.urls.some(function (u) { return /\.webp$/.test(u); }),
      wideFace: data.urls.some(function (u) { return wide.indexOf(u) >= 0; }),
    };
    caches
      .open(CHOICE)
      .then(function (cache) {
        return cache.put(CHOICE_URL, new Response(JSON.stringify(choice), { headers: { "Content-Type": "application/json" } }));
      })
      .then(function () { return keepAll(OrchardFiles.shell.concat(data.urls)); })
      .then(
        function () { if (reply) reply.postMessage({ ok: true, version: OrchardFiles.version }); },
        function (err) { if (reply) reply.postMessage({ ok: false, error: String(err) }); }
      );
  }
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // Any address of the page (?level=3) is the kept page.
  var key = request.mode === "navigate" ? PAGE : request;
  var options = { ignoreSearch: request.mode === "navigate" };
  event.respondWith(
    caches
      .open(CACHE)
      .then(function (cache) { return cache.match(key, options); })
      .then(function (hit) {
        // The page comes from this version's cache; a hashed file from any version's.
        return hit || (request.mode === "navigate" ? null : caches.match(key, options));
      })
      .then(function (hit) { return hit || fetch(request); })
  );
});
