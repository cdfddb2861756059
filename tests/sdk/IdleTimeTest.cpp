// Idle-time adverts: one interstitial after the set idle time, only with consent and never while a finger
// is held; a handler whose own readiness test passes while the manager has nothing to show waits for good.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "sdk/AdsOnIdleTimeHandler.h"
#include "tests/sdk/SdkRun.h"

namespace {

using testsupport::SdkRun;

Vessly::AdsOnIdleTimeHandler* Handler() {
    return engine::FindObjectOfType<Vessly::AdsOnIdleTimeHandler>();
}

TEST(IdleTime, AdvertAfterTheIdleTimeOnlyWithConsentAndNoFingerHeld) {
    struct Case {
        const char* name;
        const char* region;
        bool fingerHeld;
        bool shown;
    } cases[] = {
        {"idle with consent", "consent.region=other", false, true},
        {"consent never answered", "consent.region=eea", false, false},
        {"finger held", "consent.region=other", true, false},
    };
    for (const Case& c : cases) {
        SdkRun run({{"ads.idle_seconds=5", c.region}});
        if (c.fingerHeld) engine::Input::QueuePointerDown({360, 200});
        run.RunUntil(4);
        EXPECT_FALSE(run.Services().HouseAds().Showing()) << c.name << ": too early";
        run.RunUntil(30);
        EXPECT_EQ(run.Services().HouseAds().Showing().has_value(), c.shown) << c.name;
        EXPECT_EQ(Handler()->IsWaitingForAd(), c.shown) << c.name;
    }
}

// Each of these is over before the next frame, so no frame sees a finger or a key held.
TEST(IdleTime, EveryQuickTapMoveAndKeyCountsAsPresence) {
    struct Case {
        const char* name;
        void (*touch)();
    } cases[] = {
        {"tap",
         [] {
             engine::Input::QueuePointerDown({360, 900});
             engine::Input::QueuePointerUp({360, 900});
         }},
        {"move",
         [] {
             engine::Input::QueuePointerMove({100, 100});
         }},
        {"key",
         [] {
             engine::Input::QueueKeyDown("space");
             engine::Input::QueueKeyUp("space");
         }},
        {"release",
         [] {
             engine::Input::QueuePointerUp({360, 900});
         }},
    };
    for (const Case& c : cases) {
        SdkRun run({{"ads.idle_seconds=3"}});
        for (double at = 2; at <= 12; at += 2) {
            run.RunUntil(at);
            c.touch();
        }
        run.RunUntil(14);
        EXPECT_FALSE(run.Services().HouseAds().Showing()) << c.name << ": shown while the player was there";
        run.RunUntil(16);
        EXPECT_TRUE(run.Services().HouseAds().Showing()) << c.name << ": not shown once left alone";
    }
}

TEST(IdleTime, ClosedIdleAdvertRestartsTheCountedPlay) {
    SdkRun run({{"ads.idle_seconds=5"}});
    run.RunUntil(3);
    run.Ads().BeginGamePlayTimer();
    run.RunUntil(6);
    ASSERT_TRUE(run.Services().HouseAds().Showing());
    run.RunFor(6); // past the close countdown
    ASSERT_TRUE(run.Services().HouseAds().CloseShowing());
    run.RunFrames(2);
    EXPECT_FALSE(Handler()->IsWaitingForAd());
    run.Ads().PauseGamePlayTimer();
    // Counted from the close, not from the first touch.
    EXPECT_LT(run.Ads().GamePlayDuration(), 0.1f);
}

TEST(IdleTime, ReadyByItsOwnUnitButNotTheManagersShowsNothingForGood) {
    SdkRun run({{"ads.idle_seconds=1", "ads.idle_unit=00000000000000ff", "ads.init_seconds=0"}});
    // Only the handler's own unit is loaded this early, on a network started before consent; the
    // manager's loads once consent has started it too.
    run.Services().Ads().Initialize();
    run.RunFrames(1);
    run.Services().Ads().LoadInterstitial("00000000000000ff");
    run.RunUntil(1.3);
    EXPECT_TRUE(Handler()->IsWaitingForAd());
    EXPECT_NE(run.Ads().Interstitial(), Vessly::AdState::Ready);
    run.RunUntil(60);
    EXPECT_EQ(run.Ads().Interstitial(), Vessly::AdState::Ready);
    EXPECT_FALSE(run.Services().HouseAds().Showing());
    EXPECT_TRUE(Handler()->IsWaitingForAd());
}

} // namespace
