/*
 * Checks how CSVReader turns level text into towers, one per header cell, each holding the
 * non-empty cells below it from the first row down. ReadText and Read fill the reader's public
 * cSVTowerDatas, which Names and Columns flatten into plain string lists that a test can compare
 * in one go. Refused input has to return false, set an error that starts with file, row and cell,
 * and leave no towers behind. The last test calls the header, column and floor helpers directly,
 * with no level text read first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "content/levels/CSVReader.h"
#include "tests/support/TestWorld.h"

namespace {

// Each column's cells, in column order.
std::vector<std::vector<std::string>> Columns(const CSVReader& reader) {
    std::vector<std::vector<std::string>> out;
    for (const auto& tower : reader.cSVTowerDatas) {
        // The inner list is added before any floor is read, so a tower without floors still shows
        // up as an empty list and later towers keep their index.
        out.emplace_back();
        for (const auto& floor : tower.flourDatas)
            out.back().push_back(floor.data);
    }
    return out;
}

std::vector<std::string> Names(const CSVReader& reader) {
    std::vector<std::string> out;
    for (const auto& tower : reader.cSVTowerDatas)
        out.push_back(tower.towerName);
    return out;
}

using Cells = std::vector<std::vector<std::string>>;

TEST(CSVReader, ColumnsKeepTheirNonEmptyCellsInRowOrder) {
    testsupport::TestWorld world;
    CSVReader reader;
    std::string error;
    ASSERT_TRUE(reader.ReadText("Tower 0,Tower 1\nPlayer=10,\nUpgrade=+=5,Boss=30", "level.csv", error))
        << error;
    EXPECT_EQ(Names(reader), (std::vector<std::string>{"Tower 0", "Tower 1"}));
    // The empty second cell of "Player=10," is dropped, so Boss=30 from the row after it becomes
    // the first floor of Tower 1. Only commas split a line, which leaves "Upgrade=+=5" whole.
    EXPECT_EQ(Columns(reader), (Cells{{"Player=10", "Upgrade=+=5"}, {"Boss=30"}}));
}

TEST(CSVReader, LineEndingsAndWhiteSpace) {
    testsupport::TestWorld world;
    struct Case {
        const char* what;
        std::string text;
        Cells cells;
    };
    // White space is trimmed at the ends of a line but not around a comma, so " Fat=2" keeps its
    // space and a cell of three spaces counts as filled. In "Boss=3,,Extra=4" under two headers,
    // the empty cell is dropped and the third has no tower to go to. A blank line inside passes
    // only with one tower, where its single empty cell matches the header.
    const Case cases[] = {
        {"carriage returns",
         "A,B\r\nNormal=1,Fat=2\r\nMuscle=3,Boss=4\r\n",
         {{"Normal=1", "Muscle=3"}, {"Fat=2", "Boss=4"}}},
        {"final line feed", "A,B\nNormal=1,Fat=2\n", {{"Normal=1"}, {"Fat=2"}}},
        {"blank lines at the end", "A,B\nNormal=1,Fat=2\n\n  \r\n\t\n", {{"Normal=1"}, {"Fat=2"}}},
        {"ends of lines trimmed", "  A,B \t\n\tNormal=1,Fat=2  \n", {{"Normal=1"}, {"Fat=2"}}},
        {"inner spaces kept", "A,B\nNormal=1 , Fat=2\n", {{"Normal=1 "}, {" Fat=2"}}},
        {"spaces-only cell kept", "A,B,C\nNormal=1,   ,Fat=2\n", {{"Normal=1"}, {"   "}, {"Fat=2"}}},
        {"extra cells ignored",
         "A,B\nNormal=1,Fat=2,\nBoss=3,,Extra=4\n",
         {{"Normal=1", "Boss=3"}, {"Fat=2"}}},
        {"empty floors squeezed out", "A,B\n,Fat=2\nPlayer=1,\n,\n", {{"Player=1"}, {"Fat=2"}}},
        {"one tower with a blank line inside", "A\nPlayer=1\n\nUpgrade=x=2\n", {{"Player=1", "Upgrade=x=2"}}},
    };
    for (const Case& c : cases) {
        CSVReader reader;
        std::string error;
        EXPECT_TRUE(reader.ReadText(c.text, "level.csv", error)) << c.what << ": " << error;
        EXPECT_EQ(Columns(reader), c.cells) << c.what;
    }
}

TEST(CSVReader, MalformedTextIsRefusedWithItsPlace) {
    testsupport::TestWorld world;
    struct Case {
        std::string text;
        const char* error;
    };
    // The second number is the first missing cell: two cells under a header of three give 3:3.
    // Rows count from the header as 1, and blank lines count too.
    const Case cases[] = {
        {"A,B,C\nNormal=1,Fat=2,Boss=3\nNormal=4,Fat=5\n",
         "lv.csv:3:3: the line has 2 cells, the header has 3"},
        {"A,B\n  Normal=1\r\n", "lv.csv:2:2: the line has 1 cell, the header has 2"},
        {"A,B\n\nNormal=1,Fat=2\n", "lv.csv:2:2: the line has 1 cell, the header has 2"},
        {"", "lv.csv:1:1: the level file is empty"},
        {" \r\n\n", "lv.csv:1:1: the level file is empty"},
        {"\nA,B\nNormal=1,Fat=2\n", "lv.csv:1:1: no header line"},
    };
    for (const Case& c : cases) {
        CSVReader reader;
        std::string error;
        // A good read comes first so that the reader holds a tower; otherwise the check for an
        // empty result below would pass even if a refused read kept old data.
        ASSERT_TRUE(reader.ReadText("A\nNormal=1", "old.csv", error)) << error;
        EXPECT_FALSE(reader.ReadText(c.text, "lv.csv", error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(reader.cSVTowerDatas.empty()) << "no stale result";
    }
}

TEST(CSVReader, ReadsAFileAndNamesAnUnreadableOne) {
    testsupport::TestWorld world;
    std::string path = testing::TempDir() + "csv_reader_level.csv";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Read
    // opens the path. Binary mode keeps each \r\n as written on every platform.
    std::ofstream(path, std::ios::binary) << "Tower 0,Tower 1\r\nPlayer=10,Normal=5\r\n";
    CSVReader reader;
    std::string error;
    ASSERT_TRUE(reader.Read(path, error)) << error;
    EXPECT_EQ(Columns(reader), (Cells{{"Player=10"}, {"Normal=5"}}));
    std::remove(path.c_str());

    EXPECT_FALSE(reader.Read(path, error));
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(error.rfind(path + ":1:1: cannot open the file", 0), 0u) << error;
    EXPECT_TRUE(reader.cSVTowerDatas.empty());
}

TEST(CSVReader, HeaderAndColumnHelpers) {
    testsupport::TestWorld world;
    EXPECT_EQ(CSVReader::GetHeader(" A,,B \r"), (std::vector<std::string>{"A", "", "B"}));
    std::vector<std::string> lines = {"A,B", " x,y ", "z", ""};
    // Four lines give three cells because the header line is skipped. "z" and the empty line have
    // no second cell and yield empty strings, which keeps the rows aligned.
    EXPECT_EQ(CSVReader::GetColumn(lines, 1), (std::vector<std::string>{"y", "", ""}));
    CSVReader::CSVTowerData tower;
    tower.flourDatas = {{"old"}};
    // The old floor is replaced, not added to, and only truly empty strings are dropped: of four
    // cells, " " and "Normal=1" remain.
    tower.SetFlourData({"", " ", "Normal=1", ""});
    ASSERT_EQ(tower.flourDatas.size(), 2u);
    EXPECT_EQ(tower.flourDatas[0].data, " ");
}

} // namespace
