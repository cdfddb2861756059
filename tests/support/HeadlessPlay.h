// A level file played headless with a script, in a data folder of its own: the dump lines it printed.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "content/Game.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace testsupport {

// Runs the level through RunBounded with in-memory streams and returns the parsed dumps in the
// order printed, so a game that overruns its time fails the calling test while the dumps so far
// still come back.
inline std::vector<nlohmann::ordered_json> PlayDumps(const std::string& levelFile, const std::string& script,
                                                     bool dev = false) {
    TempDir data{"headless"};
    app::HeadlessOptions options;
    options.dataDir = data.str();
    options.levelFile = levelFile;
    // The script is handed over in the input stream, not in a file.
    options.scriptFile = "-";
    options.dev = dev; // --dev
    std::istringstream in(script);
    std::ostringstream out, err;
    auto start = [](const app::HeadlessOptions& o, std::string& error) {
        return content::StartGame({SourceDataFolder(), o.levelFile, o.sceneName, true, o.locale}, error);
    };
    testsupport::RunBounded(options, start, in, out, err);
    std::vector<nlohmann::ordered_json> dumps;
    std::istringstream lines(out.str());
    // Other output is skipped by its first character; a line that starts with a brace but is not
    // valid JSON makes parse throw.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') dumps.push_back(nlohmann::ordered_json::parse(line));
    return dumps;
}

} // namespace testsupport
