#include "app/HeadlessRunner.h"

#include "app/Autoplay.h"
#include "content/Showcase.h"
#include "core/GameData.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/AttemptRecorder.h"
#include "app/DataFolder.h"
#include "app/Dump.h"
#include "app/EndingSignals.h"
#include "app/GameIcons.h"
#include "app/LevelLayout.h"
#include "app/RunServices.h"
#include "battle/Character.h"
#include "battle/Slot.h"
#include "core/Strings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Backdrop.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Dropdown.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FolderLock.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Untrusted.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Screenshot.h"
#include "sdk/SdkServices.h"

namespace app {
namespace {

// The kill test's hooks in the store: stop the run right after a given save or in the middle of one, as a
// kill at that moment would, and copy each save aside to learn what an undisturbed run stores.
const char* const kKillAfterSave = "FLOORFALL_KILL_AFTER_SAVE";
const char* const kKillInSave = "FLOORFALL_KILL_IN_SAVE";
const char* const kTraceSaves = "FLOORFALL_TRACE_SAVES";

// ---- Setting up a run -----------------------------------------------------------------------------------

// The save number `name` holds (0 when unset); false (and why) for one that is not 1 to 1000000.
bool SaveNumber(const char* name, int* n, std::string* error) {
    const char* value = std::getenv(name);
    *n = 0;
    if (!value || !*value) return true;
    char* end = nullptr;
    long number = std::strtol(value, &end, 10);
    if (*end != '\0' || number < 1 || number > 1000000) {
        *error = std::string(name) + " " + engine::Quoted(value) + " is not a save's number (1 to 1000000)";
        return false;
    }
    *n = static_cast<int>(number);
    return true;
}

bool ArmStoreHooks(std::string* error) {
    int after = 0, in = 0;
    if (!SaveNumber(kKillAfterSave, &after, error) || !SaveNumber(kKillInSave, &in, error)) return false;
    engine::Prefs::testing::KillAfterSave(after);
    engine::Prefs::testing::KillInSave(in);
    const char* trace = std::getenv(kTraceSaves);
    engine::Prefs::testing::TraceSaves(trace ? trace : "");
    return true;
}

RecordingSetup RecordingFor(const HeadlessOptions& options, const std::string& dataDir) {
    return {dataDir,     GameDataFolder(), options.levelFile, options.sceneName, options.seed,
            options.dev, options.mute,     options.services,  options.locale};
}

constexpr double kDefaultSeconds = 10;
// What error lines call a script read from standard input.
const char* const kStandardInputName = "stdin";
// FramesFor multiplies by a literal 60, so a change to the engine's headless frame length has to
// stop the build here.
static_assert(engine::Engine::kHeadlessFrame == 1.0f / 60.0f, "FramesFor counts frames of 1/60 s");

// ---- Why a command is refused ---------------------------------------------------------------------------

engine::Vec2 OnScreen(const engine::Camera& camera, engine::Vec3 world) {
    engine::Vec3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

// Why drag-hero has no slot at these indices, naming the first index that is out of range.
std::string MissingSlot(const std::vector<TowerView>& layout, const ScriptCommand& c) {
    auto count = [](size_t n, const std::string& what) {
        return core::Counted(static_cast<long long>(n), what, what + "s");
    };
    if (size_t(c.tower) >= layout.size())
        return "drag-hero: no tower " + std::to_string(c.tower) + " (the level has " +
               count(layout.size(), "tower") + ")";
    const auto& floors = layout[c.tower].floors;
    if (size_t(c.floor) >= floors.size())
        return "drag-hero: tower " + std::to_string(c.tower) + " has no floor " + std::to_string(c.floor) +
               " (it has " + count(floors.size(), "floor") + ")";
    return "drag-hero: floor " + std::to_string(c.floor) + " of tower " + std::to_string(c.tower) +
           " has no slot " + std::to_string(c.slot) + " (it has " +
           count(floors[c.floor].slots.size(), "slot") + ")";
}

// What a refused button command could have pressed: the nearest names first, then every button a tap
// reaches now, the dump's own list.
std::string ReachableNow(const std::string& name) {
    std::vector<std::string> buttons = TappableButtons();
    if (buttons.empty()) return "; no button can be pressed now";
    constexpr size_t kListed = 12;
    std::string list;
    for (size_t i = 0; i < buttons.size() && i < kListed; ++i)
        list += (i == 0 ? "" : ", ") + buttons[i];
    if (buttons.size() > kListed) list += ", …";
    std::string meant = core::DidYouMean(name, buttons);
    return (meant.empty() ? "; " : meant + "; ") + "reachable now: " + list;
}

// Why no tap reaches the button: what takes a press at its centre (the button there, or the panel whose
// backdrop holds it), else it lies off the screen.
std::string Unreachable(const engine::Button& button) {
    engine::Vec2 at = button.ScreenCenter();
    if (engine::Button* top = engine::TopmostButtonAt(at); top && top != &button)
        return "is covered by " + engine::Quoted(top->gameObject()->name());
    if (engine::Backdrop* backdrop = engine::TopmostBackdropAt(at))
        return "is covered by " + engine::Quoted(backdrop->gameObject()->name());
    return "lies off the screen";
}

// ---- Reading scripts ------------------------------------------------------------------------------------

struct NumberedCommand {
    std::string where; // "FILE:LINE"
    ScriptCommand command;
};

// Far longer than any command; a longer line is refused rather than kept.
constexpr size_t kScriptLineLimit = 4096;
// A script of a million commands is a long test already.
constexpr size_t kScriptFileLimit = 16 << 20;

// One line of a script, or why it cannot be one.
ScriptLine ReadScriptLine(const std::string& line, bool tooLong, ScriptCommand* command, std::string* error) {
    // An overlong line is not parsed at all; it becomes an error like any other bad line.
    if (!tooLong) return ParseScriptLine(line, command, error);
    *error = "line longer than " + std::to_string(kScriptLineLimit) + " bytes";
    return ScriptLine::Error;
}

// Checks a whole script file before anything runs; false after writing every bad line to `err`.
bool ReadScriptFile(std::istream& file, const std::string& name, std::vector<NumberedCommand>& commands,
                    std::ostream& err) {
    // Reading goes on after a bad line so that one run reports them all. The commands collected by
    // then are of no use when the result is false, and the caller does not run them.
    bool good = true;
    std::string line;
    bool tooLong = false;
    for (int number = 1; engine::GetLineAtMost(file, kScriptLineLimit, line, tooLong); ++number) {
        NumberedCommand numbered{name + ":" + std::to_string(number), {}};
        std::string error;
        ScriptLine parsed = ReadScriptLine(line, tooLong, &numbered.command, &error);
        if (parsed == ScriptLine::Error) err << numbered.where << ": " << error << '\n';
        // A line that is neither an error nor a command adds nothing but still counts, so the
        // reported numbers match the file.
        if (parsed == ScriptLine::Command) commands.push_back(std::move(numbered));
        good = good && parsed != ScriptLine::Error;
    }
    return good;
}

// Runs commands as they arrive; the first bad line stops the run and returns false.
bool RunScriptStream(std::istream& script, const std::string& name, HeadlessRunner& runner,
                     std::ostream& err) {
    std::string line;
    bool tooLong = false;
    // A signal that came before the first read would not end a read that waits: look first.
    for (int number = 1; !runner.finished() && !EndingSignals::Caught() &&
                         engine::GetLineAtMost(script, kScriptLineLimit, line, tooLong);
         ++number) {
        std::string where = name + ":" + std::to_string(number);
        ScriptCommand command;
        std::string error;
        ScriptLine parsed = ReadScriptLine(line, tooLong, &command, &error);
        if (parsed == ScriptLine::Error) {
            err << where << ": " << error << std::endl;
            return false;
        }
        if (parsed == ScriptLine::Command) runner.Execute(command, where);
    }
    return true;
}

// ---- The summary ----------------------------------------------------------------------------------------

void PrintSummary(const std::vector<LevelResult>& results, long long coinsEarned, std::ostream& out) {
    int won = 0, lost = 0, stuck = 0;
    for (const LevelResult& r : results)
        (r.won ? won : r.stuck ? stuck : lost) += 1;
    out << "autoplay: " << core::Counted(static_cast<long long>(results.size()), "level", "levels") << ", "
        << won << " won, " << lost << " lost";
    if (stuck) out << ", " << stuck << " stuck";
    out << "; " << core::Counted(coinsEarned, "coin", "coins") << " earned; record "
        << engine::Json::ToJson(GameData::Shipped()) << std::endl;
}

} // namespace

// ---- Running headless -----------------------------------------------------------------------------------

int StartHeadlessGame(const HeadlessOptions& options, const std::string& dataDir, bool dumps,
                      const SceneStarter& start, std::string* error) {
    if (!engine::Prefs::Open(dataDir, error)) {
        *error = "floorfall: " + *error;
        return 1;
    }
    if (!OpenRunServices(dataDir, options.services, error)) {
        *error = "floorfall: " + *error;
        return 2;
    }
    Corvane::SdkServices::Get()->Sound().SetSilenced(options.mute);
    if (!dumps) Corvane::SdkServices::Get()->Events().KeepForTaking(false);
    engine::Random::InitState(options.seed);
    engine::Application::SetDevelopmentBuild(options.dev);
    return start(options, *error) ? 0 : 2;
}

int64_t FramesFor(double seconds) {
    return std::llround(seconds * 60.0);
}

int RunHeadless(const HeadlessOptions& options, const SceneStarter& start, std::istream& in,
                std::ostream& out, std::ostream& err) {
    // This world must be the current one by the time the other overload checks it, and it lives
    // until the run has returned its exit code.
    engine::World world(GameWorldDef());
    return RunHeadless(world, options, start, in, out, err);
}

int RunHeadless(engine::World& world, const HeadlessOptions& options, const SceneStarter& start,
                std::istream& in, std::ostream& out, std::ostream& err) {
    if (&engine::World::Current() != &world) {
        err << "floorfall: the headless run's world is not the current one\n";
        return 2;
    }
    if (options.echo) engine::Log::SetEcho(*options.echo);
    bool fromInput = options.scriptFile == "-";
    std::vector<NumberedCommand> commands;
    if (!options.scriptFile.empty() && !fromInput) {
        std::string text, why;
        if (!engine::ReadFileAtMost(options.scriptFile, kScriptFileLimit, text, why)) {
            err << "floorfall: cannot read the script " << engine::Quoted(options.scriptFile) << ": " << why
                << '\n';
            return 2;
        }
        std::istringstream file(text);
        if (!ReadScriptFile(file, engine::Printable(options.scriptFile), commands, err)) return 2;
    }

    std::string dataDir = options.dataDir.empty() ? engine::Prefs::DefaultDataDir() : options.dataDir;
    std::string error;
    if (!ArmStoreHooks(&error)) {
        err << "floorfall: " << error << '\n';
        return 2;
    }
    // Held until the run's last save: a second copy on the same folder would save over this one's.
    engine::FolderLock lock;
    if (!lock.Take(dataDir, 0, &error)) {
        err << "floorfall: " << error << '\n';
        return lock.heldElsewhere() ? 2 : 1;
    }
    // Before the game starts: a film that cannot be made leaves everything untouched.
    VideoRecorder film;
    if (!options.video.file.empty() && !film.Start(options.video, FilmFolder(dataDir), &error)) {
        err << "floorfall: " << error << '\n';
        return 1;
    }
    // Before the storage opens: the attempt keeps the files as the run found them.
    AttemptRecorder recorder(RecordingFor(options, dataDir), err);
    // Only a script asks for dumps; without one the services' records go to events.jsonl alone.
    bool dumps = fromInput || std::any_of(commands.begin(), commands.end(), [](const NumberedCommand& c) {
                     return c.command.kind == ScriptCommand::Kind::Dump;
                 });
    // The whole run is laid out for the screenshot's shape, as a window of that shape is: what the game
    // places by the screen's edges (the banner's tower) follows them from the first frame.
    if (!options.screenshotFile.empty())
        engine::Camera::SetVisibleArea(render::VisibleArea(
            render::FitScreen(float(options.screenshotWidth), float(options.screenshotHeight))));
    if (int status = StartHeadlessGame(options, dataDir, dumps, start, &error)) {
        err << error << '\n';
        return status;
    }
    recorder.Begin();
    bool filming = !options.video.file.empty();
    if (filming && !options.mute) film.AttachSound(Corvane::SdkServices::Get()->Sound());

    bool scripted = !options.scriptFile.empty();
    std::optional<double> limit = options.maxSeconds;
    if (!scripted && !limit && !options.autoplay) limit = kDefaultSeconds;
    std::optional<int64_t> budget;
    if (limit) budget = FramesFor(*limit);
    HeadlessRunner runner(out, err, budget, options.levelFile);
    runner.AfterEachFrame([&recorder, &film, filming] {
        recorder.AfterFrame();
        if (filming) film.AfterFrame();
    });
    // The self-playing run speaks in its own short lines; the log stays in memory for dumps.
    if (options.autoplay && !options.echo) engine::Log::SetEcho(false);
    // Whether the time ran out before the script or the self-playing player was done; a run without
    // either simply lasts its time. Standard input may always have had more to say.
    bool cutShort = false;
    if (options.autoplay) {
        Autoplayer player(runner, out);
        std::vector<LevelResult> results = player.Play(options.levels);
        PrintSummary(results, player.CoinsEarned(), out);
        cutShort = runner.finished() && !runner.quit() && static_cast<int>(results.size()) < options.levels;
    } else if (fromInput) {
        if (!RunScriptStream(in, kStandardInputName, runner, err)) return 2;
        cutShort = runner.finished() && !runner.quit();
    } else if (scripted) {
        for (const NumberedCommand& numbered : commands)
            runner.Execute(numbered.command, numbered.where);
        cutShort = runner.cutShort();
    } else {
        runner.RunFrames(*budget);
    }
    recorder.Finish();
    // A clean end writes the storage, as the platform does when an application quits.
    bool saved = engine::Prefs::Save();
    bool filmed = !filming || film.Finish(&error);
    if (!filmed) err << "floorfall: " << error << '\n';
    if (!saved || engine::Prefs::FailedSaves() > 0) recorder.Report(AttemptRecorder::SaveFailure());
    if (int signal = EndingSignals::Caught()) {
        err << "floorfall: " << EndingSignals::Name(signal) << " ended the run before its end" << std::endl;
        return 128 + signal;
    }
    if (cutShort)
        err << "floorfall: --max-seconds " << *options.maxSeconds
            << " reached; the run stopped before its end" << std::endl;
    if (int failed = engine::Prefs::FailedSaves()) {
        err << "floorfall: " << failed << (failed == 1 ? " save" : " saves")
            << " failed, the record above is not on disk (last: " << engine::Prefs::LastSaveFailure() << ")"
            << std::endl;
        return 1;
    }
    if (!saved || !filmed || runner.refused() > 0) return 1;
    if (!options.screenshotFile.empty() &&
        !render::Screenshot(options.screenshotFile, GameDrawing(), error,
                            {options.screenshotWidth, options.screenshotHeight})) {
        err << "floorfall: " << error << '\n';
        return 1;
    }
    return cutShort ? 3 : 0;
}

// The frame length must stay the constant asserted above, or the seconds converted by FramesFor
// would no longer match the frames that are run.
engine::WorldDef GameWorldDef() {
    engine::WorldDef def;
    def.headlessFrame = engine::Engine::kHeadlessFrame;
    def.physics.step = engine::Engine::kPhysicsStep;
    def.screenWidth = engine::Camera::kScreenWidth;
    def.screenHeight = engine::Camera::kScreenHeight;
    return def;
}

// ---- The runner: frames and commands --------------------------------------------------------------------

HeadlessRunner::HeadlessRunner(std::ostream& out, std::ostream& err, std::optional<int64_t> frameBudget,
                               std::string levelFile)
    : out_(out), err_(err), framesLeft_(frameBudget), levelFile_(std::move(levelFile)) {
    // A budget of zero or less is finished before the first frame. Without a budget this is false,
    // and nothing later sets it.
    finished_ = framesLeft_ && *framesLeft_ <= 0;
}

bool HeadlessRunner::Step() {
    // An ending signal ends the run as its time would, without calling it cut short by --max-seconds.
    if (!finished_ && EndingSignals::Caught()) finished_ = true;
    if (finished_ && EndingSignals::Caught()) return false;
    if (finished_) {
        cutShort_ = !quit_;
        return false;
    }
    engine::Engine::Step();
    if (afterFrame_) afterFrame_();
    if (framesLeft_ && --*framesLeft_ <= 0) finished_ = true;
    if (engine::Application::TakeQuitRequest()) finished_ = quit_ = true;
    return true;
}

void HeadlessRunner::RunFrames(int64_t frames) {
    // The count is tested before Step, so asking for exactly the frames that are left does not
    // mark the run as cut short.
    for (int64_t i = 0; i < frames && Step(); ++i) {
    }
}

void HeadlessRunner::Execute(const ScriptCommand& command, const std::string& where) {
    using Kind = ScriptCommand::Kind;
    if (finished_) {
        cutShort_ = !quit_;
        return;
    }
    switch (command.kind) {
    case Kind::Wait:
    case Kind::Frames:
        RunFrames(command.frames);
        break;
    case Kind::Press:
        engine::Input::QueuePointerDown(command.point);
        Step();
        break;
    case Kind::Move:
        engine::Input::QueuePointerMove(command.point);
        Step();
        break;
    case Kind::Release:
        engine::Input::QueuePointerUp(command.point);
        Step();
        break;
    case Kind::Key:
        engine::Input::QueueKeyDown(command.name);
        if (!Step()) return;
        engine::Input::QueueKeyUp(command.name);
        Step();
        break;
    case Kind::DragHero:
        DragHero(command, where);
        break;
    case Kind::Tap:
        Tap(command.name, where);
        break;
    case Kind::Toggle:
        Toggle(command.name, where);
        break;
    case Kind::Choose:
        Choose(command.name, command.index, where);
        break;
    case Kind::Slide:
        Slide(command.name, command.value, where);
        break;
    case Kind::Dump:
        Dump();
        break;
    }
}

// ---- Drags, taps and the other widgets ------------------------------------------------------------------

void HeadlessRunner::DragHero(const ScriptCommand& command, const std::string& where) {
    std::vector<TowerView> layout = LevelLayout();
    Slot* target = SlotAt(layout, command.tower, command.floor, command.slot);
    Character* hero = FindHero();
    engine::Camera* camera = engine::Camera::Main();
    engine::BoxCollider* collider = hero ? hero->boxCollider.get() : nullptr;
    std::string problem;
    if (!target)
        problem = MissingSlot(layout, command);
    else if (!hero)
        problem = "drag-hero: the scene has no hero";
    else if (!collider)
        problem = "drag-hero: the hero has no collider to press";
    else if (!camera)
        problem = "drag-hero: the scene has no camera";
    if (!problem.empty()) {
        Refuse(where, problem);
        return;
    }

    engine::Vec2 from = OnScreen(*camera, collider->worldCenter());
    // Held as a Ref because the slot may go away while frames run; the drag then carries on to the
    // last known point.
    engine::Ref<Slot> slot(target);
    engine::Vec2 to = OnScreen(*camera, target->transform()->position());
    engine::Input::QueuePointerDown(from);
    if (!Step()) return;
    for (int i = 1; i <= kDragFrames; ++i) {
        // Follow the slot on screen while the camera or the tower moves.
        if (engine::Camera* now = engine::Camera::Main(); now && slot)
            to = OnScreen(*now, slot->transform()->position());
        // The start stays fixed while the end may move, and the fraction grows to exactly 1, so
        // the last move lands on the latest target point.
        engine::Input::QueuePointerMove(from + (to - from) * (float(i) / kDragFrames));
        if (!Step()) return;
    }
    engine::Input::QueuePointerUp(to);
    if (!Step()) return;
    // Gives the game one frame beyond the release before the next command runs.
    Step();
}

engine::Button* HeadlessRunner::Reachable(const std::string& verb, const std::string& name,
                                          const std::string& where) {
    engine::Button* button = nullptr;
    for (engine::Button* b : engine::PressableButtons())
        if (b->gameObject()->name() == name) {
            button = b;
            break;
        }
    if (!button) {
        bool exists = false;
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true))
            exists = exists || b->gameObject()->name() == name;
        Refuse(where, (exists ? verb + ": the button " + engine::Quoted(name) + " cannot be pressed now"
                              : verb + ": no button named " + engine::Quoted(name)) +
                          ReachableNow(name));
        return nullptr;
    }
    // The press goes to the topmost widget there, as a finger's would: an advert or a dialog over it
    // would take it, so the command is refused rather than pressing something else.
    if (!engine::ReachablePoint(*button)) {
        Refuse(where, verb + ": the button " + engine::Quoted(name) + " " + Unreachable(*button));
        return nullptr;
    }
    return button;
}

