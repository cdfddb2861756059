// The SDK report: one design event per entry, once per installed version, again after an update.
#include "sdk/SdkReporter.h"

#include <regex>

#include "core/TextFile.h"

#include "tests/sdk/SdkLaunch.h"

namespace {

using Corvane::SdkReporter;

// Report plays one whole launch at a given version and returns the design event ids of that launch
// alone. Calls within a test share storage, so the order of the versions matters.
class SdkReport : public sdktest::SdkLaunch {
  protected:
    std::vector<std::string> Report(const std::string& version) {
        events.clear();
        Launch({"app.version=" + version});
        // The folder is set again after every Launch, and before the report is read from it.
        SdkReporter::resourceFolder() = dir.str(); // each launch is a world of its own
        hub->Analytics().Initialize();
        SdkReporter::ReportSdksToGA();
        std::vector<std::string> ids;
        for (const auto& event : Taken("game_analytics", "design"))
            ids.push_back(event["params"]["eventId"]);
        return ids;
    }
};

TEST_F(SdkReport, EachEntryOnceAVersionAndAllAgainAfterAnUpdate) {
    WriteFile("SdkReport-Android.json", R"({"sdkDetails": "a;;b;"})");
    using Ids = std::vector<std::string>;
    // The details are split at semicolons and empty pieces are dropped, so "a;;b;" gives two
    // entries, not four.
    EXPECT_EQ(Report("1.0"), (Ids{"a", "b"}));
    EXPECT_EQ(engine::Prefs::GetString("GASDKDetailsEntry"), "1.0");
    EXPECT_EQ(Report("1.0"), Ids{}) << "the same version again";
    EXPECT_EQ(Report("1.1"), (Ids{"a", "b"})) << "an update";

    // Without the file, version 1.2 reports nothing and the stored version stays at 1.1. The two
    // still differ at the next launch, which is what makes it try again.
    std::filesystem::remove(PathOf("SdkReport-Android.json"));
    EXPECT_EQ(Report("1.2"), Ids{});
    EXPECT_EQ(engine::Prefs::GetString("GASDKDetailsEntry"), "1.1") << "nothing stored: tried next launch";
    EXPECT_EQ(LinesWith("SdkReport-Android.json").size(), 1u);
}

TEST_F(SdkReport, TheShippedReportNamesDesignEventsAndRoundTrips) {
    std::string text, error;
    ASSERT_TRUE(core::ReadTextFile(testsupport::SourceDataFolder() + "/SdkReport-Android.json", text, error));
    std::string details;
    ASSERT_TRUE(SdkReporter::FromJson(text, &details)) << text;
    EXPECT_NE(details.find(';'), std::string::npos);
    // The pattern wants a semicolon after every entry, the last included, and at least one
    // character before each, so an empty entry in the shipped file fails here.
    EXPECT_TRUE(std::regex_match(details, std::regex("([A-Za-z0-9_:.]+;)+"))) << details;
    std::string back;
    ASSERT_TRUE(SdkReporter::FromJson(SdkReporter::ToJson(details), &back));
    EXPECT_EQ(back, details);
    EXPECT_NE(SdkReporter::ToJson(details).find("\n    \"sdkDetails\""), std::string::npos) << "indented";
}

} // namespace
