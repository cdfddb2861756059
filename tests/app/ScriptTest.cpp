/*
 * Checks how a single script line becomes a command, nothing, or an error with its exact wording.
 * Small builders stack on one another to make the expected command, starting from a default one
 * and setting the fields its kind uses. The accepted lines are then compared field by field, the
 * refused ones by their full message. No script is run here, so the tests need no scene and share
 * no state.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

namespace {

using app::ScriptCommand;
using app::ScriptLine;
using Kind = ScriptCommand::Kind;

ScriptLine Parse(const std::string& line, ScriptCommand* command, std::string* error) {
    return app::ParseScriptLine(line, command, error);
}

} // namespace

// Fields left alone keep the defaults of ScriptCommand. The comparison covers them too, so a value
// parsed into the wrong field shows up.
static ScriptCommand Expect(Kind kind, int frames = 0) {
    ScriptCommand c;
    c.kind = kind;
    c.frames = frames;
    return c;
}
// For the pointer commands. The fractions used in the table, such as 640.5, are exact in binary,
// so plain equality holds.
static ScriptCommand At(Kind kind, float x, float y) {
    ScriptCommand c = Expect(kind);
    c.point = {x, y};
    return c;
}
// For commands that carry a name; Chosen and Slid add their number on top of it.
static ScriptCommand Named(Kind kind, std::string name) {
    ScriptCommand c = Expect(kind);
    c.name = std::move(name);
    return c;
}
static ScriptCommand Chosen(std::string name, int index) {
    ScriptCommand c = Named(Kind::Choose, std::move(name));
    c.index = index;
    return c;
}
static ScriptCommand Slid(std::string name, float value) {
    ScriptCommand c = Named(Kind::Slide, std::move(name));
    c.value = value;
    return c;
}
// The order is that of the script line: "drag-hero 1 0 2" is tower 1, floor 0, slot 2.
static ScriptCommand Drag(int tower, int floor, int slot) {
    ScriptCommand c = Expect(Kind::DragHero);
    c.tower = tower;
    c.floor = floor;
    c.slot = slot;
    return c;
}

TEST(Script, ParsesEveryCommand) {
    struct Case {
        // Names may hold spaces. Inner ones are kept as written, while those at the ends, a tab
        // after the command and a trailing carriage return are dropped. For choose and slide the
        // last word is the number and the rest is the name, so "Level List  0" gives "Level List"
        // and 0. A # starts a comment only at the beginning of a word: "Level#2" stays whole,
        // "PlayButton # start" is cut.
        const char* line;
        ScriptCommand want;
    };
    // Seconds become frames at 60 a second, rounded to the nearest: 1.5 gives 90, and 0.008 gives
    // 0.48 and so 0. "frames" takes the count as it stands. Screen points may be negative, and an
    // exponent is accepted, 1e2 being 100.
    const Case cases[] = {
        {"wait 1.5", Expect(Kind::Wait, 90)},
        {"wait 0.3", Expect(Kind::Wait, 18)},
        {"wait 0.01", Expect(Kind::Wait, 1)}, // 0.6 frames round up
        {"wait 0.008", Expect(Kind::Wait, 0)},
        {"wait 0", Expect(Kind::Wait, 0)},
        {"frames 7", Expect(Kind::Frames, 7)},
        {"  press 360 640.5  ", At(Kind::Press, 360, 640.5f)},
        {"move -10 2000", At(Kind::Move, -10, 2000)},
        {"release 1e2 3", At(Kind::Release, 100, 3)},
        {"key W", Named(Kind::Key, "W")},
        {"drag-hero 1 0 2", Drag(1, 0, 2)},
        {"tap PlayButton # start", Named(Kind::Tap, "PlayButton")},
        {"tap\tBig Red  Button\r", Named(Kind::Tap, "Big Red  Button")},
        {"tap Level#2", Named(Kind::Tap, "Level#2")},
        {"choose DevToolLevel 37", Chosen("DevToolLevel", 37)},
        {"choose Level List  0", Chosen("Level List", 0)},
        {"toggle DevToolRetry", Named(Kind::Toggle, "DevToolRetry")},
        {"slide DevToolSlider3 -12.5", Slid("DevToolSlider3", -12.5f)},
        {"dump\r", Expect(Kind::Dump)},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so nothing left by the row before can make a comparison pass.
        ScriptCommand command;
        std::string error;
        // A refused line ends the whole test, because the fields below mean nothing without a
        // command.
        ASSERT_EQ(Parse(c.line, &command, &error), ScriptLine::Command) << c.line << ": " << error;
        EXPECT_EQ(command.kind, c.want.kind) << c.line;
        EXPECT_EQ(command.frames, c.want.frames) << c.line;
        EXPECT_EQ(command.point, c.want.point) << c.line;
        EXPECT_EQ(command.name, c.want.name) << c.line;
        EXPECT_EQ(command.tower, c.want.tower) << c.line;
        EXPECT_EQ(command.floor, c.want.floor) << c.line;
        EXPECT_EQ(command.slot, c.want.slot) << c.line;
        EXPECT_EQ(command.index, c.want.index) << c.line;
        EXPECT_EQ(command.value, c.want.value) << c.line;
    }
}

TEST(Script, BlankLinesAndCommentsAreNothing) {
    // "\r" is what remains of an empty line in a file with Windows line endings.
    for (const char* line : {"", "   ", "\r", "# a note", "   # indented note", "\t#"}) {
        ScriptCommand command;
        std::string error;
        // The quotes make a line of nothing but white space visible in a failure.
        EXPECT_EQ(Parse(line, &command, &error), ScriptLine::Nothing) << '"' << line << '"';
        EXPECT_EQ(error, "");
    }
}

TEST(Script, RefusesBadLinesWithOneReason) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The upper limit for wait keeps the frame count within a 32-bit int: 35791394 * 60 is
    // 2147483640, and one second more would pass 2147483647. In the same way 1e39 is beyond the
    // range of a float, and 99999999999 beyond an int. Arguments are counted after the comment is
    // removed, so "tap # nothing" has none. Command names are case sensitive, and "dump#x" is one
    // unknown word because its # is not at the start.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"dump#x", "unknown command 'dump#x'"},
        {"wait", "wait takes 1 argument (S), got 0"},
        {"wait 1 2", "wait takes 1 argument (S), got 2"},
        {"wait soon", "bad value 'soon' for wait (expected a number of seconds from 0 to 35791394)"},
        {"wait -1", "bad value '-1' for wait (expected a number of seconds from 0 to 35791394)"},
        {"wait nan", "bad value 'nan' for wait (expected a number of seconds from 0 to 35791394)"},
        {"wait inf", "bad value 'inf' for wait (expected a number of seconds from 0 to 35791394)"},
        {"wait 1e300", "bad value '1e300' for wait (expected a number of seconds from 0 to 35791394)"},
        {"frames 2.5", "bad value '2.5' for frames (expected a whole number of frames, 0 or more)"},
        {"frames -3", "bad value '-3' for frames (expected a whole number of frames, 0 or more)"},
        {"frames 99999999999",
         "bad value '99999999999' for frames (expected a whole number of frames, 0 or more)"},
        {"press 10", "press takes 2 arguments (X Y), got 1"},
        {"press 10 y", "bad value 'y' for press (expected a screen point X Y in pixels)"},
        {"move 1e39 0", "bad value '1e39' for move (expected a screen point X Y in pixels)"},
        {"release 0x10 5", "bad value '0x10' for release (expected a screen point X Y in pixels)"},
        {"key", "key takes 1 argument (K), got 0"},
        {"key W L", "key takes 1 argument (K), got 2"},
        {"drag-hero 1 0", "drag-hero takes 3 arguments (T F S), got 2"},
        {"drag-hero 1 -1 0",
         "bad value '-1' for drag-hero (expected tower, floor and slot indices, 0 or more)"},
        {"drag-hero a 0 0",
         "bad value 'a' for drag-hero (expected tower, floor and slot indices, 0 or more)"},
        {"tap", "tap takes 1 argument (NAME), got 0"},
        {"tap # nothing", "tap takes 1 argument (NAME), got 0"},
        {"dump now", "dump takes no arguments, got 1"},
        {"choose DevToolLevel", "choose takes 2 arguments (NAME INDEX), got 1"},
        {"choose DevToolLevel -1", "bad value '-1' for choose (expected an option's position, 0 or more)"},
        {"slide DevToolSlider0 far", "bad value 'far' for slide (expected a number)"},
        {"toggle", "toggle takes 1 argument (NAME), got 0"},
        // Outside bytes are quoted escaped, and a long word is cut.
        {"jump\033]0;owned\a", "unknown command 'jump\\x1b]0;owned\\x07'"},
        {"wait 1\xff", "bad value '1\\xff' for wait (expected a number of seconds from 0 to 35791394)"},
        {"frames 999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
         "bad value '99999999999999999999999999999999999999999999999999999999999999999999999999999999…' "
         "for frames (expected a whole number of frames, 0 or more)"},
    };
    for (const Case& c : cases) {
        ScriptCommand command;
        std::string error;
        // Both checks let the loop go on, so one run shows all the rows that broke.
        EXPECT_EQ(Parse(c.line, &command, &error), ScriptLine::Error) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}
