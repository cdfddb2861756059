// Level files are outside input: each malformed one is refused with FILE:ROW:COLUMN and what is wrong.
#include <gtest/gtest.h>

#include "content/levels/CSVReader.h"
#include "content/levels/LevelFile.h"
#include "tests/support/TestWorld.h"

using content::LevelCell;
using content::LevelLayout;

namespace {

TEST(LevelFile, ReadsTowersBottomToTop) {
    testsupport::TestWorld world;
    LevelLayout layout;
    std::string error;
    const char* text = "Tower 0,Tower 1,Tower 2\n"
                       "Player=10,Normal=4/Fat=6,Muscle=25/Chest=30\n"
                       "Upgrade=x=2,,\n"
                       ",Upgrade=+=5/Lock=2,Boss=80\n"
                       "\n";
    // The blank last line adds no floor and is not refused as a short line.
    ASSERT_TRUE(content::ParseLevelText(text, "first.csv", layout, error)) << error;
    ASSERT_EQ(layout.columns.size(), 3u);
    auto& hero = layout.columns[0].floors;
    ASSERT_EQ(hero.size(), 2u) << "empty cells above a column's last cell are no floors";
    EXPECT_EQ(hero[0].kind, LevelCell::Kind::Player);
    EXPECT_EQ(hero[0].power, 10);
    EXPECT_EQ(hero[1].upgrade, UpgradeType::Multiple);

    auto& middle = layout.columns[1].floors;
    // Rows map straight to floor indexes here: the empty cell in the second row stays as floor 1,
    // so the upgrade of the third row lands on floor 2. CSVReader, by contrast, squeezes such a
    // gap out.
    ASSERT_EQ(middle.size(), 3u);
    // A slash splits one cell into parts, so "Normal=4/Fat=6" is a single floor with two enemies
    // in written order. Lock and Chest parts add to the floor they stand on and do not make one of
    // their own.
    EXPECT_EQ(middle[0].enemies.size(), 2u);
    EXPECT_EQ(middle[0].enemies[1].look, "Fat");
    EXPECT_EQ(middle[1].kind, LevelCell::Kind::Empty) << "an empty cell below the top is an empty floor";
    EXPECT_TRUE(middle[2].hasLock);
    EXPECT_EQ(middle[2].lockStep, 2);

    auto& finish = layout.columns[2].floors;
    EXPECT_EQ(finish[0].chestCoin, 30);
    EXPECT_EQ(finish[2].kind, LevelCell::Kind::Boss);
    EXPECT_EQ(finish[2].power, 80);
}

TEST(LevelFile, CarriageReturnsAndBlankLinesAtTheEndAreAccepted) {
    testsupport::TestWorld world;
    LevelLayout layout;
    std::string error;
    EXPECT_TRUE(
        content::ParseLevelText("Tower 0,Tower 1\r\nPlayer=5,Boss=3\r\n\r\n\n", "crlf.csv", layout, error))
        << error;
}

// Every whole number up to the largest power reads as itself; a fraction is cut off.
TEST(LevelFile, PowersReadAsWholeNumbersUpToTheLargest) {
    testsupport::TestWorld world;
    struct Case {
        const char* power;
        int read;
    };
    // 16777217 is the first whole number a 32-bit float cannot hold, so a read that went through
    // float would give 16777216. 2147483646.9 must drop its fraction, since rounding up would give
    // the next whole number. Each text is used for both the hero and an enemy, whose powers are
    // stored in different places.
    for (Case c :
         {Case{"16777217", 16777217}, Case{"2147483647", 2147483647}, Case{"2147483646.9", 2147483646},
          Case{"123456789", 123456789}, Case{"2.9", 2}, Case{"0", 0}, Case{"1e3", 1000}}) {
        LevelLayout layout;
        std::string error;
        std::string text = std::string("Tower 0,Tower 1\nPlayer=") + c.power + ",Normal=" + c.power + "\n";
        ASSERT_TRUE(content::ParseLevelText(text, "powers.csv", layout, error)) << c.power << ": " << error;
        EXPECT_EQ(layout.columns[0].floors[0].power, c.read) << c.power;
        EXPECT_EQ(layout.columns[1].floors[0].enemies[0].power, c.read) << c.power;
    }
    LevelLayout layout;
    std::string error;
    // One more than the largest int is refused instead of wrapping round to a negative power or
    // being clamped.
    EXPECT_FALSE(
        content::ParseLevelText("Tower 0,Tower 1\nPlayer=5,Normal=2147483648\n", "big.csv", layout, error));
    EXPECT_EQ(error, "big.csv:2:2: power 2147483648 is beyond the largest power");
}

TEST(LevelFile, MalformedFilesAreRefusedWithTheirPlace) {
    testsupport::TestWorld world;
    struct Case {
        const char* text;
        const char* error;
    };
    // A fault in one cell is placed at that cell, as with 'Giant=' at 2:2. A fault of a whole
    // tower is placed at the tower's first row: the one with an empty cell below "Upgrade=x=2" is
    // named at 2:2, though the upgrade is in row 3. A Boss with a floor above it is named at its
    // own cell, not at the floor that covers it.
    const Case cases[] = {
        {"", "bad.csv:1:1: the level file is empty"},
        {"\n\n", "bad.csv:1:1: the level file is empty"},
        {"\nTower 0,Tower 1\nPlayer=5,Boss=3", "bad.csv:1:1: no header line"},
        {"Tower 0\nPlayer=5", "bad.csv:1:1: a level needs at least two towers, the header names 1"},
        {"Tower 0,Tower 1\nPlayer=5,Boss=3\nPlayer=5", "bad.csv:3:2: the line has 1 cell, the header has 2"},
        {"Tower 0,Tower 1\nPlayer=5,Giant=3", "bad.csv:2:2: unknown key 'Giant='"},
        {"Tower 0,Tower 1\nPlayer=5,Normal=abc", "bad.csv:2:2: 'abc' is not a number"},
        {"Tower 0,Tower 1\nPlayer=5,Normal=-4", "bad.csv:2:2: power -4 is negative"},
        {"Tower 0,Tower 1\nPlayer=5,Normal=9e12", "bad.csv:2:2: power 9e12 is beyond the largest power"},
        {"Tower 0,Tower 1\nUpgrade=+=2,Boss=3", "bad.csv:2:1: no 'Player=' cell in the first column"},
        {"Tower 0,Tower 1\nPlayer=5,Normal=3\nPlayer=6,Boss=4", "bad.csv:3:1: more than one 'Player=' cell"},
        {"Tower 0,Tower 1\nPlayer=5,Player=3", "bad.csv:2:2: 'Player=' outside the first column"},
        {"Tower 0,Tower 1,Tower 2\nPlayer=5,Boss=3,Normal=2",
         "bad.csv:2:2: 'Boss=' elsewhere than the top of the last column"},
        {"Tower 0,Tower 1\nPlayer=5,Boss=3\n,Normal=2",
         "bad.csv:2:2: 'Boss=' elsewhere than the top of the last column"},
        {"Tower 0,Tower 1\nPlayer=5,Normal=2/Lock=3", "bad.csv:2:2: 'Lock=' must follow an upgrade part"},
        {"Tower 0,Tower 1\nPlayer=5/Chest=3,Normal=2", "bad.csv:2:1: 'Chest=' must follow an enemy part"},
        {"Tower 0,Tower 1\nPlayer=5,Upgrade=*=2",
         "bad.csv:2:2: unknown upgrade 'Upgrade=*=2' (use +=, x= or %=)"},
        {"Tower 0,Tower 1\nPlayer=5,Upgrade=+=2\n,Normal=3",
         "bad.csv:3:2: an enemy floor above the tower's upgrade floors"},
        {"Tower 0,Tower 1\nPlayer=5,\nUpgrade=+=1,", "bad.csv:2:2: tower 'Tower 1' has no floors"},
        {"Tower 0,Tower 1,Tower 2\nPlayer=5,Upgrade=+=1,Normal=3\n,Upgrade=x=2,",
         "bad.csv:2:2: tower 'Tower 1' has only upgrade cells, no floor to take it over by"},
        {"Tower 0,Tower 1\nPlayer=5,Upgrade=+=1",
         "bad.csv:2:2: tower 'Tower 1' has only upgrade cells, no floor to take it over by"},
        {"Tower 0,Tower 1,Tower 2\nPlayer=5,,Normal=3\n,Upgrade=x=2,",
         "bad.csv:2:2: tower 'Tower 1' has no enemy, so it can never be taken over"},
        {"Tower 0,Tower 1\nPlayer=5,Normal=3\nNormal=3,", "bad.csv:3:1: an enemy in the hero's tower"},
    };
    for (const Case& c : cases) {
        LevelLayout layout;
        std::string error;
        // The layout is new for each case, so nothing from an earlier text can affect the result.
        EXPECT_FALSE(content::ParseLevelText(c.text, "bad.csv", layout, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(LevelFile, OutsideBytesInAMessageAreEscapedAndCut) {
    testsupport::TestWorld world;
    struct Case {
        std::string cell;
        std::string error;
    };
    // Control bytes and bytes that are not valid UTF-8 come out as \x and two hex digits, and a
    // backslash from the file is doubled so that it cannot be mistaken for such an escape.
    // Printable characters beyond ASCII stay as they are, but \xc2\x9b, valid UTF-8 for a control
    // character, is still escaped. The long cell is cut to 80 characters and an ellipsis.
    const Case cases[] = {
        // A terminal escape would erase the line the message is on.
        {"Normal=4\033[2K\rX", "bad.csv:2:2: '4\\x1b[2K\\x0dX' is not a number"},
        {"Giant\xff\xc0=3", "bad.csv:2:2: unknown key 'Giant\\xff\\xc0='"},
        {"Gi\\ant\xc2\x9b=3", "bad.csv:2:2: unknown key 'Gi\\\\ant\\xc2\\x9b='"},
        {"关卡=3", "bad.csv:2:2: unknown key '关卡='"},
        {"Normal=" + std::string(100000, '7') + "x",
         "bad.csv:2:2: '" + std::string(80, '7') + "…' is not a number"},
    };
    for (const Case& c : cases) {
        LevelLayout layout;
        std::string error;
        // Every cell under test goes into the second column of the second row, which is why each
        // expected message says 2:2.
        EXPECT_FALSE(
            content::ParseLevelText("Tower 0,Tower 1\nPlayer=5," + c.cell, "bad.csv", layout, error));
        EXPECT_EQ(error, c.error);
    }
}

// The lenient read and the checks share their first stage, so a fault in the shape of the file is named
// at the same row and cell by `level read` and by play.
TEST(LevelFile, TheReaderAndTheChecksNameAShortLineAlike) {
    testsupport::TestWorld world;
    // The first text runs short in its last row. In the second, the blank line has rows after it,
    // so it counts as a line of one empty cell and is refused, unlike blank lines at the end.
    const char* texts[] = {"Tower 0,Tower 1,Tower 2\nPlayer=5,Normal=3,Boss=9\nUpgrade=x=2,Normal=4",
                           "Tower 0,Tower 1\n\nPlayer=5,Boss=3\n"};
    const char* errors[] = {"bad.csv:3:3: the line has 2 cells, the header has 3",
                            "bad.csv:2:2: the line has 1 cell, the header has 2"};
    // Texts and errors are paired by index, so a new text needs its error at the same position.
    for (size_t i = 0; i < std::size(texts); ++i) {
        LevelLayout layout;
        std::string played, read;
        EXPECT_FALSE(content::ParseLevelText(texts[i], "bad.csv", layout, played));
        CSVReader reader;
        EXPECT_FALSE(reader.ReadText(texts[i], "bad.csv", read));
        EXPECT_EQ(played, errors[i]);
        EXPECT_EQ(read, errors[i]);
    }
}

// Play stops at the first fault; asked for every one, the check reads on past bad cells.
TEST(LevelFile, EveryFaultCanBeListedWhilePlaySeesTheFirst) {
    testsupport::TestWorld world;
    // Three faults in separate cells: a power that is no number, an unknown key, and an enemy
    // above the Player cell in the first column. The last cell, Normal=4, is fine and must add no
    // line.
    const std::string text = "Tower 0,Tower 1\nPlayer=abc,Giant=3\nNormal=2,Normal=4\n";
    content::LevelTable table;
    std::string error;
    // Reading the table succeeds because each row has as many cells as the header; what the cells
    // say is judged only by CheckLevelTable.
    ASSERT_TRUE(content::ReadLevelTable(text, "f.csv", table, error)) << error;
    content::LevelLayout layout;
    EXPECT_FALSE(content::CheckLevelTable(table, "f.csv", layout, error));
    EXPECT_EQ(error, "f.csv:2:1: 'abc' is not a number");

    std::vector<std::string> all;
    std::string first;
    // Passing a list makes the check go on after a fault, but it still returns false and the
    // single error is still the first one, so both ways of calling it agree.
    EXPECT_FALSE(content::CheckLevelTable(table, "f.csv", layout, first, &all));
    EXPECT_EQ(first, error);
    // The unread Player cell may have been the hero's, so no "no 'Player='" line follows from it.
    EXPECT_EQ(all,
              (std::vector<std::string>{"f.csv:2:1: 'abc' is not a number", "f.csv:2:2: unknown key 'Giant='",
                                        "f.csv:3:1: an enemy in the hero's tower"}));
    // The same layout went through both refused checks, so this covers stopping at the first fault
    // as well as reading on to the end.
    EXPECT_TRUE(layout.columns.empty()) << "a refused file leaves the layout untouched";
}

} // namespace
