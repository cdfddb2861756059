/*
 * Moves the game's record between memory and the preferences storage as JSON, and copes with
 * stored text that is damaged. Loading parses the text, then runs a Salvage visitor through
 * GameData::Members, so a bad member costs only itself and not the whole record. Text that needed
 * any repair is copied to a second key first, because the next save overwrites the original.
 * Unsound judges a text strictly with its own visitor, while Read repairs it as loading does but
 * touches no storage.
 */
#include "core/SaveManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Untrusted.h"

namespace {
const char* const kKey = "data";
// An unreadable record is copied here before the next save can replace it.
const char* const kSetAsideKey = "data.unreadable";

using Record = nlohmann::ordered_json;

// `top` is inclusive, and the lower limit is 0 for each counter in the table.
struct Counter {
    const char* name;
    int64_t top;
};
const Counter kCounters[] = {
    {"level", GameData::kCounterMax}, {"levelLoop", GameData::kCounterMax}, {"coin", INT_MAX}};

// Brings whole-number counters into 0..top; returns what was out of range ("levelLoop 2147483647"), or "".
std::string ClampCounters(Record& record) {
    std::string changed;
    for (const Counter& counter : kCounters) {
        auto found = record.find(counter.name);
        // Absent counters and those that are not whole numbers pass through here; Unsound leaves
        // the latter to KindCheck.
        if (found == record.end() || !found->is_number_integer()) continue;
        // The parser keeps non-negative whole numbers as unsigned. One past the int64 range would
        // turn negative if read as signed, so each sign is compared in its own type.
        bool above = found->is_number_unsigned() ? found->get<uint64_t>() > uint64_t(counter.top)
                                                 : found->get<int64_t>() > counter.top;
        bool below = !found->is_number_unsigned() && found->get<int64_t>() < 0;
        if (!above && !below) continue;
        // The old value is dumped before it is overwritten below: level -3 with coin 9999999999
        // gives "level -3, coin 9999999999".
        changed += (changed.empty() ? "" : ", ") + std::string(counter.name) + " " + found->dump();
        *found = above ? counter.top : 0;
    }
    return changed;
}

// The values a whole-number member may hold; the variant is one of two.
struct Bounds {
    int64_t low, high;
};
Bounds BoundsOf(std::string_view name) {
    for (const Counter& counter : kCounters)
        if (name == counter.name) return {0, counter.top};
    if (name == "aBVarient") return {0, 1};
    // Other whole-number members get the full int range, so the clamped value still fits when
    // Salvage casts it.
    return {INT_MIN, INT_MAX};
}

// The number a stored value stands for, when it stands for one: a number, true or false, or a number
// written as text.
std::optional<double> NumberIn(const Record& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    // strtod must have used up the whole text, so "12abc" is refused. Empty text needs its own
    // test because its end equals its start and it would pass as 0; isfinite turns away "inf",
    // "nan" and overflows such as "1e999".
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(number)) return std::nullopt;
    return number;
}

// Reads every member it can, taking for one of the wrong kind or out of range the nearest sound value
// (or keeping the value in memory when there is none), and notes each such member in a few words.
struct Salvage {
    // Held by reference, so the parsed record must outlive the visitor.
    const Record& record;
    std::vector<std::string> notes;

    void Note(std::string_view name, const Record& value, const char* what, const std::string& taken) {
        notes.push_back(std::string(name) + " " + engine::Printable(value.dump()) + " " + what +
                        ", read as " + taken);
    }

    template <class M> void operator()(std::string_view name, M& member) {
        auto found = record.find(name);
        // A missing member keeps its value in memory and is not noted, so a record that lacks a
        // newer member loads without complaint.
        if (found == record.end()) return;
        const Record& value = *found;
        if constexpr (std::is_same_v<M, bool>) {
            if (value.is_boolean()) {
                member = value.get<bool>();
                return;
            }
            std::optional<double> number = NumberIn(value);
            // NumberIn finds no number in these two words, so they are matched here. Other text
            // counts by its number: "0" is false, "2" is true, and "yes" leaves the member as it
            // was.
            if (value.is_string() && (value == "true" || value == "false")) number = value == "true" ? 1 : 0;
            if (number) member = *number != 0;
            Note(name, value, "of the wrong kind", member ? "true" : "false");
        } else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) {
            Bounds bounds = BoundsOf(name);
            std::optional<double> number = NumberIn(value);
            if (!number) {
                Note(name, value, "of the wrong kind", std::to_string(static_cast<int64_t>(member)));
                return;
            }
            // Clamping happens while the value is still a double, since casting one outside the
            // int64 range is undefined. A level of 2.6 becomes 3, a coin of 5000000000 becomes
            // 2147483647 and a level of -4 becomes 0.
            double nearest = std::clamp(std::round(*number), double(bounds.low), double(bounds.high));
            member = static_cast<M>(static_cast<int64_t>(nearest));
            // Only a whole number already in range passes silently; 2.0 or "2" is read as 2 but
            // noted as the wrong kind.
            if (value.is_number_integer() && nearest == *number) return;
            Note(name, value, value.is_number_integer() ? "out of range" : "of the wrong kind",
                 std::to_string(int64_t(nearest)));
        } else if (!engine::Json::detail::FromValue(value, member)) {
            Note(name, value, "of the wrong kind", "the value in memory");
        }
    }
};

