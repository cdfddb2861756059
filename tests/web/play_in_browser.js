// The browser build in Debian's Chromium, headless, with a phone's viewport and touch: plays the first
// level by touch drags, wins, reloads and finds the record advanced, starts again offline; the mouse on a
// desktop browser; the remote configuration fetched as the served services.json says; a damaged record
// set aside; the development tools only with ?dev=1; the browser's back closing a panel, then leaving;
// then the shop drawn as the desktop's golden picture has it, and the two compared.
//   node play_in_browser.js WEB_FOLDER SOURCE_DIR
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("playwright-core");

const [webFolder, sourceDir] = process.argv.slice(2);
// Mean difference per channel (0..255) from the desktop's picture. Another rasteriser (the browser's
// software WebGL), its antialiasing and the frame-rate label differ a little: about 0.8 here.
const kTolerance = 4;
const kScreen = { width: 720, height: 1280 };

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".png": "image/png", ".json": "application/json" };

// Files the test serves beside the build's, by path: what a site would add, as services.json.
const extraFiles = {};

function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://here").pathname);
    if (name in extraFiles) {
      response.writeHead(200, { "Content-Type": "application/json" });
      return response.end(extraFiles[name]);
    }
    const file = path.join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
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
  // A fixed seed: the first start draws the level-list variant, and with it the first level.
  await page.goto(address + "?seed=0");
  const start = await until(page, "the start screen", (d) => d.hero && d.buttons.includes("PlayButton"));
  check(start.record.level === 0, "a fresh browser starts at the first level");
  // Drawn at the phone's pixel density, over the whole page.
  const canvas = await page.evaluate(() => {
    const box = document.getElementById("canvas").getBoundingClientRect();
    const c = document.getElementById("canvas");
    return { pixels: [c.width, c.height], page: [Math.round(box.width * devicePixelRatio), Math.round(box.height * devicePixelRatio)],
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

  await page.reload();
  const again = await until(page, "the start screen after a reload", (d) => d.hero && d.buttons.includes("PlayButton"));
  check(again.record.level === 1 && again.record.coin === 50,
        "the record after a reload is " + JSON.stringify(again.record));

  // Installed: with the network gone the page still starts, from the offline copy.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  const offline = await until(page, "the start screen offline", (d) => d.hero && d.buttons.includes("PlayButton"));
  check(offline.record.level === 1, "offline the record is " + JSON.stringify(offline.record));
  await context.close();
}

// On a desktop browser the mouse is the finger, and its first press lets the sound start.
async function mouseOnADesktop(browser, address) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(address);
  await until(page, "the start screen", (d) => d.hero && d.buttons.includes("PlayButton"));
  const play = await where(page, "button PlayButton");
  await page.mouse.click(play.x, play.y);
  await until(page, "the level to start", (d) => !d.buttons.includes("PlayButton"));
  // The page may sound once pressed: the game's sound is playing.
  const sound = await page.evaluate(() => Module.floorfallAudio && Module.floorfallAudio.context.state);
  check(sound === "running", "the sound is " + sound + " after a press");
  // A bad setting in the address: the page says so in one line and the game does not start.
  await page.goto(address + "?service=ads.fill=2");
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
  await until(page, "the start screen", (d) => d.hero && d.buttons.includes("PlayButton"));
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
  const start = await until(page, "the start screen", (d) => d.hero && d.buttons.includes("PlayButton"));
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

// The desktop test's shop picture (tests/render/GoldenImageTest.cpp): its level, its record, no adverts.
async function shopPicture(browser, address) {
  const { context, page, finger } = await phone(browser, { width: 360, height: 640, density: 2 });
  const level = "Tower 0,Tower 1\nPlayer=10,Normal=9\n";
  await page.addInitScript(() => {
    const record = { type: "string", value: JSON.stringify({ coin: 650, setABVarient: true }) };
    localStorage.setItem("/home/web_user/.local/share/floorfall/prefs.json", JSON.stringify({ data: record }));
  });
  await page.goto(address + "?seed=0&service=ads.fill=0&level=" + encodeURIComponent(level));
  await until(page, "the level", (d) => d.hero && d.buttons.includes("OpenShopButton"));
  await waitGameSeconds(page, 1.5);
  await finger.tap("OpenShopButton");
  await finger.tap("ShopTile:Stone");
  await waitGameSeconds(page, 1.5);
  const shot = await page.screenshot();
  const golden = fs.readFileSync(path.join(sourceDir, "tests/render/golden/shop.png"));
  const difference = await page.evaluate(async ({ a, b }) => {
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
  }, { a: shot.toString("base64"), b: golden.toString("base64") });
  fs.writeFileSync(path.join(webFolder, "..", "web-shop.png"), shot);
  const worst = Math.max(...difference);
  console.log("shop picture: mean difference per channel from the desktop's " + difference.map((d) => d.toFixed(2)).join(", "));
  check(worst <= kTolerance, "the browser's shop differs from tests/render/golden/shop.png by " + worst.toFixed(2) + " > " + kTolerance);
  await context.close();
}

function transferSize(folder) {
  let raw = 0, packed = 0;
  for (const name of fs.readdirSync(folder)) {
    const bytes = fs.readFileSync(path.join(folder, name));
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return `${(raw / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB gzip-compressed`;
}

(async () => {
  const server = await serve(path.resolve(webFolder));
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    // WebGL 2 without a GPU: Chromium's software rasteriser.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  let failed = false;
  try {
    console.log("build/web: " + transferSize(webFolder));
    await playFirstLevel(browser, address);
    console.log("played the first level by touch, won, kept the record across a reload, and started offline");
    await mouseOnADesktop(browser, address);
    console.log("played with the mouse on a desktop browser, heard; a bad setting in the address shows its line");
    await remoteConfiguration(browser, address);
    console.log("fetched the remote configuration that services.json names");
    await damagedStorage(browser, address);
    console.log("set a damaged record aside");
    await developmentTools(browser, address);
    console.log("the keys W and L and the debug menu only with ?dev=1");
    await browserBack(browser, address);
    console.log("the browser's back closed the settings, then saved and left the page");
    await shopPicture(browser, address);
  } catch (e) {
    console.log("browser test: " + e.message);
    failed = true;
  }
  await browser.close();
  server.close();
  process.exit(failed ? 1 : 0);
})();
