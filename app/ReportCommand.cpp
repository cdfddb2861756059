#include "app/ReportCommand.h"

#include "app/FailureReplays.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/ReportPage.h"
#include "app/ReportTally.h"
#include "core/Strings.h"
#include "platform/engine/Json.h"
#include "platform/engine/Prefs.h"
#include "platform/services/EventLogReader.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string Text(const Json& value, const char* key) {
    auto found = value.find(key);
    return found != value.end() && found->is_string() ? found->get<std::string>() : "";
}

// The AssignedGroup_ keys, and the level-list variant of the saved record, in a player's storage.
std::vector<Assignment> AssignmentsIn(const fs::path& prefsFile) {
    std::vector<Assignment> groups;
    std::ifstream file(prefsFile, std::ios::binary);
    if (!file.is_open()) return groups;
    std::ostringstream text;
    text << file.rdbuf();
    Json root;
    std::string ignored;
    if (!engine::Json::Parse(text.str(), &root, &ignored) || !root.is_object()) return groups;
    const std::string prefix = "AssignedGroup_";
    for (auto& [key, entry] : root.items()) {
        if (key.rfind(prefix, 0) == 0 && entry.is_object() && Text(entry, "type") == "string")
            groups.emplace_back(key.substr(prefix.size()), Text(entry, "value"));
    }
    Json record;
    auto data = root.find("data");
    if (data == root.end() || !data->is_object() ||
        !engine::Json::Parse(Text(*data, "value"), &record, &ignored) || !record.is_object() ||
        !record.value("setABVarient", false))
        return groups;
    int variant = record.value("aBVarient", 0);
    groups.emplace_back("aBVarient", variant == 1 ? "Test4_A" : "Test4_Control");
    return groups;
}

// A log to read: its live file (or "-"), and whether the storage beside it belongs to its player.
struct Log {
    std::string live;
    bool storageBeside;
};

bool IsLiveLog(const fs::path& path) {
    return path.extension() == ".jsonl";
}

// Every live log below a folder, in name order; the rotated files go with their live one.
std::vector<Log> LogsIn(const fs::path& folder) {
    std::vector<Log> logs;
    std::error_code status;
    for (auto it = fs::recursive_directory_iterator(folder, status); !status && it != fs::end(it);
         it.increment(status))
        if (it->is_regular_file(status) && IsLiveLog(it->path()))
            logs.push_back({it->path().string(), it->path().filename() == "events.jsonl"});
    std::sort(logs.begin(), logs.end(), [](const Log& a, const Log& b) { return a.live < b.live; });
    return logs;
}

bool FindLogs(const std::string& dataDir, const std::vector<std::string>& given, std::vector<Log>* logs,
              std::ostream& err) {
    if (given.empty()) {
        std::string folder = dataDir.empty() ? engine::Prefs::DefaultDataDir() : dataDir;
        logs->push_back({(fs::path(folder) / "events.jsonl").string(), true});
        return true;
    }
    for (const std::string& path : given) {
        std::error_code status;
        if (path == "-" || !fs::is_directory(path, status)) {
            logs->push_back({path, path != "-" && fs::path(path).filename() == "events.jsonl"});
            continue;
        }
        std::vector<Log> found = LogsIn(path);
        if (found.empty()) {
            err << "floorfall: " << path << ": no events log in that folder\n";
            return false;
        }
        logs->insert(logs->end(), found.begin(), found.end());
    }
    return true;
}

bool ReadLog(const Log& log, std::istream& in, ReportTally& tally, std::ostream& err) {
    auto add = [&](const Json& record) { tally.Add(record); };
    if (log.live == "-") {
        tally.BeginLog({});
        tally.AddTorn(services::ReadEventLogStream(in, add));
        tally.EndLog();
        return true;
    }
    auto files = services::EventLogFiles(log.live);
    if (files.empty()) {
        err << "floorfall: " << log.live << ": no events log there\n";
        return false;
    }
    tally.BeginLog(log.storageBeside ? AssignmentsIn(fs::path(log.live).parent_path() / "prefs.json")
                                     : std::vector<Assignment>{});
    for (const std::string& file : files) {
        std::ifstream stream(file, std::ios::binary);
        if (!stream.is_open()) {
            err << "floorfall: " << file << ": cannot be read\n";
            return false;
        }
        tally.AddTorn(services::ReadEventLogStream(stream, add));
    }
    tally.EndLog();
    return true;
}

// ---- The text report ------------------------------------------------------------------------------------

