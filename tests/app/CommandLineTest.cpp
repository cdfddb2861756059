/*
 * Runs the game's command line from argument list to exit status and printed text, mostly through
 * app::Main inside the test process, and through the built program where a real exit, a kill or a
 * clean environment is needed. RunMain gathers one run into an Outcome, and the fixture's Prefs
 * does so for prefs commands on the test's temporary folder. Steps of a test share state through
 * the files in that folder, so values set with engine::Prefs must be saved before a command can
 * see them, and the store opened again to see what a command wrote. Messages are mostly compared
 * word for word.
 */
#include "app/CommandLine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestWorld.h"

#include "platform/engine/FolderLock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Holds the exit status and what was written to the two streams handed to app::Main. Text that
// goes straight to the process's stderr, such as the game's log, is not in err, so tests that need
// it capture it separately.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Uses the form of app::Main without an input stream. A test that feeds a script through "--script
// -" calls the form with one itself.
Outcome RunMain(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = app::Main(args, out, err);
    return {status, out.str(), err.str()};
}

// GoogleTest builds a new fixture for each test, so the members below are set up afresh and no
// test sees another's objects.
class CommandLine : public ::testing::Test {
  protected:
    testsupport::TestWorld world_; // for what the test itself stores or reads; each command makes its own
    // Wraps the arguments so that {"get", "coin"} runs as prefs get coin --data-dir DIR. The
    // folder flag goes last, so arguments with a bare "--" do not fit here: what follows "--" is
    // taken as a value, as the parsing test shows. Such a line has to name the folder earlier.
    Outcome Prefs(std::vector<std::string> args) {
        args.insert(args.begin(), "prefs");
        args.push_back("--data-dir");
        args.push_back(dir_);
        return RunMain(args);
    }
    // Must stay declared above dir_, which is initialised from it: members are built in the order
    // they are declared.
    testsupport::TempDir temp_{"cli"};
    std::string dir_ = temp_.str();
};

} // namespace

