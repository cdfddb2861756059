// Keeps the game playable offline: every file of the build is cached at install, under a name that
// changes with the build, and served from there. services.json is the served folder's own setting: asked
// of the network first, the cached copy when there is none.
"use strict";

const kCache = "floorfall-@BUILD@";
const kFiles = ["./", "index.html", "start.js", "floorfall.js", "floorfall.wasm", "floorfall.data",
                "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

function fromNetworkFirst(request) {
  return fetch(request).then((response) => {
    if (response.ok) caches.open(kCache).then((cache) => cache.put(request, response.clone()));
    return response.clone();
  }).catch(() => caches.match(request).then((cached) => cached || Response.error()));
}

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  if (url.pathname.endsWith("/services.json")) return event.respondWith(fromNetworkFirst(event.request));
  // The address with its arguments (?seed=...) is the same page.
  const request = event.request.mode === "navigate" ? new Request(url.origin + url.pathname) : event.request;
  event.respondWith(caches.match(request, { ignoreSearch: event.request.mode === "navigate" })
    .then((cached) => cached || fetch(event.request)));
});