// Press and release take a frame each, so the game sees them apart. False means that the budget
// did not allow the whole tap.
bool HeadlessRunner::TapAt(engine::Vec2 point) {
    engine::Input::QueuePointerDown(point);
    if (!Step()) return false;
    engine::Input::QueuePointerUp(point);
    return Step();
}

bool HeadlessRunner::DragAt(engine::Vec2 from, engine::Vec2 to) {
    constexpr int kMoves = 4;
    engine::Input::QueuePointerDown(from);
    if (!Step()) return false;
    for (int i = 1; i <= kMoves; ++i) {
        // The moves fall at a quarter, half, three quarters and the full way: from 0 to 100 that
        // is 25, 50, 75 and 100. With the press and release a drag takes six frames.
        engine::Input::QueuePointerMove(from + (to - from) * (float(i) / kMoves));
        if (!Step()) return false;
    }
    engine::Input::QueuePointerUp(to);
    return Step();
}

void HeadlessRunner::Tap(const std::string& name, const std::string& where) {
    if (engine::Button* button = Reachable("tap", name, where)) TapAt(*engine::ReachablePoint(*button));
}

void HeadlessRunner::Toggle(const std::string& name, const std::string& where) {
    engine::Button* button = Reachable("toggle", name, where);
    if (!button) return;
    if (!dynamic_cast<engine::Toggle*>(button)) {
        Refuse(where, "toggle: " + engine::Quoted(name) + " is not a switch");
        return;
    }
    TapAt(*engine::ReachablePoint(*button));
}

