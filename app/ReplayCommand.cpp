/*
 * Plays a recorded run again and checks that it ends in the state it was recorded with, or writes
 * it out as a script for `floorfall play`. RunReplay reads and parses the file, has ReplayRefusal
 * compare the version and level files, and puts the recorded storage into a temporary folder. Play
 * then starts the game on that folder, and FrameFeed drives it frame by frame, in a window or
 * without one. The state's hash after the last frame decides the result. A replay that cannot be
 * read or is refused gives exit status 2, a run that fails or ends differently mostly 1.
 */
#include "app/ReplayCommand.h"

#include <memory>
#include <ostream>
#include <sstream>

#include "app/DataFolder.h"
#include "app/Dump.h"
#include "app/GameIcons.h"
#include "app/HeadlessRunner.h"
#include "app/TemporaryDataFolder.h"
#include "content/Game.h"
#include "core/Strings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/StoreFiles.h"
#include "platform/engine/Time.h"
#include "platform/engine/Untrusted.h"
#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "sdk/SdkServices.h"

namespace app {
namespace {

using Kind = engine::Input::Event::Kind;

// Feeds the recorded frames one at a time: each frame's events, then the frame at its recorded length.
class FrameFeed {
  public:
    // The replay is held by reference and must outlive the feed.
    explicit FrameFeed(const Replay& replay) : replay_(replay) {}
    // False once every recorded frame has run.
    bool Next() {
        if (span_ >= replay_.spans.size()) return false;
        ++frame_;
        // Events are queued before the step so that the frame they were recorded in is the one
        // that gets them. The equality test works because ParseReplay lets through only frames
        // that start at 1 and never go back.
        for (; event_ < replay_.events.size() && replay_.events[event_].frame == frame_; ++event_)
            engine::Input::Queue(replay_.events[event_].event);
        engine::Engine::Step(replay_.spans[span_].seconds);
        // With spans of 2 frames and 1 frame, the first two calls use the first length, the third
        // call the second, and the fourth returns false.
        if (++inSpan_ >= replay_.spans[span_].frames) {
            ++span_;
            inSpan_ = 0;
        }
        return true;
    }
    int64_t frame() const { return frame_; }

