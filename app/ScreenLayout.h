// Where the level's power labels and floors fall on the screen, for the dump: a script can then check
// that no label crosses another or a floor. Labels are laid out with the font the window draws with.
#pragma once

#include <vector>

#include "app/LevelLayout.h"
#include <nlohmann/json.hpp>

namespace app {

// {"labels": [{"text", "rect": [x0, y0, x1, y1]}, ...], "floors": [[[x0, y0, x1, y1], ...], ...],
// "captions": [{"name", "text", "rect"}, ...]} in screen pixels, y down; floors tower by tower in the
// layout's order, labels far to near, captions only while shown. Without a camera labels and floors are
// empty.
nlohmann::ordered_json ScreenLayout(const std::vector<TowerView>& layout);

} // namespace app
