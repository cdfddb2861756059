// Starts the game in the page. The page downloads the code and the data itself, from its first line,
// showing the bytes as they arrive and retrying a download that fails or stalls; the game's script comes
// once the data is in. The services' settings come from services.json in the served folder, as from a
// desktop data folder, waited for a short while at most. The offline copy is installed once the game runs,
// and a new version is offered once it is whole.
"use strict";

// The settings a developer may give in the address: ?service=KEY=VALUE (repeatable), ?seed=N and
// ?level=CSV (a level file's text played in place of the listed levels). A player's address changes
// nothing: they are read only in a development build or with ?dev=1, and remote.url never, so a link
// cannot point the game at another site's configuration.
var floorfallAddressSettings = (function () {
  var kDevelopmentBuild = "@DEVELOPMENT@" === "1";
  var params = new URLSearchParams(location.search);
  var dev = kDevelopmentBuild || params.get("dev") === "1";
  var given = params.has("service") || params.has("seed") || params.has("level");
  if (!dev) {
    if (given) console.warn("floorfall: the address's ?service, ?seed and ?level are read only with ?dev=1");
    return { dev: false, args: [], level: null };
  }
  var args = [];
  params.getAll("service").forEach(function (setting) {
    if (setting.split("=")[0] === "remote.url") {
      console.warn("floorfall: ?service=remote.url is never taken from the address; services.json names it");
      return;
    }
    args.push("--service", setting);
  });
  if (params.has("seed")) args.push("--seed", params.get("seed"));
  // A developer's page is a development run: the keys W and L, the debug menu (--dev).
  args.push("--dev");
  var level = params.get("level");
  if (level !== null) args.push("--level", "/tmp/level.csv");
  return { dev: true, args: args, level: level };
})();

