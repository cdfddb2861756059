/*
 * Turns one line of script into a ScriptCommand. ParseScriptLine strips the comment, splits the
 * words, finds the verb in kVerbs, checks the argument count and leaves the conversion to
 * ParseArguments. The words are views into the caller's line, so whatever the command keeps is
 * copied into strings or numbers. A converter that refuses a value writes *error and returns
 * false, which comes out as ScriptLine::Error.
 */
#include "app/Script.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

#include "app/HeadlessRunner.h"
#include "core/Strings.h"
#include "platform/engine/Untrusted.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

struct Verb {
    std::string_view word;
    Kind kind;
    // What the arguments are, for the error line; empty for none.
    std::string_view usage;
    // The exact number of words after the verb, or the least number for verbs that name a widget.
    size_t arguments;
};

// A new verb needs a row here and a case in ParseArguments, and a place in NamesAWidget if its
// name may hold spaces.
const Verb kVerbs[] = {
    {"wait", Kind::Wait, "S", 1},
    {"frames", Kind::Frames, "N", 1},
    {"press", Kind::Press, "X Y", 2},
    {"move", Kind::Move, "X Y", 2},
    {"release", Kind::Release, "X Y", 2},
    {"key", Kind::Key, "K", 1},
    {"drag-hero", Kind::DragHero, "T F S", 3},
    {"tap", Kind::Tap, "NAME", 1},
    {"choose", Kind::Choose, "NAME INDEX", 2},
    {"toggle", Kind::Toggle, "NAME", 1},
    {"slide", Kind::Slide, "NAME VALUE", 2},
    {"dump", Kind::Dump, "", 0},
};

using core::IsSpace;
using core::Trim;

// The line up to a `#` that starts a word.
std::string_view WithoutComment(std::string_view line) {
    // A `#` inside a word stays: `tap A#1 # go` is cut before the second one only.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    return line;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !IsSpace(text[i]))
            ++i;
        // Trailing spaces leave `start` at the end of the text, and this test keeps them from
        // adding an empty word.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Accepts the text only when all of it is the number: "12px" stops before `end` and fails, as do
// an empty text and a value out of range for the type. from_chars does not depend on the locale
// and skips no leading spaces.
template <class Number> bool ParseNumber(std::string_view text, Number* out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, *out);
    return result.ec == std::errc() && result.ptr == end;
}

// Returns false so that a converter can report and fail in one statement.
bool Bad(std::string_view value, const Verb& verb, std::string_view expected, std::string* error) {
    *error = "bad value " + engine::Quoted(value) + " for " + std::string(verb.word) + " (expected " +
             std::string(expected) + ")";
    return false;
}

bool ParseCount(std::string_view text, const Verb& verb, std::string_view expected, int* out,
                std::string* error) {
    // Read as 64 bits, so -1 and 3000000000 parse and are then refused by the range tests. "1.5"
    // fails earlier, at the point.
    int64_t value = 0;
    if (!ParseNumber(text, &value) || value < 0 || value > INT_MAX) return Bad(text, verb, expected, error);
    *out = static_cast<int>(value);
    return true;
}

bool ParseCoordinate(std::string_view text, const Verb& verb, float* out, std::string* error) {
    double value = 0;
    // Tested after narrowing: 1e300 is finite as a double but not as a float. The test also
    // refuses "inf" and "nan", which from_chars accepts.
    if (!ParseNumber(text, &value) || !std::isfinite(static_cast<float>(value)))
        return Bad(text, verb, "a screen point X Y in pixels", error);
    *out = static_cast<float>(value);
    return true;
}

bool ParseSeconds(std::string_view text, const Verb& verb, int* frames, std::string* error) {
    constexpr std::string_view kExpected = "a number of seconds from 0 to 35791394";
    double seconds = 0;
    // INT_MAX / 60 is about 35791394.1, so at 60 frames a second the largest whole number allowed
    // gives 2147483640 frames, which still fits an int. NaN needs the finite test, as it would
    // pass both comparisons.
    if (!ParseNumber(text, &seconds) || !std::isfinite(seconds) || seconds < 0 ||
        seconds > double(INT_MAX) / 60)
        return Bad(text, verb, kExpected, error);
    *frames = static_cast<int>(FramesFor(seconds));
    return true;
}

