/*
 * Builds the whole report page as one HTML string from the figures' JSON. Each section picks rows
 * out of the figures, ChartOf turns them into a Chart, and Figure wraps the drawn SVG with its
 * caption, note and legend. Most sections also print their rows as a table, so exact counts stand
 * beside the bars. The functions share no changing state: each returns finished markup that the
 * caller joins without escaping again, so text from the figures has to be escaped where it is
 * first put into markup.
 */
#include "app/ReportPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/SvgWriter.h"
#include "core/Strings.h"
#include "platform/engine/Json.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

struct Series {
    std::string key;  // the JSON member the bars show
    std::string name; // the legend's
    std::string colour;
};

// values has one row per series and each row one entry per category. DrawChart indexes both
// without a check, so a chart built other than through ChartOf must keep these sizes equal.
struct Chart {
    std::string id, title, note;
    std::vector<std::string> categories;
    std::vector<Series> series;
    std::vector<std::vector<Json>> values; // [series][category]; null draws no bar
    bool percent = false;
    std::string marked; // a category singled out, the biggest drop-off
};

// ---- Charts -------------------------------------------------------------------------------------------

constexpr double kLeft = 64, kTop = 24, kPlot = 200, kBottom = 36, kBar = 16, kGap = 14;

// Takes null or a number; another kind makes get throw. Null gives "-", 0.5 as a percentage
// "50.0%", an integer all its digits, and other numbers four significant digits: 0.0123456 gives
// 0.01235 and 12345.6 gives 1.235e+04.
std::string Shown(const Json& value, bool percent) {
    if (value.is_null()) return "-";
    char text[48];
    double number = value.get<double>();
    if (percent)
        std::snprintf(text, sizeof text, "%.1f%%", 100 * number);
    else if (value.is_number_integer())
        std::snprintf(text, sizeof text, "%lld", value.get<long long>());
    else
        std::snprintf(text, sizeof text, "%.4g", number);
    return text;
}

// The value at the top of the axis. Percent charts start from 1, so their axis reaches at least
// 100% and they can be compared by eye.
double Highest(const Chart& chart) {
    double highest = chart.percent ? 1 : 0;
    for (const auto& row : chart.values)
        for (const Json& value : row)
            if (value.is_number()) highest = std::max(highest, value.get<double>());
    // With no values, or only zeros, the top is 1, because DrawChart divides by it.
    return highest > 0 ? highest : 1;
}

// data-value holds the JSON value as it is, not the rounded text of the tooltip, so the exact
// number can be read back from the page.
std::string BarAttributes(const Series& series, const std::string& category, const Json& value) {
    return "class=\"point\" data-series=\"" + EscapeXml(series.key) + "\" data-category=\"" +
           EscapeXml(category) + "\" data-value=\"" + EscapeXml(engine::Json::Dump(value)) + "\"";
}

void DrawAxis(SvgWriter& svg, const Chart& chart, double width, double highest) {
    for (double part : {0.0, 0.5, 1.0}) {
        // SVG's y grows downwards, so part 0 lies at 224, the foot of the plot, 0.5 at 124 and 1
        // at 24.
        double y = kTop + kPlot * (1 - part);
        svg.Line(kLeft, y, width - 8, y, part == 0 ? "#555" : "#ddd");
        svg.Text(kLeft - 6, y + 4, Shown(Json(highest * part), chart.percent), "end", "axis");
    }
}

// Wide enough for its label when there are few categories; a long funnel labels every few groups.
double LabelWidth(const Chart& chart) {
    // An estimate from the longest name at 6.5 units a byte plus 10 of margin: 8 bytes give 62. It
    // is at least 10, even for empty names, which keeps the label step in DrawChart above zero.
    size_t longest = 0;
    for (const std::string& category : chart.categories)
        longest = std::max(longest, category.size());
    return 6.5 * static_cast<double>(longest) + 10;
}

