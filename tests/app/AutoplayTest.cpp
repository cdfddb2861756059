// The self-playing player reads the numbers as the labels show them.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "core/VesslyFunction.h"

namespace {

TEST(Autoplay, ReadsPowerLabelsAsAPlayerDoes) {
    struct Case {
        const char* label;
        long long value;
    };
    const Case cases[] = {{"9999", 9999},
                          {"10k", 10000},
                          {"12.3k", 12300},
                          {"1.2M", 1200000},
                          {"3B", 3000000000LL},
                          {"0", 0},
                          {"", -1},
                          {"abc", -1},
                          {"5zz", -1},
                          // Both ends are clamped, and what is no number reads as none.
                          {"-3e38", -9000000000000000000LL},
                          {"1e300bz", 9000000000000000000LL},
                          {"nan", -1},
                          {"-inf", -9000000000000000000LL}};
    for (const Case& c : cases)
        EXPECT_EQ(app::ShownNumber(c.label), c.value) << c.label;
    // Whatever the short form shows, reading it back never claims more than the number itself.
    for (float n : {123456.0f, 9876543.0f, 19990.0f, 1.5e9f})
        EXPECT_LE(app::ShownNumber(Vessly::VesslyFunction::ScoreShow(n)), static_cast<long long>(n));
}

} // namespace