TEST_F(CommandLine, RefusesBadInputWithOneLine) {
    // The flag given below is 5 + 200 = 205 characters long, and the message keeps the first 80 of
    // them, "--fly" and 75 times 'y', before the ellipsis. The string is a named local because the
    // table keeps only a pointer to its characters.
    const std::string longFlag = "floorfall: unknown flag '--fly" + std::string(75, 'y') + "…'";
    struct Case {
        std::vector<std::string> args;
        // The first line of the message without its line end. The hint that follows every refusal
        // is added in the loop.
        const char* line;
    };
    // Many rows sit just outside a limit: seed 4294967296 is one more than 32 bits can hold, 61
    // frames a second is one over the most, and 361x640 has an odd width. To change a range or a
    // list of names in the program, change the rows that quote it as well.
    const Case cases[] = {
        {{"--x"}, "floorfall: unknown flag '--x'"},
        {{"play", "--fullscreen"}, "floorfall: unknown flag '--fullscreen'"},
        {{"-x"}, "floorfall: unknown flag '-x'"},
        {{"fly"}, "floorfall: unknown subcommand 'fly'"},
        // A slip of the keyboard is answered with what was likely meant.
        {{"plya"}, "floorfall: unknown subcommand 'plya' (did you mean 'play'?)"},
        {{"reprot", "--json"}, "floorfall: unknown subcommand 'reprot' (did you mean 'report'?)"},
        {{"--hedless"}, "floorfall: unknown flag '--hedless' (did you mean '--headless'?)"},
        {{"-seed", "3"}, "floorfall: unknown flag '-seed' (did you mean '--seed'?)"},
        {{"--levle", "x.csv"}, "floorfall: unknown flag '--levle' (did you mean '--level'?)"},
        {{"level", "chek", "a.csv"},
         "floorfall: level needs generate DESIGN.json, read FILE.csv or check FILE.csv... (did you mean "
         "'check'?)"},
        {{"prefs", "lst"},
         "floorfall: unknown prefs command 'lst' (expected list, get, set or delete) (did you "
         "mean 'list'?)"},
        {{"--help", "extra"},
         "floorfall: no help on 'extra' (commands: play, level, prefs, report, replay, bench, help)"},
        {{"help", "prefz"},
         "floorfall: no help on 'prefz' (commands: play, level, prefs, report, replay, bench, help) (did you "
         "mean "
         "'prefs'?)"},
        {{"play", "again"}, "floorfall: unexpected argument 'again'"},
        {{"--levels"}, "floorfall: missing value for --levels"},
        {{"--data-dir", "--headless"}, "floorfall: missing value for --data-dir"},
        {{"--levels", "0"}, "floorfall: bad value '0' for --levels (expected a whole number of at least 1)"},
        {{"--levels", "3x"},
         "floorfall: bad value '3x' for --levels (expected a whole number of at least 1)"},
        {{"--seed", "-1"},
         "floorfall: bad value '-1' for --seed (expected a whole number from 0 to 4294967295)"},
        {{"--seed", "4294967296"},
         "floorfall: bad value '4294967296' for --seed (expected a whole number from 0 to 4294967295)"},
        {{"--max-seconds", "0"},
         "floorfall: bad value '0' for --max-seconds (expected a number of seconds from 0.0167 (one frame) "
         "to "
         "1000000)"},
        {{"--max-seconds", "nan"},
         "floorfall: bad value 'nan' for --max-seconds (expected a number of seconds from 0.0167 (one frame) "
         "to 1000000)"},
        // Less than a frame or more than the documented longest run used to run nothing, silently.
        {{"--max-seconds", "0.01"},
         "floorfall: bad value '0.01' for --max-seconds (expected a number of seconds from 0.0167 (one "
         "frame) to 1000000)"},
        {{"--max-seconds", "1e18"},
         "floorfall: bad value '1e18' for --max-seconds (expected a number of seconds from 0.0167 (one "
         "frame) to 1000000)"},
        // Outside bytes are quoted escaped and cut, so a flag cannot steer the terminal.
        {{"--levels", "4\033[2K\r\xff"},
         "floorfall: bad value '4\\x1b[2K\\x0d\\xff' for --levels (expected a whole number of at least 1)"},
        {{"--fly" + std::string(200, 'y')}, longFlag.c_str()},
        {{"--level", ""}, "floorfall: bad value '' for --level (expected a CSV file)"},
        {{"play", "--service", "ads.fill=2"},
         "floorfall: --service ads.fill=2: must be a number from 0 to 1"},
        {{"--service", "ads.fill=0", "--service", "nope=1"},
         "floorfall: --service nope=1: no setting named 'nope'"},
        {{"--service"}, "floorfall: missing value for --service"},
        {{"prefs", "list", "--service", "ads.fill=0"}, "floorfall: flag '--service' does not apply to prefs"},
        {{"--lang", "fr"}, "floorfall: bad value 'fr' for --lang (expected en or zh)"},
        {{"--lang", "zh_CN"}, "floorfall: bad value 'zh_CN' for --lang (expected en or zh)"},
        {{"prefs", "list", "--lang", "en"}, "floorfall: flag '--lang' does not apply to prefs"},
        {{"--scene", "A0"},
         "floorfall: bad value 'A0' for --scene (expected a named scene: showcase, sdk-demo)"},
        {{"prefs"}, "floorfall: prefs needs list, get KEY, set KEY VALUE or delete KEY"},
        {{"prefs", "drop"}, "floorfall: unknown prefs command 'drop' (expected list, get, set or delete)"},
        {{"prefs", "get"}, "floorfall: prefs get needs a KEY"},
        {{"prefs", "set", "coin"}, "floorfall: prefs set needs a KEY and a VALUE"},
        {{"prefs", "list", "extra"}, "floorfall: unexpected argument 'extra'"},
        {{"prefs", "list", "--headless"}, "floorfall: flag '--headless' does not apply to prefs"},
        {{"level", "check", "a.csv", "--mute"}, "floorfall: flag '--mute' does not apply to level check"},
        {{"level", "read", "a.csv", "--dev"}, "floorfall: flag '--dev' does not apply to level read"},
        {{"prefs", "list", "--dev"}, "floorfall: flag '--dev' does not apply to prefs"},
        {{"help", "fly"},
         "floorfall: no help on 'fly' (commands: play, level, prefs, report, replay, bench, help)"},
        {{"help", "play", "now"}, "floorfall: unexpected argument 'now'"},
        {{"--video", "a.webm", "--gif", "a.gif"},
         "floorfall: bad value 'a.gif' for --gif (expected a GIF file, and not with --video)"},
        {{"--video", ""}, "floorfall: bad value '' for --video (expected a WebM file, and not with --gif)"},
        {{"--video-size", "720x1280"}, "floorfall: flag '--video-size' needs --video or --gif"},
        {{"--screenshot-size", "390x844"}, "floorfall: flag '--screenshot-size' needs --screenshot"},
        {{"--screenshot", "a.png", "--screenshot-size", "390x844", "--gif", "a.gif"},
         "floorfall: flag '--screenshot-size' does not go with --video or --gif"},
        {{"--screenshot", "a.png", "--screenshot-size", "8x844"},
         "floorfall: bad value '8x844' for --screenshot-size (expected WIDTHxHEIGHT, each from 16 to 4096)"},
        {{"--screenshot", "a.png", "--screenshot-size", "390"},
         "floorfall: bad value '390' for --screenshot-size (expected WIDTHxHEIGHT, each from 16 to 4096)"},
        {{"replay", "a.replay", "--screenshot", "a.png", "--screenshot-size", "390x844"},
         "floorfall: flag '--screenshot-size' does not apply to replay"},
        {{"--gif", "a.gif", "--video-fps", "61"},
         "floorfall: bad value '61' for --video-fps (expected a whole number of frames a second from 1 to "
         "60)"},
        {{"--gif", "a.gif", "--video-fps", "0"},
         "floorfall: bad value '0' for --video-fps (expected a whole number of frames a second from 1 to "
         "60)"},
        {{"--video", "a.webm", "--video-size", "361x640"},
         "floorfall: bad value '361x640' for --video-size (expected WIDTHxHEIGHT, each even, from 16 to "
         "4096)"},
        {{"--video", "a.webm", "--video-size", "8x8"},
         "floorfall: bad value '8x8' for --video-size (expected WIDTHxHEIGHT, each even, from 16 to 4096)"},
        {{"--video", "a.webm", "--video-size", "720"},
         "floorfall: bad value '720' for --video-size (expected WIDTHxHEIGHT, each even, from 16 to 4096)"},
        {{"replay", "a.replay", "--window", "--video", "a.webm"},
         "floorfall: flag '--video' does not apply to replay --window"},
        {{"prefs", "list", "--video", "a.webm"}, "floorfall: flag '--video' does not apply to prefs"},
    };
    for (const Case& c : cases) {
        Outcome outcome = RunMain(c.args);
        // Status 2 stands for a command line that was refused, as against 1 for a run that was
        // accepted and then failed.
        EXPECT_EQ(outcome.status, 2) << c.line;
        // Comparing the whole text also proves that one fault gives one message, with nothing
        // before or after it.
        EXPECT_EQ(outcome.err, std::string(c.line) + "\nsee floorfall --help\n");
        // A refusal leaves standard output empty, so a program reading it through a pipe gets no
        // stray text.
        EXPECT_EQ(outcome.out, "");
    }
}

