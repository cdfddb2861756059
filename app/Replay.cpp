/*
 * Turns a Replay into text and back, one record to a line: a keyword, a space and the value.
 * ParseReplay cuts each line at its first space and ParseField hands the value to the parser for
 * that keyword, which fills in or appends to the Replay. Writing goes the other way, with
 * WriteReplay joining the same pieces a recorder can write one by one. Both directions must agree
 * on every keyword and value form, so a change to one needs the same change to the other. Checks
 * that need the whole file, such as events against the frame count, wait until the last line is
 * read.
 */
#include "app/Replay.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Locale.h"
#include "core/Strings.h"
#include "platform/engine/Json.h"
#include "platform/engine/Untrusted.h"

namespace app {
namespace {

using Kind = engine::Input::Event::Kind;

// ParseReplay wants the first line to be exactly this, so changing it makes every replay already
// written unreadable.
const char* const kMagic = "floorfall-replay 1";

struct KindWord {
    Kind kind;
    std::string_view word;
};
// Used both to write and to read events. A kind without a row would be written with no word, and
// ParseEvent would then refuse the line.
const KindWord kKindWords[] = {{Kind::PointerDown, "down"},
                               {Kind::PointerMove, "move"},
                               {Kind::PointerUp, "up"},
                               {Kind::KeyDown, "keydown"},
                               {Kind::KeyUp, "keyup"}};

bool IsKey(Kind kind) {
    return kind == Kind::KeyDown || kind == Kind::KeyUp;
}

// The shortest text that reads back as the same float.
std::string FloatWord(float value) {
    // to_chars writes no terminating zero, so the string is cut at result.ptr; 32 characters are
    // more than the shortest form of a float can take.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// JSON escapes line feeds inside a string, which keeps a value of many lines, such as a stored
// prefs.json, on the one line the format allows it.
std::string Quote(const std::string& text) {
    return engine::Json::Dump(nlohmann::ordered_json(text));
}

// The number must fill the text: "12x", " 12", "+12" and empty text all fail, and so does a value
// that does not fit Number, such as -1 for the unsigned seed.
template <class Number> bool ParseWord(std::string_view text, Number* out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, *out);
    return result.ec == std::errc() && result.ptr == end;
}

// One JSON value filling the rest of a line.
bool ParseJson(std::string_view text, nlohmann::ordered_json* value) {
    std::string error;
    return engine::Json::Parse(std::string(text), value, &error);
}

bool ParseString(std::string_view text, std::string* out) {
    nlohmann::ordered_json value;
    if (!ParseJson(text, &value) || !value.is_string()) return false;
    *out = value.get<std::string>();
    return true;
}

bool ParseBool(std::string_view text, bool* out) {
    if (text != "true" && text != "false") return false;
    *out = text == "true";
    return true;
}

// ["SCENE", "FILE", "HASH"]
bool ParseLevel(std::string_view text, Replay* replay) {
    nlohmann::ordered_json value;
    if (!ParseJson(text, &value) || !value.is_array() || value.size() != 3) return false;
    ReplayLevel level;
    // All three parts are checked before any is taken, since get<std::string> throws on a value of
    // another type.
    for (const auto& part : value)
        if (!part.is_string()) return false;
    level.scene = value[0].get<std::string>();
    level.file = value[1].get<std::string>();
    level.hash = value[2].get<std::string>();
    replay->levels.push_back(std::move(level));
    return true;
}

// ["SCENE", FIRST-FRAME]
bool ParseAttempt(std::string_view text, Replay* replay) {
    nlohmann::ordered_json value;
    // The size is tested before the parts are indexed, and the type before the number is taken, so
    // a malformed value ends in false and not in an exception.
    if (!ParseJson(text, &value) || !value.is_array() || value.size() != 2 || !value[0].is_string() ||
        !value[1].is_number_integer() || value[1].get<int64_t>() < 0)
        return false;
    replay->attemptScene = value[0].get<std::string>();
    replay->attemptStart = value[1].get<int64_t>();
    return true;
}

// SECONDS COUNT: a frame lasts from 0 to a second, and a stretch is at least a frame.
bool ParseSpan(std::string_view text, Replay* replay) {
    std::vector<std::string> words = core::Split(text, ' ');
    ReplaySpan span;
    // The range is written as a negated "inside" test so that NaN, which from_chars can read, is
    // refused too: every comparison with NaN is false. FrameFeed relies on a span having at least
    // one frame, as it runs a frame before counting it.
    if (words.size() != 2 || !ParseWord(std::string_view(words[0]), &span.seconds) ||
        !ParseWord(std::string_view(words[1]), &span.frames) || !(span.seconds >= 0 && span.seconds <= 1) ||
        span.frames < 1)
        return false;
    replay->spans.push_back(span);
    return true;
}

// FRAME KIND X Y, or FRAME KIND "KEY"; frames never go back.
bool ParseEvent(std::string_view text, Replay* replay) {
    size_t space = text.find(' ');
    // Without a first space this stays npos as well, so the one test below covers both missing
    // spaces.
    size_t second = space == std::string_view::npos ? space : text.find(' ', space + 1);
    if (second == std::string_view::npos) return false;
    ReplayEvent e;
    if (!ParseWord(text.substr(0, space), &e.frame) || e.frame < 1) return false;
    // Several events may share a frame, but none may go back: FrameFeed walks the list once,
    // forwards, and would stop for good at an event whose frame had passed.
    if (!replay->events.empty() && e.frame < replay->events.back().frame) return false;
    // For "12 down 3.5 4" the spaces are at 2 and 7, so the word is the 4 characters from 3,
    // "down", and the rest is "3.5 4".
    std::string_view word = text.substr(space + 1, second - space - 1);
    std::string_view rest = text.substr(second + 1);
    const KindWord* kind = nullptr;
    for (const KindWord& k : kKindWords)
        if (k.word == word) kind = &k;
    if (!kind) return false;
    e.event.kind = kind->kind;
    // A key takes all the rest of the line as one JSON string, so its name may hold spaces; only a
    // point is split into words.
    if (IsKey(kind->kind)) {
        if (!ParseString(rest, &e.event.key)) return false;
    } else {
        std::vector<std::string> xy = core::Split(rest, ' ');
        if (xy.size() != 2 || !ParseWord(std::string_view(xy[0]), &e.event.point.x) ||
            !ParseWord(std::string_view(xy[1]), &e.event.point.y))
            return false;
    }
    replay->events.push_back(std::move(e));
    return true;
}

// One line after its keyword; false when the value is not what the keyword takes.
bool ParseField(std::string_view key, std::string_view rest, Replay* replay, bool* known) {
    *known = true;
    // known tells a keyword nobody takes from a bad value, which ParseReplay reports differently.
    // A single-valued keyword given twice keeps the later value, while level, dt, event and
    // service lines add up.
    if (key == "version") return ParseString(rest, &replay->version);
    if (key == "seed") return ParseWord(rest, &replay->seed);
    if (key == "dev") return ParseBool(rest, &replay->dev);
    if (key == "mute") return ParseBool(rest, &replay->mute);
    // The locale is parsed only to refuse a word the game does not take; the Replay keeps the word
    // itself, and RunOptions parses it again.
    if (key == "lang") {
        core::Locale locale;
        return ParseString(rest, &replay->lang) && core::ParseLocale(replay->lang, locale);
    }
    if (key == "rest")
        return ParseWord(rest, &replay->restAfter) && replay->restAfter >= 0 && replay->restAfter <= 3600;
    if (key == "level-file") return ParseString(rest, &replay->levelFile);
    if (key == "scene") return ParseString(rest, &replay->sceneName);
    if (key == "store") return ParseString(rest, &replay->store);
    if (key == "service-settings") return ParseString(rest, &replay->serviceSettings);
    if (key == "hash") return ParseString(rest, &replay->hash);
    if (key == "outcome") return ParseString(rest, &replay->outcome);
    if (key == "level") return ParseLevel(rest, replay);
    if (key == "attempt") return ParseAttempt(rest, replay);
    if (key == "dt") return ParseSpan(rest, replay);
    if (key == "event") return ParseEvent(rest, replay);
    if (key == "service") {
        replay->services.emplace_back();
        return ParseString(rest, &replay->services.back());
    }
    *known = false;
    return false;
}

} // namespace

int64_t Replay::FrameCount() const {
    int64_t frames = 0;
    for (const ReplaySpan& span : spans)
        frames += span.frames;
    return frames;
}

// Empty texts and a zero rest are left out and read back as the defaults of Replay. The version,
// seed, dev, mute and attempt lines are there in every head.
std::string ReplayHead(const Replay& r) {
    std::string text = std::string(kMagic) + "\n";
    auto line = [&text](const std::string& key, const std::string& value) {
        text += key + " " + value + "\n";
    };
    line("version", Quote(r.version));
    line("seed", std::to_string(r.seed));
    line("dev", r.dev ? "true" : "false");
    line("mute", r.mute ? "true" : "false");
    if (!r.lang.empty()) line("lang", Quote(r.lang));
    if (r.restAfter > 0) line("rest", engine::Json::Dump(r.restAfter));
    if (!r.levelFile.empty()) line("level-file", Quote(r.levelFile));
    if (!r.sceneName.empty()) line("scene", Quote(r.sceneName));
    for (const std::string& service : r.services)
        line("service", Quote(service));
    if (!r.store.empty()) line("store", Quote(r.store));
    if (!r.serviceSettings.empty()) line("service-settings", Quote(r.serviceSettings));
    for (const ReplayLevel& level : r.levels)
        line("level",
             engine::Json::Dump(nlohmann::ordered_json::array({level.scene, level.file, level.hash})));
    line("attempt", engine::Json::Dump(nlohmann::ordered_json::array({r.attemptScene, r.attemptStart})));
    if (!r.outcome.empty()) line("outcome", Quote(r.outcome));
    return text;
}

std::string SpanLine(const ReplaySpan& span) {
    return "dt " + FloatWord(span.seconds) + " " + std::to_string(span.frames) + "\n";
}

// A press in frame 12 at 3.5, 4 gives "event 12 down 3.5 4"; a key event has its quoted name in
// place of the point.
std::string EventLine(const ReplayEvent& e) {
    std::string line = "event " + std::to_string(e.frame) + " ";
    for (const KindWord& k : kKindWords)
        if (k.kind == e.event.kind) line += k.word;
    if (IsKey(e.event.kind)) return line + " " + Quote(e.event.key) + "\n";
    return line + " " + FloatWord(e.event.point.x) + " " + FloatWord(e.event.point.y) + "\n";
}

std::string HashLine(const std::string& hash) {
    return "hash " + Quote(hash) + "\n";
}

// The hash goes last, as it is known only after the final frame. A recording cut short therefore
// lacks it, which is how ParseReplay tells.
std::string WriteReplay(const Replay& r) {
    std::string text = ReplayHead(r);
    for (const ReplaySpan& span : r.spans)
        text += SpanLine(span);
    for (const ReplayEvent& e : r.events)
        text += EventLine(e);
    return text + HashLine(r.hash);
}

// Whatever *replay held is dropped first. After a failure it holds the lines read before the bad
// one, so it is of use only when this returns true.
bool ParseReplay(const std::string& text, const std::string& name, Replay* replay, std::string* error) {
    *replay = Replay{};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        *error = name + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (number == 1) {
            if (line != kMagic)
                return fail("not a replay of this game (it starts with '" + std::string(kMagic) + "')");
            continue;
        }
        // Empty lines are skipped but still counted, so the line number in an error matches the
        // file.
        if (line.empty()) continue;
        size_t space = line.find(' ');
        // A line without a space is all keyword, with an empty value. Both views point into line
        // and are good only until the next getline.
        std::string_view key = std::string_view(line).substr(0, space);
        std::string_view rest = space == std::string::npos ? "" : std::string_view(line).substr(space + 1);
        bool known = false;
        if (ParseField(key, rest, replay, &known)) continue;
        if (!known) return fail("unknown line " + engine::Quoted(key));
        return fail("bad " + std::string(key) + " line " + engine::Quoted(rest));
    }
    auto whole = [&](const std::string& what) {
        *error = name + ": " + what;
        return false;
    };
    if (number == 0) return whole("the file is empty");
    if (replay->version.empty()) return whole("no version line");
    if (replay->hash.empty()) return whole("no hash line: the recording was never finished");
    // Looking at the last event is enough, because ParseEvent keeps the frames in order. It has to
    // wait until here, since dt lines may come after the events they cover.
    if (!replay->events.empty() && replay->events.back().frame > replay->FrameCount())
        return whole("an event at frame " + std::to_string(replay->events.back().frame) +
                     " after the last frame " + std::to_string(replay->FrameCount()));
    return true;
}

std::string TextHash(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    // Bytes are taken as unsigned: where char is signed, a byte above 127 would otherwise be
    // widened with its sign and change the upper bits of the hash.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen digits, padded with zeros at the front, and the terminating zero.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

} // namespace app
