/*
 * Turns the words of a report command into options and then runs the report. The run collects the
 * logs to read, streams each of them into one ReportTally, and takes the finished figures from it
 * as a single JSON object. The page, the JSON output and the text are all made from that object,
 * so they agree on the numbers. Logs are read one after another between BeginLog and EndLog, and
 * the figures are taken after the last one. A folder or file that cannot be read is counted and
 * passed over, while a log that is not there ends the run with status 1.
 */
#include "app/ReportCommand.h"

#include "app/FailureReplays.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/ReportPage.h"
#include "app/ReportTally.h"
#include "core/GameData.h"
#include "core/SaveManager.h"
#include "core/Strings.h"
#include "platform/engine/Json.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Untrusted.h"
#include "platform/services/EventLogReader.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// An absent key and a member that is not a string both give "", so callers can compare the result
// without checking the kind first.
std::string Text(const Json& value, const char* key) {
    auto found = value.find(key);
    return found != value.end() && found->is_string() ? found->get<std::string>() : "";
}

// The AssignedGroup_ keys, and the level-list variant of the saved record, in a player's storage.
std::vector<Assignment> AssignmentsIn(const fs::path& prefsFile) {
    // Each early return hands back what has been gathered so far: a storage file that is absent or
    // does not parse gives no assignments, and the report goes on without them.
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
        // rfind with position 0 matches at the start of the key and nowhere else. The rest of the
        // key is the test's name: "AssignedGroup_Shop" holding the string "B" becomes the pair
        // Shop, B.
        if (key.rfind(prefix, 0) == 0 && entry.is_object() && Text(entry, "type") == "string")
            groups.emplace_back(key.substr(prefix.size()), Text(entry, "value"));
    }
    // The record read as the game reads it: a member of another kind or out of range at its nearest value.
    auto data = root.find("data");
    // The record starts from the shipped values, which Read then works on. If Read fails or
    // setABVarient is not set, no level-list variant is added, but the groups found above are
    // still returned.
    GameData record = GameData::ShippedValues();
    if (data == root.end() || !data->is_object() || !SaveManager::Read(Text(*data, "value"), record) ||
        !record.setABVarient)
        return groups;
    // Two names cover the whole enum here: a value other than Test4_A is reported as
    // Test4_Control.
    groups.emplace_back("aBVarient", record.aBVarient == ABVarient::Test4_A ? "Test4_A" : "Test4_Control");
    return groups;
}

// A log to read: its live file (or "-"), and whether the storage beside it belongs to its player.
struct Log {
    std::string live;
    bool storageBeside;
};

// Looks at the last extension alone, so a name such as events.jsonl.1, whose extension is ".1", is
// not taken for a live log.
bool IsLiveLog(const fs::path& path) {
    return path.extension() == ".jsonl";
}

// A folder or log the report cannot read: one line, and it is counted and left out.
void Skip(const std::string& path, const std::error_code& why, ReportTally& tally, std::ostream& err) {
    // An error code of zero counts as false, and the line then says "cannot be opened" in place of
    // a system message that would report success.
    err << "floorfall: " << engine::Printable(path, SIZE_MAX) << ": cannot be read ("
        << (why ? why.message() : std::string("cannot be opened")) << "), skipped\n";
    tally.AddSkipped();
}

