// Where the level's power labels and floors fall on the screen, for the dump: a script can then check
// that no label crosses another or a floor. Labels are laid out with the font the window draws with.
#pragma once

#include <vector>

#include "app/LevelLayout.h"
#include <nlohmann/json.hpp>

namespace app {

// {"labels": [{"text", "rect": [x0, y0, x1, y1]}, ...], "floors": [[[x0, y0, x1, y1], ...], ...],
// "figures": [{"healt", "rect"}, ...], "captions": [{"name", "text", "rect"}, ...]} in screen pixels, y
// down; floors tower by tower in the layout's order (the shown slab only), labels far to near, figures
// standing (not fallen) in scene order, captions only while shown. Without a camera the lists are empty.
nlohmann::ordered_json ScreenLayout(const std::vector<TowerView>& layout);

} // namespace app
