// The game's scenes: registers the loading scene, the main scene and one scene per level name, and
// loads the loading scene, which then loads the saved level; or starts in a named scene.
#pragma once

#include <string>

#include "core/Locale.h"

namespace content {

struct GameOptions {
    // Folder holding levels/ (level files and the two lists), as the executable or the test found it.
    std::string dataFolder;
    // When set, this level file is played in place of every entry of both level lists.
    std::string levelOverride;
    // When set, one of the named scenes (Showcase.h) starts in place of the loading scene, on the saved
    // record as the loading scene would have read it.
    std::string startScene = "";
    // The splash over the first level while its bar fills; the browser's page shows the same picture
    // over the real download instead.
    bool splash = true;
    // The language of the game's own texts (data/text/); none keeps the texts it has always shown.
    core::Locale locale = core::Locale::None;
};

// On failure (a missing or malformed level file or list) `error` is one line naming the file.
bool StartGame(const GameOptions& options, std::string& error);

} // namespace content
