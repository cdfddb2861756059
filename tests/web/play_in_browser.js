// The browser build in Debian's Chromium, headless, with a phone's viewport and touch: plays the first
// level by touch drags, wins, reloads and finds the record advanced, starts again offline; the mouse on a
// desktop browser; the remote configuration fetched as the served services.json says; a damaged record
// set aside; the development tools only with ?dev=1; the browser's back closing a panel, then leaving; a
// network that never answers, fails or trickles; a new version deployed behind an HTTP cache; a hidden
// page, an advert and a lost WebGL context; storage that is refused; the splash, the icons and the
// manifest; then the shop drawn as the desktop's golden picture has it, and the two compared. Prints the
// figures of a first visit and of a start on a slow phone.
//   node play_in_browser.js WEB_FOLDER SOURCE_DIR [PART]   PART: run only the parts whose name it matches
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { spawnSync } = require("child_process");
const { chromium } = require("playwright-core");

const [webFolder, sourceDir, only] = process.argv.slice(2);
// Mean difference per channel (0..255) from the desktop's picture. Another rasteriser (the browser's
// software WebGL), its antialiasing and the frame-rate label differ a little: about 0.8 here.
const kTolerance = 4;
const kScreen = { width: 720, height: 1280 };

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".png": "image/png", ".json": "application/json" };

// Files the test serves beside the build's, by path: a text (what a site would add, as services.json), or
// a function (request, response) for a network that misbehaves.
const extraFiles = {};
// The paths asked of the server in full (not whether they changed), in order: what a visit downloads.
const asked = [];

const packed = {};
function compressed(file, encoding) {
  const key = encoding + " " + file + " " + fs.statSync(file).mtimeMs;
  if (!packed[key]) {
    const bytes = fs.readFileSync(file);
    // Quickly, at the cost of a few per cent: the figures say what the best compression gives.
    packed[key] = encoding === "br" ? zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 5 } })
                                    : zlib.gzipSync(bytes, { level: 6 });
  }
  return packed[key];
}

// `site.folder` is what is served, `site.headers` go with each file of it; both may change between visits.
function serve(site) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://here").pathname);
    if (!request.headers["if-modified-since"]) asked.push(name);
    if (typeof extraFiles[name] === "function") return extraFiles[name](request, response);
    if (name in extraFiles) {
      response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/json" });
      return response.end(extraFiles[name]);
    }
    const file = path.join(site.folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(site.folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      return response.end();
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                      "Last-Modified": fs.statSync(file).mtime.toUTCString(), ...site.headers };
    if (request.headers["if-modified-since"] === headers["Last-Modified"]) {
      response.writeHead(304, headers);
      return response.end();
    }
    // Compressed as a site would send it, where the browser takes it.
    const encoding = ["br", "gzip"].find((e) => (request.headers["accept-encoding"] || "").includes(e));
    if (!encoding) {
      response.writeHead(200, headers);
      return fs.createReadStream(file).pipe(response);
    }
    response.writeHead(200, { ...headers, "Content-Encoding": encoding });
    response.end(compressed(file, encoding));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

async function until(page, what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const dump = await takeDump(page);
    if (dump && test(dump)) return dump;
    if (Date.now() > end) throw new Error("gave up waiting for " + what + "; the last dump: " + JSON.stringify(dump).slice(0, 600));
    await page.waitForTimeout(100);
  }
}

// Game time, not the wall's: a slow machine draws fewer frames, and the picture is compared at the time
// the desktop test took it.
async function waitGameSeconds(page, seconds) {
  const now = (await takeDump(page)).time;
  await until(page, seconds + " s of game time", (d) => d.time >= now + seconds);
}

function takeDump(page) {
  return page.evaluate(() => (window.floorfallFirstFrame ? JSON.parse(UTF8ToString(Module._floorfall_dump())) : null));
}

async function where(page, what) {
  const point = await page.evaluate((w) => JSON.parse(Module.ccall("floorfall_where", "string", ["string"], [w])), what);
  check(point, "nothing on the screen for " + what);
  // From the game's 720 x 1280 screen to the page, through the letterbox of the canvas.
  return page.evaluate(({ x, y, screen }) => {
    const box = document.getElementById("canvas").getBoundingClientRect();
    const scale = Math.min(box.width / screen.width, box.height / screen.height);
    return { x: box.left + (box.width - screen.width * scale) / 2 + x * scale,
             y: box.top + (box.height - screen.height * scale) / 2 + y * scale };
  }, { x: point.x, y: point.y, screen: kScreen });
}

const kPhone = { width: 390, height: 844, density: 3 };

function startScreen(page, what = "the start screen", seconds = 20) {
  return until(page, what, (d) => d.hero && d.buttons.includes("PlayButton") && !d.panels.splash, seconds);
}

class Finger {
  constructor(cdp, page) { this.cdp = cdp; this.page = page; }
  // `points`: the fingers on the glass after this event, each {x, y, id}.
  send(type, points) {
    return this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  }
  async tap(button) {
    const at = await where(this.page, "button " + button);
    await this.send("touchStart", [{ ...at, id: 1 }]);
    await this.page.waitForTimeout(80);
    await this.send("touchEnd", []);
    await this.page.waitForTimeout(80);
  }
  // Picks the hero up and drags it onto a slot, following the slot while the camera moves. A second
  // finger `resting` on the glass from the middle of the drag on must change nothing: only the first
  // touch is the finger.
  async dragHero(slot, resting) {
    const from = await where(this.page, "hero");
    await this.send("touchStart", [{ ...from, id: 1 }]);
    const steps = 12;
    let first = from;
    for (let i = 1; i <= steps; ++i) {
      await this.page.waitForTimeout(40);
      const to = await where(this.page, "slot " + slot);
      first = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps, id: 1 };
      const second = resting && i > steps / 2 ? [{ ...resting, id: 2 }] : [];
      await this.send(i === steps / 2 + 1 && resting ? "touchStart" : "touchMove", [first, ...second]);
    }
    await this.page.waitForTimeout(80);
    if (resting) {
      await this.send("touchEnd", [{ ...resting, id: 2 }]);
      await this.page.waitForTimeout(80);
    }
    await this.send("touchEnd", []);
  }
}

