// The page's service worker: it keeps a copy of the page's files, so that after one visit the game
// starts without the network.
//
// Online, every file comes from the network first (through the browser's HTTP cache, which asks the
// server whether its copy is still good), so a new build is what the next visit plays; offline, or
// with a server that does not answer in time, the copy of the build this worker was made with
// serves. scripts/web writes the version (a hash of the page's files) and the list of files below;
// the copy lives in a cache named after the version, and older copies are dropped once this worker
// takes over.
/* eslint-env serviceworker */
'use strict';

const version = 'HS_VERSION';
const files = HS_FILES;
const prefix = 'haggle-street-';
const cacheName = prefix + version;
// A network that does not answer in this time is taken as gone, where a copy can serve instead.
const networkWaitMs = 4000;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName)
        .then((cache) => cache.addAll(files))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((k) => k.startsWith(prefix) && k !== cacheName)
            .map((k) => caches.delete(k))))
        .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
    if (event.data === 'version' && event.source)
        event.source.postMessage({ version });
});

function fromCopy(request) {
    // The page itself is asked for as "./" as well as "index.html"; queries (?seed=1) do not matter.
    return caches.open(cacheName).then((cache) => cache.match(request, { ignoreSearch: true }));
}

// Online, the server's answer, whatever it is; no answer in time, or none at all, the copy; no
// copy either, whatever the network gives in the end.
async function answer(request) {
    const network = fetch(request);
    network.catch(() => {});  // its failure is handled below, through the race
    const late = new Promise((resolve) => setTimeout(resolve, networkWaitMs, null));
    try {
        const response = await Promise.race([network, late]);
        if (response)
            return response;
    } catch (e) {
        // offline: the copy answers
    }
    return (await fromCopy(request)) || network;
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith(answer(request));
});
