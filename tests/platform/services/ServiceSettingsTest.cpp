/*
 * Checks how service settings are filled, first from built-in defaults, then from a JSON file in a
 * data folder, then from KEY=VALUE overrides, with later sources winning. The tests feed good and
 * bad text to the parser and the loaders, and compare both the resulting fields and the exact
 * error line. A rejected input has to leave the settings as they were, so the bad cases look at
 * field values as well as at the return value. The table of settings is also walked, to hold its
 * defaults and the written documentation to the same keys.
 */
#include "platform/services/ServiceSettings.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

using services::ServiceSettings;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line of a test can already read the file. Existing content is replaced, which lets one path
// serve several cases.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(ServiceSettings, DefaultsAreTheFixedOnes) {
    ServiceSettings s;
    EXPECT_EQ(s.adsInitSeconds, 0.5);
    EXPECT_EQ(s.adsLoadSeconds, 1.0);
    EXPECT_EQ(s.adsFill, 1.0);
    EXPECT_EQ(s.adsLoadError, 204);
    EXPECT_EQ(s.adsDisplayFail, 0.0);
    EXPECT_EQ(s.adsDisplayError, -1);
    EXPECT_EQ(s.adsCloseSeconds, 5.0);
    EXPECT_EQ(s.adsRevenue, 0.01);
    EXPECT_EQ(s.adsNetwork, "House");
    EXPECT_EQ(s.adsCountry, "US");
    EXPECT_EQ(s.adsIdleSeconds, 60);
    EXPECT_TRUE(s.networkOnline);
    EXPECT_EQ(s.consentRegion, "other");
    // Only the length of the key and of the unit ids is checked here; 86 and 16 are the lengths
    // that the override rules below demand.
    EXPECT_EQ(s.adsSdkKey.size(), 86u);
    for (const std::string* unit :
         {&s.adsBannerUnit, &s.adsInterstitialUnit, &s.adsRewardedUnit, &s.adsIdleUnit})
        EXPECT_EQ(unit->size(), 16u) << *unit;
    EXPECT_EQ(s.adsIdleUnit, s.adsInterstitialUnit) << "a unit of its own is never loaded, so never ready";
    EXPECT_EQ(s.remoteDependencies, "available");
    EXPECT_EQ(s.remoteFetch, "success");
    EXPECT_EQ(s.remoteFetchSeconds, 1.0);
    EXPECT_EQ(s.remoteValues, "") << "none served: the local defaults apply";
    EXPECT_EQ(s.remoteUrl, "");
    EXPECT_EQ(s.appVersion, FLOORFALL_VERSION);
}

TEST(ServiceSettings, OverridesSetEachTypeOfValue) {
    ServiceSettings s;
    std::string error;
    // The overrides pile up on one object, so a later one that reset an earlier field would show
    // in the checks below. The values include a negative number, a zero and a name with a space.
    for (const char* text : {"ads.fill=0.25", "ads.load_error=-5001", "ads.revenue=-0.5",
                             "network.online=false", "consent.region=eea", "ads.network=Our Own",
                             "ads.idle_seconds=0", "ads.interstitial_unit=0123456789abcdef"})
        ASSERT_TRUE(services::ParseServiceOverride(text, s, &error)) << text << ": " << error;
    EXPECT_EQ(s.adsFill, 0.25);
    EXPECT_EQ(s.adsLoadError, -5001);
    EXPECT_EQ(s.adsRevenue, -0.5);
    EXPECT_FALSE(s.networkOnline);
    EXPECT_EQ(s.consentRegion, "eea");
    EXPECT_EQ(s.adsNetwork, "Our Own");
    EXPECT_EQ(s.adsIdleSeconds, 0);
    EXPECT_EQ(s.adsInterstitialUnit, "0123456789abcdef");
}