async function phone(browser, viewport) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: viewport.density, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log("page error: " + e.message));
  return { context, page, finger: new Finger(await context.newCDPSession(page), page) };
}

async function playFirstLevel(browser, address) {
  const { context, page, finger } = await phone(browser, { width: 390, height: 844, density: 3 });
  // The phone's buzzes, as the page asks for them.
  await page.addInitScript(() => {
    window.buzzes = [];
    navigator.vibrate = (ms) => window.buzzes.push({ at: performance.now(), ms: [].concat(ms)[0] }) > 0;
  });
  // A fixed seed: the first start draws the level-list variant, and with it the first level.
  await page.goto(address + "?dev=1&seed=0");
  const start = await startScreen(page, "the start screen");
  check(start.record.level === 0, "a fresh browser starts at the first level");
  // Drawn at the phone's pixel density (two at most), over the whole page.
  const canvas = await page.evaluate(() => {
    const box = document.getElementById("canvas").getBoundingClientRect();
    const c = document.getElementById("canvas");
    const density = Math.min(2, devicePixelRatio);
    return { pixels: [c.width, c.height], page: [Math.round(box.width * density), Math.round(box.height * density)],
             fills: box.width === innerWidth && box.height === innerHeight };
  });
  check(canvas.fills && canvas.pixels.join() === canvas.page.join(), "the canvas is " + JSON.stringify(canvas));
  console.log("first frame " + Math.round(await page.evaluate(() => window.floorfallFirstFrame)) + " ms after the page was asked for");

  await finger.tap("PlayButton");
  await until(page, "the level to take input", (d) => !d.buttons.includes("PlayButton") && d.hero.slot !== undefined);
  await waitGameSeconds(page, 1);
  // The second finger rests on the hero's own tower, where a drop would not win.
  await finger.dragHero("1 0 0", await where(page, "slot 0 1 0"));
  await until(page, "the win", (d) => d.buttons.includes("GetButton"));
  check(await page.evaluate(() => scrollX === 0 && scrollY === 0 && visualViewport.scale === 1),
        "the drag moved or zoomed the page");
  await finger.tap("GetButton");
  const won = await until(page, "the saved win", (d) => d.record.level === 1);
  check(won.record.coin === 50, "the first win pays 50 coins, not " + won.record.coin);
  // A buzz that starts while another runs and ends before it cuts the running one short.
  const buzzes = await page.evaluate(() => window.buzzes);
  const cut = buzzes.find((b, i) => i > 0 && b.ms > 0 && b.at < buzzes[i - 1].at + buzzes[i - 1].ms &&
                                    b.at + b.ms < buzzes[i - 1].at + buzzes[i - 1].ms);
  check(buzzes.some((b) => b.ms >= 100) && !cut, "the buzzes cut each other: " + JSON.stringify(buzzes));

  await page.reload();
  const again = await startScreen(page, "the start screen after a reload");
  check(again.record.level === 1 && again.record.coin === 50,
        "the record after a reload is " + JSON.stringify(again.record));

  // Installed: with the network gone the page still starts, from the offline copy.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  const offline = await startScreen(page, "the start screen offline");
  check(offline.record.level === 1, "offline the record is " + JSON.stringify(offline.record));
  await context.close();
}

// On a desktop browser the mouse is the finger, and its first press lets the sound start.
async function mouseOnADesktop(browser, address) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(address);
  await startScreen(page, "the start screen");
  const play = await where(page, "button PlayButton");
  await page.mouse.click(play.x, play.y);
  await until(page, "the level to start", (d) => !d.buttons.includes("PlayButton"));
  // The page may sound once pressed: the game's sound is playing.
  const sound = await page.evaluate(() => Module.floorfallAudio && Module.floorfallAudio.context.state);
  check(sound === "running", "the sound is " + sound + " after a press");
  // A bad setting in the address: the page says so in one line and the game does not start.
  await page.goto(address + "?dev=1&service=ads.fill=2");
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("floorfall: "));
  const said = await page.evaluate(() => document.getElementById("status").textContent);
  check(said === "floorfall: --service ads.fill=2: must be a number from 0 to 1", "the page says " + JSON.stringify(said));
  await context.close();
}

// services.json from the served folder points the remote configuration at an address of the site; the
// browser fetches it and the game stores the value it names.
async function remoteConfiguration(browser, address) {
  extraFiles["/services.json"] = JSON.stringify({ "remote.url": address + "remote.json", "remote.fetch_seconds": 0 });
  extraFiles["/remote.json"] = JSON.stringify({ int_ad_delay_android: 77 });
  const { context, page } = await phone(browser, { width: 390, height: 844, density: 3 });
  await page.goto(address);
  await startScreen(page, "the start screen");
  const store = "/home/web_user/.local/share/floorfall/prefs.json";
  const end = Date.now() + 10000;
  let stored = null;
  while (Date.now() < end && !(stored && stored.int_ad_delay)) {
    await page.waitForTimeout(200);
    stored = await page.evaluate((key) => JSON.parse(localStorage.getItem(key) || "null"), store);
  }
  check(stored && stored.int_ad_delay && stored.int_ad_delay.value === 77,
        "the remote value was not fetched and stored: " + JSON.stringify(stored));
  delete extraFiles["/services.json"];
  delete extraFiles["/remote.json"];
  await context.close();
}