std::string DrawChart(const Chart& chart) {
    double bars = static_cast<double>(chart.series.size()) * kBar;
    double label = LabelWidth(chart);
    // Three series need 3 * 16 + 14 = 62 per group. With 12 categories or fewer the group widens
    // to fit its label, up to 200; beyond that the bars alone decide, so that a long funnel does
    // not grow with its names.
    double group = std::max(bars + kGap, chart.categories.size() <= 12 ? std::min(label, 200.0) : 0.0);
    // Twenty groups of 62 give 64 + 1240 + 16 = 1320. Short charts are held at 360 or more, and
    // wide ones scroll inside the div that Figure puts round them.
    double width = std::max(360.0, kLeft + group * static_cast<double>(chart.categories.size()) + 16);
    double height = kTop + kPlot + kBottom;
    double highest = Highest(chart);
    SvgWriter svg(width, height, chart.title, "chart");
    DrawAxis(svg, chart, width, highest);
    // How many groups one label spans, rounded up: a label of 62 over groups of 30 gives 3, so
    // every third group is named. The result is at least 1, as the modulo below needs.
    size_t every = static_cast<size_t>(std::ceil(label / group));
    for (size_t c = 0; c < chart.categories.size(); ++c) {
        double left = kLeft + group * static_cast<double>(c), middle = left + group / 2;
        const std::string& category = chart.categories[c];
        // The band is added before the bars of its group, as SVG paints later elements over
        // earlier ones.
        if (category == chart.marked) {
            svg.Rect(left, kTop, group, kPlot, "#fde2e1");
            svg.Text(middle, kTop - 8, "biggest drop-off", "middle", "mark");
        }
        for (size_t s = 0; s < chart.series.size(); ++s) {
            const Json& value = chart.values[s][c];
            // A null leaves its slot empty, since the position of the other bars comes from s and
            // not from the number drawn.
            if (!value.is_number()) continue;
            // Negative values are drawn with no height. A value of 3 under a top of 4 gives 150 of
            // the 200 units, so its bar starts at y 74.
            double barHeight = kPlot * std::max(0.0, value.get<double>()) / highest;
            // The group's bars are centred on middle: with three series they start at -24, -8 and
            // +8 from it. Each is 2 narrower than its slot, which leaves a gap between neighbours.
            svg.Rect(middle - bars / 2 + kBar * static_cast<double>(s), kTop + kPlot - barHeight, kBar - 2,
                     barHeight, chart.series[s].colour, BarAttributes(chart.series[s], category, value),
                     category + " " + chart.series[s].name + ": " + Shown(value, chart.percent));
        }
        if (c % every == 0) svg.Text(middle, kTop + kPlot + 18, category, "middle");
    }
    return svg.Finish();
}

// Entries come in series order, the same as the bars from left to right.
std::string Legend(const Chart& chart) {
    std::string legend = "<p class=\"legend\">";
    for (const Series& s : chart.series)
        legend +=
            "<span><i style=\"background:" + EscapeXml(s.colour) + "\"></i>" + EscapeXml(s.name) + "</span>";
    return legend + "</p>";
}

std::string Figure(const Chart& chart) {
    std::string html =
        "<figure id=\"" + EscapeXml(chart.id) + "\"><figcaption>" + EscapeXml(chart.title) + "</figcaption>";
    if (!chart.note.empty()) html += "<p class=\"note\">" + EscapeXml(chart.note) + "</p>";
    // Returns before DrawChart, so an empty chart gets a sentence instead of bare axes.
    if (chart.categories.empty()) return html + "<p class=\"empty\">nothing counted</p></figure>";
    return html + Legend(chart) + "<div class=\"scroll\">" + DrawChart(chart) + "</div></figure>";
}

// A chart of `rows` (each an object), one category per row named by `categoryKey`.
Chart ChartOf(std::string id, std::string title, const Json& rows, const std::string& categoryKey,
              std::vector<Series> series, bool percent = false) {
    Chart chart{std::move(id), std::move(title), "", {}, std::move(series), {}, percent, ""};
    // Sized from chart.series because the parameter has just been moved from. Doing it before the
    // loop gives each series its row even when there are no categories.
    chart.values.resize(chart.series.size());
    for (const Json& row : rows) {
        chart.categories.push_back(row[categoryKey].get<std::string>());
        // A key missing from a row becomes null instead of being left out, which keeps every
        // series as long as the list of categories.
        for (size_t s = 0; s < chart.series.size(); ++s)
            chart.values[s].push_back(row.value(chart.series[s].key, Json(nullptr)));
    }
    return chart;
}

// ---- Tables and the page --------------------------------------------------------------------------------

