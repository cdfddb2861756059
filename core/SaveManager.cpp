#include "core/SaveManager.h"

#include <string>

#include "core/GameData.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace {
const char* const kKey = "data";
// An unreadable record is copied here before the next save can replace it.
const char* const kSetAsideKey = "data.unreadable";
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
    if (!engine::Json::FromJsonOverwrite(text, gameData, &error)) {
        engine::Prefs::SetString(kSetAsideKey, text);
        engine::Prefs::Save();
        engine::Log::Write(engine::Prefs::FilePath() + ": key \"data\" is not a saved record (" + error +
                           "); kept as \"data.unreadable\", going on with the values in memory");
    }
}