// Text without a line end comes back whole, since find then gives npos and substr takes
// everything; empty text gives an empty line.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST_F(CommandLine, CommandLinesExitWithTheirStatusAndFirstLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out; // how the first line of standard output starts
        const char* err; // the first line of standard error
    };
    // Kept in a variable for the length of the test, because its row in the table points into it.
    const std::string version = std::string("floorfall ") + FLOORFALL_VERSION;
    // With both variables unset the plain "play" row fails to open a window on every machine, also
    // on one where a desktop is running.
    testsupport::ScopedEnv noX("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr);
    // "DIR" stands for the test's folder and is filled in by the loop. The rows also fix what
    // wins: --help beats an unknown flag before it, yet after "--" it is an ordinary value and
    // gets stored.
    const Case cases[] = {
        {{"--help"}, 0, "usage: floorfall [COMMAND] [FLAGS]", ""},
        {{"-h"}, 0, "usage: floorfall [COMMAND] [FLAGS]", ""},
        {{"help"}, 0, "usage: floorfall [COMMAND] [FLAGS]", ""},
        {{"play", "--bogus", "--help"}, 0, "floorfall play [FLAGS]", ""},
        {{"help", "play"}, 0, "floorfall play [FLAGS]", ""},
        {{"bench", "--help"}, 0, "floorfall bench [--short] [--json]", ""},
        {{"help", "bench"}, 0, "floorfall bench [--short] [--json]", ""},
        {{"--data-dir", "DIR", "--help"}, 0, "usage: floorfall [COMMAND] [FLAGS]", ""},
        {{"level", "-h"}, 0, "floorfall level generate DESIGN.json [--seed N]", ""},
        {{"prefs", "set", "--data-dir", "DIR", "--help"}, 0, "floorfall prefs list [--data-dir DIR]", ""},
        {{"--version"}, 0, version.c_str(), ""},
        {{"prefs", "--data-dir", "DIR", "set", "note", "--", "--help"},
         0,
         "",
         "floorfall: warning: the game never reads 'note' (its keys: docs/prefs.md); stored anyway"},
        {{"fly"}, 2, "", "floorfall: unknown subcommand 'fly'"},
        {{"play"},
         1,
         "",
         "floorfall: cannot open a window: no display: neither DISPLAY nor WAYLAND_DISPLAY is set "
         "(--autoplay lets the game play itself without one)"},
        {{"play", "--data-dir", "DIR", "--headless", "--script", "DIR/none.txt"},
         2,
         "",
         "floorfall: cannot read the script 'DIR/none.txt': cannot open the file: No such file or directory"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Only an argument that starts with "DIR" is changed: "DIR/none.txt" loses its first three
        // characters and becomes the temporary folder followed by "/none.txt". The work is done on
        // a copy, as the table is const.
        for (std::string& arg : args)
            if (arg.rfind("DIR", 0) == 0) arg = dir_ + arg.substr(3);
        Outcome outcome = RunMain(args);
        std::string shown = c.args[0] + " " + c.args.back();
        EXPECT_EQ(outcome.status, c.status) << shown << ": " << outcome.err;
        std::string out = FirstLine(outcome.out);
        // A non-empty expectation is a prefix: for "floorfall play [FLAGS]" the first 22
        // characters are compared. An empty one would match any text as a prefix, so there the
        // length is npos and the whole first line must be empty.
        EXPECT_EQ(out.substr(0, *c.out ? std::string(c.out).size() : std::string::npos), c.out) << shown;
        std::string err = c.err;
        // The expected message carries the same placeholder inside its text, so here it is
        // searched for anywhere and not just at the start.
        if (size_t at = err.find("DIR"); at != std::string::npos) err.replace(at, 3, dir_);
        // Unlike standard output, the error line must match in full, so a row with an empty
        // expectation also fails on an unexpected warning.
        EXPECT_EQ(FirstLine(outcome.err), err) << shown;
    }
}

TEST_F(CommandLine, HelpNamesEveryCommandFlagAndScriptCommandOnALineOfItsOwn) {
    std::string help = RunMain({"--help"}).out;
    for (const char* name : {"floorfall play",
                             "floorfall level generate",
                             "floorfall level read",
                             "floorfall prefs list",
                             "floorfall prefs get",
                             "floorfall prefs set",
                             "floorfall help",
                             "floorfall --version",
                             "  --headless",
                             "  --data-dir",
                             "  --level",
                             "  --scene",
                             "  --script",
                             "  --autoplay",
                             "  --levels",
                             "  --seed",
                             "  --max-seconds",
                             "  --screenshot",
                             "  --screenshot-size",
                             "  --video",
                             "  --gif",
                             "  --video-size",
                             "  --video-fps",
                             "  --mute",
                             "  --dev",
                             "  wait",
                             "  frames",
                             "  press",
                             "  move",
                             "  release",
                             "  key",
                             "  drag-hero",
                             "  tap",
                             "  dump"}) {
        // The line break in front ties the name to the start of a line, so a flag that is merely
        // mentioned in another one's description does not count. The two leading spaces in the
        // list are part of the layout being checked.
        size_t at = help.find(std::string("\n") + name);
        EXPECT_NE(at, std::string::npos) << name << " is not at the start of a line";
    }
    std::istringstream lines(help);
    // The length is counted in bytes, so a character outside ASCII uses up more than one of the
    // 110.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 110u) << line;
}

TEST_F(CommandLine, ParsesEveryPlayFlag) {
    app::Options options;
    std::string error;
    // Every value differs from what an empty command line gives, so a flag that is parsed but not
    // stored shows up below. The seed is the largest one accepted, and the screenshot size is odd
    // both ways, which only --video-size forbids.
    ASSERT_TRUE(app::ParseCommandLine({"play",       "--headless",
                                       "--data-dir", "/tmp/d",
                                       "--level",    "a.csv",
                                       "--scene",    "showcase",
                                       "--script",   "-",
                                       "--autoplay", "--levels",
                                       "12",         "--seed",
                                       "4294967295", "--max-seconds",
                                       "2.5",        "--screenshot",
                                       "shot.png",   "--mute",
                                       "--dev",      "--screenshot-size",
                                       "391x845"},
                                      &options, &error))
        << error;
    EXPECT_EQ(options.command, app::Command::Play);
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.levelFile, "a.csv");
    EXPECT_EQ(options.sceneName, "showcase");
    EXPECT_EQ(options.scriptFile, "-");
    EXPECT_EQ(options.levels, 12);
    EXPECT_EQ(options.seed, 4294967295u);
    // 2.5 has an exact binary form, so comparing the doubles for equality is sound here.
    EXPECT_EQ(options.maxSeconds, 2.5);
    EXPECT_EQ(options.screenshotFile, "shot.png");
    EXPECT_EQ(options.screenshotWidth, 391);
    EXPECT_EQ(options.screenshotHeight, 845);
    EXPECT_TRUE(options.mute);
    EXPECT_TRUE(options.dev);
    ASSERT_TRUE(app::ParseCommandLine({"play", "--lang", "zh"}, &options, &error)) << error;
    EXPECT_EQ(options.lang, core::Locale::Chinese);

    // The same options object is used again on purpose of the check: the calls before it switched
    // on headless, mute and dev and set a language. The values below hold only if parsing starts
    // from the defaults and does not add to what it finds.
    ASSERT_TRUE(app::ParseCommandLine({}, &options, &error));
    EXPECT_EQ(options.command, app::Command::Play);
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.mute);
    EXPECT_FALSE(options.dev);
    // The seed is optional because 0 is a legal seed, so no number is left over to mean "not
    // given".
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_FALSE(options.lang.has_value()) << "the system's locale, looked up when the run starts";

    // A prefs value may look like a number below zero, or follow "--" to look like a flag.
    ASSERT_TRUE(app::ParseCommandLine({"--data-dir", "d", "prefs", "set", "coin", "-5"}, &options, &error));
    EXPECT_EQ(options.command, app::Command::PrefsSet);
    // The folder flag stood before the command word here, so flags must be accepted on either side
    // of it.
    EXPECT_EQ(options.dataDir, "d");
    EXPECT_EQ(options.key, "coin");
    EXPECT_EQ(options.value, "-5");
    ASSERT_TRUE(app::ParseCommandLine({"prefs", "set", "note", "--", "--loud"}, &options, &error));
    // The bare "--" only marks where flags end and is not part of the stored value.
    EXPECT_EQ(options.value, "--loud");
}