// A link cannot change a player's game: the address's settings are read only with ?dev=1, and the remote
// configuration's address never.
async function addressSettings(browser, address) {
  extraFiles["/remote.json"] = JSON.stringify({ int_ad_delay_android: 77 });
  asked.length = 0;
  const { context, page } = await phone(browser, kPhone);
  await page.goto(address + "?service=ads.fill=2");
  await startScreen(page, "a player's start with a setting in the address");
  await page.goto(address + "?dev=1&service=remote.fetch_seconds=0&service=remote.url=" + encodeURIComponent(address + "remote.json"));
  await startScreen(page, "a developer's start with remote.url in the address");
  await page.waitForTimeout(1500);
  const stored = await page.evaluate(() => localStorage.getItem("/home/web_user/.local/share/floorfall/prefs.json"));
  check(!asked.includes("/remote.json") && !(stored || "").includes("77"), "the game fetched the remote configuration the address named");
  delete extraFiles["/remote.json"];
  await context.close();
}

// A stored record the game cannot read is set aside under another key, said in the log, never lost.
async function damagedStorage(browser, address) {
  const { context, page } = await phone(browser, { width: 390, height: 844, density: 3 });
  const said = [];
  page.on("console", (message) => said.push(message.text()));
  const store = "/home/web_user/.local/share/floorfall/prefs.json";
  await page.addInitScript((key) => {
    if (!sessionStorage.getItem("seeded")) localStorage.setItem(key, '{"data": {"type": "string", "value": ');
    sessionStorage.setItem("seeded", "1");
  }, store);
  await page.goto(address);
  const start = await startScreen(page, "the start screen");
  const kept = await page.evaluate((key) => Object.keys(localStorage).filter((k) => k.startsWith(key + ".corrupt-"))
    .map((k) => localStorage.getItem(k)), store);
  check(kept.length === 1 && kept[0].startsWith('{"data"'), "the damaged record was not set aside: " + JSON.stringify(kept));
  check(said.some((line) => line.includes("prefs.json: ") && line.includes("set aside as")), "no line says so");
  check(start.record.level === 0, "the game starts afresh");
  await context.close();
}

// The keys W and L and the debug menu's corner are a developer's: only ?dev=1 brings them.
async function developmentTools(browser, address) {
  const { context, page } = await phone(browser, { width: 390, height: 844, density: 3 });
  for (const dev of [false, true]) {
    await page.goto(address + "?seed=0&service=ads.fill=0" + (dev ? "&dev=1" : ""));
    const start = await until(page, "the start screen", (d) => d.hero && d.buttons.includes("PlayButton"));
    check(start.buttons.includes("DevToolButton") === dev,
          (dev ? "no debug menu with ?dev=1: " : "a debug menu without ?dev=1: ") + JSON.stringify(start.buttons));
    await page.keyboard.press("w");
    await waitGameSeconds(page, 0.2);
    const state = (await takeDump(page)).state;
    const expected = dev ? "GameManager_GameOverWin" : "GameManager_Start";
    check(state === expected, "after W " + (dev ? "with" : "without") + " ?dev=1 the game is in " + state);
  }
  await context.close();
}

// The browser's back is the game's back key: it closes the open settings and the page stays; with nothing
// open the game saves and the page goes back to the one before it.
async function browserBack(browser, address) {
  extraFiles["/before.json"] = "{}";
  const { context, page, finger } = await phone(browser, { width: 390, height: 844, density: 3 });
  await page.goto(address + "before.json");
  await page.goto(address + "?seed=0");
  await until(page, "the start screen", (d) => d.hero && d.buttons.includes("SettingsButton"));
  await finger.tap("SettingsButton");
  await until(page, "the settings window", (d) => d.panels.settings);
  await page.evaluate(() => history.back());
  const closed = await until(page, "back to close the settings", (d) => !d.panels.settings);
  check(closed.buttons.includes("PlayButton"), "the start screen is not back: " + JSON.stringify(closed.buttons));
  check(!page.url().includes("before.json"), "the page was left while a panel was open");
  await page.evaluate(() => history.back());
  await page.waitForURL(/before\.json/, { timeout: 10000 });
  const store = "/home/web_user/.local/share/floorfall/prefs.json";
  const stored = await page.evaluate((key) => JSON.parse(localStorage.getItem(key) || "null"), store);
  check(stored && stored.LevelAttempts, "nothing was saved on leaving: " + JSON.stringify(stored));
  delete extraFiles["/before.json"];
  await context.close();
}

// Each attempt is recorded in the page's storage; REPORT A PROBLEM writes a report beside them and hands
// the player its replay as a download, which the desktop's floorfall reads.
async function problemReport(browser, address) {
  const { context, page, finger } = await phone(browser, { width: 390, height: 844, density: 2 });
  await page.goto(address + "?seed=0&service=ads.fill=0");
  await startScreen(page, "the start screen");
  await finger.tap("PlayButton");
  await until(page, "the level to take input", (d) => !d.buttons.includes("PlayButton") && d.hero.slot !== undefined);
  await waitGameSeconds(page, 1);
  await finger.dragHero("1 0 0");
  await until(page, "the win", (d) => d.buttons.includes("GetButton"));
  await finger.tap("GetButton");
  await until(page, "the next level", (d) => d.record.level === 1 && d.buttons.includes("SettingsButton"));
  const folder = "/home/web_user/.local/share/floorfall/";
  const attempt = await page.evaluate((key) => localStorage.getItem(key), folder + "replays/attempt-000001.replay");
  check(attempt && attempt.startsWith("floorfall-replay 1\n") && attempt.includes('outcome "won"'),
        "the won attempt is not in the page's storage: " + String(attempt).slice(0, 80));
  await finger.tap("SettingsButton");
  await until(page, "the settings window", (d) => d.panels.settings && d.buttons.includes("ReportButton"));
  const offered = page.waitForEvent("download", { timeout: 10000 });
  await finger.tap("ReportButton");
  const download = await offered;
  check(download.suggestedFilename() === "report-000001.replay", "the download is named " + download.suggestedFilename());
  check(download.url().startsWith("blob:"), "the download came from " + download.url());
  const file = path.join(os.tmpdir(), `floorfall-web-${process.pid}.replay`);
  await download.saveAs(file);
  const text = fs.readFileSync(file, "utf8");
  check(text.startsWith("floorfall-replay 1\n"), "the download is not a replay: " + text.slice(0, 80));
  const stored = await page.evaluate((key) => localStorage.getItem(key), folder + "reports/report-000001.replay");
  check(stored === text, "the download is not the report's replay in the page's storage");
  const note = await page.evaluate((key) => localStorage.getItem(key), folder + "reports/report-000001.txt");
  check(note && note.includes("what: the player asked for it in the settings panel"), "no report's text: " + note);
  // The desktop reads it as a script; played again it may be refused for its level files' paths.
  const floorfall = path.join(sourceDir || ".", "build/normal/floorfall");
  if (fs.existsSync(floorfall)) {
    const script = spawnSync(floorfall, ["replay", file, "--as-script"], { encoding: "utf8", timeout: 20000 });
    check(script.status === 0 && script.stdout.includes("dump"),
          "floorfall replay --as-script refused the download: " + script.stderr);
    const replayed = spawnSync(floorfall, ["replay", file], { encoding: "utf8", timeout: 60000 });
    console.log("floorfall replay of the download: exit " + replayed.status + ": " + (replayed.stdout + replayed.stderr).trim());
  } else {
    console.log("no desktop build at " + floorfall + ": the download was not played");
  }
  fs.unlinkSync(file);
  await context.close();
}

