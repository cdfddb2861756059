// `floorfall report --html` opened in Debian's Chromium, headless: no console error and no request
// beyond the page itself, every chart has its bars, and every figure on the page equals `--json`'s.
//   node report_page.js FLOORFALL_BINARY
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");

const [floorfall] = process.argv.slice(2);

function line(seq, time, service, name, params) {
  return JSON.stringify({ seq, time, utc: "2026-12-24T14:00:00.000Z", service, name, params }) + "\n";
}

// Two players in two A/B groups: one wins two levels and watches adverts, the other loses the first.
function writeLogs(folder) {
  const one = path.join(folder, "one"), two = path.join(folder, "two");
  fs.mkdirSync(one);
  fs.mkdirSync(two);
  const ad = (action, extra = {}) => ({ action, adType: "interstitial", network: "Applovin", placement: "u", ...extra });
  fs.writeFileSync(path.join(one, "events.jsonl"),
    line(1, 1, "game_analytics", "progression", { status: "start", progression: "Level-0001" }) +
    line(2, 40, "game_analytics", "progression", { status: "complete", progression: "Level-0001" }) +
    line(3, 41, "game_analytics", "ad", ad("request")) +
    line(4, 42, "game_analytics", "ad", ad("loaded")) +
    line(5, 43, "game_analytics", "ad", ad("show")) +
    line(6, 44, "attribution", "ad_revenue", { network: "House", mediation: "Applovin", revenue: 0.03, currency: "USD" }) +
    line(7, 45, "game_analytics", "progression", { status: "start", progression: "Level-0002" }) +
    line(8, 2, "game_analytics", "ad", { ...ad("failed_show", { errorKind: "no_fill" }), adType: "rewarded_video" }) +
    line(9, 200, "game_analytics", "progression", { status: "complete", progression: "Level-0002" }));
  fs.writeFileSync(path.join(one, "prefs.json"), JSON.stringify({ AssignedGroup_StartCoins: { type: "string", value: "Generous" } }));
  fs.writeFileSync(path.join(two, "events.jsonl"),
    line(1, 3, "app_analytics", "level_start", { level_name: "Level-0001" }) +
    line(2, 90, "app_analytics", "level_end", { level_name: "Level-0001", success: "false" }));
  fs.writeFileSync(path.join(two, "prefs.json"), JSON.stringify({ AssignedGroup_StartCoins: { type: "string", value: "Plain" } }));
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

// The figure each bar or tile must show, keyed "series|category", from the JSON report.
function expectedFigures(figures) {
  const expected = {};
  const put = (series, category, value) => { if (value !== null) expected[series + "|" + category] = value; };
  for (const l of figures.levels)
    for (const key of ["starts", "completions", "failures", "completionRate", "players"]) put(key, l.level, l[key]);
  for (const a of figures.ads) {
    for (const key of ["requests", "fills", "shows", "fillRate"]) put(key, a.format, a[key]);
    put("failed", a.format, Object.values(a.failures).reduce((sum, n) => sum + n, 0));
  }
  for (const key of ["total", "perImpression", "perPlayer"]) put("revenue." + key, "", figures.revenue[key]);
  for (const g of figures.abGroups)
    for (const key of ["players", "completionRate", "revenuePerPlayer", "meanSessionSeconds"])
      put(key, g.test + ": " + g.variant, g[key]);
  for (const s of figures.sessions.lengths) put("sessions", s.length, s.sessions);
  return expected;
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "floorfall-report-page-"));
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"] });
  try {
    writeLogs(folder);
    const page = path.join(folder, "report.html");
    execFileSync(floorfall, ["report", folder, "--html", page]);
    const figures = JSON.parse(execFileSync(floorfall, ["report", folder, "--json"], { encoding: "utf8" }));
    check(figures.players === 2 && figures.abGroups.length === 2, "the logs read as two players in two groups");

    const tab = await (await browser.newContext()).newPage();
    const problems = [], requests = [];
    tab.on("console", (m) => { if (m.type() === "error" || m.type() === "warning") problems.push(m.text()); });
    tab.on("pageerror", (e) => problems.push(e.message));
    tab.on("request", (r) => requests.push(r.url()));
    await tab.goto("file://" + page);
    check(problems.length === 0, "console errors: " + problems.join("; "));
    check(requests.length === 1, "the page asked for more than itself: " + requests.join(", "));

    const charts = await tab.$$eval("figure", (all) => all.map((f) => ({ id: f.id, svg: !!f.querySelector("svg.chart"),
      points: f.querySelectorAll("[data-value]").length })));
    const ids = charts.map((c) => c.id);
    for (const id of ["funnel", "players", "completion", "adverts", "fill", "ab-players", "ab-completionRate",
                      "ab-revenuePerPlayer", "ab-meanSessionSeconds", "sessions"])
      check(ids.includes(id), "no chart " + id + " among " + ids.join(", "));
    for (const c of charts) check(c.svg && c.points > 0, "chart " + c.id + " has no data points");
    const marked = await tab.$$eval("#funnel text.mark", (t) => t.length);
    check(marked === 1, "the funnel marks its biggest drop-off once");

    const shown = await tab.$$eval("[data-value]", (all) => all.map((e) => ({
      key: e.dataset.series + "|" + (e.dataset.category || ""), value: JSON.parse(e.dataset.value),
      drawn: e.tagName === "rect" ? e.getBBox().height : null })));
    const expected = expectedFigures(figures);
    const seen = new Set();
    for (const s of shown) {
      check(s.key in expected, "the page shows " + s.key + ", which the JSON does not have");
      check(s.value === expected[s.key], s.key + ": the page shows " + s.value + ", the JSON " + expected[s.key]);
      check(s.drawn === null || (s.value > 0) === (s.drawn > 0), s.key + " is drawn " + s.drawn + " high");
      seen.add(s.key);
    }
    for (const key of Object.keys(expected)) check(seen.has(key), "the page does not show " + key);
    console.log("report page: " + charts.length + " charts, " + shown.length + " figures, all equal to --json");
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error("report page: " + error.message);
  process.exit(1);
});
