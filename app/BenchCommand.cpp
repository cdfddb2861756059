// The figures of `floorfall bench`: the self-playing run against the clock, an idle level's frame, the
// build of large levels (linear in their size), the headless process's memory and libraries, the sound
// synthesis a window waits for, and the binary. The window's figures need a display and an empty reference
// window: bench/measure.sh.
#include "app/BenchCommand.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <ostream>
#include <set>
#include <sstream>

#include "app/DataFolder.h"
#include "app/HeadlessRunner.h"
#include "app/TemporaryDataFolder.h"
#include "content/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/SoundBank.h"

namespace {

std::atomic<int64_t> allocationCount{0};

void* Allocate(std::size_t size) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

} // namespace

// Every plain form is replaced, so that whatever one form allocates another may free.
void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Row {
    std::string figure;
    double value = 0;
    std::string unit;
    std::string goal;
    bool measured = true;
    bool met = true;
    std::string note;
};

struct Sizes {
    int autoplayLevels = 200;
    int idleFrames = 600;
    int buildColumns[2] = {40, 80};
};

// A world with the game started on a fresh data folder, as a headless run starts it.
struct GameRun {
    explicit GameRun(const std::string& levelFile) : world(GameWorldDef()) {
        engine::Log::SetEcho(false);
        engine::Prefs::Open(folder.path());
        engine::Random::InitState(0);
        started = content::StartGame({GameDataFolder(), levelFile}, error);
    }
    TemporaryDataFolder folder;
    engine::World world;
    std::string error;
    bool started = false;
};

Row Autoplay(int levels) {
    Row row{"headless, autoplay " + std::to_string(levels) + " levels, game time / wall time",
            0,
            "x",
            ">= 3000",
            true,
            true,
            ""};
    TemporaryDataFolder folder;
    engine::World world(GameWorldDef());
    HeadlessOptions options;
    options.dataDir = folder.path();
    options.autoplay = true;
    options.levels = levels;
    std::ostringstream quiet;
    std::istringstream none;
    auto start = [](const HeadlessOptions& o, std::string& error) {
        return content::StartGame({GameDataFolder(), o.levelFile}, error);
    };
    Clock::time_point began = Clock::now();
    int status = RunHeadless(world, options, start, none, quiet, quiet);
    double wall = SecondsSince(began);
    double game = static_cast<double>(engine::Time::frameCount()) / 60.0;
    row.value = wall > 0 ? game / wall : 0;
    row.met = status == 0 && row.value >= 3000;
    row.note = std::to_string(engine::Time::frameCount()) + " frames in " + std::to_string(wall) + " s";
    return row;
}

// A shipped level waiting for the player: what a frame costs when nothing changes.
std::vector<Row> IdleLevel(int frames) {
    Row step{"engine step per frame, idle shipped level", 0, "us", "<= 3", true, true, ""};
    Row allocations{"allocations per idle frame", 0, "", "0", true, true, ""};
    GameRun run("");
    if (!run.started) {
        step.measured = allocations.measured = false;
        step.note = allocations.note = run.error;
        return {step, allocations};
    }
    engine::Engine::StepSeconds(5); // the loading scene, the level, its first fights of numbers counting
    int64_t before = AllocationsSoFar();
    Clock::time_point began = Clock::now();
    engine::Engine::StepFrames(frames);
    double wall = SecondsSince(began);
    allocations.value = static_cast<double>(AllocationsSoFar() - before) / frames;
    step.value = wall / frames * 1e6;
    step.met = step.value <= 3;
    allocations.met = allocations.value == 0;
    step.note = "scene " + engine::SceneManager::GetActiveScene()->name();
    return {step, allocations};
}

// Columns of enemy towers 20 floors high, the hero's tower first and a boss last.
std::string WriteLevel(const std::string& folder, int columns) {
    std::string path = folder + "/bench_" + std::to_string(columns) + "x20.csv";
    std::ofstream file(path);
    for (int c = 0; c < columns; ++c)
        file << (c ? "," : "") << "Tower " << c;
    file << '\n';
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c) file << ',';
            if (c == 0 && r == 0) file << "Player=5";
            if (c == columns - 1 && r == 0) file << "Boss=99999";
            if (c > 0 && c < columns - 1) file << "Normal=" << (r + c);
        }
        file << '\n';
    }
    return path;
}

// The slowest frame while the level loads: the one that builds it and starts its figures.
double BuildSeconds(const std::string& levelFile, std::string& error) {
    GameRun run(levelFile);
    if (!run.started) {
        error = run.error;
        return 0;
    }
    double slowest = 0;
    for (int i = 0; i < 240; ++i) {
        Clock::time_point began = Clock::now();
        engine::Engine::Step();
        slowest = std::max(slowest, SecondsSince(began));
    }
    return slowest;
}

std::vector<Row> LevelBuild(const int (&columns)[2]) {
    TemporaryDataFolder folder;
    std::string error;
    double small = BuildSeconds(WriteLevel(folder.path(), columns[0]), error);
    double large = BuildSeconds(WriteLevel(folder.path(), columns[1]), error);
    Row build{"level build, " + std::to_string(columns[1]) + "x20 floors",
              large * 1000,
              "ms",
              "<= 50",
              true,
              true,
              ""};
    build.met = build.value <= 50;
    Row growth{"level build, " + std::to_string(columns[1]) + "x20 / " + std::to_string(columns[0]) + "x20",
               small > 0 ? large / small : 0,
               "x",
               "about 2 (linear)",
               true,
               true,
               ""};
    growth.met = growth.value <= 2.6;
    if (!error.empty()) build.measured = growth.measured = false, build.note = error;
    return {build, growth};
}

double StatusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1);
    return 0;
}

int SharedLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line))
        if (auto slash = line.find('/');
            slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            libraries.insert(line.substr(slash));
    return static_cast<int>(libraries.size());
}

Row Memory() {
    Row row{"headless resident memory (peak)", StatusKilobytes("VmHWM") / 1024, "MB", "<= 6", true, true, ""};
    row.met = row.value <= 6;
    row.note = std::to_string(SharedLibraries()) + " shared libraries loaded";
    return row;
}

Row Binary() {
    Row row{"stripped binary", 0, "MB", "<= 2", true, true, ""};
    std::error_code ignored;
    std::string self = std::filesystem::read_symlink("/proc/self/exe", ignored).string();
    TemporaryDataFolder folder;
    std::string stripped = folder.path() + "/floorfall";
    std::string command = "strip -o '" + stripped + "' '" + self + "' 2>/dev/null";
    if (self.empty() || std::system(command.c_str()) != 0) {
        row.measured = false;
        row.note = "strip not found";
        return row;
    }
    row.value = static_cast<double>(std::filesystem::file_size(stripped, ignored)) / (1024 * 1024);
    row.met = row.value <= 2;
    return row;
}

// What the window spends on its sounds before the first frame: the bank synthesised for a 48 kHz device,
// the fastest of three.
Row SoundSynthesis() {
    constexpr int kRate = 48000;
    double best = 0;
    size_t samples = 0;
    for (int i = 0; i < 3; ++i) {
        Clock::time_point start = Clock::now();
        services::SoundBank bank = services::SoundBank::Synthesise(kRate);
        double seconds = SecondsSince(start);
        best = i == 0 ? seconds : std::min(best, seconds);
        samples = bank.Find(services::SoundBank::kMusic)->samples.size();
        for (const std::string& name : services::SoundBank::EffectNames())
            samples += bank.Find(name)->samples.size();
    }
    Row row{"sound synthesis at window start, 48 kHz", best * 1000, "ms", "<= 20", true, best <= 0.02, ""};
    double sound = static_cast<double>(samples) / kRate;
    std::ostringstream note;
    note << sound << " s of sound (" << samples * sizeof(float) / 1024 << " KB), "
         << static_cast<int>(sound / best) << " times faster than it plays";
    row.note = note.str();
    return row;
}

std::vector<Row> Elsewhere() {
    const char* window = "needs a display and the empty reference window: bench/measure.sh";
    const char* google = "Google Benchmark targets in bench/ (floorfall_bench_engine)";
    return {
        {"window frame work during a fight / empty window", 0, "x", "<= 1.3", false, true, window},
        {"window CPU per frame, all threads / empty window", 0, "x", "<= 3", false, true, window},
        {"window first frame / empty window", 0, "x", "<= 1.1", false, true, window},
        {"window resident memory / empty window", 0, "x", "<= 1.1", false, true, window},
        {"event raise / libsigc++ 3, tween update / libtweeny", 0, "x", "<= 1.0", false, true, google},
    };
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

void PrintPlain(const std::vector<Row>& rows, std::ostream& out) {
    for (const Row& r : rows) {
        char value[64];
        if (r.measured)
            std::snprintf(value, sizeof value, "%.4g %s", r.value, r.unit.c_str());
        else
            std::snprintf(value, sizeof value, "not measured");
        out << r.figure << ": " << value << " (goal " << r.goal << ")"
            << (r.measured ? (r.met ? " met" : " not met") : "") << (r.note.empty() ? "" : "; " + r.note)
            << '\n';
    }
}

void PrintJson(const std::vector<Row>& rows, std::ostream& out) {
    out << "{\"rows\":[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        out << (i ? "," : "") << "{\"figure\":" << Quoted(r.figure)
            << ",\"measured\":" << (r.measured ? "true" : "false");
        if (r.measured)
            out << ",\"value\":" << r.value << ",\"unit\":" << Quoted(r.unit)
                << ",\"met\":" << (r.met ? "true" : "false");
        out << ",\"goal\":" << Quoted(r.goal) << ",\"note\":" << Quoted(r.note) << "}";
    }
    out << "]}\n";
}

} // namespace

int64_t AllocationsSoFar() {
    return allocationCount.load(std::memory_order_relaxed);
}

int RunBench(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    Sizes sizes;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg == "--short") {
            sizes.autoplayLevels = 20;
            sizes.idleFrames = 120;
        } else {
            err << "floorfall: bench takes --short and --json, not '" << arg << "'\nsee floorfall --help\n";
            return 2;
        }
    }
    std::vector<Row> rows;
    rows.push_back(Autoplay(sizes.autoplayLevels));
    rows.push_back(Memory()); // read before the large levels are built
    for (Row& r : IdleLevel(sizes.idleFrames))
        rows.push_back(r);
    for (Row& r : LevelBuild(sizes.buildColumns))
        rows.push_back(r);
    rows.push_back(SoundSynthesis());
    rows.push_back(Binary());
    for (Row& r : Elsewhere())
        rows.push_back(r);
    json ? PrintJson(rows, out) : PrintPlain(rows, out);
    // Only what does not depend on the machine's speed fails the run.
    const Row& idle = rows[3];
    return idle.measured && idle.value > 0 ? 1 : 0;
}

} // namespace app
