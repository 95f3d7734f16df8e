// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the site from the first visit on, so that the page
// opens and calculates without a network. web/build-site.mjs writes the list
// and its version; a new version replaces the old cache whole.
const VERSION = '{{version}}';
const FILES = {{files}};
const CACHE = `dosologia-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()),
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