void HeadlessRunner::Choose(const std::string& name, int index, const std::string& where) {
    engine::Button* button = Reachable("choose", name, where);
    if (!button) return;
    // Held as a Ref because the taps and drags below run frames in which the list may go away.
    engine::Ref<engine::Dropdown> list(dynamic_cast<engine::Dropdown*>(button));
    if (!list) {
        Refuse(where, "choose: " + engine::Quoted(name) + " is not a drop-down list");
        return;
    }
    int count = static_cast<int>(list->options.size());
    // Options count from 0, so a list of 3 accepts 0, 1 and 2.
    if (index >= count) {
        Refuse(where, "choose: " + engine::Quoted(name) + " has " + std::to_string(count) +
                          " options, numbered from 0");
        return;
    }
    // A list that is already open is not tapped again.
    if (!list->expanded() && !TapAt(list->ScreenCenter())) return;
    // Drag the open list, at most a list's height at a time, until the option is in view; then tap it.
    engine::Vec2 row;
    // RowCenter fills `row` only once the option is in view. The guard allows at most count + 1
    // drags, so a list that does not scroll cannot keep the run here for good.
    for (int guard = 0; list && list->expanded() && !list->RowCenter(index, &row) && guard <= count;
         ++guard) {
        int first = list->firstRow();
        int shown = list->RowCount();
        // The distance to the nearest edge of the view: with rows 0 to 4 shown, option 12 is 8
        // rows away, cut to 4 by the clamp; with rows 6 to 10 shown, option 2 is -4.
        int rows = index < first ? index - first : index - (first + shown - 1);
        rows = std::clamp(rows, 1 - shown, shown - 1);
        engine::Vec2 from = list->ListCenter();
        // The list's own height stands for one row, so the drag covers that height times the
        // number of rows.
        if (!DragAt(from, from - engine::Vec2{0, list->size.y * static_cast<float>(rows)})) return;
    }
    // Tested again because the list may have closed or gone away during the drags.
    if (!list || !list->RowCenter(index, &row)) {
        Refuse(where, "choose: the list " + engine::Quoted(name) + " did not open");
        return;
    }
    TapAt(row);
}

