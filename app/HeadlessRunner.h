// `floorfall play --headless`: runs the game without a window, frames of exactly 1/60 s, driven by a
// script, and dumps its state on request.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Script.h"
#include "app/VideoRecorder.h"
#include "core/Locale.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {
class Button;
}

namespace app {

struct HeadlessOptions {
    std::string dataDir;   // empty: engine::Prefs::DefaultDataDir()
    std::string levelFile; // empty: the level lists as shipped
    std::string sceneName; // empty: the loading scene, then the saved level; else a named scene
    // empty: no script; "-": commands from the input stream as they arrive, the first bad line ending the
    // run; a file is checked whole before anything runs
    std::string scriptFile;
    uint32_t seed = 0;
    // Game time after which the run ends; none: the end of the script (10 s when there is no script).
    std::optional<double> maxSeconds;
    // Play by itself through `levels` level ends instead of a script, then print a summary.
    bool autoplay = false;
    int levels = 1;
    // The frame after the run, drawn offscreen; empty: none. Of this size, laid out for its shape.
    std::string screenshotFile;
    int screenshotWidth = 720, screenshotHeight = 1280;
    // --video / --gif: the run filmed offscreen.
    VideoOptions video;
    // --mute: no sound is recorded (a headless run never opens an audio device).
    bool mute = false;
    // --dev: a development build, with the keys W and L and the debug menu.
    bool dev = false;
    // --lang, else the system's: the language of the game's own texts.
    core::Locale locale = core::Locale::None;
    // --service KEY=VALUE settings of the outside services, in order.
    std::vector<std::string> services;
    // What the log echoes to stderr; none: as the world already does (a self-playing run: problems only).
    std::optional<engine::Log::Echo> echo;
};

// The world the game is made for: frames of 1/60 s without a clock, a 720 x 1280 portrait screen.
engine::WorldDef GameWorldDef();

// Registers the scenes and loads the first one; on failure `error` is one line naming what is wrong.
using SceneStarter = std::function<bool(const HeadlessOptions& options, std::string& error)>;

// Runs in a world of its own, as a new process would. Returns the exit status: 0 after a clean end (the
// storage written to disk); 2 when the game or the script could not be started (nothing saved is touched)
// or a line from the input stream is bad (the run stops there); 1 when a command was refused or the storage
// or the screenshot could not be written; 3 when --max-seconds cut a script or the self-playing run short.
int RunHeadless(const HeadlessOptions& options, const SceneStarter& start, std::istream& in,
                std::ostream& out, std::ostream& err);
// The same in `world`, which must be the current world and fresh; a test looks into it after the run.
int RunHeadless(engine::World& world, const HeadlessOptions& options, const SceneStarter& start,
                std::istream& in, std::ostream& out, std::ostream& err);

// Opens the storage and the services in `dataDir`, seeds the run and starts the scenes, as every run
// without a window does; `dumps`: a dump will take the services' records. 0 when started, else the exit
// status (1: the store is out of reach) with *error the line.
int StartHeadlessGame(const HeadlessOptions& options, const std::string& dataDir, bool dumps,
                      const SceneStarter& start, std::string* error);

// Runs script commands against the running game, within a budget of frames.
class HeadlessRunner {
  public:
    static constexpr int kDragFrames = 18; // 0.3 s of pointer moves

    // `levelFile`, when given, names the level scenes in dumps.
    HeadlessRunner(std::ostream& out, std::ostream& err, std::optional<int64_t> frameBudget,
                   std::string levelFile = "");

    // Called after every frame the runner steps.
    void AfterEachFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }
    // `where` is "FILE:LINE", put before the line of a command that cannot be carried out.
    void Execute(const ScriptCommand& command, const std::string& where);
    // Runs up to `frames` frames; stops early when the budget is spent.
    void RunFrames(int64_t frames);
    // The budget of game time is spent, or the game quit: the run is over.
    bool finished() const { return finished_; }
    // The game asked to quit (the back key with no panel open).
    bool quit() const { return quit_; }
    // A frame or a command was asked for after the budget was spent.
    bool cutShort() const { return cutShort_; }
    // Commands that could not be carried out (a missing button or slot).
    int refused() const { return refused_; }
    // The active scene's name, or the level file it plays.
    std::string SceneName() const;

  private:
    // One frame, unless the budget is spent.
    bool Step();
    void DragHero(const ScriptCommand& command, const std::string& where);
    // The widget named `name` that a tap can reach now, or nullptr after refusing the command.
    engine::Button* Reachable(const std::string& verb, const std::string& name, const std::string& where);
    // A finger's press and release, or press, four moves and release; false when the budget ran out.
    bool TapAt(engine::Vec2 point);
    bool DragAt(engine::Vec2 from, engine::Vec2 to);
    void Tap(const std::string& name, const std::string& where);
    void Toggle(const std::string& name, const std::string& where);
    void Choose(const std::string& name, int index, const std::string& where);
    void Slide(const std::string& name, float value, const std::string& where);
    void Dump();
    void Refuse(const std::string& where, const std::string& problem);

    std::ostream& out_;
    std::ostream& err_;
    std::optional<int64_t> framesLeft_;
    bool finished_ = false;
    bool quit_ = false;
    bool cutShort_ = false;
    int refused_ = 0;
    std::string levelFile_;
    std::function<void()> afterFrame_;
};

// round(seconds * 60): the frames a span of game time takes.
int64_t FramesFor(double seconds);

} // namespace app
