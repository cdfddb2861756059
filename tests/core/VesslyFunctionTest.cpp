// The short form of power numbers and the list shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/VesslyFunction.h"
#include "platform/engine/Random.h"
#include "tests/support/TestWorld.h"

namespace {

using Vessly::VesslyFunction;

// Checks how ScoreShow shortens power numbers and how Shuffle reorders a list. The first two tests
// go from plain numbers through the suffixes to infinity; the others seed engine::Random inside a
// TestWorld before they shuffle, so each run gives the same result.
TEST(ScoreShow, ShortFormOfPowerNumbers) {
    struct Case {
        float score;
        std::string shown;
    };
    // Decimals are cut, not rounded: 19990 is 19.99 thousand and shows as 19.9k. After T for 10^12
    // the suffixes go on by thousands from aa for 10^15, so the largest float, about 340.28 x
    // 10^36, ends on ah.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {9999, "9999"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {-5, "-5"},
        {-2.25f, "-2.25"},
        {-123456, "-123456"}, // only numbers above 9999 are shortened
        {9999.5f, "9.9k"},    // above 9999 already
        {10000, "10k"},
        {10001, "10k"},
        {12345, "12.3k"},
        {19990, "19.9k"},
        {999999, "999.9k"},
        {1000000, "1M"},
        {1250000, "1.2M"},
        {1999999, "1.9M"},
        {2.5e9f, "2.5B"},
        {1e12f, "1T"},
        {4e15f, "4aa"},
        {5e16f, "50aa"},
        {3.55e18f, "3.5ab"},
        {std::numeric_limits<float>::max(), "340.2ah"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VesslyFunction::ScoreShow(c.score), c.shown) << "score " << c.score;
}

TEST(ScoreShow, InfiniteScoreEndsOnTheLastSuffix) {
    std::string shown = VesslyFunction::ScoreShow(std::numeric_limits<float>::infinity());
    // Only the suffix is compared; the number before it is left open.
    EXPECT_EQ(shown.substr(shown.size() - 2), "bz") << shown;
}

TEST(Shuffle, ShortListsStayAsTheyAre) {
    testsupport::TestWorld world;
    engine::Random::InitState(1);
    std::vector<int> empty;
    VesslyFunction::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"Normal"};
    VesslyFunction::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"Normal"});
}

TEST(Shuffle, KeepsTheEntriesAndFollowsTheSeed) {
    testsupport::TestWorld world;
    std::vector<int> original(20);
    for (int i = 0; i < 20; ++i)
        original[i] = i;
    engine::Random::InitState(42);
    auto first = original;
    VesslyFunction::Shuffle(first);
    engine::Random::InitState(42);
    auto second = original;
    VesslyFunction::Shuffle(second);
    EXPECT_EQ(first, second);
    // The seed is fixed, so this cannot fail by chance on some runs.
    EXPECT_NE(first, original);
    // Sorting last brings back 0 to 19 only if no entry was lost or doubled.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, original);
}

TEST(Shuffle, EveryOrderIsAboutEquallyLikely) {
    testsupport::TestWorld world;
    engine::Random::InitState(7);
    std::map<std::vector<int>, int> seen;
    const int runs = 6000;
    for (int run = 0; run < runs; ++run) {
        std::vector<int> list{0, 1, 2};
        VesslyFunction::Shuffle(list);
        ++seen[list];
    }
    // Three entries have 3! = 6 orders, and each must turn up.
    ASSERT_EQ(seen.size(), 6u);
    // About 1000 of each are expected with a standard deviation near 29, so 150 leaves some five
    // deviations of room.
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, runs / 6, 150) << order[0] << order[1] << order[2];
}

} // namespace
