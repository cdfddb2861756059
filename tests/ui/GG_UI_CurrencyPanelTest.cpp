// The level-end reward: the bands, the chest's coins, the get and claim buttons and the needle under them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "content/RewardScreen.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "tests/sdk/SdkRun.h"
#include "tests/support/TestWorld.h"
#include "ui/GG_UI_CoinFlight.h"
#include "ui/GG_UI_CurrencyPanel.h"

namespace {

// The reward screen as a level builds it, handed a record of the test's own.
struct RewardScreen {
    // Declared before the counters it feeds, so it is constructed first and destroyed last of the
    // members.
    Connections kept_; // the test's own subscriptions
    explicit RewardScreen(GameData& record) {
        engine::GameObject* root = engine::CreateObject("UI");
        engine::GameObject* win = engine::CreateObject("WinContent", root->transform());
        // The panel gets its record and the probe subscribes before a test raises any event, so
        // winGames counts from zero for each screen built.
        panel = content::AddCurrencyPanel(root->transform(), win->transform());
        panel->SetVariable(&record);
        kept_ += EventManager::WinGame.Connect(&probe, [this] { ++winGames; });
    }
    GG_UI_CurrencyPanel* operator->() { return panel; }
    // Reads the label, not the record. After a win the two differ until the reward is paid: the
    // label already includes the plain reward.
    std::string Balance() const { return panel->coinPanel->coinText->text; }
    bool BalanceShown() const { return panel->coinPanel->coinPanel->activeInHierarchy(); }

    GG_UI_CurrencyPanel* panel = nullptr;
    int probe = 0;
    int winGames = 0;
};

// Steps whole frames at 60 a second, rounded to the nearest one: 0.6 s is 36 steps and 1.1 s is
// 66. Rounding keeps a product such as 35.999 from losing a frame.
void RunSeconds(double seconds) {
    for (int i = 0; i < std::lround(seconds * 60); ++i)
        engine::Engine::Step();
}

class Currency : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    testsupport::TempDir dir_{"currency"};
    GameData record;
    void SetUp() override { engine::Prefs::Open(dir_.str()); }
};

// Both tables probe the last value of a band and the first of the next, so a shifted comparison
// fails here.
TEST(CurrencyRules, BaseRewardByLevelsWonAndTheMultiplierUnderTheNeedle) {
    struct Band {
        int levelLoop, base;
    };
    // Below zero nothing is paid, 0 to 29 pays 50, 30 to 59 pays 75 and everything from 60 up pays
    // 100. The largest input shows that the top band has no upper end.
    for (Band b : {Band{-1, 0}, {0, 50}, {29, 50}, {30, 75}, {59, 75}, {60, 100}, {INT_MAX - 1, 100}})
        EXPECT_EQ(GG_UI_CurrencyPanel::RewardBase(b.levelLoop), b.base) << "levelLoop " << b.levelLoop;
    struct Needle {
        float degrees;
        int multiplier;
    };
    // Upper edges belong to the band below them: 2.5 still pays five times, 2.51 only four.
    // Exactly 0 is a case of its own and pays the single amount, although the slightest turn away
    // from it pays the most. The angles here are magnitudes, so a caller with a signed angle takes
    // its absolute value first.
    for (Needle n : {Needle{0, 1},
                     {0.01f, 5},
                     {2.5f, 5},
                     {2.51f, 4},
                     {7.85f, 4},
                     {7.86f, 3},
                     {10, 3},
                     {13.3f, 3},
                     {13.31f, 2},
                     {17, 2}})
        EXPECT_EQ(GG_UI_CurrencyPanel::Multiplier(n.degrees), n.multiplier) << n.degrees << " degrees";
}

// levelLoop 10 gives a base of 50, and the second chest adds 40, so the reward is 90 and the
// balance label reads 500 + 90 = 590. Had the chests added up, the reward would be 115.
TEST_F(Currency, AWinShowsTheRewardWithTheChestAndTheBalanceAfterThePlainReward) {
    record.levelLoop = 10;
    record.coin = 500;
    RewardScreen screen(record);
    EventManager::SetChest.Raise(25);
    EventManager::SetChest.Raise(40); // a later chest replaces the earlier one's value
    EventManager::GameOver.Raise(true);
    RunSeconds(0.6); // the amount counts in
    EXPECT_TRUE(screen->Shown());
    EXPECT_EQ(screen->WinCalculateCoin(), 90);
    EXPECT_EQ(screen->levelEnd->coinText->text, "90");
    EXPECT_TRUE(screen->levelEnd->chestPanel->activeSelf());
    EXPECT_EQ(screen->levelEnd->chestText->text, "+40");
    EXPECT_EQ(screen->getCoinText->text, "90");
    EXPECT_EQ(screen.Balance(), "590");
    EXPECT_FALSE(screen.BalanceShown()) << "the balance hides at the level's end";
    // The needle is still swinging, so the expected multiple is worked out from the angle it has
    // now instead of being fixed. RotZ is signed, hence the absolute value.
    int m = GG_UI_CurrencyPanel::Multiplier(std::fabs(screen->RotZ()));
    EXPECT_EQ(screen->claimText->text, GG_UI_CurrencyPanel::ClaimCaption(m));
    EXPECT_EQ(screen->claimCoinText->text, std::to_string(m * 90));
}