void HeadlessRunner::Slide(const std::string& name, float value, const std::string& where) {
    engine::Button* button = Reachable("slide", name, where);
    if (!button) return;
    auto* slider = dynamic_cast<engine::Slider*>(button);
    if (!slider) {
        Refuse(where, "slide: " + engine::Quoted(name) + " is not a slider");
        return;
    }
    // Both ends are allowed. A value outside them is refused, not clamped, so a script cannot end
    // up with a different value unnoticed.
    if (value < slider->minValue || value > slider->maxValue) {
        Refuse(where, "slide: " + engine::Quoted(name) + " runs from " + core::FloatText(slider->minValue) +
                          " to " + core::FloatText(slider->maxValue));
        return;
    }
    float y = slider->ScreenCenter().y;
    // Starts where the track places the current value and ends where it places the wanted one, at
    // the same height throughout.
    DragAt({slider->TrackX(slider->value()), y}, {slider->TrackX(value), y});
}

// Does not stop the run. The count makes RunHeadless return 1 at the end, and the flush lets a
// driving program read the reason at once.
void HeadlessRunner::Refuse(const std::string& where, const std::string& problem) {
    err_ << where << ": " << problem << std::endl;
    ++refused_;
}

std::string HeadlessRunner::SceneName() const {
    std::string name = engine::SceneManager::GetActiveScene()->name();
    // With --level every listed scene plays the one file: name that, not the list's entry.
    bool levelScene = name != "Loading" && name != "Main" && !content::IsNamedScene(name);
    // Loading, Main and the scenes content::IsNamedScene knows keep their own names, as does any
    // scene when no level file was given.
    return levelScene && !levelFile_.empty() ? levelFile_ : name;
}

void HeadlessRunner::Dump() {
    nlohmann::ordered_json dump = TakeDump();
    // Overwrites the member TakeDump has already set, which keeps its place in the ordered output.
    dump["scene"] = SceneName();
    // Flushed so that a program driving the game through a pipe gets the whole line before it
    // sends its next command.
    out_ << engine::Json::Dump(dump) << '\n' << std::flush;
}

} // namespace app