  private:
    const Replay& replay_;
    // span_ and inSpan_ point at the next frame to run, inSpan_ counting the frames already run of
    // that span; event_ is the next event to queue. frame_ is the last frame run, 0 before the
    // first.
    size_t span_ = 0;
    int64_t inSpan_ = 0;
    size_t event_ = 0;
    int64_t frame_ = 0;
};

HeadlessOptions RunOptions(const Replay& replay, const std::string& dataDir) {
    HeadlessOptions options;
    options.dataDir = dataDir;
    options.levelFile = replay.levelFile;
    options.sceneName = replay.sceneName;
    options.seed = replay.seed;
    options.mute = replay.mute;
    options.dev = replay.dev;
    // The result can go unread: ParseReplay has already refused a lang line that does not parse.
    core::ParseLocale(replay.lang, options.locale);
    options.services = replay.services;
    return options;
}

bool StartContent(const HeadlessOptions& options, std::string& error) {
    return content::StartGame({GameDataFolder(), options.levelFile, options.sceneName, true, options.locale},
                              error);
}

// The storage and the settings as the recorded run found them.
bool PutBack(const Replay& replay, const std::string& dataDir, std::string* error) {
    // An empty text means the recorded run found no such file, so none is written and that counts
    // as success. A failed write leaves its reason in *error and keeps the second file from being
    // tried.
    auto put = [&](const std::string& name, const std::string& text) {
        return text.empty() || engine::StoreFiles::WriteDurably(dataDir + "/" + name, text, error);
    };
    return put("prefs.json", replay.store) && put("services.json", replay.serviceSettings);
}

void Dump(std::ostream& out) {
    out << engine::Json::Dump(TakeDump()) << '\n' << std::flush;
}

// The recorded frames in a window, at their recorded pace; the window's own input is dropped.
int Watch(FrameFeed& feed, std::ostream& err) {
    std::string error;
    std::unique_ptr<render::Window> window = render::Window::Open({}, error);
    std::unique_ptr<render::Renderer> renderer =
        window ? render::Renderer::Create(GameDrawing(), error) : nullptr;
    if (!renderer) {
        err << "floorfall: " << error << '\n';
        return 1;
    }
    // The hook refers to the window and renderer of this call, so it has to be cleared before they
    // are destroyed on return.
    engine::Engine::SetDrawHook([&] {
        if (!window->minimised())
            renderer->DrawFrame(window->drawableWidth(), window->drawableHeight(), window->drawableBox());
    });
    bool more = true;
    // Closing the window also ends the loop, and the result is still 0; Play finds out by
    // comparing the frames run with the frames recorded.
    while (more && window->PumpEvents()) {
        // This has to come after PumpEvents and before Next: it throws away what the window has
        // queued, and Next then queues the recorded events. The other way round would drop the
        // recorded ones, and live input could change the outcome.
        engine::Input::TakeQueued();
        more = feed.Next();
        window->Present();
        window->WaitForNextFrame();
    }
    engine::Engine::SetDrawHook({});
    return 0;
}

int Play(const Replay& replay, const ReplayOptions& options, const std::string& dataDir, std::ostream& out,
         std::ostream& err) {
    engine::World world(GameWorldDef());
    // The window's rule for idle motions, so they stand still where they stood in the recorded run.
    engine::Time::SetRestAfter(replay.restAfter);
    std::string error;
    VideoRecorder film;
    bool filming = !options.video.file.empty();
    if (filming && !film.Start(options.video, FilmFolder(dataDir), &error)) {
        err << "floorfall: " << error << '\n';
        return 1;
    }
    // Any status but 0 means the game did not start, and it becomes the exit status as it is.
    if (int status = StartHeadlessGame(RunOptions(replay, dataDir), dataDir, options.dumpEvery.has_value(),
                                       StartContent, &error)) {
        err << error << '\n';
        return status;
    }
    // A muted run is filmed without sound.
    if (filming && !replay.mute) film.AttachSound(Corvane::SdkServices::Get()->Sound());
    // The game's log lines were seen when it was recorded; a dump still carries them.
    engine::Log::SetEcho(false);
    FrameFeed feed(replay);
    if (options.window) {
        if (int status = Watch(feed, err)) return status;
    } else {
        while (feed.Next()) {
            if (filming) film.AfterFrame();
            // With a dump every 60 frames and 150 frames recorded, dumps come after frames 60 and
            // 120, and the one below the loop adds the final state.
            if (options.dumpEvery && feed.frame() % *options.dumpEvery == 0) Dump(out);
        }
    }
    if (filming && !film.Finish(&error)) {
        err << "floorfall: " << error << '\n';
        return 1;
    }
    std::string name = engine::Printable(options.file);
    // Without a window the loop runs until the feed is empty, so only a closed window leads here.
    // The hash is not compared then, as it belongs to the state after the last frame.
    if (feed.frame() < replay.FrameCount()) {
        err << "floorfall: " << name << ": the window was closed at frame " << feed.frame() << " of "
            << replay.FrameCount() << '\n';
        return 1;
    }
    // Taken before the last dump and the screenshot, so nothing they do can reach the compared
    // value. Both are still made when the hashes differ, because the comparison comes after them.
    std::string hash = StateHash();
    if (options.dumpEvery) Dump(out);
    if (!options.screenshotFile.empty() &&
        !render::Screenshot(options.screenshotFile, GameDrawing(), error)) {
        err << "floorfall: " << error << '\n';
        return 1;
    }
    if (hash != replay.hash) {
        err << "floorfall: " << name << ": the replay ended in another state than recorded (hash " << hash
            << ", recorded " << replay.hash << "): the game or its data changed since\n";
        return 1;
    }
    out << "replay: " << name << ": " << replay.FrameCount() << " frames of "
        << engine::Quoted(replay.attemptScene) << ", the same final state (" << hash << ")\n";
    return 0;
}

std::string PointText(engine::Vec2 p) {
    return core::FloatText(p.x) + " " + core::FloatText(p.y);
}

// The script line that gives the event, and the frames it runs (0: a comment, or nothing to say).
std::string ScriptFor(const engine::Input::Event& e, int64_t* frames) {
    *frames = 1;
    switch (e.kind) {
    case Kind::PointerDown:
        return "press " + PointText(e.point) + "\n";
    case Kind::PointerMove:
        return "move " + PointText(e.point) + "\n";
    case Kind::PointerUp:
        return "release " + PointText(e.point) + "\n";
    case Kind::KeyDown:
        // A script's key is one word: a name with a space cannot be pressed from one.
        if (e.key.find_first_of(" \t#") == std::string::npos) {
            *frames = 2; // the key goes up a frame later
            return "key " + e.key + "\n";
        }
        *frames = 0;
        return "# key " + engine::Quoted(e.key) + " cannot be pressed from a script\n";
    case Kind::KeyUp:
        break; // `key` let it go already
    }
    *frames = 0;
    return "";
}

// The command line that plays the script as the recorded run started.
std::string CommandFor(const Replay& r) {
    std::string line = "floorfall play --headless --seed " + std::to_string(r.seed);
    if (!r.levelFile.empty()) line += " --level " + r.levelFile;
    if (!r.sceneName.empty()) line += " --scene " + r.sceneName;
    if (r.dev) line += " --dev";
    if (r.mute) line += " --mute";
    if (!r.lang.empty()) line += " --lang " + r.lang;
    for (const std::string& service : r.services)
        line += " --service " + service;
    return line + " --script FILE";
}

// Exact comparison works here because a span's length is written as text that reads back as the
// same float. A replay without spans counts as true.
bool AllFramesLast(const Replay& r, float seconds) {
    for (const ReplaySpan& span : r.spans)
        if (span.seconds != seconds) return false;
    return true;
}

} // namespace

std::string ReplayRefusal(const Replay& replay) {
    // The version must be equal, not just close: the same input gives the same state only if the
    // game's rules are the same.
    if (replay.version != FLOORFALL_VERSION)
        return "recorded by floorfall " + engine::Printable(replay.version) + ", this is " +
               FLOORFALL_VERSION + ": replays play only on the version that made them";
    // Each level file is read again from its recorded path and hashed, so an edited level is
    // refused before the run and not discovered as a different final state after it.
    for (const ReplayLevel& level : replay.levels) {
        std::string text, why;
        if (!engine::ReadFileAtMost(level.file, kReplayFileLimit, text, why))
            return "the level " + engine::Quoted(level.scene) + " was played from " +
                   engine::Quoted(level.file) + ", which cannot be read: " + why;
        if (TextHash(text) != level.hash)
            return "the level " + engine::Quoted(level.scene) + " (" + engine::Quoted(level.file) +
                   ") is not the text it was recorded with";
    }
    return "";
}

std::string ReplayAsScript(const Replay& r) {
    std::ostringstream script;
    script << "# the replay of " << r.attemptScene << ", " << r.FrameCount() << " frames\n";
    script << "# " << CommandFor(r) << '\n';
    if (!r.store.empty())
        script << "# it started from a saved store: run it with --data-dir holding that prefs.json\n";
    if (!AllFramesLast(r, engine::Engine::kHeadlessFrame))
        script << "# its frames were not all 1/60 s long (a window's): the script may play differently\n";
    // A script line takes frames of its own, so done tracks where the script stands against the
    // recording. Take a press and a move in frame 5, a release in frame 9 and 12 frames in all:
    // "frames 4", press (done 5), move (crowded, done 6), "frames 2", release (done 9), "frames
    // 3". That is again 12 frames.
    int64_t done = 0; // frames the script has run
    int crowded = 0;  // events that had to wait a frame for the one before
    for (const ReplayEvent& e : r.events) {
        int64_t frames = 0;
        std::string line = ScriptFor(e.event, &frames);
        // A line that runs no frame is at most a comment, so it leaves done alone.
        if (frames == 0) {
            if (!line.empty()) script << line;
            continue;
        }
        // The wait stops one frame short of the event, because the event's own line runs that
        // frame.
        if (e.frame - 1 > done) script << "frames " << (e.frame - 1 - done) << '\n';
        crowded += e.frame - 1 < done;
        // A late event starts where the script already stands, not at its recorded frame; later
        // gaps shrink until the script has caught up.
        done = std::max(done, e.frame - 1) + frames;
        script << line;
    }
    // The remaining frames are run so that the closing dump shows the end of the recording and not
    // the moment of the last input.
    if (r.FrameCount() > done) script << "frames " << (r.FrameCount() - done) << '\n';
    if (crowded)
        script << "# " << crowded << (crowded == 1 ? " event" : " events")
               << " came in a frame with another: a frame of its own each\n";
    script << "dump\n";
    return script.str();
}

int RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    std::string text, why;
    if (!engine::ReadFileAtMost(options.file, kReplayFileLimit, text, why)) {
        err << "floorfall: cannot read the replay " << engine::Quoted(options.file) << ": " << why << '\n';
        return 2;
    }
    Replay replay;
    std::string error;
    if (!ParseReplay(text, engine::Printable(options.file), &replay, &error)) {
        err << "floorfall: " << error << '\n';
        return 2;
    }
    // This comes before the refusal on purpose of order: a script needs neither the same version
    // nor unchanged level files, so it can be had from a replay that would not play.
    if (options.asScript) {
        out << ReplayAsScript(replay);
        return 0;
    }
    if (std::string refusal = ReplayRefusal(replay); !refusal.empty()) {
        err << "floorfall: " << engine::Printable(options.file) << ": " << refusal << '\n';
        return 2;
    }
    // The game runs on this folder and not on the player's own, so a replay neither reads nor
    // changes their storage. It has to live until Play returns.
    TemporaryDataFolder scratch;
    if (scratch.path().empty()) {
        err << "floorfall: cannot make a temporary data folder\n";
        return 1;
    }
    // The files must be in place before Play starts the game, or the run would begin from empty
    // storage and could end in another state.
    if (!PutBack(replay, scratch.path(), &error)) {
        err << "floorfall: cannot write the recorded storage into " << scratch.path() << ": " << error
            << '\n';
        return 1;
    }
    return Play(replay, options, scratch.path(), out, err);
}

} // namespace app
