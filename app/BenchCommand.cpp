// The figures of `floorfall bench`: the self-playing run against the clock, an idle level's frame, the
// build of large levels (linear in their size), a headless run's memory and libraries, the sound synthesis
// a window waits for, the binary, and the engine's events and tweens against libsigc++ and libtweeny (the
// Google Benchmark target built beside the binary), and the window against an empty reference window
// (bench/measure.sh, where Xvfb or a display is there).
#include "app/BenchCommand.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "app/DataFolder.h"
#include "app/HeadlessRunner.h"
#include "app/TemporaryDataFolder.h"
#include "content/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/SoundBank.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// ---- Clocks and rows ------------------------------------------------------------------------------------

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// This process's CPU time: beside a wall time, it shows how much of it a busy machine took away.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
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
    int memoryLevels = 10; // the demo's run
    int memoryRuns = 5;    // the median is kept: see HeadlessProcess
    int repetitions = 10;  // of each Google Benchmark case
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

// ---- Headless play and the level build ------------------------------------------------------------------

// Against the CPU time the run had: the wall time also holds what the saves waited for the disk, which a
// busy disk stretches without the game doing more; its share is told beside.
Row Autoplay(int levels) {
    Row row{"headless, autoplay " + std::to_string(levels) + " levels, game time / CPU time",
            0,
            "x",
            ">= 10000",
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
    double cpuBefore = CpuSeconds();
    int status = RunHeadless(world, options, start, none, quiet, quiet);
    double wall = SecondsSince(began);
    double cpu = CpuSeconds() - cpuBefore;
    double game = static_cast<double>(engine::Time::frameCount()) / 60.0;
    row.value = cpu > 0 ? game / cpu : 0;
    row.met = status == 0 && row.value >= 10000;
    const double saving = engine::Prefs::SecondsSaving();
    char note[200];
    std::snprintf(
        note, sizeof note,
        "%lld frames, %.3f s of CPU in %.3f s (%.0f x the wall time); %.3f s saving to disk, %.0f %% "
        "of the wall time",
        static_cast<long long>(engine::Time::frameCount()), cpu, wall, wall > 0 ? game / wall : 0, saving,
        wall > 0 ? saving / wall * 100 : 0);
    row.note = note;
    return row;
}

// What a shell command prints; `status` is its exit status as pclose tells it, -1 when it did not start.
std::string OutputOf(const std::string& command, int& status) {
    std::string text;
    status = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        status = pclose(pipe);
    }
    return text;
}

// The child's figure: it prints "allocations per frame: X".
Row IdleAllocationsRow(int frames, const std::string& self) {
    Row row{"allocations per idle frame", 0, "", "0", true, true, ""};
    std::string counter =
        (std::filesystem::path(self).parent_path() / "floorfall_bench_allocations").string();
    if (access(counter.c_str(), X_OK) != 0) {
        row.measured = false;
        row.note = "floorfall_bench_allocations is not built beside " + self;
        return row;
    }
    int status;
    std::string text = OutputOf("'" + counter + "' --frames " + std::to_string(frames) + " 2>&1", status);
    const std::string label = "allocations per frame: ";
    size_t at = text.find(label);
    if (at == std::string::npos) {
        row.measured = false;
        row.note = "floorfall_bench_allocations printed no figure: " + text.substr(0, text.find('\n'));
        return row;
    }
    row.value = std::atof(text.c_str() + at + label.size());
    row.met = row.value == 0;
    return row;
}