TEST_F(CommandLine, PrefsSetGetListRoundTrip) {
    // Listing an empty store prints nothing at all, not even a heading, so its output can be read
    // line by line.
    EXPECT_EQ(Prefs({"list"}).out, "");
    Outcome missing = Prefs({"get", "name"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "floorfall: no key 'name' in " + (fs::path(dir_) / "prefs.json").string() + "\n");

    // The value mixes Chinese text with a space, so it proves that the bytes pass through the file
    // and back unchanged.
    EXPECT_EQ(Prefs({"set", "name", "关卡 one"}).status, 0);
    EXPECT_EQ(Prefs({"get", "name"}).out, "关卡 one\n");
    EXPECT_EQ(Prefs({"set", "data", R"({"level":1})"}).status, 0);
    EXPECT_EQ(Prefs({"get", "data"}).out, "{\"level\":1}\n");

    // Keys that already hold a number stay numbers.
    engine::Prefs::Open(dir_);
    // Setting these two through the engine fixes their kinds as int and float before the command
    // touches them. Without Save they would exist only in this process's memory, and the command
    // reads the file.
    engine::Prefs::SetInt("coin", 3);
    engine::Prefs::SetFloat("speed", 0.5f);
    ASSERT_TRUE(engine::Prefs::Save());
    EXPECT_EQ(Prefs({"set", "coin", "-40"}).status, 0);
    EXPECT_EQ(Prefs({"set", "speed", "0.1"}).status, 0);
    // The refusal depends on the kind the key already has, not on its name. The stored -40 must
    // survive it, which is checked after the store is opened again.
    Outcome bad = Prefs({"set", "coin", "lots"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "floorfall: bad value 'lots' for 'coin', which holds an int\n");

    // The commands have rewritten the file since the last Open, so the store is loaded again
    // before its values are compared.
    engine::Prefs::Open(dir_);
    EXPECT_EQ(engine::Prefs::KindOf("coin"), engine::Prefs::Kind::Int);
    EXPECT_EQ(engine::Prefs::GetInt("coin"), -40);
    // The text "0.1" has to be rounded to the same float as the literal. The listing further down
    // checks the way back: it prints 0.1 and not the longer decimal value that a float really
    // holds.
    EXPECT_EQ(engine::Prefs::GetFloat("speed"), 0.1f);
    EXPECT_EQ(engine::Prefs::KindOf("name"), engine::Prefs::Kind::String);

    Outcome list = Prefs({"list"});
    EXPECT_EQ(list.status, 0);
    // Lines are sorted by key, not by when they were stored: name and data were set before coin,
    // yet coin comes first. A tab parts the key from the value.
    EXPECT_EQ(list.out, "coin\t-40\ndata\t{\"level\":1}\nname\t关卡 one\nspeed\t0.1\n");
}

TEST_F(CommandLine, PrefsSetRefusesWhatTheGameWouldNotUseUnlessForced) {
    struct Case {
        std::vector<std::string> args; // after prefs set
        int status;
        const char* err;    // how the first line of standard error starts; empty: nothing
        const char* stored; // as prefs get prints it; null: refused, what was there stays
    };
    // The rows share one folder and run in order, so each finds what the earlier ones left. For
    // sound_volume, 400 is refused, -1 is forced in, and 100 then replaces it. Moving rows can
    // change the results.
    const Case cases[] = {
        {{"data", R"({"level":2,"levelLoop":2,"coin":5})"}, 0, "", R"({"level":2,"levelLoop":2,"coin":5})"},
        {{"data", R"({"levelloop":2})"},
         2,
         "floorfall: 'data' is not a sound saved record: the record has no member 'levelloop' (--force "
         "stores it "
         "anyway)",
         nullptr},
        {{"data", "{", "--force"},
         0,
         "floorfall: warning: 'data' is not a sound saved record: not JSON (",
         "{"},
        {{"sound_volume", "400"},
         2,
         "floorfall: the game reads 'sound_volume' as 0 to 100, not 400 (--force stores it anyway)",
         nullptr},
        {{"sound_volume", "-1", "--force"},
         0,
         "floorfall: warning: the game reads 'sound_volume' as 0 to 100, not -1; stored anyway",
         "-1"},
        {{"sound_volume", "100"}, 0, "", "100"},
        {{"sound_muted", "2"}, 2, "floorfall: the game reads 'sound_muted' as 0 to 1, not 2", nullptr},
        {{"int_ad_delay", "-5"}, 2, "floorfall: the game reads 'int_ad_delay' as 0 or more, not -5", nullptr},
        {{"requestReview", "1"}, 0, "", "1"},
        {{"caption_seen_boss", "1"}, 0, "", "1"},
        {{"caption_seen_key", "2"},
         2,
         "floorfall: the game reads 'caption_seen_key' as 0 to 1, not 2",
         nullptr},
        {{"levelAttempts", "3"},
         0,
         "floorfall: warning: the game never reads 'levelAttempts' (did you mean 'LevelAttempts'?); stored "
         "anyway",
         "3"},
        {{"note", "3"},
         0,
         "floorfall: warning: the game never reads 'note' (its keys: docs/prefs.md); stored anyway",
         "3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "set");
        Outcome set = Prefs(args);
        EXPECT_EQ(set.status, c.status) << c.args[0] << " " << c.args[1];
        // The message is cut to the length of the expected text, so a row may give just the start
        // and leave out details such as the JSON parser's own wording.
        std::string warning = FirstLine(set.err).substr(0, std::string(c.err).size());
        EXPECT_EQ(warning, c.err) << c.args[0] << " " << c.args[1] << ": " << set.err;
        // An empty expectation cuts the message to nothing and would match anything, so silence
        // has to be checked on its own.
        if (!*c.err) {
            EXPECT_EQ(set.err, "");
        }
        Outcome get = Prefs({"get", c.args[0]});
        // For a refused row the test cannot name one expected value, as the key may be missing or
        // may hold an older value. It asks only that the refused text is not what comes back.
        if (c.stored)
            EXPECT_EQ(get.out, std::string(c.stored) + "\n") << c.args[0] << " " << c.args[1];
        else
            EXPECT_NE(get.out, c.args[1] + "\n") << c.args[0] << " " << c.args[1];
    }
    // The last row for this key decides, which shows that an earlier forced value does not stay in
    // the way of a sound one.
    EXPECT_EQ(Prefs({"get", "sound_volume"}).out, "100\n");
    // A key the game reads as a number is stored as one, so the game sees it.
    engine::Prefs::Open(dir_);
    // Nothing was stored under this key before its row ran, so the kind cannot come from an older
    // value. It has to come from what the command knows of the game's keys.
    EXPECT_EQ(engine::Prefs::KindOf("requestReview"), engine::Prefs::Kind::Int);
    // Spelled with a capital this is a key the game reads, so text is refused even though no
    // number is stored yet. The row above with a small first letter made a different key.
    EXPECT_EQ(Prefs({"set", "LevelAttempts", "many"}).status, 2);
    EXPECT_EQ(Prefs({"get", "sound_volume", "--force"}).err,
              "floorfall: flag '--force' applies only to prefs set\nsee floorfall --help\n");
}

// Reading makes nothing: list, get and delete on a folder that is not there leave it not there.
TEST_F(CommandLine, PrefsReadsAndDeletesWithoutMakingTheFolder) {
    // Two levels are missing, so a command that made only the parent folder would be caught as
    // well.
    const std::string missing = dir_ + "/nobody/floorfall";
    // The fixture's helper is tied to the existing folder, so this one builds the same kind of
    // line for the missing one.
    auto prefs = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "prefs");
        args.insert(args.end(), {"--data-dir", missing});
        return RunMain(args);
    };
    // An empty list is a success, while asking for or deleting one key that is not there ends with
    // 1, so a shell script can tell the two apart.
    EXPECT_EQ(prefs({"list"}).status, 0);
    Outcome get = prefs({"get", "coin"});
    EXPECT_EQ(get.status, 1);
    EXPECT_EQ(get.err, "floorfall: no key 'coin' in " + missing + "/prefs.json\n");
    EXPECT_EQ(prefs({"delete", "coin"}).status, 1);
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "nobody"));

    ASSERT_EQ(Prefs({"set", "sound_volume", "40"}).status, 0);
    ASSERT_EQ(Prefs({"set", "coin", "3"}).status, 0);
    EXPECT_EQ(Prefs({"get", "sound_volum"}).err,
              "floorfall: no key 'sound_volum' in " + dir_ + "/prefs.json (did you mean 'sound_volume'?)\n");
    Outcome deleted = Prefs({"delete", "sound_volume"});
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(Prefs({"list"}).out, "coin\t3\n");
    // Deleting is not silently repeatable: the key went with the first call, so the second reports
    // it as absent through its status.
    EXPECT_EQ(Prefs({"delete", "sound_volume"}).status, 1);
}

