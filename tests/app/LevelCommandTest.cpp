// `floorfall level generate`, `level read` and `level check`: a design in, a level out, back, and checked.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/CommandLine.h"
#include "app/LevelCommand.h"
#include "content/levels/CSVCreator.h"
#include "content/levels/CSVReader.h"
#include "content/levels/LevelDesign.h"
#include "platform/engine/Random.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// The commands are called inside the test process and write to string streams, so a test can
// compare the exit status and both texts exactly, including that one of them stayed empty.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

using Columns = std::vector<std::vector<std::string>>;

// Runs the level text through the game's own CSV reader and keeps the cell texts, one list per
// tower. A refused text is recorded as a failure but does not stop the test, since a function that
// returns a value cannot use ASSERT. Callers therefore check the number of columns before they
// index.
Columns ReadBack(const std::string& text) {
    CSVReader reader;
    std::string error;
    EXPECT_TRUE(reader.ReadText(text, "generated.csv", error)) << error;
    Columns columns;
    for (const auto& tower : reader.cSVTowerDatas) {
        columns.emplace_back();
        for (const auto& floor : tower.flourDatas)
            columns.back().push_back(floor.data);
    }
    return columns;
}

// The power of an enemy cell: a single enemy or the sum of a pair.
int EnemyPower(const std::string& cell) {
    // regex_match must cover the whole cell, so a pair such as "Normal=4/Fat=6" falls past the
    // first pattern to the second and gives 4 + 6 = 10.
    std::smatch match;
    if (std::regex_match(cell, match, std::regex("(?:Normal|Fat|Muscle|Boss)=([0-9]+)")))
        return std::stoi(match[1]);
    if (std::regex_match(cell, match, std::regex("(?:Normal|Muscle)=([0-9]+)/Fat=([0-9]+)")))
        return std::stoi(match[1]) + std::stoi(match[2]);
    // Both patterns accept digits only, so -1 can never be mistaken for a power read from a cell.
    ADD_FAILURE() << "'" << cell << "' is not an enemy cell";
    return -1;
}

class LevelCommand : public ::testing::Test {
  protected:
    testsupport::TestWorld world_; // for what the test itself stores or reads; each command makes its own
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (fs::path(dir_) / name).string();
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // command opens the path. Binary mode keeps the line feeds as written, which matters to
        // tests that expect exact line and column numbers.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static Outcome Generate(const std::string& path, uint32_t seed) {
        std::ostringstream out, err;
        int status = app::RunLevelGenerate(path, seed, out, err);
        return {status, out.str(), err.str()};
    }
    static Outcome Check(const std::vector<std::string>& paths) {
        std::ostringstream out, err;
        int status = app::RunLevelCheck(paths, out, err);
        return {status, out.str(), err.str()};
    }
    static Outcome Read(const std::string& path) {
        std::ostringstream out, err;
        int status = app::RunLevelRead(path, out, err);
        return {status, out.str(), err.str()};
    }

    // Must stay declared before dir_, which is initialised from it; members are built in order of
    // declaration.
    testsupport::TempDir temp_{"level"};
    std::string dir_ = temp_.str();
};

const std::string kExample = std::string(FLOORFALL_SOURCE_DIR) + "/docs/examples/design.json";

TEST_F(LevelCommand, MakingALevelLeavesTheGamesDrawsAlone) {
    CSVCreator creator;
    std::string error;
    ASSERT_TRUE(content::LoadDesign(kExample, creator, error)) << error;
    engine::Random::InitState(5);
    engine::RandomStream untouched(5);
    content::GenerateLevelText(creator, 7);
    EXPECT_EQ(engine::Random::Range(0, 1000000), untouched.Range(0, 1000000));
}

TEST_F(LevelCommand, GenerateWritesTheExampleLevel) {
    Outcome first = Generate(kExample, 7);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    // Guards the two lookups below, at the last character and the one before it.
    ASSERT_GE(first.out.size(), 2u);
    EXPECT_EQ(first.out.back(), '\n');
    EXPECT_NE(first.out[first.out.size() - 2], '\n') << "one line feed, added by the command";

    EXPECT_EQ(Generate(kExample, 7).out, first.out) << "a seed gives the same text every time";
    // Collects the texts of seeds 8 to 13. Two seeds may happen to draw the same level, so the
    // test asks only for more than one distinct text among the six.
    std::set<std::string> texts;
    for (uint32_t seed = 8; seed < 14; ++seed)
        texts.insert(Generate(kExample, seed).out);
    EXPECT_GT(texts.size(), 1u) << "other seeds draw other levels";

    Columns columns = ReadBack(first.out);
    ASSERT_EQ(columns.size(), 4u) << first.out;
    // The hero's power comes straight from the design and is not drawn, so it can be compared
    // exactly, unlike the enemies.
    EXPECT_EQ(columns[0], (std::vector<std::string>{"Player=10"}));
    // The reader keeps the cells with text; the empty floor below each upgrade is left out.
    ASSERT_EQ(columns[1].size(), 2u);
    EXPECT_EQ(columns[1][1], "Upgrade=+=5");
    ASSERT_EQ(columns[2].size(), 2u);
    EXPECT_EQ(columns[2][1], "Upgrade=x=2");
    ASSERT_EQ(columns[3].size(), 1u);
    // rfind with start position 0 can match only at the very beginning, which makes it a prefix
    // test. The boss's power depends on the seed and is left open.
    EXPECT_EQ(columns[3][0].rfind("Boss=", 0), 0u) << columns[3][0];
}

