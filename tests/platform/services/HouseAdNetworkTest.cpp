/*
 * Plays the game's part against the house ad network and compares the events it raises with a
 * written transcript. Time is a frame counter: Frames pumps the delivery queue at 1/60 s steps,
 * and requests made between pumps are answered by a later one. The fixture's handlers turn events
 * into stamped lines, and Heard takes the lines gathered since it was last called. A test usually
 * calls Start, which builds, starts and answers for the network, while the tests of starting
 * itself call Build. Random numbers come from a list the test fills in beforehand.
 */
#include "platform/services/HouseAdNetwork.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

using services::AdDetails;
using services::AdError;
using services::AdReward;
using services::CreativeFormat;
using services::HouseAdNetwork;

namespace {

// The full-screen handlers compare every event's unit with these, so an event sent under the wrong
// format's id fails the test.
const std::string kBanner = "000000000000ba01";
const std::string kInterstitial = "0000000000001a01";
const std::string kRewarded = "000000000000de01";

services::AdCreative Creative(const char* name, CreativeFormat format) {
    services::AdCreative creative;
    creative.name = name;
    creative.format = format;
    creative.title = name;
    return creative;
}

// The strip sits between the two full-screen cards, so serving them in turn means passing over a
// creative of another format.
std::vector<services::AdCreative> TwoCardsAndAStrip() {
    return {Creative("gold card", CreativeFormat::FullScreen), Creative("strip", CreativeFormat::Banner),
            Creative("wood card", CreativeFormat::FullScreen)};
}

// Frames of 1/60 s; everything the network says is written down as "TIME FORMAT WHAT".
class HouseAds : public ::testing::Test {
  protected:
    testsupport::TestWorld world_; // first, so it outlives the network; its log is quiet

    // A network whose start has been answered in this frame, as the game uses it.
    void Start(const std::vector<std::string>& overrides = {},
               std::vector<services::AdCreative> creatives = TwoCardsAndAStrip()) {
        // Set before Build so that an override passed by the test can still replace it.
        settings.adsInitSeconds = 0;
        Build(overrides, std::move(creatives));
        ads->Initialize();
        // Pumps at the current frame without advancing it, which delivers the start's answer while
        // leaving the test's clock where it was.
        queue.Pump(frame / 60.0);
        ASSERT_TRUE(ads->IsInitialized());
        // Drops the "sdk initialised" line, so a transcript begins with the test's own requests.
        heard.clear();
    }

    // A network nobody has started yet.
    void Build(const std::vector<std::string>& overrides = {},
               std::vector<services::AdCreative> creatives = TwoCardsAndAStrip()) {
        std::string error;
        // Overrides are written over the settings as they stand, so those of an earlier Build
        // remain unless the test resets them.
        for (const std::string& text : overrides)
            ASSERT_TRUE(services::ParseServiceOverride(text, settings, &error)) << error;
        ads = std::make_unique<HouseAdNetwork>(settings, std::move(creatives), queue,
                                               [this] { return Draw(); });
        // The signals belong to the network, so each new network has to be listened to afresh.
        Listen();
    }

    // Hands out the prepared numbers in order, and asking for one too many is a failure. Tests
    // that prepare none therefore also check that their settings cause no draw.
    float Draw() {
        if (drawn >= draws.size()) {
            ADD_FAILURE() << "a random draw the test did not expect";
            return 0;
        }
        return draws[drawn++];
    }

    // The time is worked out from the whole frame count and not summed up, so no error builds up
    // and frame 60 is exactly 1.0.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            queue.Pump(++frame / 60.0);
    }
    // Rounds to the nearest frame, so a product that falls a hair short of a whole number loses
    // none; 1.9 s is 114 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    // Taking the lines also empties the list, so comparing with an empty Lines means nothing has
    // happened since the last check.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }

