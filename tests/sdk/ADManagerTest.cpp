// The ad manager on the house network: the level-end gate, the load back-off, the clock a reward resets,
// when the game hears that adverts are ready, and display failures.
#include "sdk/ADManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "tests/sdk/SdkRun.h"
#include "tests/support/TestWorld.h"

namespace {

using testsupport::SdkRun;
using Vessly::ADManager;
using Vessly::AdState;

// Length of one simulated frame: 60 frames make one second. Timing checks below subtract or allow
// a frame because events are only seen at frame steps.
constexpr double kFrame = 1.0 / 60.0;

// Plays `frames` frames of counted play, as a level does from its first touch to its end.
void Play(SdkRun& run, int frames) {
    // The play clock counts only between these two calls. Frames run before or after Play, such as
    // start-up, add nothing to it.
    run.Ads().BeginGamePlayTimer();
    run.RunFrames(frames);
    run.Ads().PauseGamePlayTimer();
}

// InterstitialDelay hands out a reference that can be written through. The inner scope ends the
// first world before the next is made, so a 3 that outlived its world would show up here in place
// of 25.
TEST(ADManager, TheInterstitialDelayIsTheWorldsOwn) {
    {
        testsupport::TestWorld fetched;
        ADManager::InterstitialDelay() = 3; // as a remote configuration sets it
    }
    testsupport::TestWorld next;
    EXPECT_EQ(ADManager::InterstitialDelay(), 25) << "the next run starts from the ad manager's own default";
}

// The two cases sit on either side of the limit: 1494 / 60 = 24.9 s is too little, 1500 / 60 = 25
// s is already enough. The three seconds of start-up must not count, or the first case would reach
// 27.9 s and be due.
TEST(ADManager, LevelEndInterstitialWaitsForTheFullDelayOfCountedPlay) {
    struct Case {
        int frames;
        bool due;
    } cases[] = {{1494, false}, {1500, true}}; // 24.9 s and 25.0 s
    for (const Case& c : cases) {
        // Remote configuration applies nothing, so the ad manager's own 25 s stand.
        SdkRun run({{"remote.fetch=failure"}});
        run.RunUntil(3); // consent, start-up, the first interstitial loaded
        // With the delay known and an advert already loaded, the counted time alone decides the
        // result below.
        ASSERT_EQ(ADManager::InterstitialDelay(), 25);
        ASSERT_EQ(run.Ads().Interstitial(), AdState::Ready);
        Play(run, c.frames);
        EXPECT_EQ(run.Ads().IsInterstitialAvailable(), c.due)
            << c.frames << " frames: " << run.Ads().GamePlayDuration() << " s counted";
    }
}

TEST(ADManager, FailedLoadsWaitTwoToSixtyFourSecondsThenSixtyFourAgain) {
    // No load is ever filled and each answer comes without delay, so the gaps between failures are
    // the back-off itself. Seven gaps need eight failures and add up to 190 s, which leaves room
    // for start-up within the 260 s.
    SdkRun run({{"ads.fill=0", "ads.load_seconds=0"}});
    run.RunUntil(260);
    auto failures = run.Events("ad", {{"action", "failed_show"}, {"adType", "interstitial"}});
    ASSERT_GE(failures.size(), 8u);
    // The wait after failure n is 2 to the power n, with n held at 6: 2, 4, 8 and so on up to 64,
    // then 64 again.
    const double waits[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) {
        // The retry's load is answered one frame after it starts.
        double gap = failures[i + 1].time - failures[i].time - kFrame;
        EXPECT_NEAR(gap, waits[i], 1e-3) << "wait after failure " << i + 1;
    }
    EXPECT_EQ(failures[0].event["params"]["errorKind"], "no_fill");
    // Only the wait is capped. The attempt counter itself goes on past 6.
    EXPECT_GE(run.Ads().interstitialRetryAttempt, 8);
}

// With half the loads filled, every failure waits by the failures since the last success, and a shown
// and closed advert starts the next load. Remote configuration must not raise the delay of 0 again.
TEST(ADManager, OneSuccessfulLoadStartsTheBackOffAgainFromTwoSeconds) {
    SdkRun run({{"ads.fill=0.5", "ads.load_seconds=0", "ads.close_seconds=0", "ads.idle_seconds=100000",
                 "remote.fetch=failure"}});
    ADManager::InterstitialDelay() = 0;
    std::vector<std::pair<double, bool>> outcomes; // time, filled
    int consecutive = 0, resetsAfterTwoOrMore = 0;
    double lastFailure = -1;
    // Each frame shows an interstitial as soon as there is one and closes whatever is showing, so
    // that every filled load leads on to another and the run gathers many failures and successes.
    while (engine::Time::time() < 600) {
        run.RunFrames(1);
        auto& ads = run.Services().HouseAds();
        if (run.Ads().IsInterstitialAvailable()) run.Ads().ShowInterstitial();
        if (ads.Showing()) ads.CloseShowing();
    }
    // The log is replayed in order. consecutive holds the failures since the last success, and
    // lastFailure is -1 while there is no failure in the current row to measure from.
    for (const auto& r : run.Events("ad", {{"adType", "interstitial"}})) {
        std::string action = r.event["params"]["action"];
        if (action == "loaded") {
            if (consecutive >= 2) ++resetsAfterTwoOrMore;
            consecutive = 0;
            lastFailure = -1;
        } else if (action == "failed_show") {
            // The first failure after a success follows a show and a close, not a back-off, so it
            // has no wait to check.
            if (lastFailure >= 0) {
                // consecutive does not yet include this failure, so it is the number that set the
                // wait just ended: after one failure 2 s, after three 8 s, after six or more 64 s.
                double wait = std::pow(2.0, std::min(6, consecutive));
                EXPECT_NEAR(r.time - lastFailure - kFrame, wait, 1e-3)
                    << "failure at " << r.time << " after " << consecutive << " in a row " << r.event.dump();
            }
            ++consecutive;
            lastFailure = r.time;
        }
    }
    // The loop above would also pass on a run with no real reset in it. This demands at least one
    // success that brought the count down from two or more.
    EXPECT_GE(resetsAfterTwoOrMore, 1) << "no success came after two failures or more";
}

TEST(ADManager, RetryWaitingOnRewardedStartsNoSecondLoad) {
    SdkRun run({{"ads.fill=0", "ads.load_seconds=0"}});
    run.RunUntil(1.5); // the first rewarded load has failed; its retry waits 2 s
    size_t requests = run.Events("ad", {{"action", "request"}, {"adType", "rewarded_video"}}).size();
    // Asking is repeated on purpose: neither question may start a load while the retry is pending.
    // The run is only about 1.53 s old at the final count, before a 2 s wait can have ended, so an
    // extra request could not be the retry's own.
    EXPECT_FALSE(run.Ads().IsRewardedAvailable());
    EXPECT_FALSE(run.Ads().IsRewardedAvailable());
    run.RunFrames(2);
    EXPECT_EQ(run.Events("ad", {{"action", "request"}, {"adType", "rewarded_video"}}).size(), requests);
}

TEST(ADManager, AClosedRewardedAdvertStartsTheNextLoad) {
    SdkRun run;
    run.RunUntil(3);
    ASSERT_EQ(run.Ads().Rewarded(), AdState::Ready);
    const nlohmann::ordered_json request = {{"action", "request"}, {"adType", "rewarded_video"}};
    const size_t requests = run.Events("ad", request).size();
    bool closed = false;
    // The callback is attached before the show call here; the tests below attach theirs after it.
    // Both orders have to work.
    run.Ads().OnRewardedAdDismissed(run.Ads(), [&](std::string) { closed = true; })->ShowRewarded();
    // The player closes it as soon as the countdown lets them.
    for (int frame = 0; frame < 20 * 60 && !closed; ++frame) {
        // The loop is bounded at 20 s of frames, so an advert that never closes fails the
        // assertion below instead of hanging the test.
        run.RunFrames(1);
        run.Services().HouseAds().CloseShowing();
    }
    ASSERT_TRUE(closed) << "closed once its countdown had ended";
    EXPECT_EQ(run.Events("ad", request).size(), requests + 1) << "the next one is asked for as it closes";
    run.RunFor(3);
    EXPECT_EQ(run.Ads().Rewarded(), AdState::Ready) << "and is there for the next claim";
}

// An advert's callbacks belong to an object the caller names; there is no form without one.
template <class M>
concept TakesOwnerlessCallbacks = requires(M& ads) {
    // The call depends on M, so a missing overload makes the concept false instead of breaking the
    // build. Adding an overload that takes a callback alone would trip the static_assert.
    ads.OnRewardedAdDismissed([](std::string) {});
};
static_assert(!TakesOwnerlessCallbacks<ADManager>);

TEST(ADManager, ACallbackWhoseOwnerIsGoneIsNotCalled) {
    SdkRun run;
    run.RunUntil(3);
    ASSERT_EQ(run.Ads().Rewarded(), AdState::Ready);
    engine::GameObject* panel = engine::CreateObject("Panel");
    int rewards = 0, closes = 0;
    run.Ads()
        .ShowRewarded()
        ->OnRewardedAdReceivedReward(*panel, [&](std::string, services::AdReward) { ++rewards; })
        ->OnRewardedAdDismissed(*panel, [&](std::string) { ++closes; });
    // The owner goes at once, while the advert is still up, so both the reward and the close come
    // after its end.
    engine::DestroyImmediate(panel); // the level ends while the advert shows
    for (int frame = 0; frame < 20 * 60 && run.Services().HouseAds().Showing(); ++frame) {
        run.RunFrames(1);
        run.Services().HouseAds().CloseShowing();
    }
    run.RunFrames(2); // the network's word that it closed
    // The advert must really have closed; otherwise the zero counts below would prove nothing.
    EXPECT_FALSE(run.Services().HouseAds().Showing());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 0);
}