// The hero meets the towers in column order, so a lone enemy in each later tower is priced from the power
// the hero brings from the towers before it.
TEST_F(LevelCommand, PowerFlowsThroughTheTowersInColumnOrder) {
    // The last tower is written with the kind Null, yet an enemy cell with a price is expected in
    // it.
    std::string path = Write("flow.json", R"({"towers": [
        {"floors": [{"kind": "Start", "value": 10}]},
        {"floors": [{"kind": "Enemy"}]},
        {"floors": [{"kind": "Null"}]}]})");
    // A set, because the claim is about the whole range of draws: both values must turn up within
    // the forty seeds and no other may. The seeds are fixed, so the outcome does not change from
    // run to run.
    std::set<int> bosses;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Outcome outcome = Generate(path, seed);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        Columns columns = ReadBack(outcome.out);
        ASSERT_EQ(columns.size(), 3u);
        // 10 - 1 = 9; a pair may lose one to truncation.
        int first = EnemyPower(columns[1].at(0));
        EXPECT_TRUE(first == 9 || first == 8) << columns[1][0];
        bosses.insert(EnemyPower(columns[2].at(0)));
    }
    // The hero brings 10 + 9 = 19, so R = 1 gives 18 and R = 2 gives 17. A 16 would mean the boss
    // was priced from the truncated pair, 10 + 8 = 18 less 2, instead of from the full 9.
    EXPECT_EQ(bosses, (std::set<int>{17, 18})) << "19 - R with 1 <= R < 3";
}

// Prices are counted where the designer wrote the upgrade; the upgrade then moves down a tower.
TEST_F(LevelCommand, StrayUpgradesMoveAfterPricing) {
    // The upgrade stands between two enemies, so the first is priced without the 5 and the second
    // with it, although the finished level shows the upgrade in the hero's tower.
    std::string path = Write("stray.json", R"({"towers": [
        {"floors": [{"kind": "Start", "value": 10}]},
        {"floors": [{"kind": "Enemy"}, {"kind": "Add", "value": 5}, {"kind": "Enemy"}]}]})");
    std::set<std::string> bosses;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Outcome outcome = Generate(path, seed);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        Columns columns = ReadBack(outcome.out);
        ASSERT_EQ(columns.size(), 2u);
        EXPECT_EQ(columns[0], (std::vector<std::string>{"Player=10", "Upgrade=+=5"}));
        // Two cells, because the moved upgrade must not stay behind as well.
        ASSERT_EQ(columns[1].size(), 2u);
        int weaker = EnemyPower(columns[1][0]);
        EXPECT_TRUE(weaker == 9 || weaker == 8) << columns[1][0];
        // Stores the cell text and not its power, so the "Boss=" prefix is checked along with the
        // number.
        bosses.insert(columns[1][1]);
    }
    // 10 + 9 + 5 = 24, less 2 or 3; the stronger enemy goes on top as the boss.
    EXPECT_EQ(bosses, (std::set<std::string>{"Boss=21", "Boss=22"}));
}

// A designer may price an enemy, choose a pair or a single, put a chest by it and a lock on an upgrade, and
// leave the boss out; the rest of the level is still the generator's.
TEST_F(LevelCommand, DesignersPiecesReachTheLevelText) {
    std::string path = Write("pieces.json", R"({"boss": false, "towers": [
        {"floors": [{"kind": "Start", "value": 10}, {"kind": "Multiple", "value": 2, "lock": 2}]},
        {"floors": [{"kind": "Enemy", "value": 40, "pair": true, "chest": 30}, {"kind": "Enemy"},
                    {"kind": "Enemy", "value": 7, "pair": false}]},
        {"floors": [{"kind": "Enemy", "value": 90, "pair": false}]}]})");
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Outcome outcome = Generate(path, seed);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        Columns columns = ReadBack(outcome.out);
        ASSERT_EQ(columns.size(), 3u) << outcome.out;
        EXPECT_EQ(columns[0], (std::vector<std::string>{"Player=10", "Upgrade=x=2/Lock=2"}));
        std::vector<int> others;
        int chests = 0, singles = 0;
        for (std::string cell : columns[1]) {
            if (size_t chest = cell.find("/Chest=30"); chest != std::string::npos) {
                cell.erase(chest);
                ++chests;
                EXPECT_NE(cell.find("/Fat="), std::string::npos) << "the priced pair: " << cell;
                int pair = EnemyPower(cell); // a split may lose one to truncation
                EXPECT_TRUE(pair == 40 || pair == 39) << cell;
            } else if (cell.find('/') == std::string::npos && EnemyPower(cell) == 7) {
                ++singles;
            } else {
                others.push_back(EnemyPower(cell));
            }
        }
        EXPECT_EQ(chests, 1) << outcome.out;
        EXPECT_EQ(singles, 1) << "the 7 stays one enemy: " << outcome.out;
        // The one left out follows the running power, 10 x 2 + 40 = 60, less 6 to 11.
        ASSERT_EQ(others.size(), 1u) << outcome.out;
        EXPECT_TRUE(others[0] >= 48 && others[0] <= 54) << outcome.out;
        EXPECT_EQ(columns[2].size(), 1u);
        EXPECT_EQ(columns[2][0].rfind("Boss=", 0), std::string::npos) << "no boss: " << columns[2][0];
        EXPECT_EQ(EnemyPower(columns[2][0]), 90);
    }
}