TEST_F(CommandLine, ExecutableExitsWithTwoOnUnknownFlag) {
    const char* bin = std::getenv("FLOORFALL_BIN");
    if (!bin) GTEST_SKIP() << "FLOORFALL_BIN is set when run under ctest";
    fs::path errFile = fs::path(dir_) / "err.txt";
    // The single quotes keep spaces in either path from splitting the shell command. Standard
    // error goes to a file because std::system hands back only a status.
    std::string command = std::string("'") + bin + "' --bogus >/dev/null 2>'" + errFile.string() + "'";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. WEXITSTATUS means something only after
    // WIFEXITED, so the test stops here if the process ended another way.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(errFile);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "floorfall: unknown flag '--bogus'\nsee floorfall --help\n");
}

// The kill test's switch: a run killed right after the save it names, and one line for a value it cannot use.
TEST_F(CommandLine, KillAfterSaveKillsTheRunAfterThatSaveAndRefusesAValueItCannotUse) {
    const char* bin = std::getenv("FLOORFALL_BIN");
    if (!bin) GTEST_SKIP() << "FLOORFALL_BIN is set when run under ctest";
    fs::path errFile = fs::path(dir_) / "err.txt";
    fs::path data = fs::path(dir_) / "data";
    // The assignment in front of the command sets the variable for that run alone and leaves the
    // test's own environment as it was. The timeout keeps a run that hangs from blocking the whole
    // suite.
    auto run = [&](const std::string& value) {
        std::string command = "FLOORFALL_KILL_AFTER_SAVE='" + value + "' timeout 60 '" + bin +
                              "' play --headless --max-seconds 2 --data-dir '" + data.string() +
                              "' >/dev/null 2>'" + errFile.string() + "'";
        return std::system(command.c_str());
    };
    // These cover text, zero, a negative number, a fraction, trailing letters and one more than
    // the largest accepted number, so the value has to be parsed whole and not just by its leading
    // digits.
    for (const char* bad : {"x", "0", "-2", "1.5", "3x", "1000001"}) {
        int status = run(bad);
        ASSERT_TRUE(WIFEXITED(status)) << bad;
        EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
        std::ifstream in(errFile);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all, "floorfall: FLOORFALL_KILL_AFTER_SAVE '" + std::string(bad) +
                           "' is not a save's number (1 to 1000000)\n");
        EXPECT_FALSE(fs::exists(data / "prefs.json")) << "refused before the store is opened";
    }
    int status = run("1");
    // The kill can show in two ways. Either the signal itself reaches this process, or a process
    // in between, such as the shell, turns it into an exit code of 128 + 9 = 137. A run stopped by
    // timeout fits neither, as that ends with 124.
    bool killed = WIFSIGNALED(status) ? WTERMSIG(status) == SIGKILL
                                      : WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL;
    EXPECT_TRUE(killed) << "status " << status;
    // Opening the store here reads what the killed process left behind. SIGKILL gives it no chance
    // to tidy up or save on the way out, so the key must have been written before.
    engine::Prefs::Open(data.string());
    EXPECT_TRUE(engine::Prefs::HasKey("data")) << "the first save, the record, reached the disk";
}