std::string Table(const Json& rows, const std::vector<std::pair<std::string, std::string>>& columns) {
    // Columns are pairs of a JSON key and its heading, printed in the order given. A key that a
    // row lacks shows as "-".
    std::string html = "<table><tr>";
    for (const auto& [key, name] : columns)
        html += "<th>" + EscapeXml(name) + "</th>";
    html += "</tr>";
    for (const Json& row : rows) {
        html += "<tr>";
        for (const auto& [key, name] : columns) {
            const Json& value = row.value(key, Json(nullptr));
            // The key's ending decides the format: fillRate and completionRate print as
            // percentages, starts does not. A new fraction needs a key ending in "Rate" to be
            // shown that way.
            bool percent = key.size() > 4 && key.compare(key.size() - 4, 4, "Rate") == 0;
            html += "<td>" + EscapeXml(value.is_string() ? value.get<std::string>() : Shown(value, percent)) +
                    "</td>";
        }
        html += "</tr>";
    }
    return html + "</table>";
}

// key and unit go into the markup unescaped, so pass plain literals; name and value are escaped
// here.
std::string Tile(const std::string& key, const std::string& name, const Json& value, const char* unit) {
    return "<div class=\"tile\"><b data-series=\"revenue." + key + "\" data-value=\"" +
           EscapeXml(engine::Json::Dump(value)) + "\">" + EscapeXml(Shown(value, false)) + unit + "</b>" +
           EscapeXml(name) + "</div>";
}

// The class names must match those written by the functions in this code, such as tile, legend,
// scroll, axis and mark. It is inserted as it stands inside the style element.
const char* const kStyle =
    R"(body{font:14px/1.4 system-ui,sans-serif;margin:24px;color:#222;background:#fafafa}