// Every live log below a folder, in name order; the rotated files go with their live one. A folder below
// it that cannot be read is skipped, not the end of the walk.
std::vector<Log> LogsIn(const fs::path& top, ReportTally& tally, std::ostream& err) {
    std::vector<Log> logs;
    // The folders still to visit are kept on a stack instead of in recursive calls, so a folder
    // that fails affects its own entries and the walk goes on with the next.
    std::vector<fs::path> folders{top};
    while (!folders.empty()) {
        fs::path folder = folders.back();
        folders.pop_back();
        std::error_code status;
        fs::directory_iterator it(folder, status), end;
        for (; !status && it != end; it.increment(status)) {
            // Kept apart from status: an entry whose kind cannot be determined is passed over,
            // where an error in status would end the loop over this folder.
            std::error_code kind;
            // Linked folders are not entered, so a link back to a parent cannot make the walk
            // endless. A link to a regular file is still accepted, because is_regular_file follows
            // it.
            if (it->is_directory(kind) && !it->is_symlink(kind))
                folders.push_back(it->path());
            else if (it->is_regular_file(kind) && IsLiveLog(it->path()))
                logs.push_back({it->path().string(), it->path().filename() == "events.jsonl"});
        }
        // Reached both when the folder could not be opened and when stepping through it failed
        // midway. In the second case the logs already found in it stay in the list.
        if (status) Skip(folder.string(), status, tally, err);
    }
    // Directory iteration has no specified order; sorting makes the logs get read in the same
    // order from one run to the next.
    std::sort(logs.begin(), logs.end(), [](const Log& a, const Log& b) { return a.live < b.live; });
    return logs;
}

// With nothing given, the list is the one live log of the data folder. Otherwise the paths keep
// the order they were given in, and each folder is replaced by the logs found below it. False
// means the reason is already on err.
bool FindLogs(const std::string& dataDir, const std::vector<std::string>& given, std::vector<Log>* logs,
              ReportTally& tally, std::ostream& err) {
    if (given.empty()) {
        std::string folder = dataDir.empty() ? engine::Prefs::DefaultDataDir() : dataDir;
        logs->push_back({(fs::path(folder) / "events.jsonl").string(), true});
        return true;
    }
    for (const std::string& path : given) {
        std::error_code status;
        // is_directory is also false for a path that does not exist, so a mistyped name is listed
        // as a log here and reported later by ReadLog.
        if (path == "-" || !fs::is_directory(path, status)) {
            // Storage is tied to the name events.jsonl. Another .jsonl file in the same folder is
            // read for its events but brings no A/B assignments.
            logs->push_back({path, path != "-" && fs::path(path).filename() == "events.jsonl"});
            continue;
        }
        std::vector<Log> found = LogsIn(path, tally, err);
        if (found.empty()) {
            err << "floorfall: " << engine::Printable(path, SIZE_MAX) << ": no events log in that folder\n";
            return false;
        }
        logs->insert(logs->end(), found.begin(), found.end());
    }
    return true;
}

// False ends the whole report. True means the log was read or was skipped and counted, so the
// caller goes on with the next in both cases.
bool ReadLog(const Log& log, std::istream& in, ReportTally& tally, std::ostream& err) {
    auto add = [&](const Json& record) { tally.Add(record); };
    if (log.live == "-") {
        // Standard input has no folder, so it gets no assignments and no count of dropped events.
        tally.BeginLog({});
        tally.AddTorn(services::ReadEventLogStream(in, add));
        tally.EndLog();
        return true;
    }
    auto files = services::EventLogFiles(log.live);
    if (files.empty()) {
        err << "floorfall: " << engine::Printable(log.live, SIZE_MAX) << ": no events log there\n";
        return false;
    }
    // Every file opened before any is read: a log is read whole or, with one it cannot open, not at all.
    std::vector<std::ifstream> streams;
    for (const std::string& file : files) {
        streams.emplace_back(file, std::ios::binary);
        if (!streams.back().is_open()) {
            // errno is taken straight after the failed open, before another call can change it.
            // BeginLog has not run yet, so the tally holds nothing of the skipped log.
            Skip(file, std::error_code(errno, std::generic_category()), tally, err);
            return true;
        }
    }
    // The assignments are handed over when the log begins, ahead of its records. The rotated files
    // share this one BeginLog and EndLog pair, so they count as one log.
    tally.BeginLog(log.storageBeside ? AssignmentsIn(fs::path(log.live).parent_path() / "prefs.json")
                                     : std::vector<Assignment>{});
    tally.AddDropped(services::DroppedEvents(log.live));
    for (std::ifstream& stream : streams)
        tally.AddTorn(services::ReadEventLogStream(stream, add));
    tally.EndLog();
    return true;
}

// ---- The text report ------------------------------------------------------------------------------------