// The kill test's other switch: killed in the middle of the save it names, the new file whole beside the
// old one, which a start then reads; a value it cannot use is refused as for a kill after a save.
TEST_F(CommandLine, KillInSaveKillsTheRunBeforeThatSaveReplacesTheStore) {
    const char* bin = std::getenv("FLOORFALL_BIN");
    if (!bin) GTEST_SKIP() << "FLOORFALL_BIN is set when run under ctest";
    fs::path errFile = fs::path(dir_) / "err.txt";
    fs::path data = fs::path(dir_) / "data";
    // Same run as in the test above but for the variable, which here stops the process before the
    // rename step that puts the new file in place.
    auto run = [&](const std::string& value) {
        std::string command = "FLOORFALL_KILL_IN_SAVE='" + value + "' timeout 60 '" + bin +
                              "' play --headless --max-seconds 2 --data-dir '" + data.string() +
                              "' >/dev/null 2>'" + errFile.string() + "'";
        return std::system(command.c_str());
    };
    int status = run("0");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(errFile);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "floorfall: FLOORFALL_KILL_IN_SAVE '0' is not a save's number (1 to 1000000)\n");
    for (int save : {1, 2}) {
        // Each turn begins without a store, so saves are counted from a new player's first one and
        // no temporary file is left from the turn before.
        fs::remove_all(data);
        status = run(std::to_string(save));
        bool killed = WIFSIGNALED(status) ? WTERMSIG(status) == SIGKILL
                                          : WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL;
        EXPECT_TRUE(killed) << "save " << save << ": status " << status;
        EXPECT_TRUE(fs::exists(data / "prefs.json.tmp")) << "save " << save << ": the new file is whole";
        // Killed in save 1, no save has finished and only the temporary file exists. Killed in
        // save 2, the first save has already become prefs.json and must still stand beside the new
        // file.
        EXPECT_EQ(fs::exists(data / "prefs.json"), save > 1) << "save " << save << ": the old one stays";
    }
    // This is the folder left by the last turn, with a finished first save and an unfinished
    // second one. Opening it must load the former and clear away the latter.
    engine::Prefs::Open(data.string());
    EXPECT_TRUE(engine::Prefs::HasKey("data")) << "the first save, the record, is read back";
    EXPECT_FALSE(fs::exists(data / "prefs.json.tmp")) << "the unfinished save is removed at the start";
}

TEST_F(CommandLine, HeadlessAndSelfPlayingRunsLeaveThePlayersSaveUntouched) {
    const char* bin = std::getenv("FLOORFALL_BIN");
    if (!bin) GTEST_SKIP() << "FLOORFALL_BIN is set when run under ctest";
    fs::path home = fs::path(dir_) / "home";
    // The runs below get home as XDG_DATA_HOME, which makes its floorfall folder the player's own
    // store, and this fills it with a record to protect.
    engine::Prefs::Open((home / "floorfall").string());
    engine::Prefs::SetString("data", R"({"level":4,"levelLoop":4,"coin":30,"setABVarient":true})");
    ASSERT_TRUE(engine::Prefs::Save());
    auto text = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The file is kept as text so that the later comparison notices any rewrite that alters a
    // byte, even one that stores the same values in another layout.
    const std::string before = text(home / "floorfall" / "prefs.json");
    const std::string examples = std::string(FLOORFALL_SOURCE_DIR) + "/docs/examples/";
    const std::string prefix = "floorfall: this run keeps its storage in ";
    // None of these names a data folder, which is what makes the program choose a temporary one.
    // They cover self-play with no display, a plain headless run, and a headless run with a level
    // and a script.
    for (const std::string& args : std::vector<std::string>{
             "play --autoplay --levels 1", "play --headless --max-seconds 0.5",
             "play --headless --level '" + examples + "first.csv' --script '" + examples + "first.txt'"}) {
        fs::path errFile = fs::path(dir_) / "err.txt";
        // env -u takes both display variables away, so the self-playing run cannot open a window
        // on the machine that runs the tests.
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" + home.string() + "' '" +
                              bin + "' " + args + " >/dev/null 2>'" + errFile.string() + "'";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << args;
        std::string err = text(errFile);
        // The bare command first says why there is no window.
        if (args.empty()) {
            EXPECT_EQ(FirstLine(err),
                      "floorfall: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; the "
                      "game plays itself instead");
            err = err.substr(err.find('\n') + 1);
        }
        std::string first = FirstLine(err);
        // rfind with position 0 looks only at the start of the line, so a result of 0 means the
        // line begins with the prefix. The test stops otherwise, as the cut below relies on the
        // prefix being there.
        ASSERT_EQ(first.rfind(prefix, 0), 0u) << args << ": " << first;
        // The folder is what stands between the prefix and ", removed at exit", so the length is
        // the position of that ending less the length of the prefix.
        std::string scratch = first.substr(prefix.size(), first.find(", removed at exit") - prefix.size());
        // By now the process has ended, so a folder that still exists was not removed. An empty
        // name is refused too, since it would mean the message had no path in it.
        EXPECT_FALSE(scratch.empty() || fs::exists(scratch)) << args << ": " << scratch << " is still there";
        EXPECT_EQ(text(home / "floorfall" / "prefs.json"), before) << args;
    }
}

