// `floorfall play --headless`: runs the game without a window, frames of exactly 1/60 s, driven by a
// script, and dumps its state on request.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/Script.h"
#include "platform/engine/World.h"

namespace app {

struct HeadlessOptions {
    std::string dataDir;    // empty: engine::Prefs::DefaultDataDir()
    std::string levelFile;  // empty: the level lists as shipped
    std::string scriptFile; // empty: no script; "-": commands from the input stream as they arrive
    uint32_t seed = 0;
    // Game time after which the run ends; none: the end of the script (10 s when there is no script).
    std::optional<double> maxSeconds;
    // Play by itself through `levels` level ends instead of a script, then print a summary.
    bool autoplay = false;
    int levels = 1;
    // The frame after the run, drawn offscreen; empty: none.
    std::string screenshotFile;
};

// The world the game is made for: frames of 1/60 s without a clock, a 720 x 1280 portrait screen.
engine::WorldDef GameWorldDef();

// Registers the scenes and loads the first one; on failure `error` is one line naming what is wrong.
using SceneStarter = std::function<bool(const HeadlessOptions& options, std::string& error)>;

// Runs in a world of its own, as a new process would. Returns the exit status: 0 after a clean end (the
// storage written to disk), 2 when the game or the script could not be started (nothing saved is touched),
// 1 when the storage or the screenshot could not be written.
int RunHeadless(const HeadlessOptions& options, const SceneStarter& start, std::istream& in,
                std::ostream& out, std::ostream& err);
// The same in `world`, which must be the current world and fresh; a test looks into it after the run.
int RunHeadless(engine::World& world, const HeadlessOptions& options, const SceneStarter& start,
                std::istream& in, std::ostream& out, std::ostream& err);

// Runs script commands against the running game, within a budget of frames.
class HeadlessRunner {
  public:
    static constexpr int kDragFrames = 18; // 0.3 s of pointer moves

    HeadlessRunner(std::ostream& out, std::ostream& err, std::optional<int64_t> frameBudget);

    // `where` is "FILE:LINE", put before the line of a command that cannot be carried out.
    void Execute(const ScriptCommand& command, const std::string& where);
    // Runs up to `frames` frames; stops early when the budget is spent.
    void RunFrames(int64_t frames);
    // The budget of game time is spent: the run is over.
    bool finished() const { return finished_; }

  private:
    // One frame, unless the budget is spent.
    bool Step();
    void DragHero(const ScriptCommand& command, const std::string& where);
    void Tap(const std::string& name, const std::string& where);
    void Dump();

    std::ostream& out_;
    std::ostream& err_;
    std::optional<int64_t> framesLeft_;
    bool finished_ = false;
};

// round(seconds * 60): the frames a span of game time takes.
int64_t FramesFor(double seconds);

} // namespace app