std::string Format(const char* pattern, auto... values) {
    // snprintf cuts the result at 255 characters. The values pass through a C variadic call, so
    // strings must be given as c_str(), and each number must match its conversion, which is why
    // the callers ask for long with %ld.
    char line[256];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

// "66.7%", or "-" for no rate.
std::string Percent(const Json& rate) {
    // Rates are fractions, so 0.875 prints as 87.5%. Null has to be caught first, since
    // get<double>() throws on it.
    return rate.is_null() ? "-" : Format("%.1f%%", 100 * rate.get<double>());
}

// The widths in the heading repeat those of the rows; change them together or the columns no
// longer line up. Indexing a const Json does not create missing members, so the keys read here
// must be present in the figures.
void WriteLevels(const Json& f, std::ostream& out) {
    out << Format("%-24s %8s %12s %9s %11s %8s\n", "level", "starts", "completions", "failures", "completion",
                  "players");
    for (const Json& l : f["levels"]) {
        std::string name = l["level"].get<std::string>();
        // The drop-off is compared with the raw level name, not the printable form. When
        // biggestDropOff is null it equals no name and no row is marked.
        out << Format("%-24s %8ld %12ld %9ld %11s %8ld%s\n", engine::Printable(name).c_str(),
                      l["starts"].get<long>(), l["completions"].get<long>(), l["failures"].get<long>(),
                      Percent(l["completionRate"]).c_str(), l["players"].get<long>(),
                      f["biggestDropOff"] == name ? "  <- biggest drop-off" : "");
    }
}

void WriteAds(const Json& f, std::ostream& out) {
    out << Format("%-24s %8s %6s %6s %10s  %s\n", "advert", "requests", "fills", "shows", "fill rate",
                  "failures");
    for (const Json& a : f["ads"]) {
        // Joins the error kinds into one cell: noFill with 3 and timeout with 1 give "noFill 3,
        // timeout 1".
        std::string failures;
        for (const auto& [kind, count] : a["failures"].items())
            failures += (failures.empty() ? "" : ", ") + engine::Printable(kind) + " " +
                        std::to_string(count.get<long>());
        out << Format("%-24s %8ld %6ld %6ld %10s  %s\n",
                      engine::Printable(a["format"].get<std::string>()).c_str(), a["requests"].get<long>(),
                      a["fills"].get<long>(), a["shows"].get<long>(), Percent(a["fillRate"]).c_str(),
                      failures.empty() ? "none" : failures.c_str());
    }
}

// Writes two views: how many players were assigned each variant, nested by test, and then a table
// of figures per group. The table is left out when abGroups is empty, while the first heading then
// still says "none" if there are no assignments.
void WriteGroups(const Json& f, std::ostream& out) {
    out << "\nA/B assignments:" << (f["abAssignments"].empty() ? " none\n" : "\n");
    for (const auto& [test, variants] : f["abAssignments"].items()) {
        out << "  " << engine::Printable(test) << ":";
        // The first variant follows the colon after a space and later ones after a comma, as in
        // "Shop: A 3, B 2".
        const char* separator = " ";
        for (const auto& [variant, players] : variants.items()) {
            out << separator << engine::Printable(variant) << " " << players.get<long>();
            separator = ", ";
        }
        out << '\n';
    }
    if (f["abGroups"].empty()) return;
    out << '\n'
        << Format("%-28s %8s %11s %12s %16s\n", "A/B group", "players", "completion", "revenue/player",
                  "mean session s");
    for (const Json& g : f["abGroups"]) {
        std::string name = engine::Printable(g["test"].get<std::string>()) + ": " +
                           engine::Printable(g["variant"].get<std::string>());
        const Json& mean = g["meanSessionSeconds"];
        out << Format("%-28s %8ld %11s %12.6f %16s\n", name.c_str(), g["players"].get<long>(),
                      Percent(g["completionRate"]).c_str(), g["revenuePerPlayer"].get<double>(),
                      mean.is_null() ? "-" : Format("%.1f", mean.get<double>()).c_str());
    }
}

// Torn lines, skipped paths and dropped events are mentioned only when above zero, so an ordinary
// run has a short first line.
void WriteText(const Json& f, std::ostream& out) {
    out << core::Counted(f["logs"].get<long>(), "log", "logs") << ", "
        << core::Counted(f["records"].get<long>(), "record", "records") << ", "
        << core::Counted(f["players"].get<long>(), "player", "players");
    if (f["tornLines"].get<long>() > 0)
        out << ", " << core::Counted(f["tornLines"].get<long>(), "torn line", "torn lines") << " skipped";
    if (f["unreadableSkipped"].get<long>() > 0)
        out << ", "
            << core::Counted(f["unreadableSkipped"].get<long>(), "unreadable folder or log",
                             "unreadable folders or logs")
            << " skipped";
    if (f["droppedEvents"].get<int64_t>() > 0)
        out << ", " << core::Counted(f["droppedEvents"].get<int64_t>(), "event", "events")
            << " dropped with the oldest rotated files";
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
    // The longest session is read only once the mean is known not to be null; without a mean the
    // line ends after the count.
    if (!s["meanSeconds"].is_null())
        out << Format(", %.1f s on average, the longest %.1f s", s["meanSeconds"].get<double>(),
                      s["longestSeconds"].get<double>());
    out << '\n';
    WriteGroups(f, out);
}

// The stream is tested after close, because closing flushes the buffer and a full disk may show up
// only then. A failed open ends at the same test, since the stream stays in its failed state.
bool WritePage(const std::string& path, const Json& figures, std::ostream& err) {
    std::ofstream page(path, std::ios::binary | std::ios::trunc);
    page << ReportPage(figures);
    page.close();
    if (page) return true;
    err << "floorfall: " << engine::Printable(path, SIZE_MAX) << ": cannot be written\n";
    return false;
}

} // namespace

