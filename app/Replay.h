// A recorded run up to the end of one level attempt: what it started from and every frame's length and
// input, enough to play it again frame for frame. Kept as short text lines (docs/replays.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"

namespace app {

// A level scene the run entered, and the text it was built from.
struct ReplayLevel {
    std::string scene;
    std::string file;
    std::string hash; // TextHash of the file's text
};

struct ReplayEvent {
    int64_t frame = 0; // counted from 1, the run's first frame
    engine::Input::Event event;
};

// A stretch of frames of one length.
struct ReplaySpan {
    float seconds = 0;
    int64_t frames = 0;
};

struct Replay {
    std::string version;
    uint32_t seed = 0;
    bool dev = false;
    bool mute = false;
    std::string lang;      // --lang or the system's: "en", "zh"; empty: none
    float restAfter = 0;   // a window's idle motions stood still after this many seconds alone; 0 never
    std::string levelFile; // --level as given; empty: the level lists
    std::string sceneName; // --scene; empty: the loading scene
    std::vector<std::string> services;
    // prefs.json and services.json as the run found them; empty: not there
    std::string store;
    std::string serviceSettings;
    std::vector<ReplayLevel> levels; // in the order entered
    std::string attemptScene;
    int64_t attemptStart = 0; // the attempt's first frame
    // How the attempt ended: "won" or "lost" (its end panel was up), else "left"; empty in a report.
    std::string outcome;
    std::vector<ReplaySpan> spans;
    std::vector<ReplayEvent> events; // in frame order
    std::string hash;                // StateHash after the last frame

    int64_t FrameCount() const;
};

// A replay is read whole; a longer file is refused rather than half played.
constexpr size_t kReplayFileLimit = 8 << 20;

std::string WriteReplay(const Replay& replay);
// The pieces of its text, for a recorder that keeps the lines rather than the records: the lines before
// the frames (spans and events are left out), one line each of a span, an event and the hash. Spans and
// events may come in any order between the head and the hash; each in its own order.
std::string ReplayHead(const Replay& replay);
std::string SpanLine(const ReplaySpan& span);
std::string EventLine(const ReplayEvent& event);
std::string HashLine(const std::string& hash);
// On failure *error is "NAME:LINE: what is wrong".
bool ParseReplay(const std::string& text, const std::string& name, Replay* replay, std::string* error);

// FNV-1a of the text as 16 hex digits.
std::string TextHash(std::string_view text);

} // namespace app
