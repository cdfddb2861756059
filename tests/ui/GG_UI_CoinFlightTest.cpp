// Coins flying to a counter: they land one after another over the flight's second half, the last at its
// end, each on the counter's icon, and the flight is gone after.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/support/TestWorld.h"
#include "ui/GG_UI_CoinFlight.h"

namespace {

TEST(CoinFlight, CoinsLandInTurnOverTheSecondHalf) {
    struct Case {
        int i, count;
        float seconds, lands;
    };
    for (Case c : {Case{0, 8, 0.5f, 0.3f},
                   {7, 8, 0.5f, 0.5f},
                   {0, 6, 0.9f, 0.54f},
                   {5, 6, 0.9f, 0.9f},
                   {0, 1, 0.5f, 0.5f}})
        EXPECT_NEAR(GG_UI_CoinFlight::LandingTime(c.i, c.count, c.seconds), c.lands, 1e-5f)
            << "coin " << c.i << " of " << c.count << " in " << c.seconds << " s";
    for (int i = 1; i < 8; ++i)
        EXPECT_GT(GG_UI_CoinFlight::LandingTime(i, 8, 0.5f), GG_UI_CoinFlight::LandingTime(i - 1, 8, 0.5f));
}

TEST(CoinFlight, EachCoinReachesTheCounterAndTheFlightIsGoneAfter) {
    testsupport::TestWorld world;
    const engine::Vec2 from{600, 700}, to{250, 410};
    EXPECT_EQ(GG_UI_CoinFlight::Launch(nullptr, from, to, 64, 0.5f, 0), nullptr) << "nothing to fly";
    engine::Ref<GG_UI_CoinFlight> flight = GG_UI_CoinFlight::Launch(nullptr, from, to, 64, 0.5f);
    ASSERT_TRUE(flight);
    ASSERT_EQ(flight->coins.size(), size_t(GG_UI_CoinFlight::kCoins));
    EXPECT_EQ(flight->coins.front()->center, from) << "they start where the coins were won";
    // The last coin, one frame before it lands, is nearly on the icon and nearly its size.
    engine::Ref<engine::Image> last = flight->coins.back().get();
    int frames = 0;
    float nearest = 1e9f;
    while (flight && frames < 60) {
        if (last && last->gameObject()->activeSelf()) {
            engine::Vec2 d = last->center - to;
            nearest = std::min(nearest, std::sqrt(d.x * d.x + d.y * d.y));
        }
        engine::Engine::Step();
        ++frames;
    }
    EXPECT_LT(nearest, 60) << "pixels from the icon, a fast last step away";
    EXPECT_EQ(frames, 30) << "the flight ends with its last landing";
    EXPECT_FALSE(flight);
}

} // namespace
