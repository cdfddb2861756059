/*
 * Turns the words of the command line into an Options record and runs the command it names. Main
 * hands bench over unparsed; everything else goes through ParseCommandLine, which looks for a help
 * request, reads flags through one table, then checks which flags suit the command. RunCommand
 * acts on the finished record, so a refused line has started nothing and exits with 2. Playing
 * goes on to a window or a headless run, and the prefs commands work directly on the store in the
 * data folder.
 */
#include "app/CommandLine.h"

#include "app/BenchCommand.h"
#include "app/DataFolder.h"
#include "app/EndingSignals.h"
#include "app/HeadlessRunner.h"
#include "app/LevelCommand.h"
#include "app/PrefsKeys.h"
#include "app/ReplayCommand.h"
#include "app/ReportCommand.h"
#include "app/TemporaryDataFolder.h"
#include "app/Usage.h"
#include "app/WindowRunner.h"
#include "content/Game.h"
#include "content/Showcase.h"
#include "core/Strings.h"
#include "platform/engine/FolderLock.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Untrusted.h"
#include "platform/render/DisplayCheck.h"
#include "platform/services/ServiceSettings.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>

namespace app {
namespace {

// ---- Flags and their values -----------------------------------------------------------------------------

bool IsFlag(const std::string& token) {
    // The bare "--" is too short to count, so it stays free to mark the end of the flags. Words
    // with one dash, such as "-" or "-5", are not flags either and can stand as values.
    return token.size() > 2 && token.compare(0, 2, "--") == 0;
}

// Succeeds only when the number uses up the whole text: "12x" stops at the x and is refused, as
// are an empty text, a leading space or plus sign, and a number too large for the type. The user's
// locale plays no part. On failure the number is left as it was.
template <class Number> bool ParseWhole(const std::string& text, Number* out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, *out);
    return result.ec == std::errc() && result.ptr == end;
}

// Each parser of this kind reads into a local first, so a refused number never reaches the
// options.
bool ParseLevels(const std::string& text, Options& options) {
    int levels = 0;
    if (!ParseWhole(text, &levels) || levels < 1) return false;
    options.levels = levels;
    return true;
}

// The unsigned type sets the range: "-1" and "4294967296" both fail inside ParseWhole, so no check
// is needed here.
bool ParseSeed(const std::string& text, Options& options) {
    uint32_t seed = 0;
    if (!ParseWhole(text, &seed)) return false;
    options.seed = seed;
    return true;
}

// The longest run --max-seconds asks for: over eleven days of game time.
constexpr double kMaxSeconds = 1e6;

// The range test is written as a negated "inside" rather than as two "outside" tests because
// ParseWhole also reads "nan", for which every comparison is false; this way it is refused. At the
// lower end 0.0167 passes and 0.016 does not, since a frame is 0.01666... seconds.
bool ParseMaxSeconds(const std::string& text, Options& options) {
    double seconds = 0;
    // Less than a frame would run nothing, and a longer run than this is no longer a test.
    if (!ParseWhole(text, &seconds) || !(seconds >= 1.0 / 60 && seconds <= kMaxSeconds)) return false;
    options.maxSeconds = seconds;
    return true;
}

// Frames are counted in 64 bits. Zero is refused, which lets ReplayFlagsElsewhere tell by the
// value alone whether the flag was given.
bool ParseDumpEvery(const std::string& text, Options& options) {
    int64_t frames = 0;
    if (!ParseWhole(text, &frames) || frames < 1) return false;
    options.dumpEvery = frames;
    return true;
}

// The name is stored before it is checked; a false result ends the parse, so a bad name is never
// acted on.
bool ParseScene(const std::string& text, Options& options) {
    options.sceneName = text;
    return content::IsNamedScene(text);
}

bool ParseLang(const std::string& text, Options& options) {
    core::Locale locale = core::Locale::None;
    if (!core::ParseLocale(text, locale)) return false;
    options.lang = locale;
    return true;
}

bool NonEmpty(const std::string& text) {
    return !text.empty();
}

// The largest film side: beyond it the encoder refuses or the file is no use as footage.
constexpr int kMostVideoSide = 4096;

// WIDTHxHEIGHT, each from 16 to 4096 (and even, when asked).
bool ParseSize(const std::string& text, bool even, int* width, int* height) {
    // "640x480" splits at index 3 into "640" and "480". A second x, as in "640x480x2", stays in
    // the height part, where ParseWhole refuses it.
    size_t x = text.find('x');
    if (x == std::string::npos || !ParseWhole(text.substr(0, x), width) ||
        !ParseWhole(text.substr(x + 1), height))
        return false;
    // The lower limit of 16 has a second use: a width of 0 can never come from a flag, so
    // ParseCommandLine takes 0 to mean that no size was given.
    auto fits = [even](int side) { return side >= 16 && side <= kMostVideoSide && (!even || side % 2 == 0); };
    return fits(*width) && fits(*height);
}

// Each even: the encoder's colour planes are half size.
bool ParseVideoSize(const std::string& text, Options& options) {
    int width = 0, height = 0;
    if (!ParseSize(text, true, &width, &height)) return false;
    options.video.width = width;
    options.video.height = height;
    return true;
}

bool ParseScreenshotSize(const std::string& text, Options& options) {
    int width = 0, height = 0;
    if (!ParseSize(text, false, &width, &height)) return false;
    options.screenshotWidth = width;
    options.screenshotHeight = height;
    return true;
}

// A film takes a game frame at most once: up to the game's 60 frames a second.
bool ParseVideoFps(const std::string& text, Options& options) {
    // A frame rate of 0 is refused, so that 0 in the options keeps meaning that the flag was not
    // given.
    int fps = 0;
    if (!ParseWhole(text, &fps) || fps < 1 || fps > 60) return false;
    options.video.fps = fps;
    return true;
}

// Both film flags share one file name and one kind. The second flag of a different kind is refused
// here, while the same flag given twice replaces the name. The kind is compared only once a name
// is stored, since before that it says nothing.
bool ParseFilm(const std::string& text, Options& options, bool gif) {
    if (!options.video.file.empty() && options.video.gif != gif) return false;
    options.video.file = text;
    options.video.gif = gif;
    return !text.empty();
}

struct Flag {
    std::string_view name;
    // Set for flags about playing. ParseCommandLine remembers the first such flag on the line, and
    // prefs refuses the line by that name. The level commands test the options themselves and use
    // the name for the error.
    bool playOnly;
    // Null for a switch; otherwise stores the value and returns false when it is bad.
    bool (*apply)(const std::string& value, Options& options);
    std::string_view expected; // what a good value looks like, for the error line
};

// Seeds `level generate --find-seed` tries when not told how many.
constexpr int kSeedsToTry = 100;

// The table decides what parses: a flag with a function takes the next word as its value, one
// without takes none. ParseHelp reads it too, to step over values. A new switch also needs its
// line in ApplySwitch. The lambdas assign first and then test what they stored, so an empty value
// is refused.
const Flag kFlags[] = {
    {"--data-dir", false, [](const std::string& v, Options& o) { return NonEmpty(o.dataDir = v); },
     "a folder"},
    {"--headless", true, nullptr, ""},
    {"--check", false, nullptr, ""},
    {"--find-seed", false, nullptr, ""}, // its count, when one follows, is read where it is parsed
    {"--force", false, nullptr, ""},
    {"--verbose", false, nullptr, ""},
    {"--quiet", false, nullptr, ""},
    {"--json", false, nullptr, ""},
    {"--html", false, [](const std::string& v, Options& o) { return NonEmpty(o.htmlFile = v); },
     "an HTML file"},
    {"--window", false, nullptr, ""},
    {"--as-script", false, nullptr, ""},
    {"--dump-every", false, ParseDumpEvery, "a whole number of frames, 1 or more"},
    {"--level", true, [](const std::string& v, Options& o) { return NonEmpty(o.levelFile = v); },
     "a CSV file"},
    {"--scene", true, ParseScene, "a named scene: showcase, sdk-demo"},
    {"--script", true, [](const std::string& v, Options& o) { return NonEmpty(o.scriptFile = v); },
     "a file or -"},
    {"--autoplay", true, nullptr, ""},
    {"--mute", true, nullptr, ""},
    {"--dev", true, nullptr, ""},
    {"--lang", true, ParseLang, "en or zh"},
    {"--levels", true, ParseLevels, "a whole number of at least 1"},
    {"--seed", true, ParseSeed, "a whole number from 0 to 4294967295"},
    {"--max-seconds", true, ParseMaxSeconds, "a number of seconds from 0.0167 (one frame) to 1000000"},
    {"--screenshot", true, [](const std::string& v, Options& o) { return NonEmpty(o.screenshotFile = v); },
     "a PNG file"},
    {"--screenshot-size", true, ParseScreenshotSize, "WIDTHxHEIGHT, each from 16 to 4096"},
    {"--video", true, [](const std::string& v, Options& o) { return ParseFilm(v, o, false); },
     "a WebM file, and not with --gif"},
    {"--gif", true, [](const std::string& v, Options& o) { return ParseFilm(v, o, true); },
     "a GIF file, and not with --video"},
    {"--video-size", true, ParseVideoSize, "WIDTHxHEIGHT, each even, from 16 to 4096"},
    {"--video-fps", true, ParseVideoFps, "a whole number of frames a second from 1 to 60"},
    // Checked after the loop, so that the line names the setting and what its value must be.
    {"--service", true,
     [](const std::string& v, Options& o) {
         // Accepts any text and keeps the order given; CheckServiceFlags does the refusing.
         o.services.push_back(v);
         return true;
     },
     "KEY=VALUE"},
};

// Every --service value against the settings' own rules.
bool CheckServiceFlags(const Options& options, std::string* error) {
    // The overrides are applied to a throwaway record just to learn whether they parse. The texts
    // themselves stay in the options and are handed on by HeadlessFrom.
    services::ServiceSettings scratch;
    for (const std::string& text : options.services)
        if (!services::ParseServiceOverride(text, scratch, error)) return false;
    return true;
}

// The short spellings of the switches that have one.
std::string LongName(const std::string& token) {
    // Any other word comes back unchanged, so this can be called on every word before the "--".
    if (token == "-v") return "--verbose";
    if (token == "-q") return "--quiet";
    return token;
}

// Decides what still counts as a bare start: a line made up of nothing but these words.
bool IsVerbosity(const std::string& token) {
    std::string name = LongName(token);
    return name == "--verbose" || name == "--quiet";
}

// Every flag, for "did you mean".
std::vector<std::string> FlagNames() {
    // These four are handled outside the table, so they are added by hand; without them a near
    // miss such as "--hepl" would find no suggestion.
    std::vector<std::string> names = {"--help", "--version", "-v", "-q"};
    for (const Flag& flag : kFlags)
        names.emplace_back(flag.name);
    return names;
}

// The commands, for "did you mean" and the help's refusal.
const std::vector<std::string> kCommands = {"play", "level", "prefs", "report", "replay", "bench", "help"};

// The match is exact and a null result means an unknown flag. Short spellings must go through
// LongName first.
const Flag* FindFlag(const std::string& name) {
    for (const Flag& flag : kFlags) {
        if (flag.name == name) return &flag;
    }
    return nullptr;
}

// Each switch in the table needs a line here: one that is missing is accepted on the command line
// and then has no effect. Of --verbose and --quiet the later one wins, as both write the same
// field.
void ApplySwitch(const Flag& flag, Options& options) {
    if (flag.name == "--headless") options.headless = true;
    if (flag.name == "--autoplay") options.autoplay = true;
    if (flag.name == "--mute") options.mute = true;
    if (flag.name == "--dev") options.dev = true;
    if (flag.name == "--check") options.check = true;
    // Stands until ParseCommandLine finds a count after the flag and replaces it.
    if (flag.name == "--find-seed") options.findSeed = kSeedsToTry;
    if (flag.name == "--json") options.json = true;
    if (flag.name == "--force") options.force = true;
    if (flag.name == "--verbose") options.verbosity = Verbosity::Verbose;
    if (flag.name == "--quiet") options.verbosity = Verbosity::Quiet;
    if (flag.name == "--window") options.window = true;
    if (flag.name == "--as-script") options.asScript = true;
}

// Always returns false, so a caller can report and refuse in one return statement. A lone "-" is
// called an argument, not a flag, and suggestions are looked up for flags alone.
bool UnexpectedArgument(const std::string& token, std::string* error) {
    bool looksLikeFlag = token.size() > 1 && token[0] == '-';
    *error = (looksLikeFlag ? "unknown flag " : "unexpected argument ") + engine::Quoted(token) +
             (looksLikeFlag ? core::DidYouMean(token, FlagNames()) : "");
    return false;
}

// ---- Commands and their words ---------------------------------------------------------------------------

bool ResolvePrefs(const std::vector<std::string>& words, Options* options, std::string* error) {
    // The first word is "prefs" itself, here and in the counts below, so the operation is the
    // second.
    if (words.size() < 2) {
        *error = "prefs needs list, get KEY, set KEY VALUE or delete KEY";
        return false;
    }
    const std::string& operation = words[1];
    // The count is the exact number of words for the whole command: "prefs set KEY VALUE" is 4.
    const struct {
        const char* name;
        Command command;
        size_t words;
    } operations[] = {{"list", Command::PrefsList, 2},
                      {"get", Command::PrefsGet, 3},
                      {"set", Command::PrefsSet, 4},
                      {"delete", Command::PrefsDelete, 3}};
    // Zero doubles as "not found", since no operation has a count of zero.
    size_t wanted = 0;
    for (const auto& known : operations)
        if (operation == known.name) {
            options->command = known.command;
            wanted = known.words;
        }
    if (wanted == 0) {
        *error = "unknown prefs command " + engine::Quoted(operation) +
                 " (expected list, get, set or delete)" +
                 core::DidYouMean(operation, {"list", "get", "set", "delete"});
        return false;
    }
    // "prefs set volume" has 3 words of the 4 wanted and is told that it needs a KEY and a VALUE.
    if (words.size() < wanted) {
        *error = "prefs " + operation + (wanted == 3 ? " needs a KEY" : " needs a KEY and a VALUE");
        return false;
    }
    // The index of the first surplus word equals the wanted count: "prefs get a b" wants 3, so
    // word 3, "b", is the one named.
    if (words.size() > wanted) return UnexpectedArgument(words[wanted], error);
    // ParseCommandLine has already limited --force to prefs; here it is narrowed to the one
    // operation that reads it.
    if (options->force && options->command != Command::PrefsSet) {
        *error = "flag '--force' applies only to prefs set";
        return false;
    }
    if (wanted >= 3) options->key = words[2];
    if (wanted == 4) options->value = words[3];
    return true;
}

bool ResolveLevel(const std::vector<std::string>& words, Options& options, const std::string& playOnlyFlag,
                  std::string* error) {
    // A missing operation becomes the empty text, which takes the same refusal as an unknown one.
    std::string operation = words.size() > 1 ? words[1] : "";
    if (operation != "generate" && operation != "read" && operation != "check") {
        *error = "level needs generate DESIGN.json, read FILE.csv or check FILE.csv..." +
                 core::DidYouMean(operation, {"generate", "read", "check"});
        return false;
    }
    bool generate = operation == "generate";
    if (words.size() < 3) {
        *error =
            std::string("level ") + operation + (generate ? " needs a DESIGN.json" : " needs a FILE.csv");
        return false;
    }
    // Only check takes several files; for the other two a fourth word is surplus.
    if (words.size() > 3 && operation != "check") return UnexpectedArgument(words[3], error);
    // Only the seed means something to the generator.
    bool seedOnly = options.dataDir.empty() && !options.headless && options.levelFile.empty() &&
                    options.sceneName.empty() && options.scriptFile.empty() && !options.autoplay &&
                    !options.levels && !options.maxSeconds && options.screenshotFile.empty() &&
                    !options.mute && !options.dev && !options.lang;
    // When no play flag was recorded, --data-dir is the only flag that can have failed the test
    // above, which is why its name is the fallback.
    if (!seedOnly || (!generate && options.seed)) {
        *error = "flag " + engine::Quoted(playOnlyFlag.empty() ? std::string("--data-dir") : playOnlyFlag) +
                 " does not apply to level " + operation;
        return false;
    }
    // Both flags are already known to stand with a level command; read and check are turned away
    // here.
    if ((options.check || options.findSeed) && !generate) {
        *error = std::string("flag '") + (options.check ? "--check" : "--find-seed") +
                 "' does not apply to level " + operation;
        return false;
    }
    options.command = generate              ? Command::LevelGenerate
                      : operation == "read" ? Command::LevelRead
                                            : Command::LevelCheck;
    // The first file goes into the single field that generate and read use, the whole list into
    // the one check uses. "level check a.csv b.csv" gives "a.csv" and both names.
    options.file = words[2];
    options.files.assign(words.begin() + 2, words.end());
    return true;
}

// replay FILE takes only its own flags, --screenshot and the film's.
bool ResolveReplay(const std::vector<std::string>& args, const std::vector<std::string>& words,
                   Options& options, std::string* error) {
    // The raw words are scanned because the remembered play flag is only the first one, and may be
    // --screenshot, which is allowed here. A value cannot be mistaken for a flag: the parse has
    // already refused values that look like one. The --video prefix also lets the film's size and
    // frame rate through.
    for (const std::string& token : args) {
        if (token == "--") break;
        if (!IsFlag(token) || token == "--screenshot" || token == "--window" || token == "--as-script" ||
            token == "--dump-every" || token.rfind("--video", 0) == 0 || token == "--gif")
            continue;
        *error = "flag " + engine::Quoted(token) + " does not apply to replay";
        return false;
    }
    if (words.size() < 2) {
        *error = "replay needs a FILE";
        return false;
    }
    if (words.size() > 2) return UnexpectedArgument(words[2], error);
    // A film cannot be combined with showing the replay in a window or printing it as a script;
    // the message names the two flags that clash.
    if (!options.video.file.empty() && (options.window || options.asScript)) {
        *error = std::string("flag '") + (options.video.gif ? "--gif" : "--video") +
                 "' does not apply to replay " + (options.window ? "--window" : "--as-script");
        return false;
    }
    options.command = Command::Replay;
    options.file = words[1];
    return true;
}

// --window, --as-script and --dump-every belong to replay alone.
bool ReplayFlagsElsewhere(const Options& options, std::string* error) {
    // Returns true when it has refused, the opposite of the other helpers. It must run after
    // replay has been dispatched, or replay would be denied its own flags.
    const char* flag = options.window      ? "--window"
                       : options.asScript  ? "--as-script"
                       : options.dumpEvery ? "--dump-every"
                                           : nullptr;
    if (!flag) return false;
    *error = std::string("flag '") + flag + "' applies only to replay";
    return true;
}

// ---- floorfall prefs ------------------------------------------------------------------------------------

std::string StoredText(const std::string& key) {
    using engine::Prefs::Kind;
    switch (engine::Prefs::KindOf(key)) {
    case Kind::Int:
        return std::to_string(engine::Prefs::GetInt(key));
    case Kind::Float: {
        float value = engine::Prefs::GetFloat(key);
        // JSON has no number for these values, so they are spelled out. ParseWhole reads the same
        // spellings, so what prefs get prints can be given back to prefs set.
        if (std::isnan(value)) return "nan";
        if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
        return engine::Json::Dump(engine::Json::FloatToNumber(value));
    }
    case Kind::String:
        return engine::Prefs::GetString(key);
    case Kind::None:
        break;
    }
    // A key that is not stored has no text; RunPrefs checks HasKey before printing a single one.
    return "";
}

int PrefsSet(const Options& options, std::ostream& err) {
    using engine::Prefs::Kind;
    const std::string& key = options.key;
    const std::string& text = options.value;
    // A key the game reads as a number is stored as one even before it is there.
    Kind kind = engine::Prefs::KindOf(key);
    // The kind already stored wins over the one the game expects. If neither is known the text is
    // kept as a string, with nothing to parse.
    if (kind == Kind::None) kind = ReadKind(key);
    int whole = 0;
    float real = 0;
    // Nothing has been written yet, so a refusal leaves the store alone. "3000000000" is refused
    // for an int key because it does not fit, and "1.5" because the parse stops at the point.
    if ((kind == Kind::Int && !ParseWhole(text, &whole)) ||
        (kind == Kind::Float && !ParseWhole(text, &real))) {
        err << "floorfall: bad value " << engine::Quoted(text) << " for " << engine::Quoted(key)
            << (kind == Kind::Int ? ", which holds an int\n" : ", which holds a float\n");
        return 2;
    }
    // A test may need a value the game would not write: --force stores it, with a warning.
    if (std::string unusable = PrefsUnusable(key, text); !unusable.empty()) {
        if (!options.force) {
            err << "floorfall: " << unusable << " (--force stores it anyway)\n";
            return 2;
        }
        // The warning goes out and the value is stored all the same; the exit status then depends
        // only on the save.
        err << "floorfall: warning: " << unusable << "; stored anyway\n";
    }
    if (kind == Kind::Int)
        engine::Prefs::SetInt(key, whole);
    else if (kind == Kind::Float)
        engine::Prefs::SetFloat(key, real);
    else
        engine::Prefs::SetString(key, text);
    if (std::string warning = PrefsWarning(key); !warning.empty())
        err << "floorfall: warning: " << warning << '\n';
    // Status 1 means that the value was good but could not be saved; bad input has returned 2
    // before this.
    return engine::Prefs::Save() ? 0 : 1;
}

// `stored`: the keys there are, whose nearest the line names.
int NoKey(const std::string& key, const std::string& file, const std::vector<std::string>& stored,
          std::ostream& err) {
    err << "floorfall: no key " << engine::Quoted(key) << " in " << file << core::DidYouMean(key, stored)
        << '\n';
    return 1;
}

// A game running on the folder holds its lock; a change waits this long for it to end, then refuses.
constexpr double kPrefsLockWaitSeconds = 2;

// Reading needs no lock: the game replaces the file in one step. A change takes it, so that neither a
// running game's next save nor this one is lost. 0 when open, else the exit status.
int OpenStore(const std::string& folder, bool changes, engine::FolderLock& lock, std::ostream& err) {
    // The lock belongs to the caller so that it outlasts this call and covers the change and its
    // save. It is taken before the store is opened: a store read first could miss what the game
    // saves during the wait, and saving would then undo it.
    std::string error;
    if (changes && !lock.Take(folder, kPrefsLockWaitSeconds, &error)) {
        err << "floorfall: " << error << "; nothing changed\n";
        // Status 2 says that another process holds the folder, 1 that the lock failed for some
        // other reason.
        return lock.heldElsewhere() ? 2 : 1;
    }
    if (changes ? engine::Prefs::Open(folder, &error) : engine::Prefs::OpenToRead(folder, &error)) return 0;
    err << "floorfall: " << error << '\n';
    return 1;
}

int RunPrefs(const Options& options, std::ostream& out, std::ostream& err) {
    engine::World world(GameWorldDef());
    engine::Log::SetEcho(LogEcho(options.verbosity));
    std::string folder = options.dataDir.empty() ? engine::Prefs::DefaultDataDir() : options.dataDir;
    // Reading or deleting makes nothing: a folder that is not there holds no keys.
    std::string file = (std::filesystem::path(folder) / "prefs.json").string();
    // With an error code passed in, exists does not throw; a folder that cannot be examined counts
    // as having no file. Listing then prints nothing and succeeds, while get and delete report the
    // missing key.
    std::error_code missing;
    if (options.command != Command::PrefsSet && !std::filesystem::exists(file, missing))
        return options.command == Command::PrefsList ? 0 : NoKey(options.key, file, {}, err);
    const bool changes = options.command == Command::PrefsSet || options.command == Command::PrefsDelete;
    engine::FolderLock lock;
    // A status other than 0 has already been explained on the error stream.
    if (int status = OpenStore(folder, changes, lock, err)) return status;
    switch (options.command) {
    case Command::PrefsList:
        for (const std::string& key : engine::Prefs::Keys())
            out << key << '\t' << StoredText(key) << '\n';
        return 0;
    case Command::PrefsGet:
        if (!engine::Prefs::HasKey(options.key)) return NoKey(options.key, file, engine::Prefs::Keys(), err);
        out << StoredText(options.key) << '\n';
        return 0;
    case Command::PrefsDelete:
        // Checked before deleting, so that a mistyped key is an error with a suggestion and the
        // file is not rewritten for nothing.
        if (!engine::Prefs::HasKey(options.key)) return NoKey(options.key, file, engine::Prefs::Keys(), err);
        engine::Prefs::DeleteKey(options.key);
        return engine::Prefs::Save() ? 0 : 1;
    case Command::PrefsSet:
        return PrefsSet(options, err);
    // RunCommand deals with these before it calls RunPrefs. They are listed instead of using a
    // default label, so a compiler that warns about unhandled enumerators points here when a
    // command is added.
    case Command::Play:
    case Command::LevelGenerate:
    case Command::LevelRead:
    case Command::Help:
    case Command::Version:
    case Command::LevelCheck:
    case Command::Report:
    case Command::Replay:
        break;
    }
    return 2;
}

// ---- Playing --------------------------------------------------------------------------------------------

// Levels the self-playing demo plays when not told how many.
constexpr int kDemoLevels = 10;

// The headless runner sees only what is copied here, so a new play option needs a line of its own
// to have effect without a window. Options that were not given get their defaults at this point.
HeadlessOptions HeadlessFrom(const Options& options) {
    HeadlessOptions headless;
    headless.dataDir = options.dataDir;
    headless.levelFile = options.levelFile;
    headless.sceneName = options.sceneName;
    headless.scriptFile = options.scriptFile;
    headless.seed = options.seed.value_or(0);
    headless.maxSeconds = options.maxSeconds;
    headless.autoplay = options.autoplay;
    // --autoplay alone plays 10 levels, --autoplay --levels 3 plays 3, and a run without either
    // plays 1.
    headless.levels = options.levels.value_or(options.autoplay ? kDemoLevels : 1);
    headless.screenshotFile = options.screenshotFile;
    // Copied only when given, so that the runner's own default size survives.
    if (options.screenshotWidth) {
        headless.screenshotWidth = options.screenshotWidth;
        headless.screenshotHeight = options.screenshotHeight;
    }
    headless.video = options.video;
    headless.mute = options.mute;
    headless.dev = options.dev;
    headless.locale = options.lang.value_or(core::SystemLocale());
    headless.services = options.services;
    headless.echo = LogEcho(options.verbosity);
    return headless;
}

// Given to RunHeadless as a function, so the runner starts the game without naming the content
// itself.
bool StartContent(const HeadlessOptions& options, std::string& error) {
    return content::StartGame({GameDataFolder(), options.levelFile, options.sceneName, true, options.locale},
                              error);
}

// Long enough for a display across a slow network, short enough not to look hung.
constexpr std::chrono::milliseconds kDisplayTimeout{3000};

// A window where a display answers, unless asked for a headless run, a script, the self-playing player or a
// film (made offscreen). Only the window of the game itself plays on the player's own save; every other run
// (the window of a
// --level file too) gets a fresh data folder.
int RunPlay(const Options& given, std::istream& in, std::ostream& out, std::ostream& err) {
    // A copy, because the fallback to self-play and the temporary folder are both written into the
    // options before the run.
    Options options = given;
    bool window =
        !options.headless && options.scriptFile.empty() && !options.autoplay && options.video.file.empty();
    std::string why;
    // The display is asked only when a window is wanted, so headless runs never pay for the wait.
    // With no display, a bare "floorfall" goes on to play itself, while "floorfall play" was
    // explicit and fails with 1.
    if (window && !render::DisplayAnswers(kDisplayTimeout, why)) {
        if (!options.bare) {
            err << "floorfall: cannot open a window: " << why
                << " (--autoplay lets the game play itself without one)\n";
            return 1;
        }
        err << "floorfall: " << why << "; the game plays itself instead\n";
        options.autoplay = true;
        window = false;
    }
    // Declared at this level so that the folder outlives the runner called in the return
    // statement; inside the block below it would be gone before the game started.
    std::optional<TemporaryDataFolder> scratch;
    // A designer trying a level file in the window plays on a scratch record, not the player's save.
    bool playersOwn = window && options.levelFile.empty();
    // Worked out after the display check, so a bare start that fell back to self-play gets a
    // temporary folder too. A folder named with --data-dir is used as given in every case.
    if (!playersOwn && options.dataDir.empty()) {
        scratch.emplace();
        if (scratch->path().empty()) {
            err << "floorfall: cannot make a temporary data folder\n";
            return 1;
        }
        options.dataDir = scratch->path();
        err << "floorfall: this run keeps its storage in " << options.dataDir
            << ", removed at exit (--data-dir DIR keeps it)\n";
    }
    // Each runner owns its world: when it returns, the scenes go, and with them every routine still waiting.
    return window ? RunWindow(options, err) : RunHeadless(HeadlessFrom(options), StartContent, in, out, err);
}

// ---- Help -----------------------------------------------------------------------------------------------

bool KnownTopic(const std::string& topic, std::string* error) {
    if (HasUsage(topic)) return true;
    *error = "no help on " + engine::Quoted(topic) +
             " (commands: play, level, prefs, report, replay, bench, help)" +
             core::DidYouMean(topic, kCommands);
    return false;
}

// `--help` or `-h` anywhere before "--" asks for the usage of the command named first; `help [COMMAND]`
// too. `--version` asks for the version.
bool ParseHelp(const std::vector<std::string>& args, Options* options, std::string* error) {
    // Runs before the flags are checked, so "--bogus --help" still shows the usage. Values are
    // stepped over with the help of the flag table: in "--lang en play --help" the word "en" is
    // skipped and the topic is play. A true result with the command untouched means that no help
    // was asked for.
    std::string first;
    bool help = false, version = false;
    for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        const std::string& token = args[i];
        help = help || token == "--help" || token == "-h";
        version = version || token == "--version";
        // A flag's value is not the command asked about.
        if (const Flag* flag = IsFlag(token) ? FindFlag(token) : nullptr; flag && flag->apply)
            ++i;
        else if (first.empty() && !token.empty() && token[0] != '-')
            first = token;
    }
    // The word help counts only in first place. "help level" sets the topic level, "help" alone
    // leaves it empty, and "help level x" is refused at "x".
    if (!args.empty() && args[0] == "help") {
        options->command = Command::Help;
        if (args.size() > 2) return UnexpectedArgument(args[2], error);
        options->topic = args.size() > 1 ? args[1] : "";
        return options->topic.empty() || KnownTopic(options->topic, error);
    }
    // Help wins when --version is on the line as well.
    if (help) {
        options->command = Command::Help;
        if (!first.empty() && !KnownTopic(first, error)) return false;
        options->topic = first;
    } else if (version) {
        options->command = Command::Version;
    }
    return true;
}

} // namespace