TEST_F(Currency, ALevelWithoutAChestLeavesTheChestLineHidden) {
    RewardScreen screen(record);
    EventManager::GameOver.Raise(true);
    EXPECT_EQ(screen->WinCalculateCoin(), 50);
    EXPECT_FALSE(screen->levelEnd->chestPanel->activeSelf());
}

// The second press comes 30 frames after the first, inside the second in which input is blocked.
// One base reward of 50 takes the record from 7 to 57, and WinGame is raised once.
TEST_F(Currency, TwoGetPressesWithinASecondPayOnce) {
    record.coin = 7;
    RewardScreen screen(record);
    EventManager::GameOver.Raise(true);
    // Counted after the game over, so that only a save made by the presses themselves could change
    // it.
    int saves = engine::Prefs::Saves();
    screen->GETBUTTON();
    RunSeconds(0.5);
    screen->GETBUTTON();
    EXPECT_EQ(record.coin, 57);
    EXPECT_EQ(screen.winGames, 1);
    EXPECT_EQ(engine::Prefs::Saves(), saves) << "the win state stores the coins with the level advance";
}

// The first result decides. A win raised after a loss neither opens the screen nor sets a reward,
// so the amount is 0 where a fresh record would otherwise earn 50, and the get button has nothing
// to pay.
TEST_F(Currency, ALossHidesTheBalanceAndAWinAnnouncedAfterItPaysNothing) {
    record.coin = 30;
    RewardScreen screen(record);
    EXPECT_TRUE(screen.BalanceShown());
    EXPECT_EQ(screen.Balance(), "30");
    EventManager::GameOver.Raise(false);
    EXPECT_FALSE(screen.BalanceShown());
    EXPECT_FALSE(screen->Shown());
    EventManager::GameOver.Raise(true);
    EXPECT_FALSE(screen->Shown()) << "the loss stands";
    EXPECT_EQ(screen->WinCalculateCoin(), 0);
    screen->GETBUTTON();
    EXPECT_EQ(record.coin, 30);
}

// The base of 50 on top of a chest of INT_MAX - 20 would pass the limit by 30, so the sum is held
// at INT_MAX. The balance, the multiplied claim and the final payment each need the same cap,
// since each adds to or multiplies a number already at or near the limit.
TEST_F(Currency, CoinSumsAndMultiplesStopAtTheLimit) {
    record.coin = INT_MAX - 10;
    RewardScreen screen(record);
    EventManager::SetChest.Raise(INT_MAX - 20);
    EventManager::GameOver.Raise(true);
    EXPECT_EQ(screen->WinCalculateCoin(), INT_MAX) << "chest plus base";
    EXPECT_EQ(screen.Balance(), std::to_string(INT_MAX));
    // A few frames let the claim label take its amount from the needle's multiple.
    RunSeconds(0.1);
    EXPECT_EQ(screen->claimCoinText->text, std::to_string(INT_MAX)) << "the multiplied claim";
    screen->GETBUTTON();
    EXPECT_EQ(record.coin, INT_MAX);
    // The sum is held at the lower limit as well: five less than INT_MIN stays INT_MIN.
    EXPECT_EQ(GameData::AddCoins(INT_MIN, -5), INT_MIN);
}

// With no advert to wait for, the claim pays at once and without a multiple: 100 + 50 = 150,
// whatever the needle showed.
TEST_F(Currency, AClaimWithNoAdvertToShowPaysThePlainReward) {
    // No SDK layer here: no rewarded advert is ever ready.
    record.coin = 100;
    RewardScreen screen(record);
    EventManager::GameOver.Raise(true);
    screen->APPLYCLAIM();
    EXPECT_FALSE(screen->Swinging()) << "the needle stops";
    EXPECT_EQ(record.coin, 150);
    EXPECT_EQ(screen.winGames, 1);
    // Waits out the one-second input block, so the presses that follow are refused because the
    // reward has been paid and not because they come too soon.
    RunSeconds(1.1);
    screen->APPLYCLAIM();
    screen->GETBUTTON();
    EXPECT_EQ(record.coin, 150) << "one payment per reward screen";
}

// With the house-ad network: the claimed multiple arrives once the advert has paid out.
class CurrencyWithAdverts : public ::testing::Test {
  protected:
    // Set the record before calling this, because the win raised at the end works the reward out
    // from it. The advert network runs first, so a rewarded advert is ready by the time the screen
    // appears.
    void Open(std::vector<std::string> settings = {}) {
        run = std::make_unique<testsupport::SdkRun>(testsupport::SdkRun::Options{settings});
        run->RunUntil(3);
        ASSERT_TRUE(run->Ads().IsRewardedAvailable());
        screen = std::make_unique<RewardScreen>(record);
        EventManager::GameOver.Raise(true);
    }
    // Lets the needle swing until it stands at `degrees`, to half a degree.
    void StopNear(float degrees) {
        // Gives up after 600 frames, so a needle that never gets there fails the assertion instead
        // of hanging the test. The angle is compared with its sign, so only the asked side of the
        // swing counts.
        for (int i = 0; i < 600 && std::fabs((*screen)->RotZ() - degrees) > 0.5f; ++i)
            run->RunFrames(1);
        ASSERT_NEAR((*screen)->RotZ(), degrees, 0.5f);
    }
    // Closes the advert only if it is still up, then runs two frames so that the screen can react
    // to its going.
    void CloseAdvert() {
        if (run->Services().HouseAds().Showing()) run->Services().HouseAds().CloseShowing();
        run->RunFrames(2);
    }