// Everything but the last word: a widget's name, which may hold spaces.
std::string NameBeforeLast(std::string_view rest, std::string_view last) {
    // `last` must be the final word of `rest`, with nothing after it. For "Quality Menu 2" and
    // "2", cutting one character and trimming leaves "Quality Menu".
    return std::string(Trim(rest.substr(0, rest.size() - last.size())));
}

bool ParseValue(std::string_view text, const Verb& verb, float* out, std::string* error) {
    double value = 0;
    if (!ParseNumber(text, &value) || !std::isfinite(static_cast<float>(value)))
        return Bad(text, verb, "a number", error);
    *out = static_cast<float>(value);
    return true;
}

// Indexes `args` without checking its size, so the count must have been checked against the verb
// first. The && chains stop at the first bad value, and the error names that one.
bool ParseArguments(const Verb& verb, const std::vector<std::string_view>& args, std::string_view rest,
                    ScriptCommand* command, std::string* error) {
    switch (verb.kind) {
    case Kind::Wait:
        return ParseSeconds(args[0], verb, &command->frames, error);
    case Kind::Frames:
        return ParseCount(args[0], verb, "a whole number of frames, 0 or more", &command->frames, error);
    case Kind::Press:
    case Kind::Move:
    case Kind::Release:
        return ParseCoordinate(args[0], verb, &command->point.x, error) &&
               ParseCoordinate(args[1], verb, &command->point.y, error);
    case Kind::Key:
        command->name = std::string(args[0]);
        return true;
    case Kind::DragHero: {
        constexpr std::string_view kIndex = "tower, floor and slot indices, 0 or more";
        return ParseCount(args[0], verb, kIndex, &command->tower, error) &&
               ParseCount(args[1], verb, kIndex, &command->floor, error) &&
               ParseCount(args[2], verb, kIndex, &command->slot, error);
    }
    case Kind::Tap:
    case Kind::Toggle:
        command->name = std::string(rest);
        return true;
    case Kind::Choose:
        command->name = NameBeforeLast(rest, args.back());
        return ParseCount(args.back(), verb, "an option's position, 0 or more", &command->index, error);
    case Kind::Slide:
        command->name = NameBeforeLast(rest, args.back());
        return ParseValue(args.back(), verb, &command->value, error);
    case Kind::Dump:
        return true;
    }
    return false;
}

bool NamesAWidget(Kind kind) {
    return kind == Kind::Tap || kind == Kind::Toggle || kind == Kind::Choose || kind == Kind::Slide;
}

// For example "press takes 2 arguments (X Y), got 1".
std::string CountMismatch(const Verb& verb, size_t got) {
    std::string line = std::string(verb.word);
    if (verb.arguments == 0) return line + " takes no arguments, got " + std::to_string(got);
    line += " takes " + std::to_string(verb.arguments) +
            (verb.arguments == 1 ? " argument (" : " arguments (") + std::string(verb.usage) + "), got ";
    return line + std::to_string(got);
}

} // namespace

ScriptLine ParseScriptLine(std::string_view line, ScriptCommand* command, std::string* error) {
    std::string_view text = Trim(WithoutComment(line));
    if (text.empty()) return ScriptLine::Nothing;
    // Holds at least one word, because `text` is trimmed and not empty.
    std::vector<std::string_view> words = Words(text);
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
        if (v.word == words[0]) verb = &v;
    if (!verb) {
        *error = "unknown command " + engine::Quoted(words[0]);
        return ScriptLine::Error;
    }
    std::vector<std::string_view> args(words.begin() + 1, words.end());
    // A widget's name may hold spaces: it runs to the end of the line, or to the last word before it.
    std::string_view rest = Trim(text.substr(words[0].size()));
    // `choose Quality Menu 2` passes with three words against a minimum of two, while `press 1 2
    // 3` is refused.
    bool countOk = NamesAWidget(verb->kind) ? args.size() >= verb->arguments : args.size() == verb->arguments;
    if (!countOk) {
        *error = CountMismatch(*verb, args.size());
        return ScriptLine::Error;
    }
    *command = ScriptCommand{};
    command->kind = verb->kind;
    // On a bad value the command is already reset and may hold the arguments read before it, so
    // its contents count only with ScriptLine::Command.
    return ParseArguments(*verb, args, rest, command, error) ? ScriptLine::Command : ScriptLine::Error;
}

} // namespace app
