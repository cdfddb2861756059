// `floorfall replay FILE`: plays a recorded attempt again, frame for frame, and checks that it ends in the
// state it was recorded in.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/Replay.h"
#include "app/VideoRecorder.h"

namespace app {

struct ReplayOptions {
    std::string file;
    bool window = false;        // watch it, at the recorded pace
    bool asScript = false;      // print the equivalent script instead
    std::string screenshotFile; // the last frame; empty: none
    std::optional<int64_t> dumpEvery;
    VideoOptions video; // --video / --gif: the replay filmed offscreen
};

// 0: the replay ended in the recorded state; 1: it ended in another (or a file was not written); 2: the
// file is not a replay, or was made by another version or from another level text.
int RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err);

// The `--script` text that plays the replay's input in frames of 1/60 s, with the command line to run it;
// comments say where it cannot follow the recording exactly.
std::string ReplayAsScript(const Replay& replay);

// Why the replay cannot be played on this build and its data (one line, without the file's name), or "".
std::string ReplayRefusal(const Replay& replay);

} // namespace app
