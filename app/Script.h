// Scripted input for headless runs: one command a line, parsed into a plain record.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace app {

struct ScriptCommand {
    enum class Kind { Wait, Frames, Press, Move, Release, Key, DragHero, Tap, Choose, Toggle, Slide, Dump };
    Kind kind = Kind::Dump;
    // wait (already turned into frames of 1/60 s) and frames
    int frames = 0;
    // press, move, release: screen pixels, origin top left
    engine::Vec2 point;
    // key: the key's name; tap, choose, toggle, slide: the widget object's name
    std::string name;
    // choose: the option's position in the drop-down
    int index = 0;
    // slide: the value to set
    float value = 0;
    // drag-hero: indices as the dump numbers them
    int tower = 0;
    int floor = 0;
    int slot = 0;
};

enum class ScriptLine { Nothing, Command, Error };

// Parses one line. Blank lines and comments (from a `#` starting a word to the end of the line) give
// Nothing. A bad line gives Error and says what is wrong in *error, without the file and line number.
ScriptLine ParseScriptLine(std::string_view line, ScriptCommand* command, std::string* error);

} // namespace app
