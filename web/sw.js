// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the site from the first visit on, so that the page
// opens at once and calculates without a network. web/build-site.mjs writes
// the list with each file's hash, and its version; a new version replaces the
// old cache whole and takes over the open pages at once (web/app.js shows
// it). The browser looks for a new version of this file at each launch, and
// the page asks each time it is shown.
const VERSION = '{{version}}';
// [address, integrity]: what is kept at install.
const FILES = {{files}};
// [address, integrity, stand-in]: what is kept once a page has needed it (the
// dose code as plain JavaScript, for a browser that will not run the wasm; a
// picture at this screen's density; the large icons). A picture's stand-in is
// the same picture at 1×, kept at install, which answers for it offline.
const ON_DEMAND = {{onDemand}};
const CACHE = `dosologia-${VERSION}`;

// A version is installed only when every file is that version's: a host
// caught half way through an upload, or a cache on the way that still holds
// an old page, fails the install, so that the installed version goes on
// working and the next check tries again. The files are fetched from the
// host itself, all of them before any is kept; addresses of the same content
// (the page, at ./ and at index.html) are fetched once, which spares a
// phone's first visit a second copy of the page.
self.addEventListener('install', (event) => {
  const fetched = new Map();
  const fetchOnce = (file, integrity) => {
    if (!fetched.has(integrity)) {
      fetched.set(
        integrity,
        fetch(new Request(file, { cache: 'reload', integrity })).then((response) => {
          if (!response.ok) throw new Error(`${file}: ${response.status}`);
          return response;
        }),
      );
    }
    return fetched.get(integrity).then((response) => [file, response.clone()]);
  };
  event.waitUntil(
    Promise.all(FILES.map(([file, integrity]) => fetchOnce(file, integrity)))
      .then((responses) =>
        caches.open(CACHE).then((cache) => Promise.all(responses.map(([file, response]) => cache.put(file, response)))),
      )
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
      .then(() => self.clients.claim()),
  );
});

const onDemand = new Map(
  ON_DEMAND.map(([file, integrity, standIn]) => [new URL(file, self.registration.scope).href, { integrity, standIn }]),
);

// A file kept on demand is fetched against its hash, and kept only whole;
// where it cannot be fetched, its stand-in answers, if it has one.
function fetchAndKeep(event, cache) {
  const url = new URL(event.request.url);
  const kept = onDemand.get(url.origin + url.pathname);
  if (!kept) return fetch(event.request);
  const answer = fetch(new Request(url.href, { integrity: kept.integrity })).then((response) => {
    if (response.ok) event.waitUntil(cache.put(url.href, response.clone()));
    return response;
  });
  if (!kept.standIn) return answer;
  const standIn = () => cache.match(kept.standIn);
  return answer
    .then((response) => (response.ok ? response : standIn().then((found) => found ?? response)))
    .catch((error) => standIn().then((found) => found ?? Promise.reject(error)));
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The views are fragments of one page: any address of it is index.html.
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) =>
        cache.match(event.request, { ignoreSearch: true }).then((cached) => cached ?? fetchAndKeep(event, cache)),
      ),
  );
});