TEST_F(LevelCommand, MalformedDesignsAreRefusedWithOneLine) {
    struct Case {
        std::string design;
        std::string line; // after "FILE: "
    };
    const std::string start = R"({"kind": "Start", "value": 10})";
    const Case cases[] = {
        {"[]", "expected an object, found array (at the top)"},
        {"{}", "missing \"towers\" (at the top)"},
        {R"({"towers": [], "seed": 3})", "unknown member \"seed\" (at the top)"},
        {R"({"towers": {}})", "expected an array, found object (at towers)"},
        {R"({"towers": []})", "a level needs at least one tower (at towers)"},
        {R"({"towers": [7]})", "expected an object, found number (at towers[0])"},
        {R"({"towers": [{}]})", "missing \"floors\" (at towers[0])"},
        {R"({"towers": [{"floors": [{"value": 1}]}]})", "missing \"kind\" (at towers[0].floors[0])"},
        {R"({"towers": [{"floors": [{"kind": 1}]}]})",
         "\"kind\" must be a string, found number (at towers[0].floors[0].kind)"},
        {R"({"towers": [{"floors": [)" + start + R"(]}, {"floors": [{"kind": "Enemy"}, {"kind": "Boss"}]}]})",
         "unknown kind \"Boss\" (use Start, Enemy, Null, End, Add, Multiple or Percent) (at "
         "towers[1].floors[1].kind)"},
        {R"({"towers": [{"floors": [{"kind": "Start", "vaule": 10}]}]})",
         "unknown member \"vaule\" (at towers[0].floors[0])"},
        {R"({"towers": [{"floors": [{"kind": "Start"}]}]})",
         "a Start floor needs a \"value\" (at towers[0].floors[0])"},
        {R"({"towers": [{"floors": [)" + start + R"(, {"kind": "Percent"}]}]})",
         "a Percent floor needs a \"value\" (at towers[0].floors[1])"},
        {R"({"towers": [{"floors": [{"kind": "Start", "value": "10"}]}]})",
         "\"value\" must be a number, found string (at towers[0].floors[0].value)"},
        {R"({"towers": [{"floors": [{"kind": "Start", "value": true}]}]})",
         "\"value\" must be a number, found boolean (at towers[0].floors[0].value)"},
        {R"({"towers": [{"floors": [{"kind": "Start", "value": 1e39}]}]})",
         "\"value\" 1e+39 is beyond the float range (at towers[0].floors[0].value)"},
        {R"({"towers": [{"floors": [)" + start + R"(]}, {"floors": []}, {"floors": [{"kind": "Enemy"}]}]})",
         "a tower after the first needs a floor (at towers[1].floors)"},
        {R"({"towers": [{"floors": [)" + start +
             R"(]}, {"floors": [{"kind": "End"}, {"kind": "Add", "value": 2}]}]})",
         "the last tower needs a Start or Enemy floor (at towers[1].floors)"},
        {R"({"towers": [{"floors": []}]})",
         "the last tower needs a Start or Enemy floor (at towers[0].floors)"},
        // Sound as a design, but the game would refuse every level made from it.
        {R"({"towers": [{"floors": [)" + start + R"(, {"kind": "Enemy"}]}]})",
         "a level needs at least two towers, the hero's and the finish tower (at towers)"},
        {R"({"towers": [{"floors": [{"kind": "Add", "value": 2}]}, {"floors": [{"kind": "Enemy"}]}]})",
         "the first tower needs a Start floor, the hero's (at towers[0].floors)"},
        {R"({"towers": [{"floors": [{"kind": "Start", "value": 3e9}]}, {"floors": [{"kind": "Enemy"}]}]})",
         "the level of seed 1 would be refused: 2:1: power 3000000000 is beyond the largest power"},
        // Only the bottom upgrade of a tower of upgrades moves on: the rest builds no floor to win on.
        {R"({"towers": [{"floors": [)" + start +
             R"(]}, {"floors": [{"kind": "Add", "value": 1}, {"kind": "Add", "value": 2}]}, )"
             R"({"floors": [{"kind": "Enemy"}]}]})",
         "the level of seed 1 would be refused: 2:2: tower 'Tower 1' has only upgrade cells, no floor to "
         "take "
         "it over by"},
        // Nesting deep enough to run a recursive copy off the stack is refused while parsing.
        {R"({"towers":)" + std::string(200000, '[') + std::string(200000, ']') + "}",
         "not JSON: nested deeper than 64 levels at byte 74"},
        {R"({"towers": [], "se\u001b[2Ked": 3})", "unknown member \"se\\x1b[2Ked\" (at the top)"},
        // What a designer adds to a floor belongs to one kind of floor and takes one kind of value.
        {R"({"towers": [], "boss": 1})", "\"boss\" must be true or false, found number (at boss)"},
        {R"({"towers": [{"floors": [{"kind": "Start", "value": 10, "pair": true}]}]})",
         "only an Enemy floor takes \"pair\" (at towers[0].floors[0].pair)"},
        {R"({"towers": [{"floors": [{"kind": "Enemy", "pair": "yes"}]}]})",
         "\"pair\" must be true or false, found string (at towers[0].floors[0].pair)"},
        {R"({"towers": [{"floors": [{"kind": "Enemy", "lock": 1}]}]})",
         "only an upgrade floor takes \"lock\" (at towers[0].floors[0].lock)"},
        {R"({"towers": [{"floors": [{"kind": "Add", "value": 2, "chest": 5}]}]})",
         "only an Enemy floor takes \"chest\" (at towers[0].floors[0].chest)"},
        {R"({"towers": [{"floors": [{"kind": "Add", "value": 2, "lock": 0}]}]})",
         "\"lock\" must be a whole number from 1 to 1000000, found 0 (at towers[0].floors[0].lock)"},
        {R"({"towers": [{"floors": [{"kind": "Enemy", "chest": 2.5}]}]})",
         "\"chest\" must be a whole number from 1 to 1000000, found 2.5 (at towers[0].floors[0].chest)"},
        {R"({"towers": [{"floors": [{"kind": "End", "value": 3}]}]})",
         "an End floor takes no \"value\" (at towers[0].floors[0].value)"},
    };
    for (const Case& c : cases) {
        std::string path = Write("design.json", c.design);
        Outcome outcome = Generate(path, 1);
        EXPECT_EQ(outcome.status, 2) << c.design;
        EXPECT_EQ(outcome.err, path + ": " + c.line + "\n") << c.design;
        EXPECT_EQ(outcome.out, "") << c.design;
    }

    // The parser's own words follow the place; a missing comma before the third line's object.
    std::string broken = Write("broken.json", "{\"towers\": [\n  {\"floors\": []}\n  {}]}");
    Outcome outcome = Generate(broken, 1);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err.rfind(broken + ": not JSON: parse error at line 3, column 3: ", 0), 0u)
        << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;

    std::string missing = (fs::path(dir_) / "none.json").string();
    outcome = Generate(missing, 1);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, missing + ": cannot open the file: No such file or directory\n");
}

