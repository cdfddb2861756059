// The splash screen's scene data: square artwork over the whole screen, the game's name and a bar,
// made in the loading scene and kept over the first level until it has shown.
#pragma once

namespace content {

void AddSplashScreen();

} // namespace content
