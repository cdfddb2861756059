// The text helpers every reader of outside text shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Strings.h"

namespace {

using Pieces = std::vector<std::string>;

// Text with n separators gives n+1 pieces, so "," gives two empty ones and empty text gives one.
// Trim keeps the space inside "A, B".
TEST(Strings, SplitKeepsEveryPieceAndTrimTakesOnlyTheEnds) {
    EXPECT_EQ(core::Split("a,,b", ','), (Pieces{"a", "", "b"}));
    EXPECT_EQ(core::Split("", ','), (Pieces{""}));
    EXPECT_EQ(core::Split(",", ','), (Pieces{"", ""}));
    EXPECT_EQ(core::Split("Normal=1/Fat=2", '/'), (Pieces{"Normal=1", "Fat=2"}));
    EXPECT_EQ(core::Trim(" \t\r\n\f\vA, B \r\n"), "A, B");
    EXPECT_EQ(core::Trim(" \r "), "");
}

} // namespace
