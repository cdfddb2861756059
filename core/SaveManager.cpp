#include "core/SaveManager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace {
const char* const kKey = "data";
// An unreadable record is copied here before the next save can replace it.
const char* const kSetAsideKey = "data.unreadable";

using Record = nlohmann::ordered_json;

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
        if (found == record.end() || !found->is_number_integer()) continue;
        bool above = found->is_number_unsigned() ? found->get<uint64_t>() > uint64_t(counter.top)
                                                 : found->get<int64_t>() > counter.top;
        bool below = !found->is_number_unsigned() && found->get<int64_t>() < 0;
        if (!above && !below) continue;
        changed += (changed.empty() ? "" : ", ") + std::string(counter.name) + " " + found->dump();
        *found = above ? counter.top : 0;
    }
    return changed;
}

// The first member of the wrong kind, and which members the record has.
struct KindCheck {
    const Record& record;
    std::string problem;
    std::vector<std::string> names;
    template <class M> void operator()(std::string_view name, M& member) {
        names.emplace_back(name);
        auto found = record.find(name);
        if (found == record.end() || !problem.empty()) return;
        M copy = member;
        if (!engine::Json::detail::FromValue(*found, copy))
            problem = "'" + std::string(name) + "' cannot hold " + found->dump();
    }
};

} // namespace

void SaveManager::Save(GameData& gamedata) {
    engine::Prefs::SetString(kKey, engine::Json::ToJson(gamedata));
    engine::Prefs::Save();
}

void SaveManager::Load(GameData& gameData) {
    if (!engine::Prefs::HasKey(kKey)) {
        Save(gameData);
        return;
    }
    std::string error;
    std::string text = engine::Prefs::GetString(kKey);
    Record record;
    if (engine::Json::Parse(text, &record, nullptr) && record.is_object()) {
        std::string clamped = ClampCounters(record);
        if (!clamped.empty()) {
            text = engine::Json::Dump(record);
            engine::Log::Write(engine::Prefs::FilePath() + ": key \"data\" holds " + clamped +
                               ", out of range; read as the nearest sound value");
        }
    }
    if (!engine::Json::FromJsonOverwrite(text, gameData, &error)) {
        engine::Prefs::SetString(kSetAsideKey, text);
        engine::Prefs::Save();
        engine::Log::Write(engine::Prefs::FilePath() + ": key \"data\" is not a saved record (" + error +
                           "); kept as \"data.unreadable\", going on with the values in memory");
    }
}

std::string SaveManager::Unsound(const std::string& text) {
    Record record;
    std::string error;
    if (!engine::Json::Parse(text, &record, &error)) return "not JSON (" + error + ")";
    if (!record.is_object()) return "not a JSON object";
    if (std::string clamped = ClampCounters(record); !clamped.empty()) return clamped + " out of range";
    GameData shape = GameData::ShippedValues();
    KindCheck check{record, "", {}};
    shape.Members(check);
    for (const auto& [name, value] : record.items())
        if (std::find(check.names.begin(), check.names.end(), name) == check.names.end())
            return "the record has no member '" + name + "'";
    if (!check.problem.empty()) return check.problem;
    if (auto found = record.find("aBVarient"); found != record.end() && found->is_number_integer() &&
                                               found->get<int64_t>() != 0 && found->get<int64_t>() != 1)
        return "'aBVarient' is " + found->dump() + ", not 0 or 1";
    return "";
}
