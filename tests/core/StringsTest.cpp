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

TEST(Strings, NearestFindsTheSlipsOfAKeyboardAndNothingFar) {
    const std::vector<std::string> names = {"PlayButton", "SettingsButton", "GetButton", "HintButton",
                                            "play"};
    struct Case {
        const char* word;
        std::vector<std::string> nearest;
    };
    const Case cases[] = {
        {"PlayButon", {"PlayButton"}},  // a letter left out
        {"playbutton", {"PlayButton"}}, // case aside
        {"PlayBtuton", {"PlayButton"}}, // two letters swapped count as one slip
        {"GetButon", {"GetButton"}},    // the nearest only, not every name a few edits away
        {"HintButto", {"HintButton"}},
        {"Settings", {}}, // a part of a name is not a slip
        {"plya", {"play"}},
        {"x", {}},          // one letter is no word to guess from
        {"PlayButton", {}}, // the name itself is not a suggestion
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::Nearest(c.word, names), c.nearest) << c.word;
    EXPECT_EQ(core::DidYouMean("Hintbuton", names), " (did you mean 'HintButton'?)");
    EXPECT_EQ(core::DidYouMean("--levelz", {"--level", "--levels"}),
              " (did you mean '--level' or '--levels'?)");
    EXPECT_EQ(core::Counted(1, "cell", "cells"), "1 cell");
    EXPECT_EQ(core::Counted(0, "cell", "cells"), "0 cells");
}