TEST_F(LevelCommand, ReadPrintsTheColumnsAsJson) {
    // Covers an empty cell and a last line without a line feed. Boss=30 stands in the second row
    // but comes out as the first cell of its tower, because the empty cell before it is dropped;
    // an index in "cells" is therefore not a row number.
    std::string path = Write("level.csv", "Tower 0,Tower 1\nPlayer=10,\nUpgrade=+=5,Boss=30");
    Outcome outcome = Read(path);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, "[{\"towerName\":\"Tower 0\",\"cells\":[\"Player=10\",\"Upgrade=+=5\"]},\n"
                           " {\"towerName\":\"Tower 1\",\"cells\":[\"Boss=30\"]}]\n");
    // The comparison above fixes the layout, with one tower per line; parsing shows that the same
    // text is valid JSON.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(outcome.out);
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[1]["cells"][0], "Boss=30");
}

TEST_F(LevelCommand, ReadRefusesAMalformedFileWithOneLine) {
    std::string path = Write("short.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4\nBoss=9\n");
    Outcome outcome = Read(path);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, path + ":3:2: the line has 1 cell, the header has 2\n");

    std::string missing = (fs::path(dir_) / "none.csv").string();
    outcome = Read(missing);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, missing + ":1:1: cannot open the file: No such file or directory\n");
}

