// Every shipped level is won by the self-playing player, the difficulty grows along each list, and no
// enemy stands with a power of 0 (it would count as beaten before any fight).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "app/HeadlessRunner.h"
#include "content/Game.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLists.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace {

struct Played {
    std::string name;
    bool won = false;
    int moves = 0;
    long long hero = 0;
    std::string line;
};

std::vector<std::string> ListedLevels(const std::string& list) {
    std::vector<std::string> names;
    std::string error;
    EXPECT_TRUE(content::ReadLevelList(testsupport::SourceDataFolder() + "/levels/" + list, names, error))
        << error;
    return names;
}

Played PlayOnce(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("floorfall-shipped-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::HeadlessOptions options;
    options.dataDir = dir.string();
    options.levelFile = testsupport::SourceDataFolder() + "/levels/" + name + ".csv";
    options.autoplay = true;
    options.levels = 1;
    std::istringstream in;
    std::ostringstream out, err;
    auto start = [](const app::HeadlessOptions& o, std::string& error) {
        return content::StartGame({testsupport::SourceDataFolder(), o.levelFile, o.sceneName}, error);
    };
    testsupport::RunBounded(options, start, in, out, err);
    std::filesystem::remove_all(dir);

    Played played;
    played.name = name;
    std::smatch m;
    std::string text = out.str();
    static const std::regex result(R"(level \d+ \([^)]*\): (\w+) in (\d+) moves?, hero (\d+))");
    if (std::regex_search(text, m, result)) {
        played.won = m[1] == "won";
        played.moves = std::stoi(m[2]);
        played.hero = std::stoll(m[3]);
    }
    played.line = text.substr(0, text.find('\n'));
    return played;
}

double MeanMoves(const std::vector<Played>& levels, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += levels[i].moves;
    return sum / static_cast<double>(to - from);
}

// Prints the curve a designer reads: moves per level and the hero's power at the end.
void CheckList(const std::string& list) {
    testsupport::TestWorld world; // a quiet log; each level runs in a world of its own
    std::vector<std::string> names = ListedLevels(list);
    ASSERT_GE(names.size(), 100u) << list;
    std::vector<Played> levels;
    std::cout << "difficulty curve of " << list << " (level, moves, hero power at the end)\n";
    for (const std::string& name : names) {
        levels.push_back(PlayOnce(name));
        const Played& p = levels.back();
        std::cout << "  " << p.name << "  " << p.moves << "  " << p.hero << (p.won ? "" : "  NOT WON")
                  << "\n";
        EXPECT_TRUE(p.won) << p.name << ": " << p.line;
    }
    EXPECT_EQ(levels.front().moves, 1) << "the first level teaches a single drag";
    EXPECT_GT(MeanMoves(levels, 90, 100), 2 * MeanMoves(levels, 0, 10)) << "later levels take more moves";
    EXPECT_GT(levels.back().hero, 100 * levels.front().hero);
}

// "a_013 3:2 Normal=0" for each enemy of power 0 in the listed levels.
std::vector<std::string> EnemiesOfPowerZero(const std::string& list) {
    std::vector<std::string> found;
    for (const std::string& name : ListedLevels(list)) {
        content::LevelLayout layout;
        std::string error;
        std::string path = testsupport::SourceDataFolder() + "/levels/" + name + ".csv";
        if (!content::LoadLevelFile(path, layout, error)) {
            ADD_FAILURE() << error;
            continue;
        }
        for (size_t c = 0; c < layout.columns.size(); ++c)
            for (size_t f = 0; f < layout.columns[c].floors.size(); ++f)
                for (const content::EnemyPart& enemy : layout.columns[c].floors[f].enemies)
                    if (enemy.power == 0)
                        found.push_back(name + " " + std::to_string(f + 2) + ":" + std::to_string(c + 1) +
                                        " " + enemy.look + "=0");
    }
    return found;
}

TEST(ShippedLevels, NoEnemyHasPowerZero) {
    for (const char* list : {"control.txt", "a.txt"})
        EXPECT_EQ(EnemiesOfPowerZero(list), std::vector<std::string>{}) << list;
}

TEST(ShippedLevels, ControlListIsWinnableAndGrowsHarder) {
    CheckList("control.txt");
}
TEST(ShippedLevels, AListIsWinnableAndGrowsHarder) {
    CheckList("a.txt");
}

} // namespace