    // Stamps the queue's clock to two decimals, so frame 61, at 1.0167 s, reads "1.02".
    void Note(const std::string& what) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.2f ", queue.Now());
        heard.push_back(stamp + what);
    }

    void ListenFullScreen(services::FullScreenAdEvents& events, const std::string& format,
                          const std::string& unit) {
        // The handlers capture by value, each with its own copy of this check, the format and the
        // unit. They outlive this call, and the format passed in is a temporary string that ends
        // with it.
        auto check = [this, unit](const std::string& adUnitId, const AdDetails& info) {
            EXPECT_EQ(adUnitId, unit);
            EXPECT_EQ(info.adUnitIdentifier, unit);
            EXPECT_EQ(info.networkName, settings.adsNetwork);
        };
        events.loaded.Connect(listener, [=, this](const std::string& u, const AdDetails& info) {
            check(u, info);
            Note(format + " loaded");
        });
        events.loadFailed.Connect(listener, [=, this](const std::string& u, const AdError& e) {
            EXPECT_EQ(u, unit);
            Note(format + " load failed " + std::to_string(e.code));
        });
        events.displayed.Connect(listener, [=, this](const std::string& u, const AdDetails& info) {
            check(u, info);
            Note(format + " displayed");
        });
        events.displayFailed.Connect(
            listener, [=, this](const std::string& u, const AdError& e, const AdDetails& info) {
                check(u, info);
                Note(format + " display failed " + std::to_string(e.code));
            });
        events.clicked.Connect(listener, [=, this](const std::string& u, const AdDetails& info) {
            check(u, info);
            Note(format + " clicked");
        });
        events.hidden.Connect(listener, [=, this](const std::string& u, const AdDetails& info) {
            check(u, info);
            Note(format + " hidden");
        });
        events.revenuePaid.Connect(listener, [=, this](const std::string& u, const AdDetails& info) {
            check(u, info);
            Note(format + " paid " + Money(info.revenue));
        });
    }

    static std::string Money(double revenue) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", revenue);
        return text;
    }

    // All connections are made under the one listener, so ending it silences the whole transcript
    // at once.
    void Listen() {
        ads->initialized.Connect(listener, [this](const services::AdNetworkConfiguration& configuration) {
            Note("sdk initialised in " + configuration.countryCode);
        });
        ListenFullScreen(ads->interstitial, "interstitial", kInterstitial);
        ListenFullScreen(ads->rewarded, "rewarded", kRewarded);
        ads->rewarded.rewardEarned.Connect(
            listener, [this](const std::string& u, const AdReward& reward, const AdDetails&) {
                EXPECT_EQ(u, kRewarded);
                Note("rewarded reward " + std::to_string(reward.amount) + " " + reward.label);
            });
        ads->banner.loaded.Connect(listener, [this](const std::string& u, const AdDetails&) {
            EXPECT_EQ(u, kBanner);
            Note("banner loaded");
        });
        ads->banner.loadFailed.Connect(listener, [this](const std::string&, const AdError& e) {
            Note("banner load failed " + std::to_string(e.code));
        });
        ads->banner.clicked.Connect(listener,
                                    [this](const std::string&, const AdDetails&) { Note("banner clicked"); });
        // Banner payments also carry the network's name, which is why their lines end in "House".
        ads->banner.revenuePaid.Connect(listener, [this](const std::string& u, const AdDetails& info) {
            EXPECT_EQ(u, kBanner);
            Note("banner paid " + Money(info.revenue) + " " + info.networkName);
        });
    }

    services::ServiceSettings settings;
    services::DeliveryQueue queue;
    // Declared after the settings and the queue, so it is destroyed before them and the queue it
    // was given is still there when it goes.
    std::unique_ptr<HouseAdNetwork> ads;
    services::Owner listener;
    std::vector<float> draws;
    std::size_t drawn = 0;
    // Never set back, not even when a test starts a second network, so times keep growing through
    // a test.
    int frame = 0;
    std::vector<std::string> heard;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(HouseAds, ReportsItselfInitialisedAfterTheSetDelay) {
    Build({"ads.init_seconds=0.5", "ads.country=DE"});
    ads->Initialize();
    // Half a second is 30 frames: 29 of them reach 0.48 s, and the next is the first at which the
    // answer is due.
    Frames(29);
    EXPECT_FALSE(ads->IsInitialized());
    EXPECT_EQ(Heard(), Lines{});
    Frames(1);
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(Heard(), Lines{"0.50 sdk initialised in DE"});
    // The answer comes at the next frame, 31/60 = 0.52 s, without waiting out the half second
    // again, and still not inside the call.
    ads->Initialize();
    EXPECT_EQ(Heard(), Lines{});
    Frames(1);
    EXPECT_EQ(Heard(), Lines{"0.52 sdk initialised in DE"}) << "a second start is answered again";
}

