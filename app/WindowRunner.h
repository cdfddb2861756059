// `floorfall play` on a desktop: the game in a window at real time, the mouse (or a finger) as input.
#pragma once

#include <iosfwd>

namespace app {

struct Options;

// Opens the window, loads the game and runs frames of real time (at most 1/20 s each) until the window is
// closed, Esc is pressed or --max-seconds of game time have passed; then writes --screenshot and saves.
// Returns 0 after a clean end, 2 when the window or the game could not be started (nothing saved is
// touched), 1 when the storage or the screenshot could not be written.
int RunWindow(const Options& options, std::ostream& err);

} // namespace app
