// The replays of lost attempts in players' data folders, by level: where a designer looks first.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

struct LevelFailures {
    std::string level;              // the attempt's scene
    std::vector<std::string> files; // its lost attempts' replays, oldest first
};

// The lost attempts in each folder's replays/, grouped by level, the level with the most first (then by
// name). A file that does not read as a replay is passed over.
std::vector<LevelFailures> FailureReplays(const std::vector<std::string>& dataFolders);

// A section of the report's text, and its JSON: [{"level": ..., "replays": [...]}, ...].
void WriteFailureReplays(const std::vector<LevelFailures>& failures, std::ostream& out);
nlohmann::ordered_json FailureReplaysJson(const std::vector<LevelFailures>& failures);

} // namespace app
