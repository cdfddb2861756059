/*
 * Keeps one table of storage keys, each with its kind and, for an int, its range, and judges keys
 * and values against it. The public functions look a key up through Find and return a kind or a
 * message, where an empty message means there is nothing to say. They only answer, so storing a
 * value or refusing it is left to the caller.
 */
#include "app/PrefsKeys.h"

#include <charconv>
#include <limits>
#include <string_view>
#include <vector>

#include "core/SaveManager.h"
#include "core/Strings.h"
#include "platform/engine/Untrusted.h"

namespace app {
namespace {

// A row without bounds spans the whole of int, so no number under that key is ever out of range.
struct Key {
    std::string_view name;
    engine::Prefs::Kind kind;
    // The values the game uses as they are, for an int.
    int low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
};

// As a row's high bound this means no upper limit, and PrefsUnusable then words the range as "0 or
// more".
constexpr int kMost = std::numeric_limits<int>::max();

// Keep in step with docs/prefs.md.
const Key kKeys[] = {
    {"data", engine::Prefs::Kind::String},
    {"LevelAttempts", engine::Prefs::Kind::Int, 0, kMost},
    {"requestReview", engine::Prefs::Kind::Int, 0, 1},
    {"AndriodRated", engine::Prefs::Kind::Int, 0, 1},
    {"haptic_enabled", engine::Prefs::Kind::Int, 0, 1},
    {"sound_volume", engine::Prefs::Kind::Int, 0, 100},
    {"sound_muted", engine::Prefs::Kind::Int, 0, 1},
    {"Tower Shop Data", engine::Prefs::Kind::String},
    {"ABTesting_Value", engine::Prefs::Kind::Int, 1, 2},
    {"int_ad_delay", engine::Prefs::Kind::Int, 0, kMost},
    {"isPlayedFirstTime", engine::Prefs::Kind::Int},
    {"app_open_ad_delay", engine::Prefs::Kind::Int, 0, kMost},
    {"first_installed_version", engine::Prefs::Kind::String},
    {"GASDKDetailsEntry", engine::Prefs::Kind::String},
    {"tutorialFinished", engine::Prefs::Kind::Int, 0, 1},
    {"consent_answer", engine::Prefs::Kind::Int},
    {"caption_seen_pickup", engine::Prefs::Kind::Int, 0, 1},
    {"caption_seen_lock", engine::Prefs::Kind::Int, 0, 1},
    {"caption_seen_key", engine::Prefs::Kind::Int, 0, 1},
    {"caption_seen_chest", engine::Prefs::Kind::Int, 0, 1},
    {"caption_seen_boss", engine::Prefs::Kind::Int, 0, 1},
};

// The match is exact, case included. Null also comes back for the A/B test keys, which have no row
// and are told by their prefix in ReadKind.
const Key* Find(const std::string& key) {
    for (const Key& known : kKeys)
        if (known.name == key) return &known;
    return nullptr;
}

// One key per A/B test: the prefix and the test's name.
constexpr std::string_view kAssignedGroup = "AssignedGroup_";

} // namespace

engine::Prefs::Kind ReadKind(const std::string& key) {
    if (const Key* known = Find(key)) return known->kind;
    // Some name must follow the prefix: the bare prefix is no longer than kAssignedGroup and falls
    // through to None.
    if (key.size() > kAssignedGroup.size() && key.starts_with(kAssignedGroup))
        return engine::Prefs::Kind::String;
    return engine::Prefs::Kind::None;
}

std::string PrefsWarning(const std::string& key) {
    if (ReadKind(key) != engine::Prefs::Kind::None) return "";
    std::vector<std::string> names;
    for (const Key& known : kKeys)
        names.emplace_back(known.name);
    // Only the table's names can be suggested, not an A/B test key.
    std::string meant = core::DidYouMean(key, names);
    return "the game never reads " + engine::Quoted(key) +
           (meant.empty() ? " (its keys: docs/prefs.md)" : meant) + "; stored anyway";
}

std::string PrefsUnusable(const std::string& key, const std::string& value) {
    if (key == "data") {
        std::string problem = SaveManager::Unsound(value);
        return problem.empty() ? "" : "'data' is not a sound saved record: " + problem;
    }
    const Key* known = Find(key);
    if (!known || known->kind != engine::Prefs::Kind::Int) return "";
    int number = 0;
    auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Only text that is wholly an int is held against the range; "12x" or a number too large for
    // an int gets no message here.
    if (status != std::errc() || end != value.data() + value.size()) return "";
    // Both ends are in range: for sound_volume 0 and 100 pass, while 150 is answered with "0 to
    // 100, not 150".
    if (number >= known->low && number <= known->high) return "";
    std::string range = known->high == kMost
                            ? std::to_string(known->low) + " or more"
                            : std::to_string(known->low) + " to " + std::to_string(known->high);
    return "the game reads " + engine::Quoted(key) + " as " + range + ", not " + value;
}

} // namespace app
