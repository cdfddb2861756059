/*
 * Drives the defaults, the settings file, the command-line overrides and the printed list of
 * settings from one table, kRows. Each value arrives as JSON, is checked against the C++ type of
 * its field, then against its row's own rule, and only then is written through the row's member
 * pointer. LoadServiceSettings lays the sources over one another: defaults, then services.json,
 * then the overrides in their order, so the later one wins. It works on its own object, and the
 * caller's settings change only once every source has been accepted.
 */
#include "platform/services/ServiceSettings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/engine/Json.h"
#include "platform/engine/Untrusted.h"
#include "platform/services/Browser.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;
using Field = std::variant<double ServiceSettings::*, int ServiceSettings::*, bool ServiceSettings::*,
                           std::string ServiceSettings::*>;

// One setting. The kind of member pointer in `field` decides which JSON types are accepted, how
// the value is stored and which type name is listed, so a new setting of these types needs only a
// field and a row.
struct Row {
    const char* key;
    Field field;
    // Read the same way as a command-line value, so a default passes through the same parsing and
    // checks.
    const char* defaultText;
    // Completes "must be ...": says the type and the range at once.
    const char* mustBe;
    // Called with a value already of the field's type.
    bool (*accepts)(const Json& value);
    // Never repeated in messages or logs.
    bool secret;
    const char* meaning;
};

// For settings where the type check alone is enough.
bool Any(const Json&) {
    return true;
}
// Serves the int settings as well, since a JSON integer reads as a double. NaN has already been
// refused by the type check.
bool NotNegative(const Json& value) {
    return value.get<double>() >= 0;
}
// The close countdown is shown in whole seconds; an hour is far past any advert and far inside an int.
bool UpToAnHour(const Json& value) {
    double number = value.get<double>();
    return number >= 0 && number <= 3600;
}
// Both ends are allowed: 0 and 1 are the certain outcomes.
bool Fraction(const Json& value) {
    double number = value.get<double>();
    return number >= 0 && number <= 1;
}
bool NotEmpty(const Json& value) {
    return !value.get<std::string>().empty();
}