TEST(ADManager, RewardResetsTheClockSoTheNextGateFailsUnlessTheDelayIsZero) {
    for (int delay : {25, 0}) {
        SdkRun run;
        run.RunUntil(3);
        ADManager::InterstitialDelay() = delay;
        // 30 s of counted play passes the gate for both delays, so a refusal after the reward can
        // only come from what happened since.
        Play(run, 30 * 60);
        ASSERT_TRUE(run.Ads().IsInterstitialAvailable());
        int rewards = 0;
        run.Ads().BeginGamePlayTimer();
        run.Ads().ShowRewarded()->OnRewardedAdReceivedReward(
            run.Ads(), [&](std::string, services::AdReward reward) { rewards += reward.amount; });
        run.RunFor(5.5); // the countdown of ads.close_seconds, then the reward
        EXPECT_EQ(rewards, 1);
        // Without the reset the clock would still hold at least the 30 s played above.
        EXPECT_FLOAT_EQ(run.Ads().GamePlayDuration(), 0);
        // With 0 s counted, a delay of 25 is not met but a delay of 0 is, so the gate stays open
        // only in the second case.
        EXPECT_EQ(run.Ads().IsInterstitialAvailable(), delay == 0) << "delay " << delay;
    }
}

TEST(ADManager, GameHearsAdvertsAreReadyWhenTheNetworkIsUpFirstThenWithinHalfASecond) {
    struct Case {
        bool laterLaunch;
        const char* initSeconds;
        double earliest, latest; // seconds after the network was started
    } cases[] = {
        {false, "ads.init_seconds=2", 2.0, 2.0 + 2 * kFrame},
        {true, "ads.init_seconds=100000", 0.3, 0.5 + 2 * kFrame},
    };
    // On the first launch the word comes once the network is up, after 2 s. On a later launch
    // start-up cannot end within the run, yet the word must still come between 0.3 and 0.5 s, give
    // or take the frame slack.
    for (const Case& c : cases) {
        SdkRun run({{c.initSeconds}, c.laterLaunch});
        struct Listener : engine::Component {
            std::vector<double> heard;
            void Heard() { heard.push_back(engine::Time::time()); }
        };
        auto* listener = engine::CreateObject("Listener")->AddComponent<Listener>();
        Connection heard = ADManager::AppLovinInitialized.Connect(listener, &Listener::Heard);
        double started = -1;
        // The run goes on to 10 s even after the word has come, so that a second one would be
        // caught by the count of exactly one.
        while (engine::Time::time() < 10) {
            run.RunFrames(1);
            // The start is noticed only after a frame has run, so it may be read up to a frame
            // late. That is why the lower bound gives way by one frame.
            if (started < 0 && std::string(run.Ads().SdkStateName()) != "off") started = engine::Time::time();
        }
        const char* launch = c.laterLaunch ? "later launch" : "first launch";
        ASSERT_EQ(listener->heard.size(), 1u) << launch;
        double after = listener->heard[0] - started;
        EXPECT_GE(after, c.earliest - kFrame) << launch;
        EXPECT_LE(after, c.latest) << launch;
        EXPECT_TRUE(engine::Prefs::HasKey("isPlayedFirstTime")) << launch;
    }
}