std::string Format(const char* pattern, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

// "66.7%", or "-" for no rate.
std::string Percent(const Json& rate) {
    return rate.is_null() ? "-" : Format("%.1f%%", 100 * rate.get<double>());
}

void WriteLevels(const Json& f, std::ostream& out) {
    out << Format("%-24s %8s %12s %9s %11s %8s\n", "level", "starts", "completions", "failures", "completion",
                  "players");
    for (const Json& l : f["levels"]) {
        std::string name = l["level"].get<std::string>();
        out << Format("%-24s %8ld %12ld %9ld %11s %8ld%s\n", name.c_str(), l["starts"].get<long>(),
                      l["completions"].get<long>(), l["failures"].get<long>(),
                      Percent(l["completionRate"]).c_str(), l["players"].get<long>(),
                      f["biggestDropOff"] == name ? "  <- biggest drop-off" : "");
    }
}

void WriteAds(const Json& f, std::ostream& out) {
    out << Format("%-24s %8s %6s %6s %10s  %s\n", "advert", "requests", "fills", "shows", "fill rate",
                  "failures");
    for (const Json& a : f["ads"]) {
        std::string failures;
        for (const auto& [kind, count] : a["failures"].items())
            failures += (failures.empty() ? "" : ", ") + kind + " " + std::to_string(count.get<long>());
        out << Format("%-24s %8ld %6ld %6ld %10s  %s\n", a["format"].get<std::string>().c_str(),
                      a["requests"].get<long>(), a["fills"].get<long>(), a["shows"].get<long>(),
                      Percent(a["fillRate"]).c_str(), failures.empty() ? "none" : failures.c_str());
    }
}

void WriteGroups(const Json& f, std::ostream& out) {
    out << "\nA/B assignments:" << (f["abAssignments"].empty() ? " none\n" : "\n");
    for (const auto& [test, variants] : f["abAssignments"].items()) {
        out << "  " << test << ":";
        const char* separator = " ";
        for (const auto& [variant, players] : variants.items()) {
            out << separator << variant << " " << players.get<long>();
            separator = ", ";
        }
        out << '\n';
    }
    if (f["abGroups"].empty()) return;
    out << '\n'
        << Format("%-28s %8s %11s %12s %16s\n", "A/B group", "players", "completion", "revenue/player",
                  "mean session s");
    for (const Json& g : f["abGroups"]) {
        std::string name = g["test"].get<std::string>() + ": " + g["variant"].get<std::string>();
        const Json& mean = g["meanSessionSeconds"];
        out << Format("%-28s %8ld %11s %12.6f %16s\n", name.c_str(), g["players"].get<long>(),
                      Percent(g["completionRate"]).c_str(), g["revenuePerPlayer"].get<double>(),
                      mean.is_null() ? "-" : Format("%.1f", mean.get<double>()).c_str());
    }
}

void WriteText(const Json& f, std::ostream& out) {
    out << core::Counted(f["logs"].get<long>(), "log", "logs") << ", "
        << core::Counted(f["records"].get<long>(), "record", "records") << ", "
        << core::Counted(f["players"].get<long>(), "player", "players");
    if (f["tornLines"].get<long>() > 0)
        out << ", " << core::Counted(f["tornLines"].get<long>(), "torn line", "torn lines") << " skipped";
    out << "\n\n";
    WriteLevels(f, out);
    out << '\n';
    WriteAds(f, out);
    const Json& r = f["revenue"];
    out << '\n'
        << Format("revenue: %.6f USD from %ld impressions, %.6f per impression, %.6f per player\n",
                  r["total"].get<double>(), r["impressions"].get<long>(), r["perImpression"].get<double>(),
                  r["perPlayer"].get<double>());
    const Json& s = f["sessions"];
    out << core::Counted(s["count"].get<long>(), "session", "sessions");
    if (!s["meanSeconds"].is_null())
        out << Format(", %.1f s on average, the longest %.1f s", s["meanSeconds"].get<double>(),
                      s["longestSeconds"].get<double>());
    out << '\n';
    WriteGroups(f, out);
}

bool WritePage(const std::string& path, const Json& figures, std::ostream& err) {
    std::ofstream page(path, std::ios::binary | std::ios::trunc);
    page << ReportPage(figures);
    page.close();
    if (page) return true;
    err << "floorfall: " << path << ": cannot be written\n";
    return false;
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
    if (std::count(options->files.begin(), options->files.end(), "-") > 1) {
        *error = "report reads standard input (-) once";
        return false;
    }
    return true;
}

int RunReport(const ReportRequest& request, std::istream& in, std::ostream& out, std::ostream& err) {
    std::vector<Log> logs;
    if (!FindLogs(request.dataDir, request.logs, &logs, err)) return 1;
    ReportTally tally;
    std::vector<std::string> folders; // each log's data folder, for its replays
    for (const Log& log : logs) {
        if (!ReadLog(log, in, tally, err)) return 1;
        if (log.live == "-") continue;
        fs::path parent = fs::path(log.live).parent_path();
        std::string folder = parent.empty() ? "." : parent.string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    Json figures = tally.ToJson();
    std::vector<LevelFailures> failures = FailureReplays(folders);
    if (!failures.empty()) figures["failureReplays"] = FailureReplaysJson(failures);
    if (!request.htmlFile.empty() && !WritePage(request.htmlFile, figures, err)) return 1;
    if (request.json) {
        out << engine::Json::Dump(figures) << '\n';
    } else if (request.htmlFile.empty()) {
        WriteText(figures, out);
        if (!failures.empty()) WriteFailureReplays(failures, out);
    }
    return 0;
}

} // namespace app