// Mean difference per channel (0..255) of two PNG pictures, both scaled to the 720 x 1280 screen.
function meanDifference(page, first, second) {
  return page.evaluate(async ({ a, b }) => {
    async function pixels(base64) {
      const image = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
      const canvas = new OffscreenCanvas(720, 1280);
      const drawing = canvas.getContext("2d");
      drawing.drawImage(image, 0, 0, 720, 1280);
      return drawing.getImageData(0, 0, 720, 1280).data;
    }
    const [x, y] = [await pixels(a), await pixels(b)];
    const mean = [0, 0, 0];
    for (let i = 0; i < x.length; i += 4)
      for (let c = 0; c < 3; ++c) mean[c] += Math.abs(x[i + c] - y[i + c]);
    return mean.map((m) => m / (x.length / 4));
  }, { a: first.toString("base64"), b: second.toString("base64") });
}

// The desktop test's shop picture (tests/render/GoldenImageTest.cpp): its level, its record, no adverts.
async function shopPicture(browser, address) {
  const { context, page, finger } = await phone(browser, { width: 360, height: 640, density: 2 });
  const level = "Tower 0,Tower 1\nPlayer=10,Normal=9\n";
  await page.addInitScript(() => {
    const record = { type: "string", value: JSON.stringify({ coin: 650, setABVarient: true }) };
    localStorage.setItem("/home/web_user/.local/share/floorfall/prefs.json", JSON.stringify({ data: record }));
  });
  await page.goto(address + "?dev=1&seed=0&service=ads.fill=0&level=" + encodeURIComponent(level));
  await until(page, "the level", (d) => d.hero && d.buttons.includes("OpenShopButton"));
  await waitGameSeconds(page, 1.5);
  await finger.tap("OpenShopButton");
  await finger.tap("ShopTile:Stone");
  await waitGameSeconds(page, 1.5);
  const shot = await page.screenshot();
  const golden = fs.readFileSync(path.join(sourceDir, "tests/render/golden/shop.png"));
  const difference = await meanDifference(page, shot, golden);
  fs.writeFileSync(path.join(webFolder, "..", "web-shop.png"), shot);
  const worst = Math.max(...difference);
  console.log("shop picture: mean difference per channel from the desktop's " + difference.map((d) => d.toFixed(2)).join(", "));
  check(worst <= kTolerance, "the browser's shop differs from tests/render/golden/shop.png by " + worst.toFixed(2) + " > " + kTolerance);
  await context.close();
}

// Sends `file` of the build in pieces, a pause between them: a slow network.
function trickle(file, response) {
  const bytes = fs.readFileSync(path.join(webFolder, file));
  response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  let at = 0;
  const next = () => {
    response.write(bytes.subarray(at, at + 50000));
    at += 50000;
    if (at < bytes.length) setTimeout(next, 50);
    else response.end();
  };
  next();
}

