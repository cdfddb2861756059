/*
 * Looks the folder up anew on each call; a FLOORFALL_DATA set to empty text counts as unset.
 */
#include "app/DataFolder.h"

#include <cstdlib>

#include "platform/engine/InstallFolder.h"

namespace app {

std::string GameDataFolder() {
    if (const char* env = std::getenv("FLOORFALL_DATA"); env && *env) return env;
    std::string installed = engine::InstalledShareFolder();
    return installed.empty() ? FLOORFALL_DATA_DIR : installed + "/data";
}

} // namespace app
