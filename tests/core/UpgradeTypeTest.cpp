// One numbering of upgrade kinds, with the names records and dumps show and the signs level cells use.
#include <gtest/gtest.h>

#include "core/UpgradeType.h"

namespace {

// Each sign must lead back to the kind that gave it.
TEST(UpgradeType, SignsReadBackToTheirKindAndNamesStay) {
    struct Case {
        UpgradeType type;
        const char* name;
        const char* sign;
    };
    const Case cases[] = {{UpgradeType::Add, "Add", "+"},
                          {UpgradeType::Multiple, "Multiple", "x"},
                          {UpgradeType::Percent, "Percent", "%"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(UpgradeTypeName(c.type), c.name);
        EXPECT_STREQ(UpgradeTypeSign(c.type), c.sign);
        // Starts as Null, so a read that reports success without setting it fails the next check.
        UpgradeType back = UpgradeType::Null;
        EXPECT_TRUE(UpgradeTypeFromSign(c.sign, back)) << c.sign;
        EXPECT_EQ(back, c.type) << c.sign;
    }
    EXPECT_STREQ(UpgradeTypeName(UpgradeType::Null), "Null");
    UpgradeType untouched = UpgradeType::Add;
    // The whole sign must match, in lower case: neither "X" nor "+=" counts, and a failed read
    // leaves the output as it was.
    for (const char* other : {"", "*", "X", "+="})
        EXPECT_FALSE(UpgradeTypeFromSign(other, untouched)) << other;
    EXPECT_EQ(untouched, UpgradeType::Add);
}

} // namespace
