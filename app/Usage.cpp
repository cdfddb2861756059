/*
 * Holds the command-line help as a table of text blocks and answers questions from it. Usage joins
 * either the whole table in order or the blocks tagged with one command, and HasUsage tells
 * whether a word is such a tag, so a new tagged block is found by both without further change. The
 * table is plain text and enforces nothing: a default, limit or exit status named in it has to be
 * changed by hand together with the code that applies it. The version line does not come from the
 * table.
 */
#include "app/Usage.h"

#include <string_view>

namespace app {
namespace {

// One block of the help. Both views point into string literals, which last as long as the program,
// so a Part owns nothing and building the table copies no text.
struct Part {
    std::string_view command; // the part `floorfall COMMAND --help` prints; empty: only in the whole text
    // Printed exactly as written, line breaks included. A command's block opens with a newline,
    // which makes the blank line before it in the whole text, and ends with one, so that the next
    // block starts on a fresh line.
    std::string_view text;
};

// The order here is the order of the whole text: the untagged usage lines, the commands, then the
// untagged block on common flags and exit status. The blocks are raw literals, so quotes and
// backslashes need no escaping, but a closing parenthesis directly followed by a double quote
// would end the block early. Nothing wraps or aligns the text later; the columns are kept with
// spaces by hand.
const Part kParts[] = {
    {"", R"(usage: floorfall [COMMAND] [FLAGS]
Without a command: the game in a window, or where no display answers, the game playing itself.
)"},
    {"play", R"(
floorfall play [FLAGS]                          the game in a window (--headless, --script, --autoplay: none)
  --headless                                    no window: frames of 1/60 s, for --max-seconds (10 s)
  --data-dir DIR                                the storage folder (headless, --level: a fresh one, removed)
  --level FILE.csv                              play this level file in place of every listed level
  --scene NAME                                  start in a named scene instead: showcase, sdk-demo
  --script FILE|-                               scripted input (commands below); - reads standard input
  --autoplay                                    the game plays itself, one line per level and a summary
  --levels N                                    levels the self-playing run plays (demo 10, else 1)
  --seed N                                      the random seed (default 0 headless, the clock in a window)
  --max-seconds S                               stop after S s of game time (a script cut short: exit 3)
  --screenshot FILE.png                         write the frame after the run, also with no display
  --screenshot-size WxH                         its size, laid out as a screen of that shape (720x1280)
  --video OUT.webm                              film the run offscreen, with its sound (needs ffmpeg)
  --gif OUT.gif                                 a short clip (the first 15 s) without sound
  --video-size WxH                              the film's size (720x1280; a GIF 360x640)
  --video-fps N                                 its frames a second, 1 to 60 (30; a GIF 15)
  --mute                                        no sound (a run without a window never plays any)
  --dev                                         the development tools: keys W and L, the debug menu
  --lang en|zh                                  the language of the game's texts (default: LANG's, else none)
  --service KEY=VALUE                           a setting of the outside services (repeatable; the keys:
                                                docs/services.md), e.g. ads.fill=0 or consent.region=eea
script commands (one a line, # starts a comment; screen 720 x 1280 pixels, origin top left):
  wait S                                        advance S seconds of game time
  frames N                                      advance N frames
  press X Y                                     pointer down at screen pixel (X, Y)
  move X Y                                      pointer moves to (X, Y)
  release X Y                                   pointer up at (X, Y)
  key K                                         key K down this frame, up the next
  drag-hero T F S                               drag the hero to slot S of floor F of tower T (as dumped)
  tap NAME                                      press and release the on-screen button named NAME
  choose NAME INDEX                             open the drop-down list NAME and pick option INDEX (from 0)
  toggle NAME                                   flip the switch NAME
  slide NAME VALUE                              drag the slider NAME's handle to VALUE
  dump                                          print one line of JSON with the state of the game
)"},
    {"level", R"(
floorfall level generate DESIGN.json [--seed N]  write a level's CSV text to standard output
  --check                                       then check that level as `level check` does (on stderr)
  --find-seed [N]                               try seeds from --seed on (N of them, 100) and write the
                                                first level that passes the check, naming its seed
floorfall level read FILE.csv                   print a level file's parsed columns as JSON
floorfall level check FILE.csv... [--json]      the checks play applies, then warnings: lost by the bot,
                                                won by no order of drags, a boss that can be skipped, an
                                                enemy of power 0; then how the solver wins it
  --json                                        one JSON object a file on standard output
)"},
    {"prefs", R"(
floorfall prefs list [--data-dir DIR]           every stored key, one KEY<TAB>VALUE line each, sorted
floorfall prefs get KEY [--data-dir DIR]        the value stored under KEY; exit 1 when there is none
floorfall prefs set KEY VALUE [--data-dir DIR]  store VALUE under KEY (the game's keys: docs/prefs.md)
  --force                                       store a value the game would not use as given
floorfall prefs delete KEY [--data-dir DIR]     remove KEY; exit 1 when there is none
)"},
    {"report", R"(
floorfall report [--data-dir DIR | LOG...] [--json]  level funnel, adverts, revenue, A/B, sessions from
                                                events logs; a LOG is a file, a folder of logs or - (stdin)
  --html FILE                                   also write the figures as one self-contained page of charts
)"},
    {"replay", R"(
floorfall replay FILE [FLAGS]                   play a recorded attempt (DATA/replays/) again, headless,
                                                and check it ends in the recorded state
  --window                                      watch it in a window
  --screenshot FILE.png                         write the last frame
  --dump-every N                                print a dump every N frames and at the end
  --as-script                                   print the equivalent --script text instead
  --video OUT.webm, --gif OUT.gif               film it offscreen (--video-size, --video-fps as for play)
)"},
    {"bench", R"(
floorfall bench [--short] [--json]              the performance figures against their goals and references
  --binary FILE                                 the floorfall binary whose headless run and size are measured
)"},
    {"help", R"(
floorfall help [COMMAND]                        this text or a command's part (also COMMAND --help, -h)
floorfall --version                             the version
)"},
    {"", R"(
every command:
  -v, --verbose                                 the game's log lines on stderr too (always in a dump's log)
  -q, --quiet                                   nothing on stderr, not even errors; the exit status tells

exit status: 0 done, 1 a run that went wrong (a refused tap, a file not written), 2 a bad command line,
script or file, 3 --max-seconds reached before the script or the self-playing run ended, 128 + N ended
by signal N (Ctrl-C, SIGTERM, SIGHUP, a closed pipe) after tidying up
)"},
};

} // namespace

// For "prefs" one block matches, the text starts as a newline and "floorfall prefs list", and the
// newline is then dropped. An unknown command matches no block and gives an empty string rather
// than an error, so a caller that must tell the two apart can ask HasUsage first.
std::string Usage(const std::string& command) {
    std::string text;
    // The empty command needs its own test: by the comparison alone it would pick just the two
    // untagged blocks. Tags are compared whole and with case, so neither "pre" nor "Prefs" finds
    // the block of "prefs".
    for (const Part& part : kParts)
        if (command.empty() || part.command == command) text += part.text;
    // One command's part starts at its first line, not after a blank one.
    if (!command.empty() && !text.empty() && text[0] == '\n') text.erase(0, 1);
    return text;
}

std::string VersionLine() {
    // FLOORFALL_VERSION must expand to a string, such as a quoted literal; bare digits and points
    // would not compile here. The left side is made a std::string because two literals cannot be
    // joined with +.
    return std::string("floorfall ") + FLOORFALL_VERSION;
}

// Untagged blocks are passed over, or an empty word would equal their tag and count as a command.
// "help" counts because it has a block; "--version" does not, being only mentioned inside that
// block.
bool HasUsage(const std::string& word) {
    for (const Part& part : kParts)
        if (!part.command.empty() && part.command == word) return true;
    return false;
}

} // namespace app
