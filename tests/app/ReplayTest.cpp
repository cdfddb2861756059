/*
 * Checks that a recorded play session can be written down, read back and run again to the same
 * final state. The text tests work on app::Replay values alone. The fixture tests go the whole
 * way: a script or a window session plays a copy of one level file, its attempts land as numbered
 * files in a temporary data folder, and those files are fed back through the program's command
 * line. That folder is the shared state: saved progress, attempt numbers and event logs carry over
 * between runs in one test, so the order of the runs matters. Other tests cover pruning, problem
 * reports and command-line flags.
 */
#include "app/Replay.h"
#include "app/AttemptRecorder.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayCommand.h"
#include "app/ReportCommand.h"
#include "app/WindowSession.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

#include "content/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Kind = engine::Input::Event::Kind;

// A file that can't be opened gives an empty string instead of an exception, so a missing replay
// or report shows up as a failed parse or a failed search in the test that reads it.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the file can be read or replayed on the next line.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// The first level of the examples: PLAY, one drag wins it, the plain reward loads the next level.
const char* const kWinScript = "wait 1\ntap PlayButton\ndrag-hero 1 0 0\nwait 2\ntap GetButton\nwait 0.5\n";

// What one run left behind: its exit status and its two output streams. The status starts at -1,
// which none of the tests expects, so a run that never set it can't pass for a success.
struct Played {
    int status = -1;
    std::string out, err;
};