TEST_F(HouseAds, NothingLoadsOrShowsUntilItsStartHasBeenAnswered) {
    Build({"ads.init_seconds=2"});
    // Requests made before the start is answered are refused and not held back for later. Each
    // refusal is still an event at the next pump, with code -1.
    ads->CreateBanner(kBanner, services::BannerPosition::BottomCenter);
    ads->LoadInterstitial(kInterstitial);
    ads->Initialize();
    ads->LoadRewarded(kRewarded); // starting is not started
    Frames(1);
    ads->ShowInterstitial(kInterstitial);
    // A banner that was never made has no display event to fail, so this leaves no line in the
    // transcript.
    ads->ShowBanner(kBanner);
    Seconds(1.9);
    EXPECT_EQ(Heard(), (Lines{"0.02 banner load failed -1", "0.02 interstitial load failed -1",
                              "0.02 rewarded load failed -1", "0.03 interstitial display failed -1"}));
    EXPECT_FALSE(ads->IsInterstitialReady(kInterstitial));
    EXPECT_FALSE(ads->Showing());
    EXPECT_FALSE(ads->VisibleBanner());

    // Frame 1 plus 114 plus these 6 makes 121, one past the start's answer at frame 120. Loads
    // asked for here arrive at frame 181, or 3.02 s.
    Seconds(0.1);
    ASSERT_EQ(Heard(), Lines{"2.00 sdk initialised in US"});
    // The refused banner was never made, so it can be created now.
    ads->CreateBanner(kBanner, services::BannerPosition::BottomCenter);
    ads->LoadInterstitial(kInterstitial);
    Seconds(1);
    ads->ShowInterstitial(kInterstitial);
    Frames(1);
    EXPECT_EQ(Heard(), (Lines{"3.02 banner loaded", "3.02 interstitial loaded", "3.03 interstitial displayed",
                              "3.03 interstitial paid 0.01"}));
}

TEST_F(HouseAds, AnInterstitialLoadsShowsAndClosesOnlyAfterItsCountdown) {
    Start();
    ads->LoadInterstitial(kInterstitial);
    EXPECT_FALSE(ads->IsInterstitialReady(kInterstitial));
    Frames(59);
    EXPECT_EQ(Heard(), Lines{});
    Frames(1);
    EXPECT_EQ(Heard(), Lines{"1.00 interstitial loaded"});
    EXPECT_TRUE(ads->IsInterstitialReady(kInterstitial));
    // The unit is ready only under the format it was loaded for.
    EXPECT_FALSE(ads->IsRewardedReady(kInterstitial));

    ads->ShowInterstitial(kInterstitial);
    EXPECT_EQ(Heard(), Lines{}) << "displayed comes in a later frame";
    EXPECT_FALSE(ads->IsInterstitialReady(kInterstitial));
    Frames(1);
    EXPECT_EQ(Heard(), (Lines{"1.02 interstitial displayed", "1.02 interstitial paid 0.01"}));
    ASSERT_TRUE(ads->Showing());
    EXPECT_EQ(ads->Showing()->creative.name, "gold card");
    // The countdown starts at the show call in frame 60, not at the displayed event in frame 61,
    // so one frame of the 5 s has already gone.
    EXPECT_NEAR(ads->Showing()->secondsLeft, 5.0 - 1 / 60.0, 1e-9);

    ads->ClickShowing();
    Frames(1);
    EXPECT_EQ(Heard(), Lines{"1.03 interstitial clicked"});
    // The clock stands at frame 62, so 297 more reach 359. The countdown ends at frame 360, which
    // is 1 s of loading plus 5 s.
    Frames(360 - 62 - 1); // to 5.98 s: the countdown still runs
    EXPECT_FALSE(ads->Showing()->closable);
    EXPECT_FALSE(ads->CloseShowing());
    Frames(1);
    EXPECT_TRUE(ads->Showing()->closable);
    EXPECT_EQ(ads->Showing()->secondsLeft, 0);
    EXPECT_TRUE(ads->CloseShowing());
    EXPECT_FALSE(ads->Showing()) << "the card leaves the screen at the tap";
    EXPECT_EQ(Heard(), Lines{});
    // The ad is off the screen at once, but the hidden event waits for the next pump, at frame
    // 361.
    Frames(1);
    EXPECT_EQ(Heard(), Lines{"6.02 interstitial hidden"});

    // The next load serves the next card.
    ads->LoadInterstitial(kInterstitial);
    Seconds(1);
    ads->ShowInterstitial(kInterstitial);
    Frames(1);
    EXPECT_EQ(ads->Showing()->creative.name, "wood card");
}