TEST(ADManager, NothingIsLoadedOrShownBeforeTheNetworkHasStarted) {
    const char* cases[] = {"consent.region=eea", "ads.init_seconds=100000"};
    for (const char* setting : cases) {
        SdkRun run({{setting}});
        run.RunUntil(2);
        // A delay of 0 takes the play clock out of the question: what keeps the interstitial back
        // is that none is loaded.
        ADManager::InterstitialDelay() = 0;
        EXPECT_FALSE(run.Ads().IsInterstitialAvailable()) << setting;
        EXPECT_FALSE(run.Ads().IsRewardedAvailable()) << setting;
        run.RunFor(3);
        EXPECT_STRNE(run.Ads().SdkStateName(), "ready") << setting;
        EXPECT_EQ(run.Ads().Interstitial(), AdState::None) << setting;
        EXPECT_EQ(run.Ads().Rewarded(), AdState::None) << setting;
        EXPECT_EQ(run.Ads().Banner(), Vessly::BannerState::None) << setting;
        EXPECT_FALSE(run.Ads().IsInterstitialAvailable()) << setting;
        bool noReward = false;
        run.Ads().ShowInterstitial();
        // With nothing to show, the caller is told through this callback, which is attached before
        // the show call so that it is in place whenever the answer comes.
        run.Ads().OnRewardedNotAvailable(run.Ads(), [&] { noReward = true; })->ShowRewarded();
        run.RunFrames(2);
        EXPECT_TRUE(noReward) << setting;
        EXPECT_FALSE(run.Services().HouseAds().Showing()) << setting;
        // GoogleTest evaluates the streamed message only on failure, so the first event is read
        // only when the list is not empty.
        EXPECT_TRUE(run.Events("ad").empty()) << setting << ": " << run.Events("ad")[0].event.dump();
        EXPECT_TRUE(run.Events("ad_revenue").empty()) << setting;
    }
}