// words must hold at least the command itself, since the files are taken from the second word on.
// On false, *error holds the reason, and options may already be changed.
bool ResolveReport(const std::vector<std::string>& words, Options* options, const std::string& playOnlyFlag,
                   std::string* error) {
    // When a play flag and --check are both present, the message names the play flag.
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
    // The stream can be consumed only once, so a second "-" would find it already at its end.
    if (std::count(options->files.begin(), options->files.end(), "-") > 1) {
        *error = "report reads standard input (-) once";
        return false;
    }
    return true;
}

// Nothing is written to out until all logs are read and the page, if asked for, is on disk. A
// status of 1 therefore comes with no output there.
int RunReport(const ReportRequest& request, std::istream& in, std::ostream& out, std::ostream& err) {
    std::vector<Log> logs;
    ReportTally tally;
    if (!FindLogs(request.dataDir, request.logs, &logs, tally, err)) return 1;
    std::vector<std::string> folders; // each log's data folder, for its replays
    for (const Log& log : logs) {
        if (!ReadLog(log, in, tally, err)) return 1;
        if (log.live == "-") continue;
        fs::path parent = fs::path(log.live).parent_path();
        // A bare name such as events.jsonl has an empty parent path, which stands for the current
        // folder.
        std::string folder = parent.empty() ? "." : parent.string();
        // Several logs in one folder list it once, so its replays are not gathered twice.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    Json figures = tally.ToJson();
    // Nothing read at all is no report.
    if (figures["logs"] == 0 && figures["unreadableSkipped"] != 0) return 1;
    std::vector<LevelFailures> failures = FailureReplays(folders);
    // Added before the output is chosen, so the JSON carries the replays too. The member is
    // absent, not empty, when there are none.
    if (!failures.empty()) figures["failureReplays"] = FailureReplaysJson(failures);
    if (!request.htmlFile.empty() && !WritePage(request.htmlFile, figures, err)) return 1;
    // With both json and htmlFile, the JSON is printed as well as the page written; with htmlFile
    // alone, out stays empty.
    if (request.json) {
        out << engine::Json::Dump(figures) << '\n';
    } else if (request.htmlFile.empty()) {
        WriteText(figures, out);
        if (!failures.empty()) WriteFailureReplays(failures, out);
    }
    return 0;
}

} // namespace app