TEST_F(HouseAds, ARewardedAdGrantsItsRewardWhenItsCountdownEndsThenCloses) {
    Start({"ads.close_seconds=2"});
    ads->LoadRewarded(kRewarded);
    Seconds(1);
    ads->ShowRewarded(kRewarded);
    Frames(1);
    EXPECT_EQ(Heard(), (Lines{"1.00 rewarded loaded", "1.02 rewarded displayed", "1.02 rewarded paid 0.01"}));
    // From frame 61 to 179, which is 2.98 s. The 2 s countdown began at frame 60 and so ends at
    // 180.
    Frames(118);
    EXPECT_FALSE(ads->Showing()->rewardGranted);
    EXPECT_FALSE(ads->CloseShowing());
    EXPECT_EQ(Heard(), Lines{});
    Frames(1);
    // The reward comes with the end of the countdown and does not wait for the ad to be closed.
    EXPECT_EQ(Heard(), Lines{"3.00 rewarded reward 1 reward"});
    EXPECT_TRUE(ads->Showing()->rewardGranted);
    EXPECT_TRUE(ads->CloseShowing());
    Frames(1);
    EXPECT_EQ(Heard(), Lines{"3.02 rewarded hidden"});
}

TEST_F(HouseAds, UnfilledAndOfflineLoadsFailWithTheirErrorEveryTime) {
    struct Case {
        std::vector<std::string> overrides;
        int error;
    };
    // Being offline wins over a lack of fill, as the last case shows. The error set by
    // ads.load_error replaces the default 204.
    const Case cases[] = {
        {{"ads.fill=0"}, 204},
        {{"ads.fill=0", "ads.load_error=-5001"}, -5001},
        {{"network.online=false"}, HouseAdNetwork::kOfflineError},
        {{"network.online=false", "ads.fill=0"}, HouseAdNetwork::kOfflineError},
    };
    for (const Case& c : cases) {
        // Puts the defaults back, since the overrides of the case before would otherwise still be
        // in force.
        settings = {};
        heard.clear();
        Start(c.overrides);
        const std::string code = std::to_string(c.error);
        ads->CreateBanner(kBanner, services::BannerPosition::BottomCenter);
        ads->LoadInterstitial(kInterstitial);
        ads->LoadRewarded(kRewarded);
        double start = queue.Now();
        Seconds(1);
        char stamp[16];
        // The frame counter runs on from case to case, so the expected stamp is worked out from
        // the clock at the time of loading.
        std::snprintf(stamp, sizeof stamp, "%.2f ", start + 1);
        EXPECT_EQ(Heard(),
                  (Lines{stamp + ("banner load failed " + code), stamp + ("interstitial load failed " + code),
                         stamp + ("rewarded load failed " + code)}));
        ads->LoadInterstitial(kInterstitial);
        Seconds(1);
        EXPECT_EQ(Heard().size(), 1u) << "a retried load fails again";
        EXPECT_FALSE(ads->IsInterstitialReady(kInterstitial));
        EXPECT_FALSE(ads->IsRewardedReady(kRewarded));
        ads->ShowBanner(kBanner);
        EXPECT_FALSE(ads->VisibleBanner());
    }
}

TEST_F(HouseAds, FillAndDisplayFailureAreDrawnFromTheGivenRandom) {
    Start({"ads.fill=0.5", "ads.display_fail=0.5", "ads.display_error=-23"});
    // Filled after Start, so a start that drew a number would fail the test. With a fill of 0.5,
    // 0.3 is below it and loads while 0.7 is not; the numbers go to the loads in the order they
    // were asked for.
    draws = {0.3f, 0.7f}; // interstitial filled, rewarded not
    ads->LoadInterstitial(kInterstitial);
    ads->LoadRewarded(kRewarded);
    Seconds(1);
    EXPECT_EQ(Heard(), (Lines{"1.00 interstitial loaded", "1.00 rewarded load failed 204"}));

    draws.push_back(0.4f); // below display_fail: the display fails
    ads->ShowInterstitial(kInterstitial);
    Frames(1);
    EXPECT_EQ(Heard(), Lines{"1.02 interstitial display failed -23"});
    EXPECT_FALSE(ads->Showing());
    EXPECT_FALSE(ads->IsInterstitialReady(kInterstitial)) << "a failed display uses the ad up";

    draws.insert(draws.end(), {0.1f, 0.6f}); // filled, then displayed
    ads->LoadInterstitial(kInterstitial);
    Seconds(1);
    ads->ShowInterstitial(kInterstitial);
    Frames(1);
    EXPECT_EQ(Heard(), (Lines{"2.02 interstitial loaded", "2.03 interstitial displayed",
                              "2.03 interstitial paid 0.01"}));
    // Draw already fails on one number too many; this makes sure none was left over, so the count
    // of draws is exact.
    EXPECT_EQ(drawn, draws.size());
}

