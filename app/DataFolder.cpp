/*
 * Picks the data folder: FLOORFALL_DATA unless unset or empty, else FLOORFALL_DATA_DIR.
 */
#include "app/DataFolder.h"

#include <cstdlib>

namespace app {

std::string GameDataFolder() {
    if (const char* env = std::getenv("FLOORFALL_DATA"); env && *env) return env;
    return FLOORFALL_DATA_DIR;
}

} // namespace app
