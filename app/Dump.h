// `dump`: the state of the game as one line of JSON, for scripts and the programs that drive them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace app {

// Members, in this order: frame, time, scene, state, record, hero, towers, panels, buttons, labels,
// events, log. Takes the log lines and analytics events recorded since the previous dump.
// `panels`: win, lose, retry, tutorial (its hand or an overlay is up) and splash as booleans, then the
// progress bars under their component names (null when the scene has none). `labels`: the level label,
// the shown tutorial overlay's caption and the splash title (null when not shown).
nlohmann::ordered_json TakeDump();
// The same as one compact line, without the line feed.
std::string TakeDumpLine();

} // namespace app
