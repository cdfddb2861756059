// The game's data as checked in, for tests that play the shipped levels or lists.
#pragma once

#include <string>

namespace testsupport {

inline std::string SourceDataFolder() {
    return std::string(FLOORFALL_SOURCE_DIR) + "/data";
}

} // namespace testsupport