TEST(ServiceSettings, ABadOverrideGivesOneLineNamingItAndChangesNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error repeats the argument as typed and then gives the rule. The SDK key is the
    // exception: its value is printed as (hidden), so a mistyped key does not end up in the
    // output.
    const Case cases[] = {
        {"ads.fill=2", "--service ads.fill=2: must be a number from 0 to 1"},
        {"ads.fill=-0.1", "--service ads.fill=-0.1: must be a number from 0 to 1"},
        {"ads.fill=lots", "--service ads.fill=lots: must be a number from 0 to 1"},
        {"ads.fill=", "--service ads.fill=: must be a number from 0 to 1"},
        {"ads.load_seconds=-1", "--service ads.load_seconds=-1: must be a number of 0 or more"},
        {"ads.load_error=204.5", "--service ads.load_error=204.5: must be a whole number"},
        {"ads.load_error=99999999999", "--service ads.load_error=99999999999: must be a whole number"},
        {"ads.idle_seconds=-3", "--service ads.idle_seconds=-3: must be a whole number of 0 or more"},
        {"network.online=yes", "--service network.online=yes: must be true or false"},
        {"consent.region=us", "--service consent.region=us: must be eea or other"},
        {"ads.country=usa",
         "--service ads.country=usa: must be a country code of two capital letters, such as US"},
        {"ads.network=", "--service ads.network=: must be a name that is not empty"},
        {"ads.banner_unit=0123456789ABCDEF",
         "--service ads.banner_unit=0123456789ABCDEF: must be 16 lowercase hexadecimal digits"},
        {"ads.sdk_key=my-real-key", "--service ads.sdk_key=(hidden): must be 86 letters, digits, '-' or '_'"},
        {"remote.fetch=slow", "--service remote.fetch=slow: must be success, failure or pending"},
        {"remote.dependencies=yes", "--service remote.dependencies=yes: must be available or unavailable"},
        {"remote.url=ftp://127.0.0.1/remote.json", "--service remote.url=ftp://127.0.0.1/remote.json: must "
                                                   "be a file path or an http:// or https:// address"},
        {"app.version=", "--service app.version=: must be a version that is not empty"},
        {"ads.fil=1", "--service ads.fil=1: no setting named 'ads.fil'"},
        {"ads.fill", "--service ads.fill: expected KEY=VALUE"},
        {"=1", "--service =1: expected KEY=VALUE"},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case: with the defaults in place, a rejected ads.fill=2 that was
        // stored anyway would show as 2 instead of 1.0.
        ServiceSettings s;
        std::string error;
        EXPECT_FALSE(services::ParseServiceOverride(c.text, s, &error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(s.adsFill, 1.0) << c.text;
        EXPECT_EQ(s.adsLoadError, 204) << c.text;
    }
}

TEST(ServiceSettings, EveryDefaultPassesItsOwnRuleAndEverySettingIsDocumented) {
    // If the document cannot be opened, the text stays empty and the search below fails for each
    // key, so a moved document does not pass unnoticed.
    std::ifstream docsFile(std::string(FLOORFALL_SOURCE_DIR) + "/docs/services.md");
    std::stringstream docs;
    docs << docsFile.rdbuf();
    for (const auto& row : services::ServiceSettingTable()) {
        ServiceSettings s;
        std::string text = std::string(row.key) + "=" + std::string(row.defaultText), error;
        EXPECT_TRUE(services::ParseServiceOverride(text, s, &error)) << error;
        // The backticks belong to the search: without them a key would also be found inside a
        // longer key that starts with it.
        EXPECT_NE(docs.str().find("`" + std::string(row.key) + "`"), std::string::npos)
            << row.key << " is not in docs/services.md";
    }
}

TEST(ServiceSettings, TheFileIsReadThenOverriddenAndABadFileIsNamed) {
    testsupport::TempDir dir("services");
    auto file = dir.path() / "services.json";
    ServiceSettings s;
    std::string error;
    ASSERT_TRUE(services::LoadServiceSettings(dir.str(), {}, &s, &error)) << "no file is fine: " << error;

    WriteFile(file, R"({"ads.fill": 0.5, "network.online": false, "ads.network": "Ours"})");
    // The file says 0.5 and the override says 0, so the 0.0 below can only come from the override,
    // while the two other values can only come from the file.
    ASSERT_TRUE(services::LoadServiceSettings(dir.str(), {"ads.fill=0"}, &s, &error)) << error;
    EXPECT_EQ(s.adsFill, 0.0) << "the command line wins over the file";
    EXPECT_FALSE(s.networkOnline);
    EXPECT_EQ(s.adsNetwork, "Ours");

    struct Case {
        const char* text;
        std::string error;
    };
    // Errors from the file start with its path where those from the command line start with
    // --service.
    const std::string name = file.string();
    const Case cases[] = {
        {R"({"ads.fill": "0.5"})", name + ": ads.fill: must be a number from 0 to 1"},
        {R"({"network.online": 1})", name + ": network.online: must be true or false"},
        {R"({"ads.fil": 1})", name + ": no setting named 'ads.fil'"},
        {R"([1, 2])", name + ": expected an object of settings, found array"},
    };
    for (const Case& c : cases) {
        WriteFile(file, c.text);
        ServiceSettings kept;
        // 0.75 is neither the default 1.0 nor the 0.5 in the first case, so both a reset to
        // defaults and a half-applied file would be caught.
        kept.adsFill = 0.75;
        EXPECT_FALSE(services::LoadServiceSettingsFile(name, kept, &error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(kept.adsFill, 0.75) << "a bad file changes nothing";
    }
    // The trailing comma makes this invalid JSON. What follows the prefix is the parser's own
    // wording, so only the start of the message is compared: rfind with position 0 returns 0 just
    // when the text begins with it.
    WriteFile(file, "{\"ads.fill\": 0.5,\n}");
    EXPECT_FALSE(services::LoadServiceSettings(dir.str(), {}, &s, &error));
    EXPECT_EQ(error.rfind(name + ": not JSON: ", 0), 0u) << error;
}
