// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the site from the first visit on, so that the page
// opens at once and calculates without a network. web/build-site.mjs writes
// the list and its version; a new version replaces the old cache whole and
// takes over the open pages at once (web/app.js shows it). The browser looks
// for a new version of this file at each launch, and the page asks each time
// it is shown.
const VERSION = '{{version}}';
const FILES = {{files}};
const CACHE = `dosologia-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    // From the host itself: a cache on the way must not give a new worker
    // an old page.
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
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

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The views are fragments of one page: any address of it is index.html.
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached ?? fetch(event.request)),
  );
});