// Each file is refused as play refuses it, or warned about; one line each, and the worst status.
TEST_F(LevelCommand, CheckRefusesAndWarnsFileByFile) {
    struct Case {
        std::string name, text;
        int status;
        std::string line;   // after "FILE"; empty for a clean file
        std::string solver; // after "FILE: solver: "; empty when no order wins
    };
    const Case cases[] = {
        {"first.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n", 0, "",
         "won in 1 drag (beat 2:2), hero 20; 1 of 1 first drags win; the obvious rule wins"},
        {"fought.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4\n,\n,\n,Boss=12\n", 0, "",
         "won in 2 drags (beat 2:2, beat 5:2), hero 26; 1 of 1 first drags win; the obvious rule wins"},
        {"giant.csv", "Tower 0,Tower 1\nPlayer=10,Giant=3\n", 2, ":2:2: unknown key 'Giant='", ""},
        {"alone.csv", "Tower 0\nPlayer=10\n", 2,
         ":1:1: a level needs at least two towers, the header names 1", ""},
        {"short.csv", "Tower 0,Tower 1\nPlayer=10\n", 2, ":2:2: the line has 1 cell, the header has 2", ""},
        // Every fault, in reading order, where play stops at the first.
        {"faults.csv",
         "Tower 0,Tower 1,Tower "
         "2\nPlayer=10,Giant=3,Normal=x\nNormal=2,Upgrade=+=1,Boss=4\n,Normal=3,Normal=5\n",
         2,
         ":2:2: unknown key 'Giant='\n{}:2:3: 'x' is not a number\n{}:3:1: an enemy in the hero's "
         "tower\n{}:3:3: "
         "'Boss=' elsewhere than the top of the last column\n{}:4:2: an enemy floor above the tower's "
         "upgrade floors",
         ""},
        {"nohero.csv", "Tower 0,Tower 1\nUpgrade=+=2,Normal=3\n", 2,
         ":2:1: no 'Player=' cell in the first column", ""},
        // Five times 10 is still short of 60: the bot steps aside, and the game offers the hint again.
        {"strong.csv", "Tower 0,Tower 1\nPlayer=10,Normal=60\n", 0,
         ": warning: no order of drags wins: the hero can make no first drag that does not lose\n{}: "
         "warning: no order beats tower 1's floor 1 (power 60): the most the hero can reach before it is "
         "10\n{}: warning: won by the bot only with the hint: won in 4 moves, hero 310, with the hint",
         ""},
        {"hopeless.csv", "Tower 0,Tower 1\nPlayer=10,Normal=50\nUpgrade=+=5,\n", 0,
         ": warning: no order of drags wins (first drags: 1, positions searched: 1)\n{}: warning: no order "
         "beats tower 1's floor 1 (power 50): the most the hero can reach before it is 15\n{}: warning: won "
         "by the bot only with the hint: won in 3 moves, hero 125, with the hint",
         ""},
        {"zero.csv", "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=0,Normal=5\n", 0,
         ": warning: an enemy of power 0 at 2:2 (Normal=0)",
         "won in 2 drags (beat 2:2, beat 2:3), hero 15; 1 of 1 first drags win; the obvious rule wins"},
        // Beating the 4 at two floors takes the finish tower over, and the boss with it.
        {"skipped.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4\n,Boss=500\n", 0,
         ": warning: the finish tower 'Tower 1' can be taken over without fighting its boss (its other enemy "
         "floors leave it at three floors or fewer)",
         "won in 1 drag (beat 2:2), hero 14; 1 of 1 first drags win; the obvious rule wins"},
    };
    std::vector<std::string> paths;
    std::string allErr;
    for (const Case& c : cases) {
        std::string path = Write(c.name, c.text);
        paths.push_back(path);
        Outcome outcome = Check({path});
        EXPECT_EQ(outcome.status, c.status) << c.name;
        std::string solver = c.solver.empty() ? "" : path + ": solver: " + c.solver + "\n";
        if (c.line.empty()) {
            EXPECT_EQ(outcome.err, "") << c.name;
            EXPECT_EQ(outcome.out.rfind(path + ": ok, the bot won in ", 0), 0u) << outcome.out;
            EXPECT_EQ(outcome.out.substr(outcome.out.find('\n') + 1), solver) << c.name;
        } else {
            std::string lines = path + c.line + "\n";
            for (size_t at; (at = lines.find("{}")) != std::string::npos;)
                lines.replace(at, 2, path);
            EXPECT_EQ(outcome.err, lines) << c.name;
            EXPECT_EQ(outcome.out, solver) << c.name;
        }
        allErr += outcome.err;
    }
    // All at once: every file reported in order, and the worst status.
    Outcome all = Check(paths);
    EXPECT_EQ(all.status, 2);
    EXPECT_EQ(all.err, allErr);
}

