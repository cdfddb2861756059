#include "app/ReportCommand.h"

#include "app/FailureReplays.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/engine/Json.h"
#include "platform/engine/Prefs.h"
#include "platform/services/EventLogReader.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct LevelFigures {
    int starts = 0, completions = 0, failures = 0;
};

struct AdFigures {
    int requests = 0, fills = 0, shows = 0;
    std::map<std::string, int> failures; // by error kind
};

struct Figures {
    int logs = 0;
    long records = 0;
    int tornLines = 0;
    std::map<std::string, LevelFigures> levels;
    std::map<std::string, AdFigures> ads;
    double revenue = 0;
    long impressions = 0;
    std::map<std::string, std::map<std::string, int>> assignments; // test -> variant -> players
};

std::string Text(const Json& value, const char* key) {
    auto found = value.find(key);
    return found != value.end() && found->is_string() ? found->get<std::string>() : "";
}

bool Is(const Json& record, const char* service, const char* name) {
    return record["service"] == service && record["name"] == name;
}

bool HasAny(const std::vector<Json>& records, const char* service, const char* name) {
    return std::any_of(records.begin(), records.end(), [&](const Json& r) { return Is(r, service, name); });
}

// Every launch starts its clock at 0, so a record earlier than the one before it begins a new launch.
class Launches {
  public:
    bool Begins(const Json& record) {
        auto time = record.find("time");
        if (time == record.end() || !time->is_number()) return false;
        double now = time->get<double>();
        bool begins = now < last_;
        last_ = now;
        return begins;
    }

  private:
    double last_ = 0;
};

// Game analytics reports the funnel once consent allows; app analytics stands in where it never did.
// A launch's first level begins before either is up, so its start is never sent: an end with no start of
// its level sent in the same launch counts that start.
void CountLevels(const std::vector<Json>& records, Figures& figures) {
    bool gameAnalytics = HasAny(records, "game_analytics", "progression");
    Launches launches;
    std::map<std::string, int> open; // starts of this launch not yet ended, by level
    for (const Json& record : records) {
        if (launches.Begins(record)) open.clear();
        const Json& params = record["params"];
        std::string level, status;
        if (gameAnalytics && Is(record, "game_analytics", "progression")) {
            level = Text(params, "progression");
            status = Text(params, "status");
        } else if (!gameAnalytics && Is(record, "app_analytics", "level_start")) {
            level = Text(params, "level_name");
            status = "start";
        } else if (!gameAnalytics && Is(record, "app_analytics", "level_end")) {
            level = Text(params, "level_name");
            status = Text(params, "success") == "true" ? "complete" : "fail";
        }
        if (level.empty()) continue;
        LevelFigures& figuresOf = figures.levels[level];
        if (status == "start") {
            ++figuresOf.starts;
            ++open[level];
        } else if (status == "complete" || status == "fail") {
            if (open[level] > 0)
                --open[level];
            else
                ++figuresOf.starts;
            ++(status == "complete" ? figuresOf.completions : figuresOf.failures);
        }
    }
}

// What an ad unit holds, as its records tell: the network takes one load at a time per unit and keeps a
// loaded advert until it is shown, so a request logged meanwhile was never made of it.
enum class UnitState { Empty, Loading, Loaded };

void CountAd(const std::string& format, const std::string& action, const std::string& kind, UnitState& unit,
             AdFigures& ad) {
    if (action == "request" && unit == UnitState::Empty) {
        ++ad.requests;
        unit = UnitState::Loading;
    } else if (action == "loaded") {
        ++ad.fills;
        unit = UnitState::Loaded;
    } else if (action == "show") {
        ++ad.shows;
        // A banner stays loaded on and off the screen.
        if (format != "banner") unit = UnitState::Empty;
    } else if (action == "failed_show") {
        // A failed load leaves the unit empty, and so does a failed display: the advert is used up.
        ++ad.failures[kind.empty() ? "undefined" : kind];
        unit = UnitState::Empty;
    }
}

void CountAds(const std::vector<Json>& records, Figures& figures) {
    Launches launches;
    std::map<std::pair<std::string, std::string>, UnitState> units; // by format and ad unit
    for (const Json& record : records) {
        if (launches.Begins(record)) units.clear();
        if (!Is(record, "game_analytics", "ad")) continue;
        const Json& params = record["params"];
        std::string format = Text(params, "adType"), action = Text(params, "action");
        if (format.empty()) continue;
        CountAd(format, action, Text(params, "errorKind"), units[{format, Text(params, "placement")}],
                figures.ads[format]);
    }
}