// What a phone's network does to the start: services.json asked for and never answered, the data failing
// once and the code trickling in; and a player's start says nothing in the console.
async function loading(browser, address) {
  const unanswered = [];
  extraFiles["/services.json"] = (request, response) => unanswered.push(response);
  let { context, page } = await phone(browser, kPhone);
  await page.goto(address);
  await startScreen(page, "the start screen while services.json is never answered", 10);
  await context.close();
  unanswered.forEach((response) => response.destroy());
  delete extraFiles["/services.json"];

  let failures = 1;
  extraFiles["/floorfall.data"] = (request, response) => {
    if (failures-- <= 0) return trickle("floorfall.data", response);
    response.writeHead(503);
    response.end();
  };
  // The code's first download breaks off half way: what was compiled of it as it came is dropped, and the
  // next download compiles again.
  let drops = 1;
  extraFiles["/floorfall.wasm"] = (request, response) => {
    if (drops-- <= 0) return trickle("floorfall.wasm", response);
    const bytes = fs.readFileSync(path.join(webFolder, "floorfall.wasm"));
    response.writeHead(200, { "Content-Type": "application/wasm", "Content-Length": bytes.length });
    response.write(bytes.subarray(0, bytes.length >> 1));
    setTimeout(() => response.destroy(), 100);
  };
  ({ context, page } = await phone(browser, kPhone));
  await page.addInitScript(() => {
    window.said = [];
    new MutationObserver(() => {
      const status = document.getElementById("status");
      const text = status && status.textContent;
      if (text && window.said[window.said.length - 1] !== text) window.said.push(text);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await page.goto(address);
  await startScreen(page, "the start screen after a failed download");
  const said = await page.evaluate(() => window.said);
  const part = said.map((text) => text.match(/^Loading… ([0-9.]+) MB of ([0-9.]+) MB$/)).find((m) => m && +m[1] > 0 && +m[1] < +m[2]);
  check(part, "no download progress in bytes: " + JSON.stringify(said));
  check(said.some((text) => text.startsWith("Could not download the game (the server answered 503). Trying again")),
        "the failed download was not told: " + JSON.stringify(said));
  check(drops < 0, "the code was downloaded only once");
  await context.close();
  delete extraFiles["/floorfall.data"];
  delete extraFiles["/floorfall.wasm"];

  ({ context, page } = await phone(browser, kPhone));
  const noise = [];
  page.on("console", (message) => noise.push(message.type() + ": " + message.text()));
  page.on("response", (response) => { if (response.status() >= 400) noise.push(response.status() + " " + response.url()); });
  await page.goto(address);
  await startScreen(page);
  await waitGameSeconds(page, 1);
  check(noise.length === 0, "a player's console is not quiet: " + JSON.stringify(noise));
  await context.close();
}

// A second build deployed behind an ordinary HTTP cache reaches a player whole: the running page keeps
// its own build, offers the new one, and the new one comes with its own files only.
async function newVersion(browser) {
  const staging = fs.mkdtempSync(path.join(os.tmpdir(), "floorfall-deploy-"));
  const first = path.join(staging, "first"), second = path.join(staging, "second");
  fs.cpSync(webFolder, first, { recursive: true });
  fs.cpSync(webFolder, second, { recursive: true });
  const build = fs.readFileSync(path.join(first, "sw.js"), "utf8").match(/[0-9a-f]{16}/)[0];
  const next = "0123456789abcdef";
  for (const name of ["index.html", "start.js", "sw.js"]) {
    const file = path.join(second, name);
    fs.writeFileSync(file, fs.readFileSync(file, "utf8").split(build).join(next) + (name === "start.js" ? '\nwindow.deployed = "second";\n' : ""));
    // Deployed later than the first: a server tells a change by its time, to the second.
    const later = new Date(Date.now() + 60000);
    fs.utimesSync(file, later, later);
  }
  const site = { folder: first, headers: { "Cache-Control": "max-age=3600" } };
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const { context, page } = await phone(browser, kPhone);
  try {
    await page.goto(address);
    await startScreen(page, "the first build");
    await page.evaluate(() => navigator.serviceWorker.ready);
    site.folder = second;
    await page.reload();
    await startScreen(page, "the first build after the deploy");
    check(!(await page.evaluate(() => window.deployed)), "the running page took files of the second build");
    await page.waitForSelector("#update:not([hidden])", { timeout: 15000 });
    await Promise.all([page.waitForNavigation(), page.tap("#update")]);
    await startScreen(page, "the second build");
    const taken = await page.evaluate(async (name) => {
      const names = await caches.keys();
      const cached = await (await caches.open(names[0])).match("start.js?" + name);
      return { deployed: window.deployed, names, start: cached ? await cached.text() : "" };
    }, next);
    check(taken.deployed === "second" && taken.names.join() === "floorfall-" + next && taken.start.includes("window.deployed"),
          "the second build is not whole: " + JSON.stringify({ ...taken, start: taken.start.slice(-40) }));
  } finally {
    await context.close();
    server.close();
    fs.rmSync(staging, { recursive: true, force: true });
  }
}

// The loudest sample of each buffer the game hands the speakers, in window.peaks: what the page posts to
// its sound worklet, or what it writes into a processor node where it has no worklet.
function listenToTheSpeakers() {
  window.peaks = [];
  const peak = (samples) => window.peaks.push(samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0));
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (message, ...rest) {
    if (message instanceof Float32Array) peak(message);
    return post.call(this, message, ...rest);
  };
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    let handler = null;
    Object.defineProperty(node, "onaudioprocess", { set(f) { handler = f; }, get() { return handler; } });
    node.addEventListener("audioprocess", (event) => {
      if (handler) handler(event);
      peak(event.outputBuffer.getChannelData(0));
    });
    return node;
  };
}

function heard(page, buffers = 3) {
  return page.evaluate((n) => window.peaks.slice(-n).some((peak) => peak > 0.001), buffers);
}

async function untilSound(page, what, wanted) {
  const end = Date.now() + 10000;
  while ((await heard(page)) !== wanted) {
    if (Date.now() > end) throw new Error("gave up waiting for " + what);
    await page.waitForTimeout(50);
  }
}

function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function untilAudio(page, state) {
  await page.waitForFunction((s) => Module.floorfallAudio.context.state === s, state, { timeout: 5000 })
    .catch(() => { throw new Error("the sound never became " + state); });
}

// Silent under an advert and while hidden; a lost WebGL context stops the game and its input until the
// context is back, then the same picture shows again.
async function aPageAmongOthers(browser, address) {
  const { context, page, finger } = await phone(browser, kPhone);
  await page.addInitScript(listenToTheSpeakers);
  await page.goto(address + "?dev=1&service=ads.idle_seconds=2&service=ads.close_seconds=0");
  await startScreen(page);
  // A touch on the sky lets the page sound.
  await finger.send("touchStart", [{ x: 20, y: 300, id: 1 }]);
  await finger.send("touchEnd", []);
  await untilSound(page, "the music", true);
  await until(page, "the idle-time advert", (d) => d.buttons.includes("AdCloseButton"));
  await untilSound(page, "silence under the advert", false);
  await finger.tap("AdCloseButton");
  await untilSound(page, "the music after the advert", true);

  await setHidden(page, true);
  await untilAudio(page, "suspended");
  await setHidden(page, false);
  await untilAudio(page, "running");

  await waitGameSeconds(page, 0.5);
  const before = await page.screenshot();
  await page.evaluate(() => {
    window.lose = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.lose.loseContext();
  });
  await page.waitForTimeout(200);
  const stopped = (await takeDump(page)).time;
  await finger.tap("PlayButton");
  await page.waitForTimeout(500);
  const still = (await takeDump(page)).time;
  check(still === stopped, "the game ran on without its context: " + stopped + " s, then " + still + " s");
  await page.evaluate(() => window.lose.restoreContext());
  await waitGameSeconds(page, 0.5);
  const after = await startScreen(page, "the start screen after the context came back", 5)
    .catch(() => { throw new Error("a blind tap while the context was lost pressed PLAY"); });
  const difference = Math.max(...(await meanDifference(page, before, await page.screenshot())));
  check(after && difference < 6, "the picture after the context came back differs by " + difference.toFixed(2));
  await context.close();
}

// A browser that keeps nothing: the player is told, in one line.
async function refusedStorage(browser, address) {
  const { context, page } = await phone(browser, kPhone);
  await page.addInitScript(() => {
    Storage.prototype.setItem = () => { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
  });
  await page.goto(address);
  await startScreen(page);
  const notice = await page.waitForSelector("#notice:not([hidden])", { timeout: 5000 })
    .catch(() => { throw new Error("the player is not told that progress will not be kept"); });
  const text = await notice.textContent();
  check(text.includes("progress will not be kept"), "the notice says " + JSON.stringify(text));
  await context.close();
}

// A tap where PLAY is while a splash shows presses nothing behind it: the page's splash (the data is held
// back to tap it), and the game's, if one covers its first frame.
async function tapOnTheSplash(browser, address) {
  let { context, page, finger } = await phone(browser, kPhone);
  await page.goto(address);
  await startScreen(page);
  const play = await where(page, "button PlayButton");
  await context.close();
  const held = [];
  extraFiles["/floorfall.data"] = (request, response) => held.push(response);
  ({ context, page, finger } = await phone(browser, kPhone));
  await page.goto(address);
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Loading"));
  await finger.send("touchStart", [{ ...play, id: 1 }]);
  await finger.send("touchEnd", []);
  delete extraFiles["/floorfall.data"];
  held.forEach((response) => trickle("floorfall.data", response));
  const first = await until(page, "the first frame", (d) => d.hero, 10);
  if (first.panels.splash) {
    await finger.send("touchStart", [{ ...play, id: 1 }]);
    await finger.send("touchEnd", []);
  }
  await waitGameSeconds(page, 1.5);
  check((await takeDump(page)).buttons.includes("PlayButton"), "a tap on the splash pressed PLAY behind it");
  await context.close();
}

// The icons are the splash's picture, and the manifest and the page name every icon a home screen asks
// for. The page shows the splash while it downloads: the data is held back to look at it.
async function iconsAndManifest(browser, address) {
  const held = [];
  extraFiles["/floorfall.data"] = (request, response) => held.push(response);
  const { context, page } = await phone(browser, kPhone);
  await page.goto(address);
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Loading"));
  const shot = await page.screenshot();
  const look = await page.evaluate(async ({ splashShot }) => {
    async function colours(source, points, side) {
      const image = await createImageBitmap(await (await fetch(source)).blob());
      const canvas = new OffscreenCanvas(side[0], side[1]);
      const drawing = canvas.getContext("2d");
      drawing.drawImage(image, 0, 0, side[0], side[1]);
      return points.map(([x, y]) => Array.from(drawing.getImageData(x, y, 1, 1).data.slice(0, 3)));
    }
    // The splash's sky and its lowest floor, on the 720 x 1280 screen and on the 512 icon.
    const game = await colours("data:image/png;base64," + splashShot, [[40, 120], [360, 700]], [720, 1280]);
    const icon = await colours("icon-512.png", [[20, 20], [256, 385]], [512, 512]);
    const manifest = await (await fetch("manifest.webmanifest")).json();
    const touch = document.querySelector('link[rel="apple-touch-icon"]');
    const files = [...manifest.icons.map((i) => i.src), ...(manifest.screenshots || []).map((s) => s.src), touch && touch.href];
    const missing = [];
    for (const file of files) if (!file || !(await fetch(file)).ok) missing.push(file);
    return { game, icon, manifest, missing };
  }, { splashShot: shot.toString("base64") });
  const far = look.game.some((colour, i) => colour.some((c, k) => Math.abs(c - look.icon[i][k]) > 24));
  check(!far, "the icon's sky and floor " + JSON.stringify(look.icon) + " are not the splash's " + JSON.stringify(look.game));
  const m = look.manifest;
  check(m.id && m.icons.some((i) => i.purpose === "maskable") && m.screenshots && m.screenshots.length > 0 && look.missing.length === 0,
        "the manifest lacks an id, a maskable icon or screenshots, or names files that are not there: " + JSON.stringify(look.missing));
  await context.close();
  held.forEach((response) => response.destroy());
  delete extraFiles["/floorfall.data"];
}

// The figures: what a first visit downloads, the first frame against an empty WebGL 2 page, and when PLAY
// can be pressed on a slow phone (1.6 Mbps, 150 ms, the processor four times slower).
async function figures(browser, address) {
  asked.length = 0;
  let { context, page } = await phone(browser, kPhone);
  const encodings = [];
  page.on("request", (r) => { if (r.url().includes("floorfall.wasm")) r.allHeaders().then((h) => encodings.push(h["accept-encoding"])); });
  await page.goto(address);
  await startScreen(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(500);
  const game = await page.evaluate(() => window.floorfallFirstFrame);
  const files = [...new Set(asked)].map((name) => (name === "/" ? "index.html" : name.slice(1)))
    .filter((name) => fs.existsSync(path.join(webFolder, name)));
  const brotli = files.reduce((sum, name) => sum + zlib.brotliCompressSync(fs.readFileSync(path.join(webFolder, name))).length, 0);
  const again = asked.filter((name, i) => asked.indexOf(name) !== i);
  console.log(`first visit: ${files.length} files, ${(brotli / 1000).toFixed(0)} KB brotli-compressed (${files.join(" ")}); ` +
              `asked again: ${again.join(" ") || "none"}; the browser took ${encodings.join(", ")}`);
  await context.close();

  extraFiles["/empty.html"] = "<canvas></canvas><script>document.querySelector('canvas').getContext('webgl2').clear(16384);" +
    "requestAnimationFrame(() => { window.firstFrame = performance.now(); });</script>";
  ({ context, page } = await phone(browser, kPhone));
  await page.goto(address + "empty.html");
  const empty = await page.waitForFunction(() => window.firstFrame).then((h) => h.jsonValue());
  console.log(`first frame ${Math.round(game)} ms, an empty WebGL 2 page's ${Math.round(empty)} ms: ${(game / empty).toFixed(2)}x`);
  await context.close();
  delete extraFiles["/empty.html"];

  ({ context, page } = await phone(browser, kPhone));
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  const asking = Date.now();
  await page.goto(address);
  await until(page, "PLAY on a slow phone", (d) => d.buttons.includes("PlayButton") && !d.panels.splash, 60);
  console.log(`PLAY can be pressed ${((Date.now() - asking) / 1000).toFixed(1)} s after the page was asked for on a slow phone`);
  await context.close();

  // The game's work in each animation frame of the first level's fight, on the same slow processor.
  let finger;
  ({ context, page, finger } = await phone(browser, kPhone));
  await page.addInitScript(() => {
    window.frameWork = [];
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => ask((t) => {
      const start = performance.now();
      f(t);
      window.frameWork.push(performance.now() - start);
    });
  });
  await page.goto(address + "?dev=1&seed=0");
  await startScreen(page);
  await (await context.newCDPSession(page)).send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await finger.tap("PlayButton");
  await until(page, "the level to take input", (d) => !d.buttons.includes("PlayButton") && d.hero.slot !== undefined);
  await waitGameSeconds(page, 1);
  await finger.dragHero("1 0 0");
  const from = await page.evaluate(() => window.frameWork.length);
  await until(page, "the win", (d) => d.buttons.includes("GetButton"), 30);
  const work = (await page.evaluate((n) => window.frameWork.slice(n), from)).sort((a, b) => a - b);
  const at = (share) => work[Math.min(work.length - 1, Math.floor(work.length * share))].toFixed(1);
  console.log(`the fight on a slow phone: ${work.length} frames, game work at most ${at(0.5)} ms in half of them, ${at(0.95)} ms in 95 %`);
  await context.close();
}

// The colours of a screenshot at these points of the page (CSS pixels): [r, g, b] each.
function colours(page, shot, points) {
  return page.evaluate(async ({ base64, points }) => {
    const image = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
    const canvas = new OffscreenCanvas(innerWidth, innerHeight);
    const drawing = canvas.getContext("2d");
    drawing.drawImage(image, 0, 0, innerWidth, innerHeight);
    return points.map(([x, y]) => Array.from(drawing.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, { base64: shot.toString("base64"), points });
}

const isBlack = ([r, g, b]) => r + g + b < 24;

// No bars on any shape: a tall phone is drawn to its top and bottom edges; a button held to the top edge
// is pressed where it shows on a phone and on a tablet; a phone held sideways shows the card that asks to
// turn it; a desktop's landscape page shows a portrait column over a backdrop.
async function anyScreenShape(browser, address) {
  for (const viewport of [{ width: 390, height: 844, density: 3 }, { width: 768, height: 1024, density: 2 }]) {
    const { context, page, finger } = await phone(browser, viewport);
    await page.goto(address + "?seed=0");
    const upright = await until(page, "the start screen", (d) => d.hero && d.buttons.includes("SettingsButton") && !d.panels.splash);
    check(!("turn" in upright.panels), "an upright page names the card to turn it");
    const shot = await page.screenshot();
    const edges = [[2, 1], [viewport.width / 2, 1], [viewport.width - 3, 1],
                   [2, viewport.height - 2], [viewport.width / 2, viewport.height - 2], [viewport.width - 3, viewport.height - 2]];
    const seen = await colours(page, shot, edges);
    check(!seen.some(isBlack), `a ${viewport.width} x ${viewport.height} page has black at its edges: ` + JSON.stringify(seen));
    const settings = await where(page, "button SettingsButton");
    // Held to the top: on the tall phone it sits nearer the page's top than the design screen would put it.
    if (viewport.width === 390) check(settings.y < 60, "the settings button is " + settings.y + " px down a tall phone");
    await finger.tap("SettingsButton");
    await until(page, "the settings window on " + viewport.width + " x " + viewport.height, (d) => d.panels.settings);
    await context.close();
  }

  const sideways = await phone(browser, { width: 844, height: 390, density: 3 });
  await sideways.page.goto(address);
  await until(sideways.page, "the game to name the card", (d) => d.panels.turn === true);
  const card = await sideways.page.evaluate(() => {
    const turn = document.getElementById("turn");
    return { shown: getComputedStyle(turn).display !== "none", text: turn.textContent.trim() };
  });
  check(card.shown && card.text === "Turn your phone upright to play", "a phone held sideways shows " + JSON.stringify(card));
  await sideways.context.close();

  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(address);
  await startScreen(page);
  check(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display === "none"),
        "a desktop page shows the card to turn a phone");
  // The column is 600 wide in the middle; beside it the backdrop.
  const [left, right, inside] = await colours(page, await page.screenshot(), [[10, 400], [1270, 400], [640, 5]]);
  check(!isBlack(left) && !isBlack(right), "beside the column: " + JSON.stringify([left, right]));
  check(left.join() !== inside.join(), "the backdrop is the column's sky: " + JSON.stringify([left, inside]));
  await context.close();
}

// What the page draws: its frames as counted by the game (drawn into the canvas, run by the game).
function frames(page) {
  return page.evaluate(() => ({ drawn: Module._floorfall_frames(0), run: Module._floorfall_frames(1), at: performance.now(),
                                calls: window.animationFrames }));
}

// A 120 Hz phone of pixel density 3: drawn at 2 pixels a CSS pixel, at most 60 frames a second, and
// nothing drawn while the start screen is left alone; a touch makes it move and draw again.
async function drawOnlyWhatIsNeeded(browser, address) {
  const { context, page, finger } = await phone(browser, { width: 390, height: 844, density: 3 });
  // The display's animation frames come every 1/120 s.
  await page.addInitScript(() => {
    window.animationFrames = 0;
    window.requestAnimationFrame = (f) => setTimeout(() => { window.animationFrames++; f(performance.now()); }, 1000 / 120);
  });
  await page.goto(address);
  await startScreen(page);
  const pixels = await page.evaluate(() => {
    const c = document.getElementById("canvas"), box = c.getBoundingClientRect();
    return [c.width, c.height, Math.round(box.width * 2), Math.round(box.height * 2)];
  });
  check(pixels[0] === pixels[2] && pixels[1] === pixels[3], "the canvas of a density-3 phone is " + pixels.join(" "));

  // Left alone, the screen comes to rest within a few seconds and is drawn no more.
  let rest = await frames(page);
  for (const end = Date.now() + 20000; ; ) {
    await page.waitForTimeout(1500);
    const now = await frames(page);
    if (now.drawn === rest.drawn) break;
    check(Date.now() < end, "the idle start screen is still drawn after 20 s: " + JSON.stringify(now));
    rest = now;
  }
  const a = await frames(page);
  await page.waitForTimeout(2000);
  const b = await frames(page);
  check(b.drawn === a.drawn, `the idle start screen drew ${b.drawn - a.drawn} frames in 2 s`);
  // The display called for frames faster than 60 a second; the game ran 60 of them at most.
  const calls = (b.calls - a.calls) / ((b.at - a.at) / 1000), run = (b.run - a.run) / ((b.at - a.at) / 1000);
  console.log(`idle start screen: ${calls.toFixed(0)} animation frames a second, ${run.toFixed(1)} run, none drawn`);
  check(calls > 75, "the page got only " + calls.toFixed(0) + " animation frames a second: too few to tell");
  check(run <= 61 && run > 20, `the game ran ${run.toFixed(1)} of ${calls.toFixed(0)} animation frames a second`);

  // A touch on the sky, where nothing can be pressed: the screen wakes.
  await finger.send("touchStart", [{ x: 40, y: 300, id: 1 }]);
  await page.waitForTimeout(80);
  await finger.send("touchEnd", []);
  await page.waitForTimeout(1000);
  const c = await frames(page);
  check(c.drawn > b.drawn + 10, `a touch drew ${c.drawn - b.drawn} frames in a second`);
  await context.close();

  // Frames that take 45 ms (each animation frame waits that long before the game's), a finger held on the
  // sky so that the idle motions keep moving: the drawn frames come slower than 30 a second, and the
  // density goes down.
  const slow = await phone(browser, { width: 390, height: 844, density: 3 });
  await slow.page.addInitScript(() => {
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => ask((t) => {
      if (window.slowFrames) for (const end = performance.now() + 45; performance.now() < end;);
      f(t);
    });
  });
  await slow.page.goto(address);
  await startScreen(slow.page);
  await slow.page.evaluate(() => { window.slowFrames = true; });
  await slow.finger.send("touchStart", [{ x: 40, y: 300, id: 1 }]);
  await slow.page.waitForTimeout(4000);
  await slow.finger.send("touchEnd", []);
  const density = await slow.page.evaluate(() => {
    const c = document.getElementById("canvas");
    return c.width / c.getBoundingClientRect().width;
  });
  check(density <= 1.51, "frames of 45 ms left the density at " + density.toFixed(2));
  await slow.context.close();
}

// Each part of the test and the line it prints once passed.
const kParts = [
  [playFirstLevel, "played the first level by touch, won, kept the record across a reload, and started offline"],
  [mouseOnADesktop, "played with the mouse on a desktop browser, heard; a bad setting in the address shows its line"],
  [remoteConfiguration, "fetched the remote configuration that services.json names"],
  [damagedStorage, "set a damaged record aside"],
  [developmentTools, "the keys W and L and the debug menu only with ?dev=1"],
  [browserBack, "the browser's back closed the settings, then saved and left the page"],
  [problemReport, "recorded the attempt in the page, and REPORT A PROBLEM offered its replay as a download"],
  [addressSettings, "a player's address changed nothing, a developer's could not name the remote configuration"],
  [loading, "started with services.json unanswered, told of a failed download and tried again, quiet in the console"],
  [newVersion, "a new version behind an HTTP cache was offered, and taken whole"],
  [aPageAmongOthers, "silent under an advert and while hidden; stood still while the WebGL context was lost, then drew again"],
  [refusedStorage, "told the player that a refusing browser keeps no progress"],
  [tapOnTheSplash, "a tap on the splash pressed nothing"],
  [iconsAndManifest, "the icons are the splash's; the manifest names them all"],
  [anyScreenShape, "no bars on a phone or a tablet, pressed where it shows on both, a card for a phone held sideways, a column on a desktop"],
  [drawOnlyWhatIsNeeded, "drew at density 2, at most 60 frames a second, and nothing while the start screen was idle"],
  [shopPicture, ""],
  [figures, ""],
];

function transferSize(folder) {
  let raw = 0, packed = 0;
  for (const name of fs.readdirSync(folder)) {
    const bytes = fs.readFileSync(path.join(folder, name));
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return `${(raw / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB gzip-compressed`;
}

// However a part hangs, the test ends.
const kTestSeconds = 240;

(async () => {
  setTimeout(() => {
    console.log("browser test: still running after " + kTestSeconds + " s");
    process.exit(1);
  }, kTestSeconds * 1000).unref();
  const server = await serve({ folder: path.resolve(webFolder), headers: {} });
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    // WebGL 2 without a GPU: Chromium's software rasteriser.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  let failed = false;
  try {
    console.log("build/web: " + transferSize(webFolder));
    for (const [part, done] of kParts.filter(([p]) => !only || new RegExp(only).test(p.name))) {
      await part(browser, address);
      if (done) console.log(done);
    }
  } catch (e) {
    console.log("browser test: " + e.message);
    failed = true;
  }
  await browser.close();
  server.close();
  process.exit(failed ? 1 : 0);
})();