// Gives the stored value as text even when the key holds a number, so that SetAside can keep it
// too.
std::string StoredText() {
    switch (engine::Prefs::KindOf(kKey)) {
    case engine::Prefs::Kind::Int:
        return std::to_string(engine::Prefs::GetInt(kKey));
    case engine::Prefs::Kind::Float:
        return engine::Json::Dump(engine::Json::FloatToNumber(engine::Prefs::GetFloat(kKey)));
    default:
        return engine::Prefs::GetString(kKey);
    }
}

// Keeps the stored text for a person to look at before the next save replaces it.
void SetAside(const std::string& text) {
    engine::Prefs::SetString(kSetAsideKey, text);
    // Written out at once, so the copy does not depend on a later save.
    engine::Prefs::Save();
}

// The first member of the wrong kind, and which members the record has.
struct KindCheck {
    const Record& record;
    std::string problem;
    std::vector<std::string> names;
    template <class M> void operator()(std::string_view name, M& member) {
        // Names are gathered before the early return, because Unsound needs the complete list even
        // after a problem is found.
        names.emplace_back(name);
        auto found = record.find(name);
        if (found == record.end() || !problem.empty()) return;
        // The conversion is tried on a copy, so the visited object stays unchanged.
        M copy = member;
        if (!engine::Json::detail::FromValue(*found, copy))
            problem = "'" + std::string(name) + "' cannot hold " + engine::Printable(found->dump());
    }
};

} // namespace

void SaveManager::Save(GameData& gamedata) {
    Write(gamedata);
    engine::Prefs::Save();
}

void SaveManager::Write(GameData& gamedata) {
    engine::Prefs::SetString(kKey, engine::Json::ToJson(gamedata));
}

void SaveManager::Load(GameData& gameData) {
    if (!engine::Prefs::HasKey(kKey)) {
        Save(gameData);
        return;
    }
    std::string text = StoredText();
    Record record;
    std::string error;
    if (engine::Prefs::KindOf(kKey) != engine::Prefs::Kind::String) {
        error = "a number, not the text of a record";
    } else if (engine::Json::Parse(text, &record, &error) && !record.is_object()) {
        error = "expected a JSON object, found " + engine::Json::TypeName(record);
    }
    // Parse's own message and the two set above end up in the same string, so a non-empty error is
    // the one sign of failure. Nothing has been written to gameData by this point.
    if (!error.empty()) {
        SetAside(text);
        engine::Log::Problem(engine::Printable(engine::Prefs::FilePath()) +
                             ": key \"data\" is not a saved record (" + error +
                             "); kept as \"data.unreadable\", going on with the values in memory");
        return;
    }
    Salvage salvage{record, {}};
    gameData.Members(salvage);
    if (salvage.notes.empty()) return;
    // Only the copy is stored here; the "data" key keeps its old text until the next save writes
    // the repaired values.
    SetAside(text);
    std::string notes;
    for (const std::string& note : salvage.notes)
        notes += (notes.empty() ? "" : "; ") + note;
    engine::Log::Problem(engine::Printable(engine::Prefs::FilePath()) + ": key \"data\" holds " + notes +
                         "; the stored text is kept as \"data.unreadable\"");
}

bool SaveManager::Read(const std::string& text, GameData& gameData) {
    Record record;
    std::string error;
    if (!engine::Json::Parse(text, &record, &error) || !record.is_object()) return false;
    // The notes are dropped here: the caller learns only whether the text was an object.
    Salvage salvage{record, {}};
    gameData.Members(salvage);
    return true;
}

std::string SaveManager::Unsound(const std::string& text) {
    Record record;
    std::string error;
    if (!engine::Json::Parse(text, &record, &error)) return "not JSON (" + error + ")";
    if (!record.is_object()) return "not a JSON object";
    // Any clamping ends the check at once, so the later tests always see the record as it was
    // parsed.
    if (std::string clamped = ClampCounters(record); !clamped.empty()) return clamped + " out of range";
    // Only the member names and types of this object matter, not its values.
    GameData shape = GameData::ShippedValues();
    KindCheck check{record, "", {}};
    shape.Members(check);
    for (const auto& [name, value] : record.items())
        if (std::find(check.names.begin(), check.names.end(), name) == check.names.end())
            return "the record has no member " + engine::Quoted(name);
    if (!check.problem.empty()) return check.problem;
    // The variant is not in kCounters, so ClampCounters passed it over and its range is tested
    // here.
    if (auto found = record.find("aBVarient"); found != record.end() && found->is_number_integer() &&
                                               found->get<int64_t>() != 0 && found->get<int64_t>() != 1)
        return "'aBVarient' is " + engine::Printable(found->dump()) + ", not 0 or 1";
    return "";
}
