// Where a caption goes: under the level bar while the level in view leaves room there, else over the
// banner, else wherever more room is left.
#include <gtest/gtest.h>

#include "ui/GG_UI_Caption.h"

namespace {

TEST(GG_UI_Caption, GoesWhereTheLevelInViewLeavesItRoom) {
    const float high = GG_UI_Caption::kHighest + GG_UI_Caption::kHeight / 2;
    const float low = GG_UI_Caption::kLowest - GG_UI_Caption::kHeight / 2;
    struct Case {
        const char* what;
        float top, bottom; // what the camera shows of the level, screen pixels
        float middle;
    };
    const Case cases[] = {
        {"nothing in view", 1e9f, -1e9f, high},
        {"a short level low on the screen", 500, 900, high},
        {"just room enough above", 212 + 12 + 56, 900, high},
        {"a tall level reaching the bar", 240, 900, low},
        {"a tall level reaching both ends, more room above", 250, 1150, high},
        {"a tall level reaching both ends, more room below", 215, 1100, low},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GG_UI_Caption::ClearMiddle(c.top, c.bottom), c.middle) << c.what;
}

} // namespace
