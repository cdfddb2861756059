// The consent gate and what waits for it: nothing starts before the player has answered, either answer
// verifies, and the SDKs start once however many confirmations come.
#include <gtest/gtest.h>
#include <string>

#include "platform/engine/Log.h"
#include "sdk/GdprConsentManager.h"
#include "sdk/SDKManager.h"
#include "tests/sdk/SdkRun.h"

namespace {

using Corvane::ConsentInfo;
using Corvane::ConsentState;
using Corvane::GdprConsentManager;
using testsupport::SdkRun;

// Follows launches from the consent dialog to the running SDKs. An answer becomes a ConsentInfo
// record, SDKManager starts or stops by that record, and the tests look at the ad manager's state,
// the recorded events and the log. StartLines counts the line logged at a start, matching its
// spelling and trailing space exactly. It takes the lines out of the log as it reads, so a second
// call counts only the starts since the first.
int StartLines() {
    int starts = 0;
    for (const std::string& line : engine::Log::TakeRecent())
        starts += line == "Initial Plagin is called in SDK manager ";
    return starts;
}

TEST(ConsentGate, UnansweredDialogInTheEeaStartsNothing) {
    SdkRun run({{"consent.region=eea"}});
    // A level event sent before the answer must be lost, not kept for later: no progression may
    // appear below.
    Corvane::SDKManager::Instance()->OnLevelStartedEvent(1);
    // Far longer than the 5 s in which the next test has everything running, so the silence is due
    // to the open dialog and not to a slow start.
    run.RunUntil(30);
    EXPECT_TRUE(run.Services().Consent().IsDialogShown());
    EXPECT_FALSE(GdprConsentManager::GetConsentInfo().ConsentVerified);
    EXPECT_STREQ(run.Ads().SdkStateName(), "off");
    EXPECT_EQ(run.Ads().Banner(), Vessly::BannerState::None);
    EXPECT_TRUE(run.Events("progression").empty());
    EXPECT_TRUE(run.Events("ad").empty());
    EXPECT_TRUE(run.Events("app_activation").empty());
    EXPECT_EQ(StartLines(), 0);
}

TEST(ConsentGate, YesAndNoBothVerifyAndStartTheSdks) {
    // The state holds the answer, yes as Applies and no as DoesNotApply, while ConsentVerified
    // just says that an answer was given. Both are therefore verified.
    struct Case {
        bool yes;
        ConsentState state;
    } cases[] = {{true, ConsentState::Applies}, {false, ConsentState::DoesNotApply}};
    for (const Case& c : cases) {
        SdkRun run({{"consent.region=eea"}});
        run.RunUntil(2);
        ASSERT_TRUE(run.Services().Consent().IsDialogShown());
        run.Services().Consent().Answer(c.yes);
        // Answered at 2 s, this leaves 3 s for the SDKs to start and the banner to load.
        run.RunUntil(5);
        ConsentInfo info = GdprConsentManager::GetConsentInfo();
        EXPECT_TRUE(info.ConsentVerified) << (c.yes ? "yes" : "no");
        EXPECT_EQ(info.ConsentState, c.state);
        EXPECT_FALSE(run.Services().Consent().IsDialogShown());
        // The network hears the answer; the SDKs start either way and the banner comes.
        EXPECT_EQ(run.Services().HouseAds().HasUserConsent(), c.yes);
        EXPECT_STREQ(run.Ads().SdkStateName(), "ready");
        EXPECT_EQ(run.Ads().Banner(), Vessly::BannerState::Shown);
        EXPECT_EQ(run.Events("app_activation").size(), 1u);
    }
}

TEST(SDKManager, TwoVerifiedConsentsStartTheSdksOnce) {
    SdkRun run;
    // Both calls come before the half-second wait is over, so both reach the dialog package.
    GdprConsentManager::CheckForGdprConsent();
    run.RunUntil(5);
    EXPECT_EQ(StartLines(), 1);
    EXPECT_EQ(run.Events("app_activation").size(), 1u);
    EXPECT_EQ(run.Events("ad", {{"action", "request"}, {"adType", "banner"}}).size(), 1u);
    // A later check does nothing: the flow has reached the package.
    GdprConsentManager::CheckForGdprConsent();
    run.RunUntil(8);
    // The count at 5 s took the earlier line out of the log, so 0 here means no start since then.
    EXPECT_EQ(StartLines(), 0);
}

TEST(SDKManager, StartOrStopByTheVerifiedRecord) {
    // A record is tried on a stopped manager and then on a running one. The default record changes
    // neither: it starts nothing and stops nothing. The last one, Applies with its third argument
    // false, is the one that ends a run; the same flags with DoesNotApply start the SDKs.
    struct Case {
        ConsentInfo info;
        bool startsFromOff;
        bool keepsRunning; // given after a start
    } cases[] = {
        {ConsentInfo(), false, true},
        {ConsentInfo(ConsentState::Unknown, true, true, true), true, true},
        {ConsentInfo(ConsentState::DoesNotApply, true, false, true), true, true},
        {ConsentInfo(ConsentState::Applies, true, true, false), true, true},
        {ConsentInfo(ConsentState::Applies, true, false, true), false, false},
    };
    for (const Case& c : cases) {
        SdkRun run({{}, false, false});
        Corvane::SDKManager* sdk = Corvane::SDKManager::Instance();
        sdk->InitializeStartupSDKs(c.info);
        EXPECT_EQ(sdk->IsStarted(), c.startsFromOff) << "state " << int(c.info.ConsentState);
        // This record starts the SDKs, so the case's own record next meets a running manager,
        // whatever the first call did.
        sdk->InitializeStartupSDKs(ConsentInfo(ConsentState::Unknown, true, true, true));
        run.RunFrames(1);
        sdk->InitializeStartupSDKs(c.info);
        EXPECT_EQ(sdk->IsStarted(), c.keepsRunning) << "state " << int(c.info.ConsentState);
        // A session_end among the events shows that analytics was really closed, not just that
        // IsStarted changed.
        EXPECT_EQ(run.Services().Events().TakeEvents().dump().find("session_end") != std::string::npos,
                  !c.keepsRunning);
        // Level events go to analytics only while started.
        sdk->OnLevelFailEvent(12);
        run.RunFrames(1);
        EXPECT_EQ(run.Events("progression", {{"progression", "Level-0012"}}).size(),
                  c.keepsRunning ? 1u : 0u);
        // True after a stop as well, so this flag does not tell whether the SDKs are running;
        // IsStarted does.
        EXPECT_TRUE(sdk->IsGAInitialized);
    }
}

TEST(SDKManager, StringProgressionsPassThroughWithTheirPartsAndScore) {
    SdkRun run;
    Corvane::SDKManager* sdk = Corvane::SDKManager::Instance();
    sdk->OnLevelStartedEvent(std::string("World-1"), 7); // before the start: dropped
    run.RunUntil(2);
    sdk->OnLevelStartedEvent(std::string("World-1"));
    sdk->OnLevelCompletedEvent(std::string("World-1"), std::string("Stage-2"), 30);
    sdk->OnLevelFailEvent(std::string("World-1"), std::string("Stage-2"), std::string("Boss"));
    run.RunFrames(1);
    // Three records, not four, as the early start with 7 is gone. Parts are joined by colons, and
    // a score is written where one was given: 30 for the completed stage, none for the other two.
    auto records = run.Events("progression");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].event["params"].dump(), R"({"status":"start","progression":"World-1"})");
    EXPECT_EQ(records[1].event["params"].dump(),
              R"({"status":"complete","progression":"World-1:Stage-2","score":30})");
    EXPECT_EQ(records[2].event["params"].dump(), R"({"status":"fail","progression":"World-1:Stage-2:Boss"})");
}

TEST(SDKManager, LevelNamesPadToFourDigitsAndNeverTruncate) {
    // Cutting names to four digits would give level 12345 the name of level 2345, and the two
    // would be counted together.
    const std::pair<int, const char*> names[] = {
        {1, "Level-0001"}, {7, "Level-0007"}, {12345, "Level-12345"}};
    for (auto [index, name] : names)
        EXPECT_EQ(Corvane::SDKManager::LevelName(index), name);
}

} // namespace