// The example design, at the seeds docs/levels.md shows, makes a level the bot wins with no warning;
// the example as it stood before lost at once, as tower 1 was taken over with an enemy still on it.
TEST_F(LevelCommand, GenerateCheckPlaysTheGeneratedLevel) {
    for (uint32_t seed : {0u, 7u}) {
        std::ostringstream out, err;
        EXPECT_EQ(app::RunLevelGenerate(kExample, seed, out, err, true), 0);
        EXPECT_EQ(out.str(), Generate(kExample, seed).out) << "the level text is the same with --check";
        std::string label = kExample + " (seed " + std::to_string(seed) + ")";
        EXPECT_EQ(err.str().rfind(label + ": ok, the bot won in ", 0), 0u) << err.str();
    }

    std::string old = Write("old.json", R"({"towers": [
        {"floors": [{"kind": "Start", "value": 10}]},
        {"floors": [{"kind": "Enemy"}, {"kind": "Enemy"}, {"kind": "Add", "value": 5}]},
        {"floors": [{"kind": "Enemy"}, {"kind": "Enemy"}, {"kind": "Enemy"}, {"kind": "Multiple", "value": 2}]},
        {"floors": [{"kind": "Enemy"}, {"kind": "Enemy"}, {"kind": "Enemy"}]}]})");
    // No order of drags wins it: refused, its text kept back, the check's lines still said.
    std::ostringstream out, err;
    EXPECT_EQ(app::RunLevelGenerate(old, 7, out, err, true), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find(old + " (seed 7): warning: no order of drags wins"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find(old + " (seed 7): refused: no order of drags wins it\n"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find(old + " (seed 7): warning: won by the bot only with the hint: won in "),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find(old + " (seed 7): warning: the finish tower 'Tower 3' can be taken over"),
              std::string::npos)
        << err.str();
}

// A warning names what in the level makes it go wrong, not only how the bot lost.
TEST_F(LevelCommand, CheckNamesTheCauseOfALoss) {
    // Tower 1 is a single floor: taken over on it, with no floor above it to insert its ×3 beside.
    std::string single =
        Write("single.csv", "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=9,Normal=21\n,Upgrade=x=3,\n");
    Outcome lost = Check({single});
    EXPECT_EQ(lost.status, 0);
    // No order wins without the ×3; the bot gets there only with the hint's boost.
    EXPECT_EQ(
        lost.err,
        single + ": warning: tower 1 keeps a single floor, so its ×3 upgrade never enters play\n" + single +
            ": warning: no order of drags wins (first drags: 1, positions searched: 1)\n" + single +
            ": warning: no order beats tower 2's floor 1 (power 21): the most the hero can reach before "
            "it is 19\n" +
            single +
            ": warning: won by the bot only with the hint: won in 3 moves, hero 116, with the hint\n");
    // With an empty floor below it the upgrade comes into play and the level is won.
    std::string two =
        Write("two.csv", "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=9,Normal=21\n,,\n,Upgrade=x=3,\n");
    Outcome won = Check({two});
    EXPECT_EQ(won.err, "");
    EXPECT_EQ(won.out.rfind(two + ": ok, the bot won in ", 0), 0u) << won.out;
    // Not needed to win, it is still a mistake worth a line; several upgrades are named together.
    std::string spare =
        Write("spare.csv",
              "Tower 0,Tower 1,Tower 2\nPlayer=30,Normal=9,Normal=21\n,Upgrade=+=5,\n,Upgrade=%=50,\n");
    EXPECT_EQ(Check({spare}).err,
              spare +
                  ": warning: tower 1 keeps a single floor, so its +5 and +50% upgrades never enter play\n");
}

// Where no order wins, the check says what stops it, from every position the hero can get to; a lock whose
// count never comes is named whether or not the level is won.
TEST_F(LevelCommand, CheckNamesWhatStopsALevel) {
    struct Case {
        const char* name;
        const char* level;
        std::vector<std::string> said;   // warnings, each in full
        std::vector<std::string> unsaid; // beginnings of warnings that must not be there
    };
    const std::vector<Case> cases = {
        {"floor.csv",
         "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=5,Normal=40\n",
         {"no order beats tower 2's floor 1 (power 40): the most the hero can reach before it is 15"},
         {"the boss", "the pickup"}},
        // The weakest floor no power reaches is named, not the first of them.
        {"weakest.csv",
         "Tower 0,Tower 1\nPlayer=10,Normal=50\n,Normal=3\n,Normal=30\n,\n,Normal=1\n",
         {"no order beats tower 1's floor 3 (power 30): the most the hero can reach before it is 14"},
         {}},
        {"lock.csv",
         "Tower 0,Tower 1,Tower "
         "2\nPlayer=10,Normal=1,Normal=5\nUpgrade=x=2/Lock=3,Normal=1,\n,Normal=1,\n,Normal=1,\n",
         {"the lock at 3:1 opens after 3 floors go, but at most 1 floor of tower 1 can go before it is taken "
          "over"},
         {"no order"}},
        {"opens.csv",
         "Tower 0,Tower 1,Tower "
         "2\nPlayer=10,Normal=1,Normal=5\nUpgrade=x=2/Lock=1,Normal=1,\n,Normal=1,\n,Normal=1,\n",
         {},
         {"the lock"}},
        {"trap.csv",
         "Tower 0,Tower 1\nPlayer=10,Normal=12\nUpgrade=x=0.5,\n",
         {"no order beats tower 1's floor 1 (power 12): the most the hero can reach before it is 10",
          "the pickup at 3:1 (×0.5) only lowers the number"},
         {}},
        {"minus.csv",
         "Tower 0,Tower 1\nPlayer=10,Normal=12\nUpgrade=+=-5,\nUpgrade=%=-10,\n",
         {"the pickup at 3:1 (+-5) only lowers the number",
          "the pickup at 4:1 (+-10%) only lowers the number"},
         {}},
        {"boss.csv",
         "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=5,Normal=5\nUpgrade=+=5,,Normal=5\n,,\n,,\n,,Boss=100\n",
         {"the boss (power 100) is stronger than everything before it can add up to: at most 30"},
         {"no order beats"}},
        // A floor before the boss that stops the hero first is still named.
        {"blocked.csv",
         "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=50,Normal=5\nUpgrade=+=5,,Normal=5\n,,\n,,\n,,Boss=100\n",
         {"the boss (power 100) is stronger than everything before it can add up to: at most 75",
          "no order beats tower 1's floor 1 (power 50): the most the hero can reach before it is 15"},
         {}},
    };
    for (const Case& c : cases) {
        std::string path = Write(c.name, c.level);
        Outcome checked = Check({path});
        EXPECT_EQ(checked.status, 0) << c.name << "\n" << checked.err;
        for (const std::string& line : c.said)
            EXPECT_NE(checked.err.find(path + ": warning: " + line + "\n"), std::string::npos)
                << c.name << "\n"
                << checked.err;
        for (const std::string& start : c.unsaid)
            EXPECT_EQ(checked.err.find(path + ": warning: " + start), std::string::npos) << c.name << "\n"
                                                                                         << checked.err;
    }
}

// --find-seed tries the seeds from --seed on and writes the first level that passes the check, saying which
// seed; each seed's level is the one `--seed` alone gives, whatever was tried before it.
TEST_F(LevelCommand, FindSeedWritesTheFirstLevelThatPassesTheCheck) {
    auto run = [](std::vector<std::string> args) {
        std::istringstream in;
        std::ostringstream out, err;
        args.insert(args.begin(), {"level", "generate", kExample});
        int status = app::Main(args, in, out, err);
        return Outcome{status, out.str(), err.str()};
    };
    // Seeds 2 to 5 of the example lose; 6 wins.
    Outcome found = run({"--seed", "2", "--find-seed"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, Generate(kExample, 6).out);
    std::string said = "floorfall: " + kExample + ": seed 6 passes the check (5 seeds tried)\n";
    ASSERT_GE(found.err.size(), said.size()) << found.err;
    EXPECT_EQ(found.err.substr(found.err.size() - said.size()), said);

    Outcome none = run({"--seed", "2", "--find-seed", "4"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "floorfall: " + kExample +
                            ": no seed from 2 to 5 passes the check; the last: " + kExample +
                            " (seed 5): warning: tower 1 keeps a single floor, so its +5 upgrade never "
                            "enters play\n");

    Outcome first = run({"--find-seed", "1"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, Generate(kExample, 0).out);

    EXPECT_EQ(run({"--find-seed", "0"}).err, "floorfall: bad value '0' for --find-seed (expected a whole "
                                             "number of at least 1)\nsee floorfall --help\n");
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"level", "check", "a.csv", "--find-seed"}, in, out, err), 2);
    EXPECT_EQ(err.str(),
              "floorfall: flag '--find-seed' does not apply to level check\nsee floorfall --help\n");
}

// The command line reaches the check, and --check only where it means something.
TEST_F(LevelCommand, CheckIsReachedFromTheCommandLine) {
    std::string good = Write("good.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n");
    std::string bad = Write("bad.csv", "Tower 0,Tower 1\nPlayer=10,Giant=3\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // The expected texts are beginnings of the error stream. For level check the good file's "ok"
    // goes to standard output, so the error stream starts with the bad file; level generate
    // reports "ok" on the error stream, as its standard output carries the level.
    const Case cases[] = {
        {{"level", "check", good, bad}, 2, bad + ":2:2: unknown key 'Giant='\n"},
        {{"level", "generate", kExample, "--seed", "7", "--check"}, 0, kExample + " (seed 7): ok"},
        {{"level", "check"}, 2, "floorfall: level check needs a FILE.csv\n"},
        {{"level", "check", good, "--seed", "3"},
         2,
         "floorfall: flag '--seed' does not apply to level check\n"},
        {{"level", "read", good, "--check"}, 2, "floorfall: flag '--check' does not apply to level read\n"},
        {{"play", "--check"}, 2, "floorfall: flag '--check' applies only to level generate\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        // Naming the case by args[1] requires at least two arguments in every case.
        EXPECT_EQ(app::Main(c.args, out, err), c.status) << c.args[1];
        // Cutting the output to the expected length makes this a prefix test; output that is too
        // short is compared whole and fails.
        EXPECT_EQ(err.str().substr(0, c.err.size()), c.err) << c.args[1];
    }
}

// The bot follows the solver's order through the finger's input path, so the check and a self-playing
// run agree, power for power and on the hint; the bot that took every pickup first lost the first three,
// and the one that took every hint offered won the tie at five times the power.
TEST_F(LevelCommand, TheBotWinsByTheSolversOrderAsTheSelfPlayingRunDoes) {
    struct Case {
        const char* name;
        const char* text;
        const char* verdict;
    };
    const Case cases[] = {
        {"plus.csv", "Tower 0,Tower 1\nPlayer=10,Boss=50\nUpgrade=+=10,\nUpgrade=x=3,\n",
         "won in 3 moves, hero 110, without the hint"},
        {"saved.csv",
         "Tower 0,Tower 1,Tower 2\nPlayer=10,,Boss=60\nUpgrade=x=2,,\n,Normal=9,\n,Normal=18,\n,Normal=5,\n",
         "won in 5 moves, hero 121, without the hint"},
        {"lock.csv",
         "Tower 0,Tower 1,Tower 2\nPlayer=10,,Boss=40\nUpgrade=+=20/Lock=1,,\n,Normal=5,\n,Normal=8,\n",
         "won in 6 moves, hero 83, without the hint"},
        // The tie with the boss wins, though the game offers the hint before it: the bot leaves it alone.
        {"tie.csv", "Tower 0,Tower 1\nPlayer=5,\n,\n,Normal=5\n,Boss=10\n",
         "won in 2 moves, hero 20, without the hint"},
        // No order wins without the hint: both take it, where the check's bot once had no advert to show.
        {"hint.csv", "Tower 0,Tower 1,Tower 2\nPlayer=10,,Boss=130\n,,\n,Normal=5,\n,Normal=60,\n",
         "won in 3 moves, hero 265, with the hint"},
    };
    for (const Case& c : cases) {
        std::string path = Write(c.name, c.text);
        Outcome checked = Check({path});
        if (std::string(c.verdict).ends_with("with the hint")) {
            EXPECT_NE(
                checked.err.find(path + ": warning: won by the bot only with the hint: " + c.verdict + "\n"),
                std::string::npos)
                << checked.err;
        } else {
            EXPECT_EQ(checked.err, "") << c.name;
            EXPECT_EQ(checked.out.rfind(path + ": ok, the bot " + c.verdict + "\n", 0), 0u) << checked.out;
        }
        testsupport::TempDir data{"autoplay"};
        std::ostringstream out, err;
        EXPECT_EQ(app::Main({"play", "--autoplay", "--level", path, "--levels", "1", "--data-dir", data.str(),
                             "--max-seconds", "120"},
                            out, err),
                  0)
            << err.str();
        EXPECT_NE(out.str().find("): " + std::string(c.verdict) + ", "), std::string::npos) << out.str();
    }
}

// With --json every file gets one object on standard output, errors and warnings in it, stderr quiet.
TEST_F(LevelCommand, CheckTellsEveryFileAsJson) {
    std::string good = Write("good.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n");
    std::string bad = Write("bad.csv", "Tower 0,Tower 1\nPlayer=10,Giant=3\n");
    std::string hopeless = Write("hopeless.csv", "Tower 0,Tower 1\nPlayer=10,Normal=50\nUpgrade=+=5,\n");
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"level", "check", good, bad, hopeless, "--json"}, out, err), 2);
    EXPECT_EQ(err.str(), "");
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> files;
    for (std::string line; std::getline(lines, line);)
        files.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(files.size(), 3u) << out.str();

    EXPECT_EQ(files[0]["file"], good);
    EXPECT_EQ(files[0]["warnings"].size(), 0u);
    EXPECT_EQ(files[0]["bot"]["won"], true);
    const nlohmann::json& solver = files[0]["solver"];
    EXPECT_EQ(solver["winnable"], true);
    EXPECT_EQ(solver["order"], nlohmann::json::parse(R"([{"drag": "beat 2:2", "hero": 20}])"));
    EXPECT_EQ(solver["winningFirstDrags"], 1);
    EXPECT_EQ(solver["obviousRuleWins"], true);

    EXPECT_EQ(files[1]["errors"], nlohmann::json::array({bad + ":2:2: unknown key 'Giant='"}));
    EXPECT_FALSE(files[1].contains("solver"));

    EXPECT_EQ(files[2]["solver"]["winnable"], false);
    EXPECT_EQ(files[2]["solver"]["firstDrags"], 1);
    EXPECT_EQ(files[2]["warnings"][0], "no order of drags wins (first drags: 1, positions searched: 1)");

    std::ostringstream readOut, readErr;
    EXPECT_EQ(app::Main({"level", "read", good, "--json"}, readOut, readErr), 2);
    EXPECT_EQ(readErr.str(),
              "floorfall: flag '--json' applies only to report and level check\nsee floorfall --help\n");
}