// ---- Parsing the command line ---------------------------------------------------------------------------

engine::Log::Echo LogEcho(Verbosity verbosity) {
    switch (verbosity) {
    case Verbosity::Quiet:
        return engine::Log::Echo::Nothing;
    case Verbosity::Normal:
        return engine::Log::Echo::Problems;
    case Verbosity::Verbose:
        break;
    }
    // Reached for Verbose; the function has a result for any value.
    return engine::Log::Echo::Everything;
}

// Works in stages: help, then one pass that sorts words from flags, then checks that involve
// several flags, then the rules of the command. The order decides which of several mistakes is
// reported. The options are complete only when this returns true; after a refusal they may be half
// filled.
bool ParseCommandLine(const std::vector<std::string>& args, Options* options, std::string* error) {
    *options = Options{};
    // -v or -q alone still asks for what a bare start does.
    options->bare =
        std::all_of(args.begin(), args.end(), [](const std::string& a) { return IsVerbosity(a); });
    if (!ParseHelp(args, options, error)) return false;
    // The rest of the line is not checked for these two, so help is available on a line that would
    // otherwise be refused.
    if (options->command == Command::Help || options->command == Command::Version) return true;
    std::vector<std::string> words;
    std::string playOnlyFlag;
    bool flagsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string token = flagsEnded ? args[i] : LongName(args[i]);
        // Everything after the first "--" is taken literally, short spellings included: "prefs set
        // name -- --odd" stores the text "--odd".
        if (!flagsEnded && token == "--") {
            flagsEnded = true;
            continue;
        }
        // Words with one dash that are not -v or -q land here too. That lets "prefs set KEY -5"
        // store a negative number; where such a word is not wanted, it is refused later as an
        // unknown flag.
        if (flagsEnded || !IsFlag(token)) {
            words.push_back(token);
            continue;
        }
        const Flag* flag = FindFlag(token);
        if (!flag) return UnexpectedArgument(token, error);
        if (flag->playOnly && playOnlyFlag.empty()) playOnlyFlag = token;
        if (!flag->apply) {
            ApplySwitch(*flag, *options);
            // --find-seed takes a count when a number follows.
            int count = 0;
            // The next word is consumed only when it is entirely a number. In "--find-seed 50
            // d.json" the count is 50; in "--find-seed d.json" the file stays a word and the
            // default count holds.
            if (token == "--find-seed" && i + 1 < args.size() && ParseWhole(args[i + 1], &count)) {
                if (count < 1) {
                    *error = "bad value " + engine::Quoted(args[i + 1]) +
                             " for --find-seed (expected a whole number of at least 1)";
                    return false;
                }
                options->findSeed = count;
                ++i;
            }
            continue;
        }
        // A value that looks like a flag is taken for a forgotten one, so "--level --mute" reports
        // --level. A single "-" passes, which --script needs.
        if (i + 1 >= args.size() || IsFlag(args[i + 1])) {
            *error = "missing value for " + token;
            return false;
        }
        // Moves past the value, so the loop does not read it again as a word.
        const std::string& value = args[++i];
        if (!flag->apply(value, *options)) {
            *error = "bad value " + engine::Quoted(value) + " for " + token + " (expected " +
                     std::string(flag->expected) + ")";
            return false;
        }
    }

    // An unknown command is named before any flag it was given.
    if (!words.empty() && std::find(kCommands.begin(), kCommands.end(), words[0]) == kCommands.end()) {
        // A first word such as "-x" was meant as a flag and is reported as one.
        if (words[0].size() > 1 && words[0][0] == '-') return UnexpectedArgument(words[0], error);
        *error = "unknown subcommand " + engine::Quoted(words[0]) + core::DidYouMean(words[0], kCommands);
        return false;
    }
    // No words means play, so every check on a command's own flags must treat an empty list as the
    // wrong command.
    if (options->force && (words.empty() || words[0] != "prefs")) {
        *error = "flag '--force' applies only to prefs set";
        return false;
    }
    // Narrowed to the level command here and to generate in ResolveLevel.
    if ((options->check || options->findSeed) && (words.empty() || words[0] != "level")) {
        *error = std::string("flag '") + (options->check ? "--check" : "--find-seed") +
                 "' applies only to level generate";
        return false;
    }
    if (!CheckServiceFlags(*options, error)) return false;
    // A width other than 0 shows that the flag was given, as no accepted size is below 16.
    if (options->screenshotFile.empty() && options->screenshotWidth) {
        *error = "flag '--screenshot-size' needs --screenshot";
        return false;
    }
    // A film is of the design screen's shape, and the run is laid out for the screenshot's.
    if (!options->video.file.empty() && options->screenshotWidth) {
        *error = "flag '--screenshot-size' does not go with --video or --gif";
        return false;
    }
    // Size and rate are also 0 unless given. When both were given without a film, the rate is the
    // one named.
    if (options->video.file.empty() && (options->video.width || options->video.fps)) {
        *error = std::string("flag '") + (options->video.fps ? "--video-fps" : "--video-size") +
                 "' needs --video or --gif";
        return false;
    }
    const bool report = !words.empty() && words[0] == "report";
    const bool levelCheck = words.size() > 1 && words[0] == "level" && words[1] == "check";
    if (options->json && !report && !levelCheck) {
        *error = "flag '--json' applies only to report and level check";
        return false;
    }
    if (!options->htmlFile.empty() && !report) {
        *error = "flag '--html' applies only to report";
        return false;
    }
    // Comes before the check on replay's flags, which would refuse them for every command.
    if (!words.empty() && words[0] == "replay") return ResolveReplay(args, words, *options, error);
    if (ReplayFlagsElsewhere(*options, error)) return false;
    if (!words.empty() && words[0] == "report") return ResolveReport(words, options, playOnlyFlag, error);
    if (words.empty() || words[0] == "play") {
        options->command = Command::Play;
        // The number of words that belong to the command: none for a bare start, one for "play".
        // Anything beyond is surplus.
        size_t used = words.empty() ? 0 : 1;
        if (words.size() > used) return UnexpectedArgument(words[used], error);
        return true;
    }
    if (words[0] == "prefs") {
        // None of the play flags mean anything to prefs, so the first one on the line is enough to
        // refuse it.
        if (!playOnlyFlag.empty()) {
            *error = "flag " + engine::Quoted(playOnlyFlag) + " does not apply to prefs";
            return false;
        }
        return ResolvePrefs(words, options, error);
    }
    if (words[0] == "level") return ResolveLevel(words, *options, playOnlyFlag, error);
    if (words[0].size() > 1 && words[0][0] == '-') return UnexpectedArgument(words[0], error);
    *error = "unknown subcommand " + engine::Quoted(words[0]) + core::DidYouMean(words[0], kCommands);
    return false;
}