// The length is exact and counted in bytes, and each character has to pass. The row rules built on
// this check the form only: a country code of ZZ passes although no list is consulted.
bool AllOf(const std::string& text, size_t length, bool (*allowed)(char)) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!allowed(c)) return false;
    return true;
}
bool CountryCode(const Json& value) {
    return AllOf(value.get<std::string>(), 2, [](char c) { return c >= 'A' && c <= 'Z'; });
}
bool SdkKey(const Json& value) {
    return AllOf(value.get<std::string>(), 86, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}
// Capital letters are refused, so 16 digits written with A to F do not pass.
bool AdUnit(const Json& value) {
    return AllOf(value.get<std::string>(), 16,
                 [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
bool HttpsAddress(const Json& value) {
    return Browser::IsHttps(value.get<std::string>());
}
// The match is exact and minds case: "eea" is a region, "EEA" is not.
bool OneOf(const Json& value, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words)
        if (value.get<std::string>() == word) return true;
    return false;
}
bool Dependencies(const Json& value) {
    return OneOf(value, {"available", "unavailable"});
}
bool FetchOutcome(const Json& value) {
    return OneOf(value, {"success", "failure", "pending"});
}
// Empty, a file path, or an http or https address: no other scheme is fetched.
bool RemoteSource(const Json& value) {
    // Binding a reference avoids a copy, and needs the value to be a string already, which the
    // type check has settled.
    const std::string& text = value.get_ref<const std::string&>();
    auto scheme = text.find("://");
    // Without "://" the whole text is a path, and that includes the empty text.
    if (scheme == std::string::npos) return true;
    // Compared in lower case only, as the fetching code looks for its prefixes: "ftp" is refused,
    // and so is "HTTP".
    std::string name = text.substr(0, scheme);
    return name == "http" || name == "https" || name == "file";
}
bool Region(const Json& value) {
    return OneOf(value, {"eea", "other"});
}

using S = ServiceSettings;

// Every setting of every service. The defaults are harmless placeholders: no real key ships in the source.
const Row kRows[] = {
    {"ads.init_seconds", &S::adsInitSeconds, "0.5", "a number of 0 or more", NotNegative, false,
     "Seconds from initialising the ad network until it reports itself initialised."},
    {"ads.load_seconds", &S::adsLoadSeconds, "1.0", "a number of 0 or more", NotNegative, false,
     "Seconds an ad load (banner, interstitial, rewarded) takes to succeed or fail."},
    {"ads.fill", &S::adsFill, "1.0", "a number from 0 to 1", Fraction, false,
     "Chance that a load is filled, drawn from the seeded random; an unfilled load fails with "
     "ads.load_error."},
    {"ads.load_error", &S::adsLoadError, "204", "a whole number", Any, false,
     "Error code of an unfilled load."},
    {"ads.display_fail", &S::adsDisplayFail, "0.0", "a number from 0 to 1", Fraction, false,
     "Chance that a full-screen ad fails to display, drawn from the seeded random."},
    {"ads.display_error", &S::adsDisplayError, "-1", "a whole number", Any, false,
     "Error code of a display failure."},
    {"ads.close_seconds", &S::adsCloseSeconds, "5.0", "a number from 0 to 3600", UpToAnHour, false,
     "Seconds a full-screen ad runs before it can be closed; a rewarded ad grants its reward then."},
    {"ads.revenue", &S::adsRevenue, "0.01", "a number", Any, false,
     "USD paid by every impression (a banner shown, a full-screen ad displayed); may be negative."},
    {"ads.network", &S::adsNetwork, "House", "a name that is not empty", NotEmpty, false,
     "Network name reported with every impression."},
    {"ads.country", &S::adsCountry, "US", "a country code of two capital letters, such as US", CountryCode,
     false, "Country code in the ad network's configuration."},
    {"ads.idle_seconds", &S::adsIdleSeconds, "60", "a whole number of 0 or more", NotNegative, false,
     "Seconds without a touch before an idle-time interstitial is due (read by the game's idle-time "
     "handler)."},
    {"ads.sdk_key", &S::adsSdkKey,
     "house-sdk-key-placeholder-000000000000000000000000000000000000000000000000000000000000",
     "86 letters, digits, '-' or '_'", SdkKey, true,
     "The ad network's SDK key. Never logged or written to the events log."},
    {"ads.banner_unit", &S::adsBannerUnit, "000000000000ba01", "16 lowercase hexadecimal digits", AdUnit,
     false, "Ad unit identifier of the banner."},
    {"ads.interstitial_unit", &S::adsInterstitialUnit, "0000000000001a01", "16 lowercase hexadecimal digits",
     AdUnit, false, "Ad unit identifier of the interstitial."},
    {"ads.rewarded_unit", &S::adsRewardedUnit, "000000000000de01", "16 lowercase hexadecimal digits", AdUnit,
     false, "Ad unit identifier of the rewarded ad."},
    // The interstitial's own unit by default: only a unit somebody loads is ever ready, so a unit of its own
    // would keep idle-time adverts from ever being shown.
    {"ads.idle_unit", &S::adsIdleUnit, "0000000000001a01", "16 lowercase hexadecimal digits", AdUnit, false,
     "The idle-time handler's own interstitial unit, used only to ask whether an interstitial is ready."},
    {"network.online", &S::networkOnline, "true", "true or false", Any, false,
     "false: every ad load fails as offline (error -1009)."},
    {"consent.region", &S::consentRegion, "other", "eea or other", Region, false,
     "eea: the consent dialog is shown until answered; other: no dialog, consent recorded as given."},
    {"social.init_seconds", &S::socialInitSeconds, "0.2", "a number of 0 or more", NotNegative, false,
     "Seconds from initialising the social platform until its completion callback."},
    {"shop.social_url", &S::shopSocialUrl, "https://video.example.com/@floorfall",
     "an https:// address without spaces or quotes", HttpsAddress, false,
     "The maker's social video page, opened by the shop's social button."},
    {"store.page_url", &S::storePageUrl, "https://apps.example.com/details?id=com.floorfall.game",
     "an https:// address without spaces or quotes", HttpsAddress, false,
     "This application's page in the app store (its details link, by the application's identifier)."},
    {"remote.dependencies", &S::remoteDependencies, "available", "available or unavailable", Dependencies,
     false, "unavailable: the app platform's dependency check fails; no remote values, no app analytics."},
    {"remote.fetch", &S::remoteFetch, "success", "success, failure or pending", FetchOutcome, false,
     "How every remote configuration fetch ends; failure and pending apply nothing."},
    {"remote.fetch_seconds", &S::remoteFetchSeconds, "1.0", "a number of 0 or more", NotNegative, false,
     "Seconds a remote configuration fetch takes at least."},
    {"remote.values", &S::remoteValues, "", "a file path", Any, false,
     "A JSON object of remote values served by every fetch; empty: none served, the local defaults apply."},
    {"remote.url", &S::remoteUrl, "", "a file path or an http:// or https:// address", RemoteSource, false,
     "Where a fetch reads the remote values, in place of remote.values; kept for an hour, the last good "
     "values stay when it fails."},
    {"app.version", &S::appVersion, FLOORFALL_VERSION, "a version that is not empty", NotEmpty, false,
     "The running application's version string."},
};

// The key has to match exactly. The pointer leads into the constant table, so it stays valid
// throughout; null means there is no such setting.
const Row* FindRow(const std::string& key) {
    for (const Row& row : kRows)
        if (key == row.key) return &row;
    return nullptr;
}

bool FitsInt(const Json& value) {
    // Unsigned values are taken first because they also count as integers: the largest 64-bit one
    // would read as -1 through int64_t and seem to fit.
    if (value.is_number_unsigned()) return std::in_range<int>(value.get<uint64_t>());
    return value.is_number_integer() && std::in_range<int>(value.get<int64_t>());
}

// Has to come before a row's rule and before Store, both of which read the value as the field's
// type without asking.
bool OfFieldType(const Field& field, const Json& value) {
    return std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(std::declval<S&>().*member)>;
            // A whole number such as 5 is accepted for a double field; the reverse, 5.0 for an int
            // field, is not.
            if constexpr (std::is_same_v<T, double>)
                return value.is_number() && std::isfinite(value.get<double>());
            else if constexpr (std::is_same_v<T, int>)
                return FitsInt(value);
            else if constexpr (std::is_same_v<T, bool>)
                return value.is_boolean();
            else
                return value.is_string();
        },
        field);
}

// Expects a value that OfFieldType has passed. The JSON library converts between number types
// silently, so an unchecked 2.7 would land in an int field as 2.
void Store(const Field& field, const Json& value, S& settings) {
    std::visit([&](auto member) { value.get_to(settings.*member); }, field);
}

// The one way a value gets into the settings. On failure the settings are untouched and the reason
// goes to *whatIsWrong, which may be null.
bool Apply(const Row& row, const Json& value, S& settings, std::string* whatIsWrong) {
    // The order matters: the rule runs only on a value of the right type, since reading a number
    // as a string would throw.
    if (!OfFieldType(row.field, value) || !row.accepts(value)) {
        if (whatIsWrong) *whatIsWrong = std::string("must be ") + row.mustBe;
        return false;
    }
    Store(row.field, value, settings);
    return true;
}

// A command-line value: the text itself for a text setting, else read as JSON (numbers, true, false).
Json ValueFromText(const Row& row, const std::string& text) {
    // Text is not parsed, so a value made only of digits, or the word true, stays the string its
    // field needs.
    if (std::holds_alternative<std::string S::*>(row.field)) return text;
    Json value;
    std::string ignored;
    // Text that is no JSON goes on as a string, which a number or boolean field then refuses. So
    // "abc" for ads.fill ends in "must be a number from 0 to 1" rather than in a parser's message.
    if (!engine::Json::Parse(text, &value, &ignored)) return text;
    return value;
}

} // namespace

