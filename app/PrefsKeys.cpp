#include "app/PrefsKeys.h"

#include <string_view>

#include "core/SaveManager.h"
#include "platform/engine/Untrusted.h"

namespace app {
namespace {

struct Key {
    std::string_view name;
    engine::Prefs::Kind kind;
};

// Keep in step with docs/prefs.md.
const Key kKeys[] = {
    {"data", engine::Prefs::Kind::String},
    {"LevelAttempts", engine::Prefs::Kind::Int},
    {"requestReview", engine::Prefs::Kind::Int},
    {"AndriodRated", engine::Prefs::Kind::Int},
    {"haptic_enabled", engine::Prefs::Kind::Int},
    {"sound_volume", engine::Prefs::Kind::Int},
    {"sound_muted", engine::Prefs::Kind::Int},
    {"Tower Shop Data", engine::Prefs::Kind::String},
    {"ABTesting_Value", engine::Prefs::Kind::Int},
    {"int_ad_delay", engine::Prefs::Kind::Int},
    {"isPlayedFirstTime", engine::Prefs::Kind::Int},
    {"app_open_ad_delay", engine::Prefs::Kind::Int},
    {"first_installed_version", engine::Prefs::Kind::String},
    {"GASDKDetailsEntry", engine::Prefs::Kind::String},
    {"tutorialFinished", engine::Prefs::Kind::Int},
    {"consent_answer", engine::Prefs::Kind::Int},
};

// One key per A/B test: the prefix and the test's name.
constexpr std::string_view kAssignedGroup = "AssignedGroup_";

} // namespace

engine::Prefs::Kind ReadKind(const std::string& key) {
    for (const Key& known : kKeys)
        if (known.name == key) return known.kind;
    if (key.size() > kAssignedGroup.size() && key.starts_with(kAssignedGroup))
        return engine::Prefs::Kind::String;
    return engine::Prefs::Kind::None;
}

std::string PrefsWarning(const std::string& key, const std::string& value) {
    if (ReadKind(key) == engine::Prefs::Kind::None)
        return "the game never reads " + engine::Quoted(key) + " (its keys: docs/prefs.md); stored anyway";
    if (key != "data") return "";
    std::string problem = SaveManager::Unsound(value);
    return problem.empty() ? "" : "'data' is not a sound saved record: " + problem + "; stored anyway";
}

} // namespace app
