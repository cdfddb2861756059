// Levels past the end of a list: made from the designs of its last ten, the same for a number wherever it
// is made, proven by the solver, with the boss and the chest where the map strip shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "content/levels/EndlessLevels.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLists.h"
#include "content/levels/LevelSolver.h"
#include "core/LevelData.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace {

// The shipped designs of one list, beside its shipped level texts.
content::EndlessLevels ShippedEndless(const std::vector<std::string>& names) {
    std::string folder = testsupport::SourceDataFolder(), error;
    std::vector<std::string> texts;
    for (const std::string& name : names) {
        texts.emplace_back();
        EXPECT_TRUE(content::CheckLevelFile(content::LevelFilePath(folder, name), texts.back(), error))
            << error;
    }
    content::EndlessLevels endless;
    EXPECT_TRUE(content::EndlessLevels::Load(folder, names, texts, endless, error)) << error;
    return endless;
}

bool Has(const content::LevelLayout& layout, bool (*what)(const content::LevelCell&)) {
    for (const content::LevelColumn& column : layout.columns)
        for (const content::LevelCell& cell : column.floors)
            if (what(cell)) return true;
    return false;
}

TEST(EndlessLevels, PastTheListEachLevelIsProvenAndTheMapStripTellsTheTruth) {
    testsupport::TestWorld world;
    LevelData lists;
    std::string error;
    ASSERT_TRUE(content::ReadLevelLists(testsupport::SourceDataFolder(), lists, error)) << error;
    for (const auto* names : {&lists.controlVarientLevels, &lists.aVarientLevels}) {
        content::EndlessLevels endless = ShippedEndless(*names);
        ASSERT_TRUE(endless.Endless());
        int listed = endless.Listed();
        std::set<std::string> texts;
        for (int number = listed + 1; number <= listed + 100; ++number) {
            content::EndlessLevels::Made made = endless.Make(number);
            EXPECT_FALSE(made.fallback) << "level " << number << ": " << made.solved << " of " << made.tries
                                        << " seeds shaped as designed";
            content::LevelLayout layout;
            ASSERT_TRUE(content::ParseLevelText(made.text, "endless", layout, error)) << error;
            content::SolverResult solved = content::LevelSolver(layout).Solve();
            EXPECT_TRUE(solved.winnable) << "level " << number << ":\n" << made.text;
            bool boss = Has(
                layout, [](const content::LevelCell& c) { return c.kind == content::LevelCell::Kind::Boss; });
            bool chest = Has(layout, [](const content::LevelCell& c) { return c.hasChest; });
            EXPECT_EQ(boss, number % 10 == 0) << "level " << number;
            EXPECT_EQ(chest, number % 10 == 5) << "level " << number;
            EXPECT_EQ(endless.Make(number).text, made.text) << "level " << number << " is everyone's";
            // Harder in steps: a tower more before the design's own every thirty levels.
            EXPECT_EQ(layout.columns.size(),
                      endless.SourceOf(number).design.towerDatas.size() + endless.WarmUps(number))
                << "level " << number;
            texts.insert(made.text);
        }
        EXPECT_EQ(texts.size(), 100u) << "no two numbers play the same level";
        // Harder in steps: the same design's powers double from one ten to the next, up to the ceiling.
        const auto& source = endless.SourceOf(listed + 1);
        EXPECT_EQ(endless.Factor(source, listed + 1), 2.0f);
        EXPECT_EQ(endless.Factor(source, listed + 11), 4.0f);
        EXPECT_EQ(endless.Factor(source, listed + 10), 2.0f);
        EXPECT_LE(endless.Factor(source, 1000000), content::EndlessLevels::kCeiling);
    }
}

struct Folder {
    testsupport::TempDir dir{"endless"};
    std::vector<std::string> names, texts;
    // Ten levels of one drag each; `designs` of them (the last ones) with a design beside them.
    Folder(int designs, const std::string& design) {
        std::filesystem::create_directories(dir.path() / "designs");
        for (int i = 1; i <= 10; ++i) {
            names.push_back("l" + std::to_string(i));
            texts.push_back("Tower 0,Tower 1\nPlayer=10,Normal=" + std::to_string(i) + "\n");
            if (i > 10 - designs) std::ofstream(dir.path() / "designs" / (names.back() + ".json")) << design;
        }
    }
};

