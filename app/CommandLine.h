// The command line of `floorfall`: parsed into plain Options, then run.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/VideoRecorder.h"
#include "core/Locale.h"
#include "platform/engine/Log.h"

namespace app {

enum class Command {
    Play,
    PrefsList,
    PrefsGet,
    PrefsSet,
    PrefsDelete,
    LevelGenerate,
    LevelRead,
    LevelCheck,
    Report,
    Replay,
    Help,
    Version
};

// How much goes to stderr: errors and the temporary folder's line (and the log's problem lines) by
// default; with --verbose every log line too; with --quiet nothing.
enum class Verbosity { Quiet, Normal, Verbose };

struct Options {
    Command command = Command::Play;
    // No arguments at all: the self-playing demo stands in for a window that cannot open.
    bool bare = false;
    std::string dataDir; // empty: the player's data folder for a window or prefs, a fresh one otherwise
    // play
    bool headless = false;
    std::string levelFile;
    std::string sceneName;  // a named scene started in place of the saved level
    std::string scriptFile; // "-" reads the script from standard input
    bool autoplay = false;
    std::optional<int> levels;
    std::optional<uint32_t> seed;
    std::optional<double> maxSeconds;
    std::string screenshotFile;
    // --screenshot-size: the screenshot's pixels, its frame laid out as a screen of that shape shows it;
    // 0: the design screen's 720 x 1280.
    int screenshotWidth = 0, screenshotHeight = 0;
    VideoOptions video;               // --video or --gif, --video-size, --video-fps
    bool mute = false;                // no sound is heard or recorded, and the window opens no audio device
    bool dev = false;                 // a development build: the keys W and L and the debug menu work
    std::optional<core::Locale> lang; // --lang: the texts' language over the system's
    // --service KEY=VALUE, in order, each checked while parsing
    std::vector<std::string> services;
    // level generate / level read: the design or level file
    std::string file;
    std::vector<std::string> files; // level check; report's logs
    bool check = false;             // level generate --check
    std::optional<int> findSeed;    // level generate --find-seed [N]: seeds to try from --seed on
    bool json = false;              // report --json, level check --json
    std::string htmlFile;           // report --html FILE
    // replay: watch it in a window, print it as a script, dump every N frames
    bool window = false;
    bool asScript = false;
    std::optional<int64_t> dumpEvery;
    // prefs
    std::string key;
    std::string value;
    bool force = false; // prefs set: store a value the game would not use as given
    Verbosity verbosity = Verbosity::Normal;
    // help: the command whose part of the usage to print; empty for all of it
    std::string topic;
};

// What the game's log echoes to stderr at this verbosity.
engine::Log::Echo LogEcho(Verbosity verbosity);

// `args` are the arguments after the program name. On failure *error is one line naming what is wrong.
bool ParseCommandLine(const std::vector<std::string>& args, Options* options, std::string* error);

// Runs the parsed command; returns the exit status. `in` feeds `--script -`.
int RunCommand(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

// Parses and runs; a bad command line prints one line and "see floorfall --help" to `err` and returns 2.
int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
// The same, with `--script -` reading standard input.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Main(int argc, char** argv);

} // namespace app
