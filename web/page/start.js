// Starts the game in the page with arguments from the page's address: ?service=KEY=VALUE (repeatable),
// ?seed=N, ?mute, ?dev=1 (a development build: the keys W and L, the debug menu), ?level=CSV (a level
// file's text played in place of the listed levels). The services' settings come from services.json in the
// served folder, as from a desktop data folder; the offline copy is installed once the page has loaded.
"use strict";

var Module = (function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  params.getAll("service").forEach(function (setting) { args.push("--service", setting); });
  if (params.has("seed")) args.push("--seed", params.get("seed"));
  if (params.has("mute")) args.push("--mute");
  if (params.get("dev") === "1") args.push("--dev");
  var level = params.get("level");
  if (level !== null) args.push("--level", "/tmp/level.csv");
  var status = document.getElementById("status");

  function fetchServices(module) {
    // The settings of the outside services, as services.json in a desktop data folder; none is fine.
    module.addRunDependency("services.json");
    fetch("services.json", { cache: "no-store" })
      .then(function (response) { return response.ok ? response.text() : null; })
      .catch(function () { return null; })
      .then(function (text) {
        if (text !== null) {
          module.FS.mkdirTree(module.dataDir);
          module.FS.writeFile(module.dataDir + "/services.json", text);
        }
        module.removeRunDependency("services.json");
      });
  }

  return {
    arguments: args,
    canvas: document.getElementById("canvas"),
    dataDir: "/home/web_user/.local/share/floorfall",
    preRun: [function () {
      if (level !== null) Module.FS.writeFile("/tmp/level.csv", level);
      fetchServices(Module);
    }],
    onRuntimeInitialized: function () { status.remove(); },
    // The game's first frame runs in the first animation frame after main; this one comes right after it.
    postRun: [function () { requestAnimationFrame(function () { window.floorfallFirstFrame = performance.now(); }); }],
    print: function (text) { console.log(text); },
    // A game that cannot start (no WebGL 2, bad arguments) says why in the page, not only in the console.
    printErr: function (text) {
      console.warn(text);
      if (!window.floorfallFirstFrame && text.indexOf("floorfall: ") === 0) {
        status.textContent = text;
        document.body.appendChild(status);
      }
    },
  };
})();

if ("serviceWorker" in navigator) {
  window.addEventListener("load", function () { navigator.serviceWorker.register("sw.js"); });
}