// The game's log lines reach stderr only with -v; by default a run says only what a user must hear of (the
// temporary folder, a file set aside), -q not even that; the dump's log has every line whatever the flag.
TEST_F(CommandLine, TheLogIsQuietByDefaultVerboseWithVAndSilentWithQ) {
    struct Case {
        std::vector<std::string> flags;
        // The three are separate because they travel separately. logLines and problems are looked
        // for on the process's stderr, while errLines is about the err stream handed to app::Main.
        bool logLines, problems, errLines;
    };
    const Case cases[] = {
        {{}, false, true, true},
        {{"-v"}, true, true, true},
        {{"--verbose"}, true, true, true},
        {{"-q"}, false, false, false},
    };
    for (const Case& c : cases) {
        std::string flags;
        for (const std::string& flag : c.flags)
            flags += flag + " ";
        // An unreadable storage file is set aside with a line: a problem, told unless -q.
        std::ofstream(fs::path(dir_) / "prefs.json") << "{ not json";
        // The broken file is written anew on each turn, because the run before it has moved that
        // file aside and would leave nothing to complain about. The script comes from the stream
        // passed to app::Main, as "-" asks.
        std::vector<std::string> args = {"play", "--headless", "--script", "-", "--data-dir", dir_};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        std::istringstream script("wait 1\ndump\n");
        std::ostringstream out, err;
        // The log goes to the process's stderr and bypasses the err stream, so it has to be
        // captured. GoogleTest allows one capture at a time, so each must be fetched before the
        // next begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(app::Main(args, script, out, err), 0) << flags;
        std::string stderrText = testing::internal::GetCapturedStderr();
        // Comparing the search result with the flag checks both directions: the line must be there
        // when wanted and missing when not.
        EXPECT_EQ(stderrText.find("TEST 1 = Loading") != std::string::npos, c.logLines)
            << flags << stderrText;
        EXPECT_EQ(stderrText.find("set aside as") != std::string::npos, c.problems) << flags << stderrText;
        EXPECT_NE(out.str().find("TEST 1 = Loading"), std::string::npos) << "the dump's log, " << flags;

        // Without --data-dir the run says where its storage is, unless -q.
        std::vector<std::string> scratch = {"play", "--headless", "--max-seconds", "0.1"};
        scratch.insert(scratch.end(), c.flags.begin(), c.flags.end());
        testing::internal::CaptureStderr();
        Outcome run = RunMain(scratch);
        // The text is thrown away; the capture only keeps log lines out of the test's own output.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.status, 0) << flags;
        EXPECT_EQ(run.err.rfind("floorfall: this run keeps its storage in ", 0) == 0, c.errLines)
            << flags << run.err;
        EXPECT_EQ(run.err.empty(), !c.errLines) << flags << run.err;

        // A bad command line is told too, unless -q.
        std::vector<std::string> bad = {"play", "--levels", "0"};
        bad.insert(bad.end(), c.flags.begin(), c.flags.end());
        Outcome refused = RunMain(bad);
        // The status stays 2 even when -q hides the message, so a calling script can still see the
        // refusal.
        EXPECT_EQ(refused.status, 2) << flags;
        EXPECT_EQ(refused.err.empty(), !c.errLines) << flags << refused.err;
    }
}

TEST_F(CommandLine, TheTextsFollowLangOverTheSystemsLocaleAndStandAsTheyWereWithoutOne) {
    struct Case {
        const char *lcAll, *lang; // the system's; nullptr: unset
        std::vector<std::string> flags;
        const char *level, *tutorial;
    };
    const char* english = "Drag your hero onto a weaker enemy";
    const char* chinese = "把英雄拖到比它弱的敌人身上";
    // Four groups: no locale, C or POSIX keeps the texts as they stand, with a Chinese level label
    // beside an English tutorial; any zh locale gives Chinese; another named language gives
    // English; --lang beats them all. The last two rows set both variables, and LC_ALL wins: "C"
    // there hides a Chinese LANG.
    const Case cases[] = {
        {nullptr, nullptr, {}, "关卡------ 1", english},
        {nullptr, "C", {}, "关卡------ 1", english},
        {nullptr, "C.UTF-8", {}, "关卡------ 1", english},
        {nullptr, "POSIX", {}, "关卡------ 1", english},
        {nullptr, nullptr, {"--lang", "en"}, "Level 1", english},
        {nullptr, nullptr, {"--lang", "zh"}, "第 1 关", chinese},
        {nullptr, "zh_CN.UTF-8", {}, "第 1 关", chinese},
        {nullptr, "en_US.UTF-8", {}, "Level 1", english},
        {nullptr, "de_DE.UTF-8", {}, "Level 1", english},
        {nullptr, "zh_CN.UTF-8", {"--lang", "en"}, "Level 1", english},
        {"C", "zh_CN.UTF-8", {}, "关卡------ 1", english},
        {"zh_TW.UTF-8", "en_US.UTF-8", {}, "第 1 关", chinese},
    };
    for (const Case& c : cases) {
        // LC_MESSAGES ranks between LC_ALL and LANG, so one set on the machine running the tests
        // would override the LANG of a row and has to be cleared.
        testsupport::ScopedEnv lcAll("LC_ALL", c.lcAll), lcMessages("LC_MESSAGES", nullptr),
            lang("LANG", c.lang);
        // A store left by the row before could start the game further on. With no folder each run
        // is a new player's, who sees level 1 and its tutorial.
        fs::remove_all(dir_);
        std::vector<std::string> args = {"play",       "--headless", "--script",      "-",
                                         "--data-dir", dir_,         "--max-seconds", "30"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        // The first wait lets the title come up before its button is tapped, and the second gives
        // the level time to show its labels before they are dumped.
        std::istringstream script("wait 1\ntap PlayButton\nwait 1\ndump\n");
        std::ostringstream out, err;
        std::string what =
            std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "") + " LANG=" + (c.lang ? c.lang : "");
        for (const std::string& flag : c.flags)
            what += " " + flag;
        // A failed run may leave no JSON on standard output, so the test stops here before parsing
        // it.
        ASSERT_EQ(app::Main(args, script, out, err), 0) << what << err.str();
        nlohmann::json dump = nlohmann::json::parse(out.str());
        EXPECT_EQ(dump["labels"]["level"], c.level) << what;
        EXPECT_EQ(dump["labels"]["tutorialCaption"], c.tutorial) << what;
    }
}

