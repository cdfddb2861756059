/*
 * Checks the seeded random generator. The tests seed it first, so the draws, and with them the
 * outcome, repeat from run to run. They compare whole sequences from equal and different seeds,
 * then draw thousands of numbers to hold the integer and float ranges to their bounds.
 */
#include "platform/engine/Random.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <vector>

namespace Random = engine::Random;

namespace {

// Reseeds before drawing and mixes the three kinds of draw, so one that ignored the seed would
// make two equal calls differ.
std::vector<float> Draws(uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(static_cast<float>(Random::Range(0, 1000)));
        draws.push_back(Random::Range(-5.0f, 5.0f));
        draws.push_back(Random::value());
    }
    return draws;
}

} // namespace

TEST(Random, SameSeedGivesSameSequence) {
    testsupport::TestWorld world;
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

TEST(Random, IntegerRangeExcludesItsMaximum) {
    testsupport::TestWorld world;
    Random::InitState(1);
    struct Case {
        int min, max;
    };
    const Case cases[] = {
        {0, 1}, {-3, 3}, {10, 14}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (Case c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int n = Random::Range(c.min, c.max);
            ASSERT_GE(n, c.min);
            ASSERT_LT(n, c.max);
            seen.insert(n);
        }
        // Widened first, since the last case spans 4294967295, too much for int. Spans of 1, 6 and
        // 4 are small enough for 2000 draws to hit each value.
        if (static_cast<long long>(c.max) - c.min <= 6) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min))
                << "every value of [" << c.min << ", " << c.max << ")";
        }
    }
    // An empty range gives its minimum.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    testsupport::TestWorld world;
    Random::InitState(2);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        float f = Random::Range(0.25f, 0.75f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.75f);
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}