const char* kEasy = R"({"boss": false, "towers": [{"floors": [{"kind": "Start", "value": 10}]},
                                   {"floors": [{"kind": "Enemy", "value": 4, "pair": false}]}]})";
const char* kNeverWon = R"({"towers": [{"floors": [{"kind": "Start", "value": 10}]},
                                       {"floors": [{"kind": "Enemy", "value": 400}]}]})";

TEST(EndlessLevels, AListWithoutItsDesignsLoopsAndABadDesignIsNamed) {
    testsupport::TestWorld world;
    struct Case {
        int designs;
        const char* design;
        bool loads, endless;
        std::string error; // after the design's path
    };
    const Case cases[] = {
        {0, kEasy, true, false, ""},
        {9, kEasy, true, false, ""}, // one missing: the list loops as it would without any
        {10, kEasy, true, true, ""},
        {10, "{\"towers\": 3}", false, false, ": expected an array, found number (at towers)"},
    };
    for (const Case& c : cases) {
        Folder folder(c.designs, c.design);
        content::EndlessLevels endless;
        std::string error;
        EXPECT_EQ(content::EndlessLevels::Load(folder.dir.str(), folder.names, folder.texts, endless, error),
                  c.loads)
            << c.designs;
        EXPECT_EQ(endless.Endless(), c.endless) << c.designs;
        if (c.loads) continue;
        EXPECT_EQ(error, folder.dir.str() + "/designs/l1.json" + c.error);
    }
}

TEST(EndlessLevels, ALevelNoSeedWinsFallsBackToItsShippedLevel) {
    testsupport::TestWorld world;
    Folder folder(10, kNeverWon);
    content::EndlessLevels endless;
    std::string error;
    ASSERT_TRUE(content::EndlessLevels::Load(folder.dir.str(), folder.names, folder.texts, endless, error));
    content::EndlessLevels::Made made = endless.Make(17);
    EXPECT_TRUE(made.fallback);
    EXPECT_EQ(made.tries, content::EndlessLevels::kSeeds);
    EXPECT_EQ(made.text, folder.texts[6]) << "level 17 stands where level 7 stood in its ten";

    Folder easy(10, kEasy);
    ASSERT_TRUE(content::EndlessLevels::Load(easy.dir.str(), easy.names, easy.texts, endless, error));
    made = endless.Make(17);
    EXPECT_FALSE(made.fallback);
    EXPECT_EQ(made.seed, 17u);
    content::LevelLayout layout;
    ASSERT_TRUE(content::ParseLevelText(made.text, "endless", layout, error)) << error;
    // Its powers doubled past the list, the hero's 10 and the enemy's 4, with a tower before it whose
    // enemies and + bring the hero from a lower start up to the 20 the design meant.
    ASSERT_EQ(layout.columns.size(), 3u) << made.text;
    int reached = layout.columns[0].floors.at(0).power, enemies = 0;
    for (const content::LevelCell& cell : layout.columns[1].floors) {
        for (const content::EnemyPart& enemy : cell.enemies)
            reached += enemy.power;
        if (cell.kind == content::LevelCell::Kind::Upgrade) reached += static_cast<int>(cell.value);
        enemies += cell.kind == content::LevelCell::Kind::Enemies;
    }
    EXPECT_EQ(reached, 20) << made.text;
    EXPECT_GE(enemies, 2) << made.text;
    ASSERT_EQ(layout.columns[2].floors.at(0).enemies.size(), 1u) << made.text;
    EXPECT_EQ(layout.columns[2].floors[0].enemies[0].power, 8) << made.text;
    EXPECT_EQ(endless.WarmUps(17), 1);
    EXPECT_EQ(endless.WarmUps(41), 2) << "one more every thirty levels";
    EXPECT_EQ(endless.WarmUps(100000), content::EndlessLevels::kMostWarmUps);
}

} // namespace