TEST_F(CommandLine, ASaveThatFailsDuringTheSelfPlayingRunIsToldAndTheStatusSaysSo) {
    // A folder where the temporary file goes: no save can replace prefs.json.
    fs::create_directories(fs::path(dir_) / "prefs.json.tmp" / "inside");
    testing::internal::CaptureStderr();
    Outcome outcome = RunMain({"play", "--autoplay", "--levels", "1", "--data-dir", dir_});
    std::string quiet = testing::internal::GetCapturedStderr();
    // The game itself plays to its end here. Only the lost saves turn the status into 1, so a
    // script does not take the record as stored.
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("saves failed, the record above is not on disk"), std::string::npos)
        << outcome.err;
    // The store reports each failed write on the process's stderr, apart from the closing summary
    // in outcome.err, so both places are checked.
    EXPECT_NE(quiet.find("prefs.json.tmp: cannot write"), std::string::npos) << quiet;
}

TEST_F(CommandLine, EndlessOrHugeInputIsRefusedWithOneLine) {
    // /dev/zero never ends and reports no useful size, so the limit has to be kept while reading.
    // A reader that loaded the whole file first would run out of memory here.
    Outcome level = RunMain({"play", "--headless", "--data-dir", dir_, "--level", "/dev/zero"});
    EXPECT_EQ(level.status, 2);
    EXPECT_EQ(level.err, "/dev/zero:1:1: larger than 1048576 bytes, the most this file may hold\n");
    Outcome read = RunMain({"level", "read", "/dev/zero"});
    EXPECT_NE(read.status, 0);
    EXPECT_EQ(read.err, "/dev/zero:1:1: larger than 1048576 bytes, the most this file may hold\n");
    Outcome script = RunMain({"play", "--headless", "--data-dir", dir_, "--script", "/dev/zero"});
    EXPECT_EQ(script.status, 2);
    // Scripts may be 16 times as large as levels: 16777216 bytes against 1048576.
    EXPECT_EQ(script.err, "floorfall: cannot read the script '/dev/zero': larger than 16777216 bytes, the "
                          "most this file may hold\n");

    fs::path longLine = fs::path(dir_) / "long.txt";
    std::ofstream(longLine) << "wait 1\ntap " << std::string(1 << 20, 'x') << "\n";
    Outcome line = RunMain({"play", "--headless", "--data-dir", dir_, "--script", longLine.string()});
    EXPECT_EQ(line.status, 2);
    EXPECT_EQ(line.err, longLine.string() + ":2: line longer than 4096 bytes\n");
}

// One copy of the game to a data folder: a second says who holds it and ends before touching the store;
// the prefs command reads beside it and refuses to change what the running game would save over.
TEST_F(CommandLine, ASecondCopyOnTheDataFolderSaysWhoHoldsItAndChangesNothing) {
    ASSERT_EQ(Prefs({"set", "coin", "5"}).status, 0);
    std::string before;
    {
        std::ifstream file(fs::path(dir_) / "prefs.json");
        // The empty braces make a default iterator, which marks the end of the stream, so this
        // reads the file to its end.
        before.assign(std::istreambuf_iterator<char>(file), {});
    }
    // Stays locked until the test returns and plays the part of a running game for every command
    // below.
    engine::FolderLock held;
    std::string error;
    ASSERT_TRUE(held.Take(dir_, 0, &error)) << error;
    // The commands run inside this process, so the holder they report is the test itself. The lock
    // must therefore turn away a second taker in the same process as well, not only one in
    // another.
    std::string holder = "in use by process " + std::to_string(getpid()) + " (another copy of the game)";

    Outcome second =
        RunMain({"play", "--autoplay", "--levels", "1", "--max-seconds", "60", "--data-dir", dir_});
    // The run is bounded by --max-seconds, so if the lock were ignored the test would fail on the
    // status and not go on playing without end.
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err, "floorfall: " + dir_ + ": the data folder is " + holder + "\n");

    // Reading goes ahead while the lock is held, since it cannot disturb the game's next save.
    Outcome read = Prefs({"get", "coin"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "5\n");
    EXPECT_EQ(Prefs({"list"}).status, 0);

    // steady_clock is not moved by changes to the system's time, which could make the wait look
    // shorter or longer than it was.
    auto began = std::chrono::steady_clock::now();
    Outcome set = Prefs({"set", "coin", "9"});
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(set.status, 2);
    EXPECT_EQ(set.err, "floorfall: " + dir_ + ": the data folder is " + holder + "; nothing changed\n");
    // Only a lower bound is checked, because on a busy machine the wait may take longer by any
    // amount.
    EXPECT_GE(waited, 1.5) << "waits a little for the game to end";
    std::ifstream file(fs::path(dir_) / "prefs.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), before);
}

TEST_F(CommandLine, AStoreThatCannotBeOpenedEndsTheRunWithOneLine) {
    // The target is relative and so is looked up in the link's own folder, where it names the link
    // itself. Following it goes round until the system gives up with the error quoted below.
    fs::create_symlink("prefs.json", fs::path(dir_) / "prefs.json");
    Outcome run = RunMain({"play", "--autoplay", "--levels", "1", "--max-seconds", "60", "--data-dir", dir_});
    // The command line was fine and the store could not be reached, so the status is 1, where a
    // folder held by another copy gives 2.
    EXPECT_EQ(run.status, 1);
    std::string path = (fs::path(dir_) / "prefs.json").string();
    EXPECT_EQ(run.err,
              "floorfall: " + path +
                  ": cannot open the file: Too many levels of symbolic links; the store is left as it "
                  "is and nothing is saved\n");
    EXPECT_EQ(Prefs({"set", "coin", "9"}).status, 1);
    // Replacing the store by a rename would put a plain file where the link was, so the link still
    // being there shows that nothing was written over it.
    EXPECT_TRUE(fs::is_symlink(path));

    // A data folder that cannot be made is out of reach too, not another copy's.
    std::ofstream(fs::path(dir_) / "file") << "x";
    // The parent of this path is a plain file, so making the folder fails for every user, root
    // included, and the same way on each run.
    std::string under = (fs::path(dir_) / "file" / "data").string();
    Outcome nowhere =
        RunMain({"play", "--autoplay", "--levels", "1", "--max-seconds", "60", "--data-dir", under});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "floorfall: " + under + ": cannot create the data folder: Not a directory\n");
}
