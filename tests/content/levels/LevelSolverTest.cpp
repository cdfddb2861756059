// The solver on level files small enough to know the answer by hand; each answer was played through the
// game with drag-hero scripts and came out the same, power for power.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelSolver.h"

using content::OrderText;
using content::SolverResult;

namespace {

SolverResult SolveText(const std::string& text) {
    content::LevelLayout layout;
    std::string error;
    EXPECT_TRUE(content::ParseLevelText(text, "solve.csv", layout, error)) << error;
    return content::LevelSolver(layout).Solve();
}

TEST(LevelSolver, FindsTheOrderThatWins) {
    struct Case {
        const char* name;
        const char* text;
        bool winnable;
        const char* order; // the order found, which the game plays to the same end
        int power;
        int winningFirst, first;
        bool obvious;
    };
    const Case cases[] = {
        // The x3 raises the number most, but only after the +10 does it reach the boss: 60, not 40.
        {"plus before times", "Tower 0,Tower 1\nPlayer=10,Boss=50\nUpgrade=+=10,\nUpgrade=x=3,\n", true,
         "take 3:1, take 4:1, beat 2:2", 110, 1, 2, false},
        // The x2 waits for the first fight; taken at once it doubles too little (52 against the boss's 60).
        {"times saved for later",
         "Tower 0,Tower 1,Tower 2\nPlayer=10,,Boss=60\nUpgrade=x=2,,\n,Normal=9,\n,Normal=18,\n,Normal=5,\n",
         true, "beat 4:2, take 3:1, beat 5:2, beat 6:2, beat 2:3", 121, 2, 3, false},
        // The locked +20 is needed: its key comes after one floor has gone, so the hero steps back for it.
        {"lock needed",
         "Tower 0,Tower 1,Tower 2\nPlayer=10,,Boss=40\nUpgrade=+=20/Lock=1,,\n,Normal=5,\n,Normal=8,\n", true,
         "beat 4:2, back to 1, key 3:1, take 3:1, beat 5:2, beat 2:3", 83, 2, 2, false},
        // A lock brought in by a take-over counts the floors gone from then on.
        {"lock of a taken tower",
         "Tower 0,Tower 1,Tower "
         "2\nPlayer=10,Normal=5,\n,,\n,Upgrade=+=100/Lock=1,Normal=3\n,,Normal=4\n,,Boss=100\n",
         true, "beat 2:2, beat 4:3, beat 5:3, key 4:2, take 4:2, beat 6:3", 222, 1, 1, true},
        {"too strong", "Tower 0,Tower 1\nPlayer=10,Boss=50\nUpgrade=+=5,\n", false, "", 0, 0, 1, false},
        // Taken over at a single floor, a tower has nothing to insert its upgrades above.
        {"upgrades of a single floor",
         "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=5,Boss=30\n,Upgrade=+=20,\n", false, "", 0, 0, 1, false},
        {"a tie wins", "Tower 0,Tower 1\nPlayer=10,Boss=10\n", true, "beat 2:2", 20, 1, 1, true},
        // The game's own single-precision arithmetic: 0.7 x 10 is 7 there, not 6.
        {"float arithmetic", "Tower 0,Tower 1\nPlayer=10,Boss=7\nUpgrade=x=0.7,\n", true,
         "take 3:1, beat 2:2", 14, 2, 2, true},
        // Enemies of power 0 count as beaten: a win over the one above 0 ends the level.
        {"zeros stand for nothing", "Tower 0,Tower 1\nPlayer=3,Normal=0\n,Normal=0\n,Normal=3\n,Boss=0\n",
         true, "beat 2:2, beat 3:2", 3, 4, 4, true},
        {"won before any drag", "Tower 0,Tower 1\nPlayer=3,Normal=0\n", true, "", 3, 0, 0, true},
    };
    for (const Case& c : cases) {
        SolverResult result = SolveText(c.text);
        EXPECT_TRUE(result.solved) << c.name;
        EXPECT_EQ(result.winnable, c.winnable) << c.name;
        EXPECT_EQ(OrderText(result.order), c.order) << c.name;
        if (c.winnable) {
            EXPECT_EQ(result.power, c.power) << c.name;
        }
        EXPECT_EQ(result.winningFirstDrags, c.winningFirst) << c.name;
        EXPECT_EQ(result.firstDrags, c.first) << c.name;
        EXPECT_EQ(result.obviousRuleWins, c.obvious) << c.name;
    }
}

// The obvious rule takes the pickup that raises the number most, then beats the weakest floor.
TEST(LevelSolver, PlaysTheObviousRuleUntilItIsStuck) {
    SolverResult plus = SolveText("Tower 0,Tower 1\nPlayer=10,Boss=50\nUpgrade=+=10,\nUpgrade=x=3,\n");
    EXPECT_EQ(OrderText(plus.obviousOrder), "take 4:1, take 3:1");
    EXPECT_EQ(plus.obviousOrder.back().power, 40);
    // A pickup that lowers the number is left alone.
    SolverResult trap = SolveText("Tower 0,Tower 1\nPlayer=10,\nUpgrade=x=0.5,\n,Normal=4\n,Boss=14\n");
    EXPECT_TRUE(trap.obviousRuleWins);
    EXPECT_EQ(OrderText(trap.obviousOrder), "beat 4:2, beat 5:2");
}

// Memoisation and the power bounds keep a wide level small: eight pickups on the hero's tower and nine
// enemy floors make some 10^14 orders, of which the search looks at fewer than half a million
// positions, to a boss of 400 that some order beats and to one of 440 that none does.
TEST(LevelSolver, AWideLevelIsSearchedInFewPositions) {
    for (int boss : {400, 440}) {
        std::string text = "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=5,Boss=" + std::to_string(boss) + "\n";
        for (int i = 0; i < 8; ++i)
            text += std::string(i % 2 ? "Upgrade=x=1.5" : "Upgrade=+=3") +
                    ",Normal=" + std::to_string(6 + i) + ",\n";
        SolverResult result = SolveText(text);
        EXPECT_TRUE(result.solved) << boss;
        EXPECT_EQ(result.winnable, boss == 400) << boss;
        EXPECT_LT(result.positions, 500000) << boss;
    }
}

// A position holds a tower's floors as the bits of one word: a wider tower is not searched.
TEST(LevelSolver, GivesUpOnATowerOfMoreThan64EnemyFloors) {
    std::string text = "Tower 0,Tower 1\nPlayer=10,Normal=1\n";
    for (int i = 0; i < 64; ++i)
        text += ",Normal=1\n";
    SolverResult result = SolveText(text);
    EXPECT_FALSE(result.solved);
    EXPECT_FALSE(result.winnable);
}

// Every shipped level is won by some order, found in a few dozen positions.
TEST(LevelSolver, SolvesEveryShippedLevel) {
    namespace fs = std::filesystem;
    int levels = 0;
    for (const auto& entry : fs::directory_iterator(std::string(FLOORFALL_SOURCE_DIR) + "/data/levels")) {
        if (entry.path().extension() != ".csv") continue;
        content::LevelLayout layout;
        std::string error;
        ASSERT_TRUE(content::LoadLevelFile(entry.path().string(), layout, error)) << error;
        SolverResult result = content::LevelSolver(layout).Solve();
        EXPECT_TRUE(result.solved && result.winnable) << entry.path();
        EXPECT_LT(result.positions, 1000) << entry.path();
        ++levels;
    }
    EXPECT_EQ(levels, 200);
}

} // namespace