// ---- Running a command ----------------------------------------------------------------------------------

namespace {

// The commands that play the game, or let the bot play it.
int RunGame(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    // The search for a seed shares its command with plain generation, so it has to be tested
    // first. A seed that was not given is 0 in both.
    if (options.command == Command::LevelGenerate && options.findSeed)
        return RunLevelFindSeed(options.file, options.seed.value_or(0), *options.findSeed, out, err);
    if (options.command == Command::LevelGenerate)
        return RunLevelGenerate(options.file, options.seed.value_or(0), out, err, options.check);
    if (options.command == Command::LevelCheck) return RunLevelCheck(options.files, out, err, options.json);
    return RunPlay(options, in, out, err);
}

} // namespace

int RunCommand(const Options& options, std::istream& in, std::ostream& out, std::ostream& given) {
    // -q: not even the errors and the temporary folder's line; the exit status still tells.
    std::ostream silent(nullptr);
    // A stream without a buffer drops whatever is written to it, so the code below need not ask
    // about quietness. Regular output is not affected.
    std::ostream& err = options.verbosity == Verbosity::Quiet ? silent : given;
    if (options.command == Command::Help) {
        out << Usage(options.topic);
        return 0;
    }
    if (options.command == Command::Version) {
        out << VersionLine() << '\n';
        return 0;
    }
    if (options.command == Command::Play || options.command == Command::LevelGenerate ||
        options.command == Command::LevelCheck) {
        // These make temporary folders: a signal lets the run end and remove them, then ends the process.
        EndingSignals signals;
        // RunGame has to return before the signal is raised again: by then the temporary folder of
        // RunPlay has gone out of scope and been removed. Raised sooner, the signal could end the
        // process with the folder still there.
        int status = RunGame(options, in, out, err);
        signals.Reraise();
        return status;
    }
    if (options.command == Command::LevelRead) return RunLevelRead(options.file, out, err);
    if (options.command == Command::Report)
        return RunReport({options.dataDir, options.files, options.json, options.htmlFile}, in, out, err);
    if (options.command == Command::Replay)
        return RunReplay({options.file, options.window, options.asScript, options.screenshotFile,
                          options.dumpEvery, options.video},
                         out, err);
    // Only the four prefs commands are left at this point.
    return RunPrefs(options, out, err);
}

