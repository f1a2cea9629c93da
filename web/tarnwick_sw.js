// The site's service worker: it keeps every file of one build in a cache of that build's name, and
// answers the page from it, so that after one visit the site opens with no network. The build
// writes the name and the list (scripts/web, through web/write_service_worker.js): a newer build
// makes this file differ, the browser fetches its files into a new cache at the next visit that
// has a network, and the page then lets it take over (the next load runs it). The student's files
// live in IndexedDB, which no cache change touches.
'use strict';

const build = '@BUILD@';
const files = @FILES@;
const cachePrefix = 'tarnwick-';
const cacheName = cachePrefix + build;

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache, so the new cache holds this build's files, not the
  // last build's.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting worker to take over once its own files are loaded (tarnwick_offline.js),
// so that one page never mixes two builds' files.
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
  if (event.data === 'build') event.source.postMessage({ build });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  // The address's query (?seed=, ?touch=) does not change the file; the site's own address is
  // its start page.
  const wanted = request.mode === 'navigate' && url.pathname.endsWith('/') ? 'index.html' : request;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(wanted, { ignoreSearch: true }))
    .then((cached) => cached || fetch(request)));
});