h1{font-size:22px}h2{font-size:17px;margin-top:32px}figure{margin:16px 0;background:#fff;padding:12px;
border:1px solid #e4e4e4;border-radius:6px}figcaption{font-weight:600}.scroll{overflow-x:auto}
.legend span{margin-right:14px}.legend i{display:inline-block;width:10px;height:10px;margin-right:4px}
.note,.empty{color:#666}text{font-size:11px;fill:#333}text.axis{fill:#777}text.mark{fill:#b3261e;font-weight:600}
table{border-collapse:collapse;background:#fff}td,th{border:1px solid #e4e4e4;padding:3px 8px;text-align:right}
th{background:#f0f0f0}td:first-child,th:first-child{text-align:left}.tiles{display:flex;gap:12px}
.tile{background:#fff;border:1px solid #e4e4e4;border-radius:6px;padding:10px 16px}.tile b{display:block;font-size:20px})";

std::string Counted(const Json& count, const char* one, const char* many) {
    return core::Counted(count.get<long long>(), one, many);
}

std::string Header(const Json& f) {
    return "<h1>Floorfall report</h1><p>" + Counted(f["logs"], "log", "logs") + ", " +
           Counted(f["records"], "record", "records") + ", " + Counted(f["players"], "player", "players") +
           ", " + Counted(f["tornLines"], "torn line", "torn lines") + " skipped</p>";
}

// The rate has a chart of its own because each chart has one scale: fractions up to 1 would be
// flat beside counts in the hundreds.
std::string Levels(const Json& f) {
    const Json& levels = f["levels"];
    Chart funnel = ChartOf("funnel", "Level funnel", levels, "level",
                           {{"starts", "starts", "#4e79a7"},
                            {"completions", "completions", "#59a14f"},
                            {"failures", "failures", "#e15759"}});
    Chart players = ChartOf("players", "Players reaching each level", levels, "level",
                            {{"players", "players", "#76b7b2"}});
    Chart rate = ChartOf("completion", "Completion rate", levels, "level",
                         {{"completionRate", "completions over starts", "#59a14f"}}, true);
    // When this is not a string, marked stays empty and the note is not written. The same level is
    // marked in the funnel and in the players chart, but not in the rate chart.
    if (f["biggestDropOff"].is_string()) {
        funnel.marked = players.marked = f["biggestDropOff"].get<std::string>();
        players.note = "The level marked loses the most players before the next.";
    }
    return "<h2>Levels</h2>" + Figure(funnel) + Figure(players) + Figure(rate) +
           Table(levels, {{"level", "level"},
                          {"starts", "starts"},
                          {"completions", "completions"},
                          {"failures", "failures"},
                          {"completionRate", "completion"},
                          {"players", "players"},
                          {"dropOff", "lost before the next"}});
}

std::string Adverts(const Json& f) {
    // A copy, because the loop adds members to the rows and the figures are const.
    Json rows = f["ads"];
    for (Json& row : rows) {
        long failed = 0;
        for (const auto& [kind, count] : row["failures"].items())
            failed += count.get<long>();
        // Set once the loop over the failures has ended: ordered_json keeps its members in a
        // vector, so adding one can move the others and break a running iteration. With noFill 3
        // and timeout 1, failed is 4 and kinds below is "noFill 3, timeout 1".
        row["failed"] = failed;
        std::string kinds;
        for (const auto& [kind, count] : row["failures"].items())
            kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(count.get<long>());
        row["kinds"] = kinds.empty() ? "none" : kinds;
    }
    Chart counts = ChartOf("adverts", "Adverts per format", rows, "format",
                           {{"requests", "requests", "#4e79a7"},
                            {"fills", "fills", "#76b7b2"},
                            {"shows", "shows", "#59a14f"},
                            {"failed", "failed shows", "#e15759"}});
    Chart fill =
        ChartOf("fill", "Fill rate", rows, "format", {{"fillRate", "fills over requests", "#76b7b2"}}, true);
    return "<h2>Adverts</h2>" + Figure(counts) + Figure(fill) +
           Table(rows, {{"format", "format"},
                        {"requests", "requests"},
                        {"fills", "fills"},
                        {"shows", "shows"},
                        {"fillRate", "fill rate"},
                        {"kinds", "failures by kind"}});
}

// Uses tiles instead of a chart, as these are single numbers with no categories to compare.
std::string Revenue(const Json& f) {
    const Json& r = f["revenue"];
    return "<h2>Revenue</h2><div class=\"tiles\">" + Tile("total", "in total", r["total"], " USD") +
           Tile("perImpression", "per impression, from " + Shown(r["impressions"], false) + " impressions",
                r["perImpression"], " USD") +
           Tile("perPlayer", "per player", r["perPlayer"], " USD") + "</div>";
}

// Test and variant are joined into one "group" member on a copy of the rows, because ChartOf and
// Table look up a single key for the name.
std::string Groups(const Json& f) {
    Json rows = f["abGroups"];
    for (Json& row : rows)
        row["group"] = row["test"].get<std::string>() + ": " + row["variant"].get<std::string>();
    std::string html = "<h2>A/B groups</h2>";
    if (rows.empty()) return html + "<p class=\"empty\">no A/B assignment in the storage beside the logs</p>";
    // One chart for each figure, since players, fractions, money and seconds cannot share an axis.
    // The key also makes the figure's id, as in ab-players, so keys must differ from one another.
    const struct {
        const char* key;
        const char* title;
        bool percent;
    } figures[] = {{"players", "Players", false},
                   {"completionRate", "Completion rate", true},
                   {"revenuePerPlayer", "Revenue per player (USD)", false},
                   {"meanSessionSeconds", "Mean session (seconds)", false}};
    for (const auto& figure : figures)
        html += Figure(ChartOf(std::string("ab-") + figure.key, figure.title, rows, "group",
                               {{figure.key, figure.title, "#af7aa1"}}, figure.percent));
    return html + Table(rows, {{"group", "group"},
                               {"players", "players"},
                               {"starts", "starts"},
                               {"completions", "completions"},
                               {"completionRate", "completion"},
                               {"revenue", "revenue"},
                               {"revenuePerPlayer", "per player"},
                               {"sessions", "sessions"},
                               {"meanSessionSeconds", "mean session s"}});
}

// The bars come from the rows already grouped by length in the figures. The mean and the longest
// go through Shown, so a null appears as "-" in the note.
std::string Sessions(const Json& f) {
    const Json& s = f["sessions"];
    Chart lengths =
        ChartOf("sessions", "Session lengths", s["lengths"], "length", {{"sessions", "sessions", "#f28e2b"}});
    lengths.note = Counted(s["count"], "session", "sessions") + ", " + Shown(s["meanSeconds"], false) +
                   " s on average, the longest " + Shown(s["longestSeconds"], false) + " s";
    return "<h2>Sessions</h2>" + Figure(lengths);
}

} // namespace

// The sections follow one another in the order joined here, and each expects its members to be
// present in the figures. The policy in the head allows inline styles and nothing else, so a
// script or image added to the page would not load unless the policy is changed too.
std::string ReportPage(const Json& figures) {
    // No request leaves the page: everything it shows is in it.
    return std::string("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">") +
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
           "'unsafe-inline'\">"
           "<meta name=\"viewport\" content=\"width=device-width\"><title>Floorfall report</title><style>" +
           kStyle + "</style></head><body>" + Header(figures) + Levels(figures) + Adverts(figures) +
           Revenue(figures) + Groups(figures) + Sessions(figures) + "</body></html>\n";
}

} // namespace app