int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    // Bench is recognised in first place only and keeps its own flags: "--short" is not in the
    // flag table and would be refused by ParseCommandLine.
    if (!args.empty() && args[0] == "bench") {
        bool help = std::find(args.begin(), args.end(), "--help") != args.end() ||
                    std::find(args.begin(), args.end(), "-h") != args.end();
        if (!help) return RunBench({args.begin() + 1, args.end()}, out, err);
        out << Usage("bench");
        return 0;
    }
    Options options;
    std::string error;
    if (!ParseCommandLine(args, &options, &error)) {
        // -q holds even when the rest of the line is bad.
        auto flagsEnd = std::find(args.begin(), args.end(), "--");
        // The words are searched again because a parse that failed early may never have reached
        // the -q. The search stops at "--", after which "-q" is plain text.
        bool quiet = std::any_of(args.begin(), flagsEnd,
                                 [](const std::string& a) { return LongName(a) == "--quiet"; });
        if (!quiet) err << "floorfall: " << error << "\nsee floorfall --help\n";
        return 2;
    }
    return RunCommand(options, in, out, err);
}

// For callers with no input of their own; anything the command reads then comes from standard
// input.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Main(args, std::cin, out, err);
}

int Main(int argc, char** argv) {
    // Skips the program's name. With an argc of 0 there is no name to skip, and stepping over it
    // would start the range past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return Main(args, std::cin, std::cout, std::cerr);
}

} // namespace app
