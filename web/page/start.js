// Starts the game in the page: its arguments from the page's address (?service=KEY=VALUE, repeatable),
// the player's services.json from the served folder, and the offline copy once the page has loaded.
"use strict";

var Module = (function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  params.getAll("service").forEach(function (setting) { args.push("--service", setting); });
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
    preRun: [function () { fetchServices(Module); }],
    onRuntimeInitialized: function () { status.remove(); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
})();

if ("serviceWorker" in navigator) {
  window.addEventListener("load", function () { navigator.serviceWorker.register("sw.js"); });
}
