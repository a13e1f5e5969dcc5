// Keeps the build for playing offline. Each build has its own cache, named by the build's stamp (set
// by scripts/web.sh): a new build installs its cache at the first start that reaches the network, and
// the old cache is deleted when it takes over.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'hybridlab-' + BUILD;
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  // Straight from the server: the browser's own HTTP cache may still hold the previous build's files.
  const fresh = FILES.map((f) => new Request(f, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('hybridlab-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The build's files from the cache, everything else (and anything missing) from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  const key = url.pathname.endsWith('/') ? new Request(url.origin + url.pathname + 'index.html') : event.request;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