TEST_F(HouseAds, ShowingWithNothingReadyOrOverAnotherAdFailsToDisplay) {
    Start();
    ads->ShowInterstitial(kInterstitial);
    Frames(1);
    EXPECT_EQ(Heard(), Lines{"0.02 interstitial display failed -1"});

    ads->LoadInterstitial(kInterstitial);
    ads->LoadRewarded(kRewarded);
    Seconds(1);
    ads->ShowInterstitial(kInterstitial);
    // Both ads are ready, but the interstitial holds the screen from its show call on, even before
    // its displayed event. The second show in the same frame is therefore refused with -1.
    ads->ShowRewarded(kRewarded);
    Frames(1);
    EXPECT_EQ(Heard(),
              (Lines{"1.02 interstitial loaded", "1.02 rewarded loaded", "1.03 interstitial displayed",
                     "1.03 interstitial paid 0.01", "1.03 rewarded display failed -1"}));
    EXPECT_EQ(ads->Showing()->format, services::FullScreenFormat::Interstitial);
}

TEST_F(HouseAds, EveryBannerShowingPaysTheSetRevenue) {
    // A negative amount is passed on as it is, neither clamped nor dropped.
    Start({"ads.revenue=-0.25"});
    ads->CreateBanner(kBanner, services::BannerPosition::BottomCenter);
    // Colour and extra are set while the banner is still loading, and the checks below find them
    // kept once it shows.
    ads->SetBannerColor(kBanner, engine::Color::White());
    ads->SetBannerExtra(kBanner, "adaptive_banner", "true");
    ads->ShowBanner(kBanner);
    EXPECT_FALSE(ads->VisibleBanner()) << "not loaded yet";
    Seconds(1);
    // The banner was asked to show before it had loaded, so it appears by itself on loading and is
    // paid for one frame later, at frame 61.
    Frames(1);
    EXPECT_EQ(Heard(), (Lines{"1.00 banner loaded", "1.02 banner paid -0.25 House"}));
    auto view = ads->VisibleBanner();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->creative->name, "strip");
    EXPECT_EQ(view->position, services::BannerPosition::BottomCenter);
    EXPECT_EQ(view->background, engine::Color::White());
    EXPECT_EQ(ads->BannerExtra(kBanner, "adaptive_banner"), "true");

    ads->ShowBanner(kBanner); // already on screen: no new impression
    ads->ClickBanner();
    Frames(1);
    ads->HideBanner(kBanner);
    EXPECT_FALSE(ads->VisibleBanner());
    // Coming back after being hidden counts as a new showing, paid at frame 63, or 1.05 s.
    ads->ShowBanner(kBanner);
    Frames(1);
    ads->HideBanner(kBanner); // on and off within one frame: never seen, never paid
    ads->ShowBanner(kBanner);
    ads->HideBanner(kBanner);
    Frames(1);
    EXPECT_EQ(Heard(), (Lines{"1.03 banner clicked", "1.05 banner paid -0.25 House"}));
}

TEST_F(HouseAds, AFormatWithoutCreativesCannotLoad) {
    // Loads are filled and online here, yet a format with no creative fails with -5001 without any
    // load_error being set. The banner has one and loads as usual.
    Start({}, {Creative("strip", CreativeFormat::Banner)});
    ads->LoadInterstitial(kInterstitial);
    ads->CreateBanner(kBanner, services::BannerPosition::BottomCenter);
    Seconds(1);
    EXPECT_EQ(Heard(), (Lines{"1.00 interstitial load failed -5001", "1.00 banner loaded"}));
}

TEST_F(HouseAds, NothingIsHeardFromANetworkOrByAListenerThatIsGone) {
    Start();
    ads->LoadInterstitial(kInterstitial);
    ads->CreateBanner(kBanner, services::BannerPosition::BottomCenter);
    // Ending the listener stops the events from being heard but not the work: the interstitial
    // still loads and becomes ready.
    listener.End();
    Seconds(1);
    EXPECT_EQ(Heard(), Lines{});
    EXPECT_TRUE(ads->IsInterstitialReady(kInterstitial));

    ads->LoadRewarded(kRewarded);
    // The rewarded load is still waiting in the queue when the network goes. The pumps that follow
    // must drop that delivery, leaving nothing pending.
    ads.reset();
    Seconds(1); // the waiting answer must not touch the gone network
    EXPECT_EQ(queue.Pending(), 0u);
}
