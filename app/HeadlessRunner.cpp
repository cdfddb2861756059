#include "app/HeadlessRunner.h"

#include "app/Autoplay.h"
#include "core/GameData.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>

#include "app/Dump.h"
#include "app/LevelLayout.h"
#include "battle/Character.h"
#include "battle/Slot.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screenshot.h"

namespace app {
namespace {

constexpr double kDefaultSeconds = 10;
static_assert(engine::Engine::kHeadlessFrame == 1.0f / 60.0f, "FramesFor counts frames of 1/60 s");

engine::Vec2 OnScreen(const engine::Camera& camera, engine::Vec3 world) {
    engine::Vec3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

// Why drag-hero has no slot at these indices, naming the first index that is out of range.
std::string MissingSlot(const std::vector<TowerView>& layout, const ScriptCommand& c) {
    auto count = [](size_t n, const std::string& what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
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

void RunScript(std::istream& script, const std::string& name, HeadlessRunner& runner, std::ostream& err) {
    std::string line;
    int number = 0;
    while (!runner.finished() && std::getline(script, line)) {
        ++number;
        std::string where = name + ":" + std::to_string(number);
        ScriptCommand command;
        std::string error;
        switch (ParseScriptLine(line, &command, &error)) {
        case ScriptLine::Nothing:
            break;
        case ScriptLine::Error:
            err << where << ": " << error << std::endl;
            break;
        case ScriptLine::Command:
            runner.Execute(command, where);
            break;
        }
    }
}

void PrintSummary(const std::vector<LevelResult>& results, std::ostream& out) {
    int won = 0, lost = 0, stuck = 0;
    for (const LevelResult& r : results)
        (r.won ? won : r.stuck ? stuck : lost) += 1;
    out << "autoplay: " << results.size() << " levels, " << won << " won, " << lost << " lost";
    if (stuck) out << ", " << stuck << " stuck";
    out << "; record " << engine::Json::ToJson(GameData::Shipped()) << std::endl;
}

} // namespace

int64_t FramesFor(double seconds) {
    return std::llround(seconds * 60.0);
}

int RunHeadless(const HeadlessOptions& options, const SceneStarter& start, std::istream& in,
                std::ostream& out, std::ostream& err) {
    engine::World world(GameWorldDef());
    return RunHeadless(world, options, start, in, out, err);
}

int RunHeadless(engine::World& world, const HeadlessOptions& options, const SceneStarter& start,
                std::istream& in, std::ostream& out, std::ostream& err) {
    if (&engine::World::Current() != &world) {
        err << "floorfall: the headless run's world is not the current one\n";
        return 2;
    }
    std::ifstream file;
    std::istream* script = nullptr;
    std::string scriptName;
    if (options.scriptFile == "-") {
        script = &in;
        scriptName = "<stdin>";
    } else if (!options.scriptFile.empty()) {
        file.open(options.scriptFile);
        if (!file) {
            err << "floorfall: cannot read the script '" << options.scriptFile << "'\n";
            return 2;
        }
        script = &file;
        scriptName = options.scriptFile;
    }

    engine::Prefs::Open(options.dataDir.empty() ? engine::Prefs::DefaultDataDir() : options.dataDir);
    engine::Random::InitState(options.seed);
    std::string error;
    if (!start(options, error)) {
        err << error << '\n';
        return 2;
    }

    std::optional<double> limit = options.maxSeconds;
    if (!script && !limit && !options.autoplay) limit = kDefaultSeconds;
    std::optional<int64_t> budget;
    if (limit) budget = FramesFor(*limit);
    HeadlessRunner runner(out, err, budget);
    // The self-playing run speaks in its own short lines; the log stays in memory for dumps.
    if (options.autoplay) engine::Log::SetEcho(false);
    if (options.autoplay)
        PrintSummary(Autoplayer(runner, out).Play(options.levels), out);
    else if (script)
        RunScript(*script, scriptName, runner, err);
    else
        runner.RunFrames(*budget);
    // A clean end writes the storage, as the platform does when an application quits.
    if (!engine::Prefs::Save()) return 1;
    if (!options.screenshotFile.empty() && !render::Screenshot(options.screenshotFile, error)) {
        err << "floorfall: " << error << '\n';
        return 1;
    }
    return 0;
}

engine::WorldDef GameWorldDef() {
    engine::WorldDef def;
    def.headlessFrame = engine::Engine::kHeadlessFrame;
    def.physics.step = engine::Engine::kPhysicsStep;
    def.screenWidth = engine::Camera::kScreenWidth;
    def.screenHeight = engine::Camera::kScreenHeight;
    return def;
}

HeadlessRunner::HeadlessRunner(std::ostream& out, std::ostream& err, std::optional<int64_t> frameBudget)
    : out_(out), err_(err), framesLeft_(frameBudget) {
    finished_ = framesLeft_ && *framesLeft_ <= 0;
}

bool HeadlessRunner::Step() {
    if (finished_) return false;
    engine::Engine::Step();
    if (framesLeft_ && --*framesLeft_ <= 0) finished_ = true;
    return true;
}

void HeadlessRunner::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && Step(); ++i) {
    }
}

void HeadlessRunner::Execute(const ScriptCommand& command, const std::string& where) {
    using Kind = ScriptCommand::Kind;
    if (finished_) return;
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
    case Kind::Dump:
        Dump();
        break;
    }
}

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
        err_ << where << ": " << problem << std::endl;
        return;
    }

    engine::Vec2 from = OnScreen(*camera, collider->worldCenter());
    engine::Ref<Slot> slot(target);
    engine::Vec2 to = OnScreen(*camera, target->transform()->position());
    engine::Input::QueuePointerDown(from);
    if (!Step()) return;
    for (int i = 1; i <= kDragFrames; ++i) {
        // Follow the slot on screen while the camera or the tower moves.
        if (engine::Camera* now = engine::Camera::Main(); now && slot)
            to = OnScreen(*now, slot->transform()->position());
        engine::Input::QueuePointerMove(from + (to - from) * (float(i) / kDragFrames));
        if (!Step()) return;
    }
    engine::Input::QueuePointerUp(to);
    if (!Step()) return;
    Step();
}

void HeadlessRunner::Tap(const std::string& name, const std::string& where) {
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
        err_ << where << ": tap: "
             << (exists ? "the button '" + name + "' cannot be pressed now"
                        : "no button named '" + name + "'")
             << std::endl;
        return;
    }
    engine::Vec2 center = button->ScreenCenter();
    engine::Input::QueuePointerDown(center);
    if (!Step()) return;
    engine::Input::QueuePointerUp(center);
    Step();
}

void HeadlessRunner::Dump() {
    out_ << TakeDumpLine() << '\n' << std::flush;
}

} // namespace app
