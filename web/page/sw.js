// Keeps the game playable offline: every file of the build is fetched past the browser's HTTP cache at
// install, into a cache named after the build, and served from there. A new build waits beside the one
// that runs until no page uses the old one (or the page asks for it), then the old cache goes: a page is
// served from one build's files only. services.json is the served folder's own setting: asked of the
// network first, the cached copy when there is none or it does not answer soon.
"use strict";

const kBuild = "@BUILD@";
const kCache = "floorfall-" + kBuild;
const kFiles = ["./", "start.js?" + kBuild, "floorfall.js?" + kBuild, "floorfall.wasm?" + kBuild,
                "floorfall.data?" + kBuild, "manifest.webmanifest", "icon-192.png", "icon-512.png",
                "icon-maskable-512.png", "apple-touch-icon.png"];
// Less than the page waits for the file, so the cached copy reaches it in time.
const kServicesMs = 1500;

// A file named with the build may come from the HTTP cache, where the page's first visit just put it;
// any other goes past it, as an ordinary max-age on the server would fill the new cache with old files.
function fresh(file) {
  return new Request(file, { cache: file.endsWith("?" + kBuild) ? "default" : "reload" });
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles.map(fresh))));
});

self.addEventListener("message", (event) => {
  if (event.data === "take") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

function fromNetworkFirst(request) {
  const abort = new AbortController();
  const limit = setTimeout(() => abort.abort(), kServicesMs);
  return fetch(request, { signal: abort.signal }).then((response) => {
    clearTimeout(limit);
    if (response.ok) caches.open(kCache).then((cache) => cache.put(request, response.clone()));
    return response.clone();
  }).catch(() => caches.open(kCache).then((cache) => cache.match(request)).then((cached) => cached || Response.error()));
}

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  if (url.pathname.endsWith("/services.json")) return event.respondWith(fromNetworkFirst(event.request));
  // The address with its arguments (?seed=...) is the same page.
  const navigate = event.request.mode === "navigate";
  const request = navigate ? new Request(new URL("./", location.href)) : event.request;
  event.respondWith(caches.open(kCache).then((cache) => cache.match(request, { ignoreSearch: navigate }))
    .then((cached) => cached || fetch(event.request)));
});