// Fills the fields from the table's defaults, so a fresh object already satisfies every row's
// rule.
ServiceSettings::ServiceSettings() {
    for (const Row& row : kRows) {
        bool applied = Apply(row, ValueFromText(row, row.defaultText), *this, nullptr);
        if (!applied) std::abort(); // a default that breaks its own rule is a bug in the table
    }
}

std::vector<SettingInfo> ServiceSettingTable() {
    std::vector<SettingInfo> table;
    for (const Row& row : kRows) {
        // The name is derived from the member pointer, so the list cannot disagree with the type
        // that Apply accepts.
        std::string_view type = std::visit(
            [](auto member) -> std::string_view {
                using T = std::remove_reference_t<decltype(std::declval<S&>().*member)>;
                if constexpr (std::is_same_v<T, double>)
                    return "number";
                else if constexpr (std::is_same_v<T, int>)
                    return "integer";
                else if constexpr (std::is_same_v<T, bool>)
                    return "true/false";
                else
                    return "text";
            },
            row.field);
        table.push_back({row.key, type, row.defaultText, row.meaning});
    }
    return table;
}

// Applies one KEY=VALUE. On failure the settings keep their values, and *error, unless null, gets
// one line.
bool ParseServiceOverride(const std::string& text, ServiceSettings& settings, std::string* error) {
    // Only the first '=' separates, so a value may contain more of them: "a=b=c" is key "a" with
    // value "b=c".
    auto equals = text.find('=');
    // An empty key is refused here, but an empty value is not: "remote.values=" sets that path to
    // empty.
    if (equals == std::string::npos || equals == 0) {
        if (error) *error = "--service " + engine::Printable(text) + ": expected KEY=VALUE";
        return false;
    }
    std::string key = text.substr(0, equals);
    std::string valueText = text.substr(equals + 1);
    const Row* row = FindRow(key);
    // Prepared for the unknown key. When the row exists and its value is refused, Apply replaces
    // this with the row's own reason.
    std::string whatIsWrong = "no setting named " + engine::Quoted(key);
    if (row && Apply(*row, ValueFromText(*row, valueText), settings, &whatIsWrong)) return true;
    // A secret's value is left out of the message even when it was refused; the key and the reason
    // are enough to find the mistake.
    if (error)
        *error = "--service " + engine::Printable(key) + "=" +
                 (row && row->secret ? "(hidden)" : engine::Printable(valueText)) + ": " + whatIsWrong;
    return false;
}

