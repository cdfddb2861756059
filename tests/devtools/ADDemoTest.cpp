// The advert demo's buttons against the real ad manager: the do-nothing callbacks it leaves behind are what
// a later caller that sets only some callbacks gets for the rest.
#include <gtest/gtest.h>

#include "devtools/ADDemo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "tests/sdk/SdkRun.h"

namespace {

// Sits through the close countdown (the reward comes at its end), then closes the advert as a player would.
void WatchToTheEnd(testsupport::SdkRun& run) {
    ASSERT_TRUE(run.Services().HouseAds().Showing());
    run.RunFor(5.5);
    EXPECT_TRUE(run.Services().HouseAds().CloseShowing());
    run.RunFor(0.5);
}

TEST(ADDemo, ItsDoNothingRewardHandlerReplacesAnEarlierOneAndALaterCallerInheritsIt) {
    testsupport::SdkRun run;
    run.RunUntil(3);
    int earlierRewards = 0;
    run.Ads().OnRewardedAdReceivedReward(run.Ads(),
                                         [&](std::string, services::AdReward) { ++earlierRewards; });
    auto* demo = engine::CreateObject("ADDemo")->AddComponent<ADDemo>();
    ASSERT_TRUE(run.Ads().IsRewardedAvailable());
    demo->DemoShowRewarded();
    WatchToTheEnd(run);
    EXPECT_EQ(earlierRewards, 0) << "the demo's handler took the reward";

    for (double until = engine::Time::time() + 30;
         !run.Ads().IsRewardedAvailable() && engine::Time::time() < until;)
        run.RunFrames(1); // the next rewarded advert loads
    ASSERT_TRUE(run.Ads().IsRewardedAvailable());
    int dismissed = 0;
    run.Ads().ShowRewarded()->OnRewardedAdDismissed(run.Ads(), [&](std::string) { ++dismissed; });
    WatchToTheEnd(run);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(earlierRewards, 0) << "the later caller's reward still goes to the demo's handler";
}

} // namespace
