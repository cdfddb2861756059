// `dump`: the state of the game as one line of JSON, for scripts and the programs that drive them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// Members, in this order: frame, time, scene, state, record, hero, towers, panels, devtool, shop, buttons,
// labels, reward, ads, consent, sound, events, log. Takes the log lines and analytics events recorded since
// the previous dump. `panels`: win, lose, retry, tutorial (its hand or an overlay is up), splash, reward (the
// level-end reward screen) and helper (the hint offer) as booleans, the progress bars under their component
// names (null when the scene has none), then ad and consent. `labels`: the level label, the coin balance (""
// while hidden), the shown tutorial overlay's caption, the hand's caption (tutorialCaption), the element
// caption (caption) and the splash title (null when not shown). `reward`:
// shown, amount (the plain reward), chest (its coins while the chest line shows, else null), needle
// (degrees), claim and claimCoin (the claim button's caption and amount), get (the get button's amount); null
// without a level's interface. `sound`: the stored volume (0 to 100) and mute switch as the settings show
// them, and whether the music is heard now; the sounds themselves are `events` of the service "sound".
nlohmann::ordered_json TakeDump();
// The dump without `events` and `log`, taking nothing: what the game is, not what it said on the way.
nlohmann::ordered_json StateDump();
// FNV-1a of the state dump's compact line, 16 hex digits: two runs that end alike hash alike.
std::string StateHash();
// The same as one compact line, without the line feed.
std::string TakeDumpLine();
// The names of the buttons a tap can reach now, as the dump's `buttons` lists them.
std::vector<std::string> TappableButtons();

} // namespace app