// Each test gets a fresh fixture, and so its own folder with its own copy of the level. Tests
// steer the helpers by changing the members (data, dev, locale) before a call, because the helpers
// read them at the moment of the run.
class Replays : public ::testing::Test {
  protected:
    // A headless run of `script` on a copy of the first example level, recording into data/.
    Played Record(const std::string& script, uint32_t seed = 0) {
        engine::World world(app::GameWorldDef());
        return Record(world, script, seed);
    }
    // Takes the world from the caller, so a test can act between building the world and running
    // it, as the failed-save test does. The other overload builds a new world per call, and then
    // only what lies in the data folder links one run to the next.
    Played Record(engine::World& world, const std::string& script, uint32_t seed = 0) {
        app::HeadlessOptions options;
        options.dataDir = data.string();
        options.levelFile = level.string();
        // The dash makes the runner take its script from the stream passed in, so no script file
        // has to be written.
        options.scriptFile = "-";
        options.seed = seed;
        options.dev = dev;
        options.locale = locale;
        options.maxSeconds = 60;
        std::istringstream in(script);
        std::ostringstream out, err;
        // The runner starts the game through this callback and hands it the options, so the level
        // file and the language set above reach the game along that path. The content comes from
        // the source tree, while saves and recordings go to the temporary folder.
        auto start = [](const app::HeadlessOptions& o, std::string& error) {
            return content::StartGame(
                {testsupport::SourceDataFolder(), o.levelFile, o.sceneName, true, o.locale}, error);
        };
        Played run;
        run.status = app::RunHeadless(world, options, start, in, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    // Goes through app::Main with real arguments, so flag parsing and exit statuses are tested
    // along with the playback. The tests rely on three statuses: 0 when the run ends in the
    // recorded state, 1 when it ends in another, 2 when the replay is refused.
    Played Replay(const fs::path& file, std::vector<std::string> flags = {}) {
        std::vector<std::string> args{"replay", file.string()};
        args.insert(args.end(), flags.begin(), flags.end());
        std::istringstream in;
        std::ostringstream out, err;
        Played run;
        run.status = app::Main(args, in, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    // A muted window session on the level, recording into data/.
    app::Options WindowOptions(uint32_t seed) const {
        app::Options options;
        options.dataDir = data.string();
        options.levelFile = level.string();
        options.mute = true;
        options.seed = seed;
        return options;
    }

    // Lists the recorded attempts, oldest first. A folder that doesn't exist yet gives an empty
    // list. The extension filter leaves out the counter file "next" and any
    // "attempt-….replay.tmp", whose extension is ".tmp".
    std::vector<fs::path> ReplayFiles() const {
        std::vector<fs::path> files;
        fs::path folder = app::AttemptRecorder::Folder(data.string());
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".replay") files.push_back(entry.path());
        // Directory iteration has no set order. Attempt numbers are padded with zeros to six
        // digits, so sorting by name is sorting by number, and tests may take element 0 as the
        // first attempt.
        std::sort(files.begin(), files.end());
        return files;
    }

    // The level is copied beside the data folder, not into it. A test can then edit the level, or
    // delete all the data, without touching the source tree or losing the level.
    void SetUp() override {
        fs::create_directories(data);
        fs::copy_file(fs::path(FLOORFALL_SOURCE_DIR) / "docs/examples/first.csv", level);
    }

    bool dev = false;                         // --dev: the key L loses the level at once
    core::Locale locale = core::Locale::None; // --lang
    testsupport::TempDir temp{"replay"};
    // Both paths are built from temp, and members are initialized in the order of their
    // declaration, so temp has to stay above them.
    fs::path data = temp.path() / "data";
    fs::path level = temp.path() / "first.csv";
};

// The values are picked to strain the text format: a path with a space, a store with nested
// quotes, backslashes and a line break, a key name with a space, and two events in the same frame
// whose order must survive.
TEST(ReplayText, ReadsBackWhatItWrites) {
    app::Replay replay;
    replay.version = "1.0.0";
    replay.seed = 42;
    replay.dev = true;
    replay.lang = "zh";
    replay.levelFile = "levels/a b.csv";
    replay.services = {"ads.fill=0", "network.online=false"};
    replay.store = "{\"data\": \"{\\\"level\\\":3}\"}\n";
    replay.levels = {{"control_001", "/data/levels/control_001.csv", "0123456789abcdef"}};
    replay.attemptScene = "control_001";
    replay.attemptStart = 2;
    // Each span is a frame length and the number of frames in a row that lasted so long. The total
    // here is 10 + 1 + 3 = 14 frames, which FrameCount must give back below.
    replay.spans = {{1.0f / 60, 10}, {0.0173f, 1}, {0.05f, 3}};
    replay.events = {{3, {Kind::PointerDown, {100.25f, 640}, ""}},
                     {3, {Kind::PointerMove, {101.1f, 650.7f}, ""}},
                     {4, {Kind::PointerUp, {102, 651}, ""}},
                     {5, {Kind::KeyDown, {}, "Left Shift"}},
                     {6, {Kind::KeyUp, {}, "Left Shift"}}};
    replay.hash = "fedcba9876543210";

    app::Replay back;
    std::string error;
    ASSERT_TRUE(app::ParseReplay(app::WriteReplay(replay), "r", &back, &error)) << error;
    EXPECT_EQ(back.seed, 42u);
    EXPECT_TRUE(back.dev);
    EXPECT_EQ(back.lang, "zh");
    EXPECT_EQ(back.levelFile, replay.levelFile);
    EXPECT_EQ(back.services, replay.services);
    EXPECT_EQ(back.store, replay.store);
    ASSERT_EQ(back.levels.size(), 1u);
    EXPECT_EQ(back.levels[0].hash, "0123456789abcdef");
    EXPECT_EQ(back.attemptStart, 2);
    ASSERT_EQ(back.spans.size(), 3u);
    // Compared exactly, not within a tolerance. 0.0173 has no exact float value, so the writer
    // must print enough digits to get the same float back; a rounded length would change the
    // playback.
    EXPECT_EQ(back.spans[1].seconds, 0.0173f);
    EXPECT_EQ(back.FrameCount(), 14);
    ASSERT_EQ(back.events.size(), 5u);
    for (size_t i = 0; i < back.events.size(); ++i) {
        EXPECT_EQ(back.events[i].frame, replay.events[i].frame);
        EXPECT_EQ(back.events[i].event.kind, replay.events[i].event.kind);
        EXPECT_EQ(back.events[i].event.point.x, replay.events[i].event.point.x);
        EXPECT_EQ(back.events[i].event.point.y, replay.events[i].event.point.y);
        EXPECT_EQ(back.events[i].event.key, replay.events[i].event.key);
    }
    EXPECT_EQ(back.hash, replay.hash);
}

TEST(ReplayText, RefusesABadFileNamingTheLine) {
    const std::string head = "floorfall-replay 1\nversion \"1.0.0\"\n";
    // The tail gives the replay 10 frames. Frames count from 1, so an event at frame 0 is refused
    // on its own line, while one at frame 11 is refused only against the total and its error names
    // no line.
    const std::string tail = "dt 0.016666668 10\nhash \"0123456789abcdef\"\n";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "r: the file is empty"},
        {"a level file\n", "r:1: not a replay of this game"},
        {head + "colour blue\n" + tail, "r:3: unknown line 'colour'"},
        {head + "seed -1\n" + tail, "r:3: bad seed line '-1'"},
        {head + "lang \"fr\"\n" + tail, "r:3: bad lang line"},
        {head + "dt 2 10\n" + tail, "r:3: bad dt line '2 10'"},
        {head + "dt 0.01 0\n" + tail, "r:3: bad dt line '0.01 0'"},
        {head + "event 0 down 1 2\n" + tail, "r:3: bad event line"},
        {head + "event 3 hop 1 2\n" + tail, "r:3: bad event line"},
        {head + "event 3 down 1\n" + tail, "r:3: bad event line"},
        {head + "event 3 keydown Escape\n" + tail, "r:3: bad event line"},
        {head + "event 5 up 1 2\nevent 4 up 1 2\n" + tail, "r:4: bad event line"},
        {head + "level [\"a\", 3]\n" + tail, "r:3: bad level line"},
        {head + tail + "event 11 up 1 2\n", "r: an event at frame 11 after the last frame 10"},
        {head + "dt 0.016666668 10\n", "r: no hash line"},
        {"floorfall-replay 1\n" + tail, "r: no version line"},
    };
    for (const Case& c : cases) {
        app::Replay replay;
        std::string error;
        EXPECT_FALSE(app::ParseReplay(c.text, "r", &replay, &error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the message may go on after the expected words. The next check holds it to a
        // single line.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error << "\n  wanted: " << c.error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// A script plays one input per frame, while a replay may hold several events in one frame. The
// test fixes how the converter spreads them out and still ends on the recorded frame count.
TEST(ReplayText, AsAScriptEachEventTakesItsFrame) {
    app::Replay replay;
    replay.seed = 4;
    replay.levelFile = "first.csv";
    replay.dev = true;
    replay.attemptScene = "control_001";
    replay.spans = {{1.0f / 60, 14}};
    replay.events = {{3, {Kind::PointerDown, {100.5f, 640}, ""}},
                     {3, {Kind::PointerMove, {110, 650}, ""}},
                     {6, {Kind::PointerUp, {110, 650}, ""}},
                     {8, {Kind::KeyDown, {}, "Escape"}},
                     {9, {Kind::KeyUp, {}, "Escape"}},
                     {10, {Kind::KeyDown, {}, "Left Shift"}},
                     {11, {Kind::KeyUp, {}, "Left Shift"}}};
    // The frames add up to the recorded 14: "frames 2" covers 1 and 2, the press is 3, the move
    // from the same frame slips to 4, one frame of waiting is 5, the release is 6, another wait is
    // 7, Escape goes down and up in 8 and 9, and "frames 5" covers 10 to 14. Left Shift becomes a
    // remark, and its frames fall into that last wait.
    EXPECT_EQ(app::ReplayAsScript(replay),
              "# the replay of control_001, 14 frames\n"
              "# floorfall play --headless --seed 4 --level first.csv --dev --script FILE\n"
              "frames 2\n"
              "press 100.5 640\n"
              "move 110 650\n"
              "frames 1\n"
              "release 110 650\n"
              "frames 1\n"
              "key Escape\n"
              "# key 'Left Shift' cannot be pressed from a script\n"
              "frames 5\n"
              "# 1 event came in a frame with another: a frame of its own each\n"
              "dump\n");
}

TEST_F(Replays, EachAttemptOfAHeadlessRunReplaysToItsRecordedState) {
    Played run = Record(kWinScript);
    ASSERT_EQ(run.status, 0) << run.err;
    // The won level, then the next one (the same file again) under way when the script ended.
    std::vector<fs::path> files = ReplayFiles();
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        Played replay = Replay(file);
        EXPECT_EQ(replay.status, 0) << file << ": " << replay.err;
        EXPECT_NE(replay.out.find("the same final state"), std::string::npos) << replay.out;
    }
    app::Replay first;
    std::string error;
    ASSERT_TRUE(app::ParseReplay(Read(files[0]), "first", &first, &error)) << error;
    app::Replay second;
    ASSERT_TRUE(app::ParseReplay(Read(files[1]), "second", &second, &error)) << error;
    // A replay starts at the beginning of the run, not of its attempt. The second file therefore
    // holds the first attempt's frames as well and is the longer one.
    EXPECT_LT(first.FrameCount(), second.FrameCount());
    // attemptStart marks where the attempt itself begins within those frames: if the first replay
    // has 200 frames, the second attempt starts at frame 201.
    EXPECT_EQ(second.attemptStart, first.FrameCount() + 1);
    EXPECT_NE(first.hash, second.hash);
}

// Replay() passes no language flag, so the playback can learn the language only from the file. The
// script form has to name it in its command line instead.
TEST_F(Replays, AnAttemptReplaysInTheLanguageItWasPlayedIn) {
    locale = core::Locale::Chinese;
    Played run = Record(kWinScript);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<fs::path> files = ReplayFiles();
    ASSERT_FALSE(files.empty());
    app::Replay recorded;
    std::string error;
    ASSERT_TRUE(app::ParseReplay(Read(files[0]), "first", &recorded, &error)) << error;
    EXPECT_EQ(recorded.lang, "zh");
    Played replay = Replay(files[0]);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.out.find("the same final state"), std::string::npos) << replay.out;
    EXPECT_NE(Replay(files[0], {"--as-script"}).out.find("--lang zh"), std::string::npos);
}

TEST_F(Replays, AnotherStateVersionOrLevelTextIsRefusedInOneLine) {
    ASSERT_EQ(Record(kWinScript).status, 0);
    fs::path file = ReplayFiles().at(0);
    std::string text = Read(file);

    // One edit to the recorded text and what replaying it must give. A status of -1 means that the
    // replay is run but its result is left open.
    struct Case {
        std::string from, to;
        int status;
        std::string says;
    } cases[] = {
        {"version \"1.0.0\"", "version \"0.9.0\"", 2, "recorded by floorfall 0.9.0"},
        {"hash \"", "hash \"0", 1, "the replay ended in another state than recorded"},
        {"seed 0", "seed 7", -1, ""}, // another seed alone is no refusal: the end state says
    };
    // Each case starts from the untouched text, so edits don't pile up. The assertion on the
    // search matters: if the recorded version or the default seed 0 changed, the edit would find
    // nothing and the case would replay an unedited file.
    for (const Case& c : cases) {
        std::string changed = text;
        size_t at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        changed.replace(at, c.from.size(), c.to);
        fs::path edited = temp.path() / "edited.replay";
        Write(edited, changed);
        Played replay = Replay(edited);
        if (c.status < 0) continue;
        EXPECT_EQ(replay.status, c.status) << c.to << ": " << replay.err;
        EXPECT_NE(replay.err.find(c.says), std::string::npos) << replay.err;
        EXPECT_EQ(std::count(replay.err.begin(), replay.err.end(), '\n'), 1) << replay.err;
    }

    // The level file played has changed since.
    std::ofstream(level, std::ios::app) << "\n";
    // The replay file is the untouched one here. One added line break in the level is enough for a
    // refusal with status 2, before any question of how the game would have ended.
    Played replay = Replay(file);
    EXPECT_EQ(replay.status, 2);
    EXPECT_NE(replay.err.find("is not the text it was recorded with"), std::string::npos) << replay.err;
    EXPECT_EQ(std::count(replay.err.begin(), replay.err.end(), '\n'), 1) << replay.err;
}

TEST_F(Replays, OnlyTheLastTwentyAttemptsAreKept) {
    fs::path folder = app::AttemptRecorder::Folder(data.string());
    fs::create_directories(folder);
    // Left by earlier runs: attempts 5 to 24, and the number the next one takes.
    for (int n = 5; n <= 24; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "attempt-%06d.replay", n);
        Write(folder / name, "old");
    }
    Write(folder / "next", "25\n");
    ASSERT_EQ(Record("wait 1\n").status, 0);
    std::vector<fs::path> files = ReplayFiles();
    ASSERT_EQ(files.size(), 20u);
    EXPECT_EQ(files.front().filename(), "attempt-000006.replay");
    EXPECT_EQ(files.back().filename(), "attempt-000025.replay");
    // The counter moves on with each attempt and isn't worked out from the files present, so a
    // number isn't used again after its file has been pruned.
    EXPECT_EQ(Read(folder / "next"), "26\n");
    EXPECT_FALSE(fs::exists(folder / "attempt-000025.replay.tmp"));
}

TEST_F(Replays, AsAScriptItPlaysTheSameInputToTheSameState) {
    ASSERT_EQ(Record(kWinScript).status, 0);
    fs::path file = ReplayFiles().at(0);
    Played script = Replay(file, {"--as-script"});
    ASSERT_EQ(script.status, 0) << script.err;
    EXPECT_NE(script.out.find("# floorfall play --headless --seed 0 --level "), std::string::npos)
        << script.out;
    EXPECT_NE(script.out.find("\npress "), std::string::npos) << script.out;
    // The converter can warn that a script may play differently. This recording must not set that
    // off, since the test goes on to demand the same state.
    EXPECT_EQ(script.out.find("may play differently"), std::string::npos) << script.out;

    // The recording has to be parsed before the data folder is emptied, because its file lies in
    // that folder. Emptying it also removes the saved progress from the first run; with that left
    // in place, the script would not start from the same state.
    app::Replay recorded;
    std::string error;
    ASSERT_TRUE(app::ParseReplay(Read(file), "recorded", &recorded, &error)) << error;
    // Played as a script in a fresh folder, the run records its own attempt: the same state at its end.
    fs::remove_all(data);
    fs::create_directories(data);
    // The converter's output is fed in unchanged, with its comment lines, so this also checks that
    // the runner accepts everything the converter writes.
    ASSERT_EQ(Record(script.out).status, 0);
    app::Replay again;
    ASSERT_TRUE(app::ParseReplay(Read(ReplayFiles().at(0)), "again", &again, &error)) << error;
    EXPECT_EQ(again.FrameCount(), recorded.FrameCount());
    EXPECT_EQ(again.hash, recorded.hash);
}

TEST_F(Replays, DumpEveryPrintsADumpEveryNFramesAndAtTheEnd) {
    ASSERT_EQ(Record(kWinScript).status, 0);
    fs::path file = ReplayFiles().at(0);
    app::Replay recorded;
    std::string error;
    ASSERT_TRUE(app::ParseReplay(Read(file), "recorded", &recorded, &error)) << error;
    Played replay = Replay(file, {"--dump-every", "50"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    // The output mixes dumps with other lines. A dump is a JSON object on a line of its own, so
    // the opening brace picks it out.
    std::istringstream lines(replay.out);
    std::vector<int64_t> frames;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{')
            frames.push_back(nlohmann::json::parse(line)["frame"].get<int64_t>());
    // Whole-number division counts the regular dumps, and one more comes at the end. For example,
    // 130 frames give 130 / 50 = 2 dumps, at 50 and 100, and a last one at 130.
    ASSERT_EQ(frames.size(), size_t(recorded.FrameCount() / 50 + 1));
    EXPECT_EQ(frames.front(), 50);
    EXPECT_EQ(frames.back(), recorded.FrameCount());
}

// The window's way: real frame lengths, input handed to engine::Input as the window driver does.
TEST_F(Replays, AWindowSessionReplaysHeadlessToTheSameState) {
    app::Options options = WindowOptions(9);
    std::string error;
    std::string file;
    {
        // The block ends the window session before the headless replay begins. Input is queued
        // through engine::Input without naming a session, so two of them alive at once could meet
        // there. The file name is copied out because the session is gone by then.
        app::WindowSession session;
        ASSERT_TRUE(session.Start(options, error)) << error;
        // The sleeps alternate between 20 and 8 milliseconds so that the recorded frame lengths
        // differ. With even frames the test could not show that the lengths are recorded and used.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                session.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 == 0 ? 20 : 8));
            }
        };
        // Gives the home screen time before the first press: 27 sleeps of 20 ms and 53 of 8 ms
        // make at least 0.96 seconds.
        frames(80);
        // PLAY sits at the bottom centre; then a press, a drag and a release on the screen.
        engine::Input::QueuePointerDown({360, 1080});
        frames(1);
        engine::Input::QueuePointerUp({360, 1080});
        frames(10);
        engine::Input::QueuePointerDown({100, 640});
        engine::Input::QueuePointerMove({200, 650});
        frames(1);
        engine::Input::QueuePointerMove({300, 660});
        frames(1);
        engine::Input::QueuePointerUp({300, 660});
        frames(30);
        // The replay's name is asked for only after saving, so that it covers the input up to
        // here.
        ASSERT_TRUE(session.Save());
        file = session.LastReplay();
    }
    ASSERT_FALSE(file.empty());
    app::Replay recorded;
    ASSERT_TRUE(app::ParseReplay(Read(file), "window", &recorded, &error)) << error;
    EXPECT_GT(recorded.spans.size(), 2u) << "the frames should not all have lasted alike";
    // One press and release on PLAY, then a press, two moves and a release: 2 + 4 = 6 events, with
    // none lost or merged, although one press and move were queued for the same frame.
    EXPECT_EQ(recorded.events.size(), 6u);
    Played replay = Replay(file);
    EXPECT_EQ(replay.status, 0) << replay.err;

    // Played in frames of 1/60 s instead, the same input ends elsewhere: the lengths are what it needs.
    recorded.spans = {{1.0f / 60, recorded.FrameCount()}};
    // The frame count stays the same, so the events still fall within the replay and nothing but
    // the frame lengths differs. Status 1 means that it played to the end and arrived in another
    // state.
    fs::path even = temp.path() / "even.replay";
    Write(even, app::WriteReplay(recorded));
    EXPECT_EQ(Replay(even).status, 1);
}

TEST_F(Replays, ReportingAProblemWritesTheRunsReplayBesideWhatHappened) {
    // The report is asked for in the middle of the run, from the settings panel, and the game then
    // plays on for a while. That makes the report's replay and the attempt's replay two recordings
    // with different ends.
    Played run =
        Record("wait 1\ntap SettingsButton\ntap ReportButton\nwait 0.5\ntap CloseSettingsButton\nwait 0.5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    fs::path folder = app::AttemptRecorder::ReportFolder(data.string());
    EXPECT_NE(run.err.find("a problem report is in " + (folder / "report-000001.txt").string()),
              std::string::npos)
        << run.err;
    std::string text = Read(folder / "report-000001.txt");
    EXPECT_NE(text.find("what: the player asked for it in the settings panel\n"), std::string::npos) << text;
    EXPECT_NE(text.find("replay: " + (folder / "report-000001.replay").string()), std::string::npos) << text;
    // The replay runs up to the frame of the report, and ends as the game was then.
    Played replay = Replay(folder / "report-000001.replay");
    EXPECT_EQ(replay.status, 0) << replay.err;
    // The attempt itself goes on to its own end.
    ASSERT_EQ(ReplayFiles().size(), 1u);
    // Writing the report must not cut short or disturb the recording under way, so the attempt's
    // own file has to replay as well.
    EXPECT_EQ(Replay(ReplayFiles()[0]).status, 0);
}

// The page hands the player the newest report's replay: the session names it once there is one.
TEST_F(Replays, AWindowSessionNamesItsNewestReport) {
    app::Options options = WindowOptions(4);
    std::string error;
    app::WindowSession session;
    ASSERT_TRUE(session.Start(options, error)) << error;
    session.Step();
    EXPECT_EQ(session.LastReport(), "");
    fs::path folder = app::AttemptRecorder::ReportFolder(data.string());
    for (const char* name : {"report-000001.replay", "report-000002.replay"}) {
        // The request alone is not enough: the session is stepped once before the new report is
        // looked for. The second round shows that the name moves on to the newest report instead
        // of staying with the first.
        engine::Application::ReportProblem();
        session.Step();
        EXPECT_EQ(session.LastReport(), (folder / name).string());
        // The name must lead to a finished replay on disk at this point, so the test reads it and
        // looks for the header line.
        EXPECT_EQ(Read(session.LastReport()).rfind("floorfall-replay 1\n", 0), 0u);
    }
    ASSERT_TRUE(session.Save());
}

// A page's storage keeps the replays within a budget: the newest older ones that fit stay, the rest go.
TEST_F(Replays, OlderFilesAreKeptWithinTheBudgetNewestFirst) {
    // The budget covers the new file (taken) and the older ones, added from the newest down. With
    // 100 taken and a budget of 350, attempt 4 brings the sum to 200 and attempt 3 to 300, but
    // attempt 2 would make 400, so it goes and so does attempt 1. A sum equal to the budget still
    // fits.
    struct Case {
        const char* what;
        size_t taken, budget;
        std::vector<size_t> sizes; // of attempts 1..4; 0: no such file
        std::vector<bool> kept;
    };
    const std::vector<Case> cases = {
        {"all fit", 100, 1000, {100, 100, 100, 100}, {true, true, true, true}},
        {"the two newest fit", 100, 350, {100, 100, 100, 100}, {false, false, true, true}},
        {"exactly at the budget", 100, 300, {100, 100, 100, 100}, {false, false, true, true}},
        {"a large one stops the count", 100, 1000, {100, 100, 900, 100}, {false, false, false, true}},
        {"a missing one takes nothing", 100, 350, {100, 100, 0, 100}, {false, true, false, true}},
        {"the new one alone is over", 2000, 1000, {100, 100, 100, 100}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        fs::path folder = temp.path() / "budget";
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto path = [&](int n) { return folder / ("attempt-00000" + std::to_string(n) + ".replay"); };
        for (int n = 1; n <= 4; ++n)
            if (c.sizes[n - 1] > 0) std::ofstream(path(n)) << std::string(c.sizes[n - 1], 'x');
        // The first file that doesn't fit ends the count. In the case with 900 bytes, attempt 3
        // would bring 200 to 1100, over 1000, and attempts 1 and 2 are removed too, although they
        // would fit by themselves. The kept files are thus an unbroken run of the newest.
        app::AttemptRecorder::KeepWithin(folder.string(), "attempt", {"replay"}, 5, c.taken, c.budget);
        // A file that was never written can't exist afterwards, so the expectation also asks for a
        // size above zero.
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(fs::exists(path(n)), c.kept[n - 1] && c.sizes[n - 1] > 0)
                << c.what << ": attempt " << n;
    }
}

TEST_F(Replays, ARunWhoseSaveFailedLeavesAReport) {
    // The world is built before the failure is switched on, so the fault is in force for the run
    // itself. This is why the test uses the overload that takes a world.
    engine::World world(app::GameWorldDef());
    engine::Prefs::testing::FailBeforeRename(true);
    Played run = Record(world, "wait 1\n");
    EXPECT_EQ(run.status, 1) << run.err;
    std::string text = Read(app::AttemptRecorder::ReportFolder(data.string()) + "/report-000001.txt");
    EXPECT_NE(text.find("what: a save did not reach the disk\n"), std::string::npos) << text << run.err;
}

TEST_F(Replays, TheReportListsTheLostAttemptsOfPooledFoldersByLevel) {
    // The scripts lose by pressing L, which works only in dev mode, so this has to be set before
    // the first run.
    dev = true;
    // Lost, and gone on from the lose panel: the attempt ends with its panel down.
    const std::string lose = "wait 1\ntap PlayButton\nkey L\nwait 1\ntap LoseButton\nwait 1\n";
    // One player loses the first level; another loses it too, then wins it and loses the second.
    fs::path first = data;
    ASSERT_EQ(Record(lose).status, 0);
    // Pointing data at another folder makes the next runs a second player with no progress. The
    // level file stays the same, as it lies outside both folders.
    data = temp.path() / "second";
    fs::create_directories(data);
    ASSERT_EQ(Record(lose).status, 0);
    ASSERT_EQ(Record(kWinScript).status, 0);
    // The same script loses a different level now: the win just before was saved in this folder,
    // so PLAY leads to the second level.
    ASSERT_EQ(Record(lose).status, 0);

    std::istringstream in;
    std::ostringstream out, err;
    app::ReportRequest request;
    request.logs = {(first / "events.jsonl").string(), (data / "events.jsonl").string()};
    request.json = true;
    ASSERT_EQ(app::RunReport(request, in, out, err), 0) << err.str();
    nlohmann::json report = nlohmann::json::parse(out.str());
    ASSERT_TRUE(report.contains("failureReplays")) << out.str();
    const auto& levels = report["failureReplays"];
    ASSERT_EQ(levels.size(), 2u) << levels.dump();
    EXPECT_EQ(levels[0]["level"], "control_001");
    EXPECT_NE(levels[1]["level"], "control_001"); // the second level, under its list's name
    // The first level was lost once by each player, so two replays are expected, in the order in
    // which the logs were given. The prefix checks tell the folders apart by path, and neither
    // path is the beginning of the other.
    auto replays = levels[0]["replays"].get<std::vector<std::string>>();
    ASSERT_EQ(replays.size(), 2u) << levels.dump();
    EXPECT_EQ(replays[0].rfind(first.string(), 0), 0u) << replays[0];
    EXPECT_EQ(replays[1].rfind(data.string(), 0), 0u) << replays[1];
    EXPECT_EQ(levels[1]["replays"].size(), 1u);
    for (const std::string& file : replays)
        EXPECT_EQ(Replay(file).status, 0) << file;
}

// Checks the flags in both directions: replay refuses flags of other commands, such as the seed,
// which the file itself supplies, and play refuses those that belong to replay.
TEST(ReplayCommandLine, TakesItsOwnFlagsOnly) {
    struct Case {
        std::vector<std::string> args;
        std::string error; // empty: parsed
    } cases[] = {
        {{"replay", "a.replay"}, ""},
        {{"replay", "a.replay", "--window", "--screenshot", "x.png", "--dump-every", "3"}, ""},
        {{"replay", "a.replay", "--as-script"}, ""},
        {{"replay"}, "replay needs a FILE"},
        {{"replay", "a", "b"}, "unexpected argument 'b'"},
        {{"replay", "a", "--seed", "3"}, "flag '--seed' does not apply to replay"},
        {{"replay", "a", "--dump-every", "0"}, "bad value '0' for --dump-every"},
        {{"play", "--window"}, "flag '--window' applies only to replay"},
        {{"play", "--as-script"}, "flag '--as-script' applies only to replay"},
    };
    // Parsing must succeed exactly when no error is expected. Errors are compared by their
    // beginning, so a message may carry more text after it.
    for (const Case& c : cases) {
        app::Options options;
        std::string error;
        bool parsed = app::ParseCommandLine(c.args, &options, &error);
        EXPECT_EQ(parsed, c.error.empty()) << c.args.back() << ": " << error;
        if (!c.error.empty()) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        } else if (parsed) {
            EXPECT_EQ(options.command, app::Command::Replay);
        }
    }
    // The table checks only that arguments are accepted and which command they choose. This part
    // checks that the values arrive in the options.
    app::Options options;
    std::string error;
    ASSERT_TRUE(
        app::ParseCommandLine({"replay", "r.replay", "--dump-every", "7", "--window"}, &options, &error));
    EXPECT_EQ(options.file, "r.replay");
    EXPECT_EQ(options.dumpEvery, 7);
    EXPECT_TRUE(options.window);
}

} // namespace