var Module = (function () {
  var address = floorfallAddressSettings;
  var args = address.args.slice();
  // The player's own choice, harmless from any link.
  if (new URLSearchParams(location.search).has("mute")) args.push("--mute");
  var status = document.getElementById("status");
  var bar = document.getElementById("bar");
  // Filled in by build-web.sh: the files' sizes in bytes, as the game reads them (not as sent).
  var kSizes = { "floorfall.wasm": Number("@WASM_BYTES@") || 0, "floorfall.data": Number("@DATA_BYTES@") || 0 };
  var kBuild = "@BUILD@";
  // A download that brings no byte for this long is given up and tried again.
  var kStallMs = 15000;
  // services.json is a setting of the site, not the game: a network that never answers must not hold the start.
  var kServicesMs = 2000;
  var arrived = { "floorfall.wasm": 0, "floorfall.data": 0 };
  var failure = null;

  function say(text) {
    if (window.floorfallFirstFrame) return;
    status.textContent = text;
  }

  function megabytes(bytes) { return (bytes / 1e6).toFixed(1) + " MB"; }

  function showProgress() {
    var got = arrived["floorfall.wasm"] + arrived["floorfall.data"];
    var total = kSizes["floorfall.wasm"] + kSizes["floorfall.data"];
    if (bar && total) bar.setAttribute("width", String(Math.round((420 * Math.min(got, total)) / total)));
    if (!failure) say(total ? "Loading… " + megabytes(got) + " of " + megabytes(total) : "Loading…");
  }

  // The file's bytes, read as they arrive (and handed to `feed`, a stream's controller, as they come, when
  // given); rejects on a network error, an HTTP error or a stall.
  function download(name, feed) {
    var abort = new AbortController();
    var stall = setTimeout(function () { abort.abort(); }, kStallMs);
    function alive() {
      clearTimeout(stall);
      stall = setTimeout(function () { abort.abort(); }, kStallMs);
    }
    arrived[name] = 0;
    return fetch(name + "?" + kBuild, { signal: abort.signal }).then(function (response) {
      if (!response.ok) throw new Error("the server answered " + response.status);
      var reader = response.body.getReader();
      var parts = [];
      function next() {
        return reader.read().then(function (chunk) {
          alive();
          if (chunk.done) {
            if (feed) feed.close();
            return feed ? null : new Blob(parts).arrayBuffer();
          }
          if (feed) feed.enqueue(chunk.value);
          else parts.push(chunk.value);
          arrived[name] += chunk.value.length;
          showProgress();
          return next();
        });
      }
      return next();
    }).then(function (bytes) {
      clearTimeout(stall);
      return bytes;
    }, function (error) {
      clearTimeout(stall);
      var why = abort.signal.aborted ? new Error("nothing arrived for " + kStallMs / 1000 + " s") : error;
      if (feed) feed.error(why);
      throw why;
    });
  }

  // Tries again after 2, 4, 8 ... up to 16 s, saying so, until the file is in. With `start` (a function
  // giving a stream's controller and what it makes of the stream), the file goes into the stream as it
  // arrives, and what it makes is the result.
  function downloadUntilIn(name, wait, start) {
    wait = wait || 2000;
    var into = start ? start() : null;
    return download(name, into && into.feed).then(function (bytes) {
      failure = null;
      return into ? into.made : bytes;
    }, function (error) {
      failure = name;
      say("Could not download the game (" + (error.message || error) + "). Trying again in " + wait / 1000 + " s…");
      console.warn("floorfall: " + name + ": " + (error.message || error) + "; trying again in " + wait / 1000 + " s");
      return new Promise(function (resolve) { setTimeout(resolve, wait); }).then(function () {
        failure = null;
        return downloadUntilIn(name, Math.min(wait * 2, 16000), start);
      });
    });
  }

  // The game's script; a failed load is tried again as the downloads are.
  function loadScript(wait) {
    wait = wait || 2000;
    var script = document.createElement("script");
    script.src = "floorfall.js?" + kBuild;
    script.onerror = function () {
      script.remove();
      say("Could not download the game. Trying again in " + wait / 1000 + " s…");
      setTimeout(function () { loadScript(Math.min(wait * 2, 16000)); }, wait);
    };
    document.body.appendChild(script);
  }

  // The settings of the outside services, as services.json in a desktop data folder; none is fine. Asked
  // for with the code, so its round trip does not come after them.
  function fetchServices() {
    var abort = new AbortController();
    var limit = setTimeout(function () { abort.abort(); }, kServicesMs);
    return fetch("services.json", { cache: "no-store", signal: abort.signal })
      .then(function (response) { return response.ok ? response.text() : null; })
      .catch(function () { return null; })
      .then(function (text) {
        clearTimeout(limit);
        return text;
      });
  }

  function writeServices(module, services) {
    module.addRunDependency("services.json");
    services.then(function (text) {
      if (text !== null) {
        module.FS.mkdirTree(module.dataDir);
        module.FS.writeFile(module.dataDir + "/services.json", text);
      }
      module.removeRunDependency("services.json");
    });
  }

  var services = fetchServices();
  // The code is compiled as it arrives, where the browser can; a download that fails takes its compile
  // with it, and the next one starts another.
  function streamingCompile() {
    var feed = null;
    var stream = new ReadableStream({ start: function (controller) { feed = controller; } });
    var made = WebAssembly.compileStreaming(new Response(stream, { headers: { "Content-Type": "application/wasm" } }));
    made.catch(function () {});
    return { feed: feed, made: made };
  }
  var code = WebAssembly.compileStreaming && window.ReadableStream
    ? downloadUntilIn("floorfall.wasm", 0, streamingCompile)
    : downloadUntilIn("floorfall.wasm").then(function (bytes) { return WebAssembly.compile(bytes); });
  var data = downloadUntilIn("floorfall.data");
  var dataBytes = null;
  showProgress();
  data.then(function (bytes) {
    dataBytes = bytes;
    loadScript();
  });

  return {
    arguments: args,
    canvas: document.getElementById("canvas"),
    dataDir: "/home/web_user/.local/share/floorfall",
    // The data is in before the script runs, so the script never asks for it again.
    getPreloadedPackage: function () {
      var bytes = dataBytes;
      dataBytes = null;
      return bytes;
    },
    instantiateWasm: function (imports, done) {
      code.then(function (compiled) { return WebAssembly.instantiate(compiled, imports); })
        .then(function (instance) { done(instance); })
        .catch(function (error) { say("floorfall: the game's code would not start: " + error.message); });
      return {};
    },
    preRun: [function () {
      if (address.level !== null) Module.FS.writeFile("/tmp/level.csv", address.level);
      writeServices(Module, services);
    }],
    onRuntimeInitialized: function () { document.getElementById("loading").remove(); },
    // The game's first frame runs in the first animation frame after main; this one comes right after it.
    postRun: [function () {
      requestAnimationFrame(function () {
        window.floorfallFirstFrame = performance.now();
        window.dispatchEvent(new Event("floorfallstarted"));
      });
    }],
    print: function (text) { console.log(text); },
    // A game that cannot start (no WebGL 2, a bad setting) says why in the page, not only in the console.
    printErr: function (text) {
      console.warn(text);
      if (!window.floorfallFirstFrame && text.indexOf("floorfall: ") === 0) {
        status.textContent = text;
        document.body.appendChild(status);
      }
    },
  };
})();

// A problem report's replay, handed to the player as a file (the game calls this): a link to the text in
// the page's own memory, clicked once. Nothing leaves the page but the download the player keeps.
window.floorfallOfferFile = function (name, text) {
  var link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
  link.download = name;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The download has its own copy by then.
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
};

// The offline copy. A new version is installed beside the running one; the page offers it once it is whole
// and takes it when tapped, or on the next start: a page never runs on files of two builds.
(function () {
  if (!("serviceWorker" in navigator)) return;
  var taking = false;
  function offer(worker) {
    var note = document.getElementById("update");
    note.hidden = false;
    note.onclick = function () {
      taking = true;
      note.textContent = "Loading the new version…";
      worker.postMessage("take");
    };
  }
  function watch(registration) {
    if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
    registration.addEventListener("updatefound", function () {
      var worker = registration.installing;
      worker.addEventListener("statechange", function () {
        if (worker.state === "installed" && navigator.serviceWorker.controller) offer(worker);
      });
    });
  }
  // The first install takes the page over too; only a tapped offer reloads it.
  navigator.serviceWorker.addEventListener("controllerchange", function () { if (taking) location.reload(); });
  // Once the game runs: installing fetches the build's files, which must not race the page's own downloads.
  window.addEventListener("floorfallstarted", function () { navigator.serviceWorker.register("sw.js").then(watch); });
})();