// Each impression is reported to several services; one source is counted, the most complete present.
void CountRevenue(const std::vector<Json>& records, Figures& figures) {
    const struct {
        const char* service;
        const char* name;
        const char* key;
    } sources[] = {{"attribution", "ad_revenue", "revenue"},
                   {"game_analytics", "ad_impression", "revenue"},
                   {"app_analytics", "purchase", "value"}};
    for (const auto& source : sources) {
        if (!HasAny(records, source.service, source.name)) continue;
        for (const Json& record : records) {
            if (!Is(record, source.service, source.name)) continue;
            auto value = record["params"].find(source.key);
            if (value != record["params"].end() && value->is_number())
                figures.revenue += value->get<double>();
            ++figures.impressions;
        }
        return;
    }
}

// AssignedGroup_ keys, and the level-list variant of the saved record.
void CountAssignments(const fs::path& prefsFile, Figures& figures) {
    std::ifstream file(prefsFile, std::ios::binary);
    if (!file.is_open()) return;
    std::ostringstream text;
    text << file.rdbuf();
    Json root;
    std::string ignored;
    if (!engine::Json::Parse(text.str(), &root, &ignored) || !root.is_object()) return;
    const std::string prefix = "AssignedGroup_";
    for (auto& [key, entry] : root.items()) {
        if (key.rfind(prefix, 0) == 0 && entry.is_object() && Text(entry, "type") == "string")
            ++figures.assignments[key.substr(prefix.size())][Text(entry, "value")];
    }
    Json record;
    auto data = root.find("data");
    if (data == root.end() || !data->is_object() ||
        !engine::Json::Parse(Text(*data, "value"), &record, &ignored) || !record.is_object() ||
        !record.value("setABVarient", false))
        return;
    int variant = record.value("aBVarient", 0);
    ++figures.assignments["aBVarient"][variant == 1 ? "Test4_A" : "Test4_Control"];
}

// Level-0002 before Level-0010 before Level-10000: by the number the name ends in, then by name.
std::vector<std::string> LevelOrder(const std::map<std::string, LevelFigures>& levels) {
    std::vector<std::string> names;
    for (const auto& [name, ignored] : levels)
        names.push_back(name);
    auto number = [](const std::string& name) {
        size_t digits = name.find_last_not_of("0123456789") + 1;
        return digits < name.size() && name.size() - digits < 10 ? std::stol(name.substr(digits)) : -1L;
    };
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return std::make_pair(number(a), a) < std::make_pair(number(b), b);
    });
    return names;
}

// None when nothing was counted to divide by: a level never started, a format never requested.
Json Rate(int part, int whole) {
    if (whole <= 0) return nullptr;
    return static_cast<double>(part) / whole;
}

// "66.7%", or "-" for no rate.
std::string Percent(const Json& rate) {
    if (rate.is_null()) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100 * rate.get<double>());
    return text;
}

Json ToJson(const Figures& f) {
    Json levels = Json::array();
    for (const std::string& name : LevelOrder(f.levels)) {
        const LevelFigures& l = f.levels.at(name);
        levels.push_back({{"level", name},
                          {"starts", l.starts},
                          {"completions", l.completions},
                          {"failures", l.failures},
                          {"completionRate", Rate(l.completions, l.starts)}});
    }
    Json ads = Json::array();
    for (const auto& [format, a] : f.ads) {
        Json failures = Json::object();
        for (const auto& [kind, count] : a.failures)
            failures[kind] = count;
        ads.push_back({{"format", format},
                       {"requests", a.requests},
                       {"fills", a.fills},
                       {"shows", a.shows},
                       {"failures", failures},
                       {"fillRate", Rate(a.fills, a.requests)}});
    }
    Json assignments = Json::object();
    for (const auto& [test, variants] : f.assignments)
        for (const auto& [variant, players] : variants)
            assignments[test][variant] = players;
    return {{"logs", f.logs},
            {"records", f.records},
            {"tornLines", f.tornLines},
            {"levels", levels},
            {"ads", ads},
            {"revenue",
             {{"currency", "USD"},
              {"total", f.revenue},
              {"impressions", f.impressions},
              {"perImpression", f.impressions > 0 ? f.revenue / f.impressions : 0}}},
            {"abAssignments", assignments}};
}