// Each code must reach the caller unchanged as a number, while the log gets a named kind. A code
// without a name of its own, such as 7, is logged as unknown, which is distinct from undefined for
// -1.
TEST(ADManager, DisplayFailureReachesTheCallerAndReloadsAtOnce) {
    struct Case {
        const char* code;
        int expected;
        const char* kind;
    } cases[] = {{"-1", -1, "undefined"},
                 {"204", 204, "no_fill"},
                 {"-1009", -1009, "offline"},
                 {"-5001", -5001, "unable_to_precache"},
                 {"7", 7, "unknown"}};
    for (const Case& c : cases) {
        SdkRun run({{"ads.display_fail=1", std::string("ads.display_error=") + c.code}});
        run.RunUntil(3);
        ADManager::InterstitialDelay() = 0;
        ASSERT_TRUE(run.Ads().IsInterstitialAvailable());
        std::vector<int> codes;
        bool dismissed = false;
        // The handlers are attached after the show call, so the test relies on the failure being
        // delivered later, within the two frames run below.
        run.Ads()
            .ShowInterstitial()
            ->OnInterstitialDismissed(run.Ads(), [&](std::string) { dismissed = true; })
            ->OnInterstitialFailedToDisplay(run.Ads(), [&](std::string unit, int code) {
                EXPECT_EQ(unit, run.Ads().interstitialAdUnitId);
                codes.push_back(code);
            });
        run.RunFrames(2);
        EXPECT_EQ(codes, std::vector<int>{c.expected});
        EXPECT_FALSE(dismissed);
        // A display failure does not wait as a failed load does: two frames later the next load is
        // already under way, where the back-off would take at least 2 s.
        EXPECT_EQ(run.Ads().Interstitial(), AdState::Loading) << "the next load starts at once";
        // Failed loads are logged under this same action, so exactly one entry also means that no
        // load has failed in this run.
        auto failed = run.Events("ad", {{"action", "failed_show"}, {"adType", "interstitial"}});
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].event["params"]["errorKind"], c.kind);
    }
}

} // namespace
