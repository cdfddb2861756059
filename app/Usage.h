// What `floorfall --help` prints: every command, flag and script command, one line each.
#pragma once

#include <string>

namespace app {

// The whole text, or with `command` ("play", "level", "prefs", "help") that command's part of it.
std::string Usage(const std::string& command = "");
// "floorfall 1.0.0".
std::string VersionLine();
// Whether `word` is a command that has a part of its own in the usage.
bool HasUsage(const std::string& word);

} // namespace app