std::string Format(const char* pattern, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

void WriteText(const Figures& f, std::ostream& out) {
    out << f.logs << (f.logs == 1 ? " log, " : " logs, ") << f.records << " records";
    if (f.tornLines > 0)
        out << ", " << f.tornLines << " torn " << (f.tornLines == 1 ? "line" : "lines") << " skipped";
    out << "\n\n"
        << Format("%-24s %8s %12s %9s %11s\n", "level", "starts", "completions", "failures", "completion");
    for (const std::string& name : LevelOrder(f.levels)) {
        const LevelFigures& l = f.levels.at(name);
        out << Format("%-24s %8d %12d %9d %11s\n", name.c_str(), l.starts, l.completions, l.failures,
                      Percent(Rate(l.completions, l.starts)).c_str());
    }
    out << '\n'
        << Format("%-24s %8s %6s %6s %10s  %s\n", "advert", "requests", "fills", "shows", "fill rate",
                  "failures");
    for (const auto& [format, a] : f.ads) {
        std::string failures;
        for (const auto& [kind, count] : a.failures)
            failures += (failures.empty() ? "" : ", ") + kind + " " + std::to_string(count);
        out << Format("%-24s %8d %6d %6d %10s  %s\n", format.c_str(), a.requests, a.fills, a.shows,
                      Percent(Rate(a.fills, a.requests)).c_str(),
                      failures.empty() ? "none" : failures.c_str());
    }
    out << '\n'
        << Format("revenue: %.6f USD from %ld impressions, %.6f per impression\n", f.revenue, f.impressions,
                  f.impressions > 0 ? f.revenue / f.impressions : 0);
    out << "\nA/B assignments:" << (f.assignments.empty() ? " none\n" : "\n");
    for (const auto& [test, variants] : f.assignments) {
        out << "  " << test << ":";
        const char* separator = " ";
        for (const auto& [variant, players] : variants) {
            out << separator << variant << " " << players;
            separator = ", ";
        }
        out << '\n';
    }
}

} // namespace

bool ResolveReport(const std::vector<std::string>& words, Options* options, const std::string& playOnlyFlag,
                   std::string* error) {
    if (!playOnlyFlag.empty() || options->check) {
        *error = "flag '" + (playOnlyFlag.empty() ? std::string("--check") : playOnlyFlag) +
                 "' does not apply to report";
        return false;
    }
    options->command = Command::Report;
    options->files.assign(words.begin() + 1, words.end());
    if (!options->files.empty() && !options->dataDir.empty()) {
        *error = "report reads --data-dir DIR or LOG files, not both";
        return false;
    }
    return true;
}

int RunReport(const std::string& dataDir, const std::vector<std::string>& logs, bool json, std::ostream& out,
              std::ostream& err) {
    std::vector<std::string> lives = logs;
    if (lives.empty()) {
        std::string folder = dataDir.empty() ? engine::Prefs::DefaultDataDir() : dataDir;
        lives.push_back((fs::path(folder) / "events.jsonl").string());
    }
    Figures figures;
    std::vector<std::string> folders; // each log's data folder, for its replays
    for (const std::string& live : lives) {
        fs::path folder = fs::path(live).parent_path();
        folders.push_back(folder.empty() ? "." : folder.string());
        auto files = services::EventLogFiles(live);
        if (files.empty()) {
            err << "floorfall: " << live << ": no events log there\n";
            return 1;
        }
        services::EventLogLines lines;
        std::string error;
        for (const std::string& file : files)
            if (!services::ReadEventLogFile(file, &lines, &error)) {
                err << "floorfall: " << error << '\n';
                return 1;
            }
        ++figures.logs;
        figures.records += static_cast<long>(lines.records.size());
        figures.tornLines += lines.tornLines;
        CountLevels(lines.records, figures);
        CountAds(lines.records, figures);
        CountRevenue(lines.records, figures);
        CountAssignments(fs::path(live).parent_path() / "prefs.json", figures);
    }
    std::vector<LevelFailures> failures = FailureReplays(folders);
    if (json) {
        Json report = ToJson(figures);
        if (!failures.empty()) report["failureReplays"] = FailureReplaysJson(failures);
        out << engine::Json::Dump(report) << '\n';
    } else {
        WriteText(figures, out);
        if (!failures.empty()) WriteFailureReplays(failures, out);
    }
    return 0;
}

} // namespace app
