// Where the executable finds the game's own data (level files and lists): $FLOORFALL_DATA when set, else
// PREFIX/share/floorfall/data for an installed PREFIX/bin/floorfall, else the data/ folder of the source
// tree the build folder's executable was built from. Not the player's data folder (`--data-dir`).
#pragma once

#include <string>

namespace app {

std::string GameDataFolder();

} // namespace app