// Lays the settings in the file over those given. A missing file counts as success and changes
// nothing, while one that exists but cannot be read, or is too large, is an error.
bool LoadServiceSettingsFile(const std::string& path, ServiceSettings& settings, std::string* error) {
    // Returns false so that each refusal below can leave the function in one statement.
    auto fail = [&](const std::string& whatIsWrong) {
        if (error) *error = engine::Printable(path, SIZE_MAX) + ": " + whatIsWrong;
        return false;
    };
    // A few dozen settings.
    constexpr size_t kSettingsFileBytes = 1 << 20;
    std::string text;
    std::string reason;
    engine::FileProblem problem;
    // Only Missing is forgiven: the left side is then true and fail() is not called, so *error
    // stays as it was.
    if (!engine::ReadRegularFileAtMost(path, kSettingsFileBytes, text, reason, &problem))
        return problem == engine::FileProblem::Missing || fail(reason);
    Json root;
    // A few dozen settings exist.
    constexpr size_t kMaxSettings = 256;
    if (!engine::Json::Parse(text, &root, &reason, kMaxSettings))
        return fail("not JSON: " + engine::Printable(reason, SIZE_MAX));
    if (!root.is_object())
        return fail("expected an object of settings, found " + engine::Json::TypeName(root));
    // Values go into a copy, so a file whose first setting is good and second is bad changes
    // neither.
    ServiceSettings read = settings;
    for (auto& [key, value] : root.items()) {
        const Row* row = FindRow(key);
        // An unknown key refuses the whole file, so a misspelt setting is reported instead of
        // quietly keeping its default.
        if (!row) return fail("no setting named " + engine::Quoted(key));
        std::string whatIsWrong;
        // The message names the key and the rule but not the value, so a secret from the file is
        // not repeated here either.
        if (!Apply(*row, value, read, &whatIsWrong)) return fail(engine::Printable(key) + ": " + whatIsWrong);
    }
    settings = std::move(read);
    return true;
}

// Builds the settings a run starts with. *settings is written only on success, and what it held
// before plays no part, because the work starts from the defaults.
bool LoadServiceSettings(const std::string& dataDir, const std::vector<std::string>& overrides,
                         ServiceSettings* settings, std::string* error) {
    ServiceSettings read;
    std::string path = (std::filesystem::path(dataDir) / "services.json").string();
    // The file comes before the overrides, so ads.fill at 0.5 in the file and "ads.fill=0.2" on
    // the command line gives 0.2.
    if (!LoadServiceSettingsFile(path, read, error)) return false;
    // Taken in order: for a key given twice the last one counts, and the first bad one ends the
    // loading.
    for (const std::string& text : overrides)
        if (!ParseServiceOverride(text, read, error)) return false;
    *settings = std::move(read);
    return true;
}

} // namespace services
