/*
 * Collects the lost attempts found in a set of data folders and presents them as text or JSON.
 * FailureReplays lists each folder's replay files, parses them, keeps those whose outcome is
 * "lost" and groups them by scene. The two writers take its result in the order given and sort
 * nothing themselves.
 */
#include "app/FailureReplays.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>

#include "app/AttemptRecorder.h"
#include "app/Replay.h"
#include "platform/engine/Untrusted.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The replay files of a folder's replays/, in name order: oldest first.
std::vector<std::string> ReplayFiles(const std::string& dataFolder) {
    std::vector<std::string> files;
    std::error_code failure;
    // With the error code a folder that cannot be opened, such as a missing one, gives the end
    // iterator instead of throwing, so it adds no files.
    for (const auto& entry : fs::directory_iterator(AttemptRecorder::Folder(dataFolder), failure))
        if (entry.path().extension() == ".replay") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::vector<LevelFailures> FailureReplays(const std::vector<std::string>& dataFolders) {
    std::map<std::string, std::vector<std::string>> byLevel;
    for (const std::string& folder : dataFolders)
        for (const std::string& file : ReplayFiles(folder)) {
            std::string text, error;
            Replay replay;
            // The order matters: the outcome is looked at only once the text has been read and
            // parsed.
            if (!engine::ReadFileAtMost(file, kReplayFileLimit, text, error) ||
                !ParseReplay(text, file, &replay, &error) || replay.outcome != "lost")
                continue;
            byLevel[replay.attemptScene].push_back(file);
        }
    std::vector<LevelFailures> failures;
    for (auto& [level, files] : byLevel)
        failures.push_back({level, std::move(files)});
    // The map yields levels in name order, and the stable sort keeps that order between equal
    // counts: A with 1 file, B with 3 and C with 3 come out as B, C, A.
    std::stable_sort(failures.begin(), failures.end(), [](const LevelFailures& a, const LevelFailures& b) {
        return a.files.size() > b.files.size();
    });
    return failures;
}

void WriteFailureReplays(const std::vector<LevelFailures>& failures, std::ostream& out) {
    out << "\nlost attempts to replay (floorfall replay FILE)\n";
    for (const LevelFailures& level : failures) {
        out << "  " << engine::Printable(level.level) << ": " << level.files.size() << '\n';
        for (const std::string& file : level.files)
            out << "    " << engine::Printable(file, SIZE_MAX) << '\n';
    }
}

nlohmann::ordered_json FailureReplaysJson(const std::vector<LevelFailures>& failures) {
    // Starts as an array so that no failures give [] and not null.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelFailures& level : failures)
        levels.push_back({{"level", level.level}, {"replays", level.files}});
    return levels;
}

} // namespace app