    // Members are destroyed in reverse order: the screen goes first, then the run it lives in, and
    // the record whose address the screen was given goes last.
    GameData record;
    std::unique_ptr<testsupport::SdkRun> run;
    std::unique_ptr<RewardScreen> screen;
};

// Anywhere from 9.5 to 10.5 degrees lies well inside the three-times band, which ends at 13.3, so
// the half degree StopNear allows cannot change the result. The claim pays 3 x 50 = 150 on top of
// 1000.
TEST_F(CurrencyWithAdverts, NeedleStoppedAtTenDegreesPaysThreeTimesOnceTheAdvertPays) {
    record.coin = 1000;
    Open();
    StopNear(10);
    (*screen)->APPLYCLAIM();
    float stopped = (*screen)->RotZ();
    run->RunFor(1);
    EXPECT_EQ((*screen)->RotZ(), stopped) << "the needle stays where it stopped";
    EXPECT_EQ(record.coin, 1000) << "nothing before the reward";
    run->RunFor(4.5); // the advert's countdown, then its reward
    EXPECT_EQ(record.coin, 1150);
    EXPECT_FALSE((*screen)->multiRevenuePanel->activeSelf());
    CloseAdvert();
    run->RunFor(0.7);
    // After a paid claim this label no longer shows the amount won but the whole balance with a
    // plus sign.
    EXPECT_EQ((*screen)->levelEnd->coinText->text, "+1150") << "the label counted up to the new balance";
    EXPECT_EQ(screen->winGames, 1);
}

TEST_F(CurrencyWithAdverts, ThePaidClaimsCoinsFlyFromTheClaimToTheRewardAndLandAsItCounts) {
    record.coin = 1000;
    Open();
    StopNear(10);
    (*screen)->APPLYCLAIM();
    // Waits for the payment itself, for 600 frames at most, instead of assuming how long the
    // advert lasts.
    for (int i = 0; i < 600 && record.coin == 1000; ++i)
        run->RunFrames(1);
    ASSERT_EQ(record.coin, 1150) << "the advert paid out";
    CloseAdvert(); // the claim counts up once the advert is gone
    // The count-in's coins, if any are left, flew to the same icon; the claim's start at the claim.
    GG_UI_CoinFlight* flight = nullptr;
    // Several flights may be in the air at once. The starting point tells them apart, since only
    // the claim's coins leave from the claim's amount.
    for (GG_UI_CoinFlight* f : engine::FindObjectsOfType<GG_UI_CoinFlight>())
        if (f->from == (*screen)->claimCoinText->center) flight = f;
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->to, (*screen)->levelEnd->coinIcon->center);
    // The loop needs a reference that turns false once the flight has gone; the plain pointer
    // would be left dangling.
    engine::Ref<GG_UI_CoinFlight> alive = flight;
    std::string whenHalfLanded;
    while (alive) {
        // Keeps the label from the first frame on which at least half the coins have landed; later
        // frames do not overwrite it.
        if (whenHalfLanded.empty() && alive->Landed() >= GG_UI_CoinFlight::kCoins / 2)
            whenHalfLanded = (*screen)->levelEnd->coinText->text;
        run->RunFrames(1);
    }
    EXPECT_NE(whenHalfLanded, "+1000") << "counting as they land";
    EXPECT_EQ((*screen)->levelEnd->coinText->text, "+1150") << "the new balance once the last has landed";
}

// The failed advert raises no WinGame and leaves the screen open, so the player can still take the
// plain reward. At 0.5 s input is blocked, at 1.1 s it is free again, and the get button then pays
// 10 + 50 = 60.
TEST_F(CurrencyWithAdverts, AnAdvertThatEndsWithoutItsRewardPaysNothingAndTheButtonsWorkAgainAfterASecond) {
    record.coin = 10;
    Open({"ads.display_fail=1"});
    (*screen)->APPLYCLAIM();
    run->RunFor(0.5);
    EXPECT_EQ(record.coin, 10);
    EXPECT_FALSE((*screen)->InputAvailable());
    (*screen)->GETBUTTON();
    EXPECT_EQ(record.coin, 10) << "still blocked";
    run->RunFor(0.6);
    EXPECT_TRUE((*screen)->InputAvailable());
    EXPECT_TRUE((*screen)->Shown());
    EXPECT_EQ(screen->winGames, 0);
    (*screen)->GETBUTTON();
    EXPECT_EQ(record.coin, 60);
    EXPECT_EQ(screen->winGames, 1);
}

} // namespace