// A shipped level waiting for the player: what a frame costs when nothing changes. Its allocations are
// counted by floorfall_bench_allocations beside `self`, whose allocator counts them.
std::vector<Row> IdleLevel(int frames, const std::string& self) {
    Row step{"engine step per frame, idle shipped level", 0, "us", "<= 3", true, true, ""};
    Row allocations = IdleAllocationsRow(frames, self);
    GameRun run("");
    if (!run.started) {
        step.measured = false;
        step.note = run.error;
        return {step, allocations};
    }
    engine::Engine::StepSeconds(5); // the loading scene, the level, its first fights of numbers counting
    Clock::time_point began = Clock::now();
    engine::Engine::StepFrames(frames);
    double wall = SecondsSince(began);
    step.value = wall / frames * 1e6;
    step.met = step.value <= 3;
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

struct FrameTime {
    double wall = 0, cpu = 0;
};

// The slowest frame while the level loads: the one that builds it and starts its figures.
FrameTime BuildSeconds(const std::string& levelFile, std::string& error) {
    GameRun run(levelFile);
    if (!run.started) {
        error = run.error;
        return {};
    }
    FrameTime slowest;
    for (int i = 0; i < 240; ++i) {
        Clock::time_point began = Clock::now();
        double cpu = CpuSeconds();
        engine::Engine::Step();
        FrameTime frame{SecondsSince(began), CpuSeconds() - cpu};
        if (frame.wall > slowest.wall) slowest = frame;
    }
    return slowest;
}

std::vector<Row> LevelBuild(const int (&columns)[2]) {
    TemporaryDataFolder folder;
    std::string error;
    double small = BuildSeconds(WriteLevel(folder.path(), columns[0]), error).wall;
    FrameTime largeFrame = BuildSeconds(WriteLevel(folder.path(), columns[1]), error);
    double large = largeFrame.wall;
    Row build{"level build, " + std::to_string(columns[1]) + "x20 floors",
              large * 1000,
              "ms",
              "<= 50",
              true,
              true,
              ""};
    build.met = build.value <= 50;
    char note[64];
    std::snprintf(note, sizeof note, "%.1f ms of CPU", largeFrame.cpu * 1000);
    build.note = note;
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

// ---- Child processes: the binary, its libraries, the sound ----------------------------------------------

// What a child process of `binary` used: its peak resident memory and, when asked for, every shared
// library the dynamic loader opened for it, at start or later (the loader's own listing costs memory, so
// the two are measured in separate runs).
struct ChildRun {
    bool ran = false;
    double peakMegabytes = 0;
    std::set<std::string> libraries;
};

ChildRun RunAndWatch(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& folder, bool listLibraries) {
    ChildRun run;
    const std::string loaderLog = folder + "/loader";
    pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        if (listLibraries) {
            setenv("LD_DEBUG", "files", 1);
            setenv("LD_DEBUG_OUTPUT", loaderLog.c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;
    // The loader writes "file=NAME [0];  needed by ..." or "...dynamically loaded by ..." per library.
    std::ifstream log(loaderLog + "." + std::to_string(pid));
    std::string line;
    while (std::getline(log, line))
        if (auto at = line.find("file="); at != std::string::npos)
            run.libraries.insert(line.substr(at + 5, line.find(' ', at) - at - 5));
    return run;
}

bool DisplaySoundOrWeb(const std::string& library) {
    for (const char* kind : {"libSDL", "libGL", "libOpenGL", "libEGL", "libgbm", "libdrm", "libX", "libxcb",
                             "libwayland", "libdecor", "libasound", "libpulse", "libcurl"})
        if (library.rfind(kind, 0) == 0) return true;
    return false;
}

// Which build a figure of this binary belongs to: its size and memory depend on it.
std::string BuildOf(const std::string& binary, bool measuringSelf) {
    if (!measuringSelf) return binary;
    std::string type = FLOORFALL_BUILD_TYPE;
    return "this " + (type.empty() ? std::string("unnamed") : type) + " build";
}

// A headless self-playing run of the binary as a player starts it: what it keeps resident and loads. The
// pages of the binary and the libraries counted resident vary by a tenth of a MB from run to run (the
// kernel maps a block of the file around a page touched, and the addresses are random), so the figure is
// the median of `runs` runs.
std::vector<Row> HeadlessProcess(const std::string& binary, bool measuringSelf, int levels, int runs) {
    Row memory{"headless resident memory (peak)", 0, "MB", "<= 6", true, true, ""};
    Row display{"display, sound and HTTP libraries loaded headless", 0, "", "0", true, true, ""};
    TemporaryDataFolder folder;
    auto play = [&](const std::string& data, bool listLibraries) {
        return RunAndWatch(binary,
                           {"play", "--headless", "--autoplay", "--levels", std::to_string(levels),
                            "--max-seconds", "100000", "--data-dir", folder.path() + data},
                           folder.path(), listLibraries);
    };
    std::vector<double> peaks;
    bool ran = true;
    for (int i = 0; i < runs && ran; ++i) {
        ChildRun run = play("/measured" + std::to_string(i), false);
        ran = run.ran;
        peaks.push_back(run.peakMegabytes);
    }
    ChildRun listed = play("/listed", true);
    if (!ran || !listed.ran) {
        memory.measured = display.measured = false;
        memory.note = display.note = binary + " play --headless did not run to its end";
        return {memory, display};
    }
    std::sort(peaks.begin(), peaks.end());
    memory.value = peaks[peaks.size() / 2];
    memory.met = memory.value <= 6;
    char spread[96];
    std::snprintf(spread, sizeof spread, "median of %d runs (%.2f to %.2f MB)", runs, peaks.front(),
                  peaks.back());
    memory.note = "self-playing run of " + std::to_string(levels) + " levels, " + spread + "; " +
                  std::to_string(listed.libraries.size()) + " shared libraries loaded; " +
                  BuildOf(binary, measuringSelf);
    for (const std::string& library : listed.libraries) {
        if (!DisplaySoundOrWeb(library)) continue;
        display.value += 1;
        display.note += (display.note.empty() ? "" : ", ") + library;
    }
    display.met = display.value == 0;
    return {memory, display};
}

Row Binary(const std::string& self, bool measuringSelf) {
    Row row{"stripped binary", 0, "MB", "<= 2", true, true, ""};
    row.note = "stripped copy of " + BuildOf(self, measuringSelf);
    std::error_code ignored;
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
    note << sound << " s of sound (" << samples * sizeof(services::SoundClip::Sample) / 1024 << " KB), "
         << static_cast<int>(sound / best) << " times faster than it plays";
    row.note = note.str();
    return row;
}

// The median time of each case of the Google Benchmark target beside `self`, its cases interleaved so that
// a busy machine slows both sides of a ratio alike.
std::map<std::string, double> EngineBenchMedians(const std::string& self, int repetitions,
                                                 std::string& error) {
    std::string target = (std::filesystem::path(self).parent_path() / "floorfall_bench_engine").string();
    if (!std::filesystem::exists(target)) {
        error = "floorfall_bench_engine is not built beside " + self +
                " (it needs Google Benchmark, libsigc++ 3 and libtweeny)";
        return {};
    }
    std::string command =
        "'" + target + "' --benchmark_format=json --benchmark_repetitions=" + std::to_string(repetitions) +
        " --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true" +
        (repetitions < 10 ? " --benchmark_min_time=0.05" : "") + " 2>/dev/null";
    int status;
    std::string text = OutputOf(command, status);
    if (status != 0) error = target + " failed";
    std::map<std::string, double> medians;
    // The game's own reader: a second kind of JSON value would add its own copy of the library's code.
    nlohmann::ordered_json report;
    std::string unread;
    if (!engine::Json::Parse(text, &report, &unread) || !report.is_object() ||
        !report.contains("benchmarks")) {
        if (error.empty()) error = target + " printed no report";
        return {};
    }
    for (const auto& b : report["benchmarks"])
        if (b.value("aggregate_name", "") == "median")
            medians[b.value("run_name", "")] = b.value("cpu_time", 0.0);
    return medians;
}

std::vector<Row> LibraryRatios(const std::string& self, int repetitions) {
    Row event{"event raise / libsigc++ 3 signal emit", 0, "x", "<= 1.0", true, true, ""};
    Row tween{"tween update / libtweeny step", 0, "x", "<= 1.0", true, true, ""};
    std::string error;
    std::map<std::string, double> medians = EngineBenchMedians(self, repetitions, error);
    auto ratio = [&](Row& row, const char* ours, const char* theirs) {
        double a = medians.count(ours) ? medians[ours] : 0, b = medians.count(theirs) ? medians[theirs] : 0;
        if (!error.empty() || a <= 0 || b <= 0) {
            row.measured = false;
            row.note = error.empty() ? std::string("no median of ") + ours + " or " + theirs : error;
            return;
        }
        row.value = a / b;
        row.met = row.value <= 1.0;
        char note[96];
        std::snprintf(note, sizeof note, "medians %.1f ns against %.1f ns", a, b);
        row.note = note;
    };
    ratio(event, "EventRaise", "SigcRaise");
    ratio(tween, "TweenUpdate", "TweenyUpdate");
    return {event, tween};
}

// ---- The window against its references ------------------------------------------------------------------

// What bench/measure.sh printed for one program: "NAME key=value ...".
std::map<std::string, double> MeasuredSide(const std::string& text, const std::string& name) {
    std::map<std::string, double> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word != name) continue;
        while (words >> word)
            if (auto equals = word.find('='); equals != std::string::npos)
                values[word.substr(0, equals)] = std::atof(word.c_str() + equals + 1);
    }
    return values;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// The window against the empty reference window, both in one X server (Xvfb where it is installed, else
// the display): bench/measure.sh of the source tree. The full form plays a fight of the first example
// level; the short one shows that level idle for a few seconds.
std::vector<Row> WindowRows(const std::string& self, bool brief) {
    std::vector<Row> rows = {
        {"window frame work during a fight / empty window", 0, "x", "<= 1.3", true, true, ""},
        {"window CPU per frame, all threads / empty window", 0, "x", "<= 3", true, true, ""},
        {"window first frame / empty window", 0, "x", "<= 1.1", true, true, ""},
        {"window resident memory / empty window", 0, "x", "<= 1.1", true, true, ""},
    };
    auto unmeasured = [&](const std::string& why) {
        for (Row& r : rows) {
            r.measured = false;
            r.note = why;
        }
        return rows;
    };
    const std::string source = FLOORFALL_SOURCE_DIR;
    const std::string script = source + "/bench/measure.sh";
    std::string reference =
        (std::filesystem::path(self).parent_path() / "floorfall_bench_empty_window").string();
    if (access(reference.c_str(), X_OK) != 0)
        return unmeasured("floorfall_bench_empty_window is not built beside " + self);
    const bool xvfb = OnPath("xvfb-run");
    const char* display = std::getenv("DISPLAY");
    if (!xvfb && !(display && *display)) return unmeasured("needs xvfb-run or a display");
    if (!brief && !OnPath("xdotool")) return unmeasured("needs xdotool to play the fight");

    TemporaryDataFolder folder;
    std::string command = "'" + script + "' --raw --seconds " + (brief ? "2" : "8") +
                          (xvfb ? "" : " --use-display") +
                          (brief ? "" : " --events 'sleep 2 click 360 1080 sleep 1 drag 160 668 488 690'") +
                          " '" + reference + "' -- '" + self + "' play --data-dir '" + folder.path() +
                          "' --level '" + source + "/docs/examples/first.csv' 2>&1";
    int status;
    std::string text = OutputOf(command, status);
    std::map<std::string, double> ref = MeasuredSide(text, "reference"), game = MeasuredSide(text, "game");
    if (ref["frames"] <= 1 || game["frames"] <= 1) {
        std::string first = text.substr(0, text.find('\n'));
        return unmeasured("bench/measure.sh measured no frames" + (first.empty() ? "" : ": " + first));
    }
    const char* keys[] = {"work-ms", "cpu-ms", "startup-ms", "rss-kb"};
    const char* what[] = {"ms, median work per frame", "ms", "ms", "MB"};
    const double goals[] = {1.3, 3, 1.1, 1.1};
    for (size_t i = 0; i < rows.size(); ++i) {
        double a = game[keys[i]], b = ref[keys[i]], scale = i == 3 ? 1.0 / 1024 : 1;
        rows[i].value = b > 0 ? a / b : 0;
        rows[i].met = b > 0 && rows[i].value <= goals[i];
        char note[160];
        std::snprintf(note, sizeof note, "%.1f against %.1f %s", a * scale, b * scale, what[i]);
        rows[i].note = note;
    }
    if (brief) rows[0].note += "; the level idle, no fight (--short)";
    return rows;
}

// A moment of the first example level: the script that brings a headless run to it, the events that
// bring the window there, and when, after its first frame, the window shows it.
struct Moment {
    const char* name;
    const char* script;
    const char* events;
    double settled; // seconds after the first frame
    double goal;    // of the instructions against the reference
};

const Moment kMoments[] = {
    {"title", "wait 1\n", "", 1, 1.0},
    {"fight", "wait 1\ntap PlayButton\nwait 0.5\ndrag-hero 1 0 0\nwait 0.25\n",
     "sleep 2 click 360 1080 sleep 1 drag 160 668 488 690", 3.5, 1.0},
    {"win panel", "wait 1\ntap PlayButton\nwait 0.5\ndrag-hero 1 0 0\nwait 6.5\n",
     "sleep 2 click 360 1080 sleep 1 drag 160 668 488 690", 10.5, 1.05},
};

// "KEY=NUMBER" out of a line of text; -1 where it is not there.
double Figure(const std::string& text, const std::string& key) {
    size_t at = text.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size() + 2);
}

// The instructions callgrind counted in the functions matching `toggle`, over `frames` frames, of a
// program drawing in a window of its own X server with the rasteriser on the drawing thread.
double Instructions(const std::string& program, const std::string& toggle, int frames) {
    int status;
    std::string text = OutputOf("LP_NUM_THREADS=0 xvfb-run -a -s '-screen 0 720x1280x24' valgrind "
                                "--tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no "
                                "'--toggle-collect=" +
                                    toggle + "' " + program + " 2>&1",
                                status);
    // A forked child (the display check) reports its own count, of nothing.
    double most = -1;
    for (size_t at = text.find("Collected : "); at != std::string::npos;
         at = text.find("Collected : ", at + 1))
        most = std::max(most, std::atof(text.c_str() + at + 12));
    return most < 0 ? -1 : most / frames;
}

// The programs and files of the frame rows.
struct FrameBench {
    std::string frozen, reference, source, level, self;
    TemporaryDataFolder work;
};

const char* kScreen = "xvfb-run -a -s '-screen 0 720x1280x24' ";

// The game records the moment's frame into `frame`, the reference draws it once: "" when both drew the
// same triangles, else what went wrong; `check` tells what they drew.
std::string RecordMoment(const FrameBench& bench, const std::string& script, const std::string& frame,
                         std::string& check) {
    int status;
    std::string recorded = OutputOf(kScreen + ("'" + bench.frozen) + "' --capture '" + frame + "' '" +
                                        bench.level + "' '" + script + "' 1 2>&1",
                                    status);
    std::string drawn = OutputOf(
        kScreen + ("'" + bench.reference) + "' --frame '" + frame + "' --check --frames 0 2>&1", status);
    const double triangles = Figure(recorded, "triangles");
    if (triangles < 0) return "the game recorded no frame: " + recorded.substr(0, recorded.find('\n'));
    if (Figure(drawn, "triangles") != triangles)
        return "the reference drew other triangles than the game recorded: " +
               drawn.substr(0, drawn.find('\n'));
    char text[160];
    std::snprintf(text, sizeof text, "%.0f triangles, %.0f of %.0f samples as the game's, %.0f draws",
                  triangles, Figure(drawn, "samples"), Figure(recorded, "samples"), Figure(drawn, "draws"));
    check = text;
    return "";
}

void Unmeasured(Row& row, const std::string& why) {
    row.measured = false;
    row.note = why;
}

void MeasureInstructions(const FrameBench& bench, const std::string& script, const std::string& frame,
                         double goal, Row& row) {
    if (!OnPath("valgrind")) return Unmeasured(row, "needs valgrind");
    const int frames = 3;
    double game = Instructions("'" + bench.frozen + "' '" + bench.level + "' '" + script + "' " +
                                   std::to_string(frames),
                               "*DrawFrozenFrames*", frames);
    double least =
        Instructions("'" + bench.reference + "' --frame '" + frame + "' --frames " + std::to_string(frames),
                     "*DrawCountedFrames*", frames);
    row.value = least > 0 ? game / least : 0;
    row.met = least > 0 && row.value <= goal;
    char note[96];
    std::snprintf(note, sizeof note, "%.1f M against %.1f M; ", game / 1e6, least / 1e6);
    row.note = note + row.note;
}

// The window's figures through bench/measure.sh: the game played to the moment, the reference drawing it.
void MeasureWindow(const FrameBench& bench, const Moment& moment, const std::string& frame,
                   const std::vector<std::pair<Row*, const char*>>& figures) {
    if (!OnPath("xdotool")) {
        for (auto [row, key] : figures)
            Unmeasured(*row, "needs xdotool to play the moment");
        return;
    }
    TemporaryDataFolder data;
    char from[32];
    std::snprintf(from, sizeof from, "%.1f", moment.settled);
    std::string command = "'" + bench.source + "/bench/measure.sh' --raw --seconds " +
                          std::to_string(int(moment.settled) + 6) + " --from " + from +
                          (*moment.events ? std::string(" --events '") + moment.events + "'" : "") + " '" +
                          bench.reference + "' --frame '" + frame + "' -- '" + bench.self +
                          "' play --data-dir '" + data.path() + "' --level '" + bench.level + "' 2>&1";
    int status;
    std::string text = OutputOf(command, status);
    std::map<std::string, double> ref = MeasuredSide(text, "reference"), game = MeasuredSide(text, "game");
    for (auto [row, key] : figures) {
        if (ref["frames"] <= 1 || game["frames"] <= 1) {
            Unmeasured(*row, "bench/measure.sh measured no frames: " + text.substr(0, text.find('\n')));
            continue;
        }
        const bool memory = std::string(key) == "rss-kb";
        double a = game[key], b = ref[key], scale = memory ? 1.0 / 1024 : 1;
        row->value = b > 0 ? a / b : 0;
        row->met = b > 0 && row->value <= std::atof(row->goal.c_str() + 3);
        char note[96];
        std::snprintf(note, sizeof note, "%.2f against %.2f %s", a * scale, b * scale, memory ? "MB" : "ms");
        row->note = note;
    }
}

// The game's frame at each moment against the reference drawing what the game recorded of it: the same
// triangles (checked, with the samples that passed), with one program, a draw a run of one state. The
// instructions of a frame under callgrind (the rasteriser on the drawing thread), then the window's
// figures through bench/measure.sh, each pair in one X server.
std::vector<Row> FrameRows(const std::string& self, bool brief) {
    const std::string folder = std::filesystem::path(self).parent_path().string();
    FrameBench bench{folder + "/floorfall_bench_frozen_frame",
                     folder + "/floorfall_bench_empty_window",
                     FLOORFALL_SOURCE_DIR,
                     std::string(FLOORFALL_SOURCE_DIR) + "/docs/examples/first.csv",
                     self,
                     {}};
    std::string missing;
    if (brief)
        missing = "measured by the full form only";
    else if (access(bench.frozen.c_str(), X_OK) != 0 || access(bench.reference.c_str(), X_OK) != 0)
        missing =
            "floorfall_bench_frozen_frame and floorfall_bench_empty_window are not built beside " + self;
    else if (!OnPath("xvfb-run"))
        missing = "needs xvfb-run";
    std::vector<Row> rows;
    for (const Moment& moment : kMoments) {
        const std::string name = moment.name, goal = moment.goal > 1 ? "<= 1.05" : "<= 1.0";
        Row instructions{name + ": instructions per frame / reference frame", 0, "x", goal, true, true, ""};
        Row work{name + ": window frame work / reference frame", 0, "x", "<= 1.0", true, true, ""};
        Row cpu{
            name + ": window CPU per frame, all threads / reference frame", 0, "x", "<= 1.1", true, true, ""};
        Row first{"window first frame / reference frame", 0, "x", "<= 1.0", true, true, ""};
        Row memory{"window resident memory / reference frame", 0, "x", "<= 1.05", true, true, ""};
        std::vector<std::pair<Row*, const char*>> figures = {{&work, "work-ms"}, {&cpu, "cpu-ms"}};
        if (name == "fight") figures.insert(figures.end(), {{&first, "startup-ms"}, {&memory, "rss-kb"}});

        const std::string base = bench.work.path() + "/" + std::to_string(&moment - kMoments);
        const std::string script = base + ".script", frame = base + ".frame";
        std::ofstream(script) << moment.script;
        std::string why = missing.empty() ? RecordMoment(bench, script, frame, instructions.note) : missing;
        if (!why.empty()) {
            Unmeasured(instructions, why);
            for (auto [row, key] : figures)
                Unmeasured(*row, why);
        } else {
            MeasureInstructions(bench, script, frame, moment.goal, instructions);
            MeasureWindow(bench, moment, frame, figures);
        }
        rows.push_back(instructions);
        for (auto [row, key] : figures)
            rows.push_back(*row);
    }
    return rows;
}

// ---- Printing the rows ----------------------------------------------------------------------------------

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

// ---- The command ----------------------------------------------------------------------------------------

double IdleAllocations(int frames, int64_t (*allocationsSoFar)(), std::string& error) {
    GameRun run("");
    if (!run.started) {
        error = run.error;
        return -1;
    }
    engine::Engine::StepSeconds(5); // the loading scene, the level, its first fights of numbers counting
    int64_t before = allocationsSoFar();
    engine::Engine::StepFrames(frames);
    return static_cast<double>(allocationsSoFar() - before) / frames;
}

int RunBench(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    bool brief = false;
    Sizes sizes;
    std::error_code ignored;
    std::string binary = std::filesystem::read_symlink("/proc/self/exe", ignored).string();
    const std::string self = binary;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--short") {
            brief = true;
            sizes.autoplayLevels = 20;
            sizes.idleFrames = 120;
            sizes.memoryLevels = 2;
            sizes.memoryRuns = 3;
            sizes.repetitions = 3;
        } else if (arg == "--binary" && i + 1 < args.size()) {
            binary = args[++i];
        } else {
            err << "floorfall: bench takes --short, --json and --binary FILE, not '" << arg
                << "'\nsee floorfall --help\n";
            return 2;
        }
    }
    // First, while this process is small: a child's peak counts the copy of its parent it began as.
    std::vector<Row> rows = HeadlessProcess(binary, binary == self, sizes.memoryLevels, sizes.memoryRuns);
    rows.insert(rows.begin(), Autoplay(sizes.autoplayLevels));
    std::vector<Row> idle = IdleLevel(sizes.idleFrames, self);
    const bool idleAllocates = idle[1].measured && idle[1].value > 0;
    for (Row& r : idle)
        rows.push_back(r);
    for (Row& r : LevelBuild(sizes.buildColumns))
        rows.push_back(r);
    rows.push_back(SoundSynthesis());
    rows.push_back(Binary(binary, binary == self));
    for (Row& r : LibraryRatios(binary, sizes.repetitions))
        rows.push_back(r);
    for (Row& r : FrameRows(binary, brief))
        rows.push_back(r);
    for (Row& r : WindowRows(binary, brief))
        rows.push_back(r);
    json ? PrintJson(rows, out) : PrintPlain(rows, out);
    // Only what does not depend on the machine's speed fails the run.
    return idleAllocates ? 1 : 0;
}

} // namespace app
