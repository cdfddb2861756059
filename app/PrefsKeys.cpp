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
    {"ABTesting_Value", engine::Prefs::Kind::Int},
};

} // namespace

engine::Prefs::Kind ReadKind(const std::string& key) {
    for (const Key& known : kKeys)
        if (known.name == key) return known.kind;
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