// Runs `command` with standard input fed from a pipe holding `text`.
template <class Command> Outcome FromPipe(const std::string& text, Command command) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    // The whole text is written before anything reads it, so it has to fit in the pipe's buffer; a
    // longer one would block here forever.
    EXPECT_EQ(write(pipeEnds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // The reader sees the end of the stream only when no write end is open, so this must come
    // before the command runs.
    close(pipeEnds[1]);
    // Keeps the real standard input under another descriptor, to be put back once the command is
    // done. Without that, later tests in this process would read from the used-up pipe.
    int savedInput = dup(STDIN_FILENO);
    dup2(pipeEnds[0], STDIN_FILENO);
    // Standard input now refers to the same read end, so this extra descriptor is no longer
    // needed.
    close(pipeEnds[0]);
    Outcome outcome = command();
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    return outcome;
}

// generate | read /dev/stdin: the read must take the whole stream from a pipe; so must the check, which
// reads it once for its checks and its bot alike.
TEST_F(LevelCommand, GenerateChainsIntoReadThroughStandardInput) {
    Outcome generated = Generate(kExample, 7);
    ASSERT_EQ(generated.status, 0) << generated.err;

    Outcome read = FromPipe(generated.out, [] { return Read("/dev/stdin"); });
    ASSERT_EQ(read.status, 0) << read.err;
    nlohmann::ordered_json towers = nlohmann::ordered_json::parse(read.out);
    Columns columns = ReadBack(generated.out);
    // Stops the test on a mismatch, since the loop indexes both lists by the same number.
    ASSERT_EQ(towers.size(), columns.size());
    for (size_t t = 0; t < columns.size(); ++t) {
        EXPECT_EQ(towers[t]["towerName"], "Tower " + std::to_string(t));
        // The command's JSON must list the same cells as the game's reader finds in the same text,
        // with empty cells left out in both.
        EXPECT_EQ(towers[t]["cells"].get<std::vector<std::string>>(), columns[t]);
    }

    // The first pipe is drained, so the text goes into a new one. A second read of the path would
    // find nothing left.
    Outcome checked = FromPipe(generated.out, [] { return Check({"/dev/stdin"}); });
    EXPECT_EQ(checked.status, 0);
    // An empty error stream rules out warnings as well as refusals, since both are written there.
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.out.rfind("/dev/stdin: ok, the bot won in ", 0), 0u) << checked.out;
}

} // namespace
