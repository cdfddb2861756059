// Every shipped level is won by the self-playing player, the difficulty grows along each list, and no
// enemy stands with a power of 0 (it would count as beaten before any fight).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

#include "app/HeadlessRunner.h"
#include "content/Game.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLists.h"
#include "content/levels/LevelSolver.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace {

// The outcome of one level. The defaults stand for a run that printed no result: not won, with 0
// moves.
struct Played {
    std::string name;
    bool won = false;
    int moves = 0;
    long long hero = 0;
    // First line of the run's output, shown when the level was not won.
    std::string line;
};

// A list that cannot be read marks the test as failed but still returns the names gathered so far,
// so callers must cope with a short or empty result.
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

// Averages the half-open range from `from` up to but not including `to`: 90 and 100 cover ten
// levels. `to` must be greater than `from` and no more than the size.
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
    // The checks at the end read up to index 99 as well as the first and last level, so a shorter
    // list must stop here.
    ASSERT_GE(names.size(), 100u) << list;
    std::vector<Played> levels;
    std::cout << "difficulty curve of " << list << " (level, moves, hero power at the end)\n";
    for (const std::string& name : names) {
        levels.push_back(PlayOnce(name));
        // Valid until the next push_back, which may move the elements.
        const Played& p = levels.back();
        std::cout << "  " << p.name << "  " << p.moves << "  " << p.hero << (p.won ? "" : "  NOT WON")
                  << "\n";
        // Does not stop at a lost level, so the whole curve is still printed.
        EXPECT_TRUE(p.won) << p.name << ": " << p.line;
    }
    EXPECT_EQ(levels.front().moves, 1) << "the first level teaches a single drag";
    // Compares the first ten levels with the 91st to 100th, not with the end of a longer list. A
    // mean of 2 moves at the start asks for more than 4 later.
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
// What a level is made of, as a player meets it: each kind of pickup (a lowering one is a trap), a lock
// on each kind, chests, pairs, the boss, raising pickups that come in together (their order matters), and a
// middle tower taken over before its last enemy falls (its last fight chooses the route).
std::set<std::string> Elements(const content::LevelLayout& layout) {
    std::set<std::string> found;
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        int raising = 0, floors = 0, enemies = 0;
        for (const content::LevelCell& cell : layout.columns[c].floors) {
            if (cell.kind != content::LevelCell::Kind::Upgrade) ++floors;
            if (cell.kind == content::LevelCell::Kind::Boss) found.insert("boss");
            if (cell.kind == content::LevelCell::Kind::Enemies) ++enemies;
            if (cell.enemies.size() == 2) found.insert("pair");
            if (cell.hasChest) found.insert("chest");
            if (cell.kind != content::LevelCell::Kind::Upgrade) continue;
            std::string sign = UpgradeTypeSign(cell.upgrade);
            bool lowers = cell.value < (cell.upgrade == UpgradeType::Multiple ? 1 : 0);
            if (lowers)
                found.insert("trap " + sign);
            else if (cell.hasLock)
                found.insert("lock " + sign);
            else
                found.insert(sign);
            raising += !lowers && !cell.hasLock;
        }
        if (raising >= 2) found.insert("together");
        bool middle = c > 0 && c + 1 < layout.columns.size();
        if (middle && enemies >= 2 && enemies > floors - 2) found.insert("short");
    }
    return found;
}

// The cells with the looks of the enemies left out, and their numbers unless `numbers`.
std::string Shape(const content::LevelLayout& layout, bool numbers) {
    std::ostringstream out;
    for (const content::LevelColumn& column : layout.columns) {
        for (const content::LevelCell& cell : column.floors) {
            out << static_cast<int>(cell.kind) << ":" << cell.enemies.size() << UpgradeTypeSign(cell.upgrade)
                << (cell.hasLock ? "L" : "") << (cell.hasChest ? "C" : "");
            if (numbers) {
                out << "=" << cell.power << "/" << cell.value << "/" << cell.lockStep << "/"
                    << cell.chestCoin;
                for (const content::EnemyPart& enemy : cell.enemies)
                    out << "/" << enemy.power;
            }
            out << "|";
        }
        out << ",";
    }
    return out.str();
}

struct Figures {
    std::string name;
    content::SolverResult solved;
    std::set<std::string> elements;
    size_t towers = 0;
    std::string shape, numbered;
};

std::vector<Figures> SolvedList(const std::string& list) {
    std::vector<Figures> levels;
    for (const std::string& name : ListedLevels(list)) {
        content::LevelLayout layout;
        std::string error;
        if (!content::LoadLevelFile(testsupport::SourceDataFolder() + "/levels/" + name + ".csv", layout,
                                    error)) {
            ADD_FAILURE() << error;
            continue;
        }
        levels.push_back({name, content::LevelSolver(layout).Solve(), Elements(layout), layout.columns.size(),
                          Shape(layout, false), Shape(layout, true)});
    }
    return levels;
}

double ShareLostByTheObviousRule(const std::vector<Figures>& levels, size_t from) {
    int lost = 0;
    for (size_t i = from - 1; i < levels.size(); ++i)
        lost += levels[i].solved.winnable && !levels[i].solved.obviousRuleWins;
    return lost / static_cast<double>(levels.size() - (from - 1));
}

// The decisions a list asks for, its bosses and the elements it brings in, as the solver finds them.
void CheckDecisions(const std::vector<Figures>& levels) {
    ASSERT_GE(levels.size(), 100u);
    for (const Figures& level : levels)
        EXPECT_TRUE(level.solved.solved && level.solved.winnable) << level.name;
    EXPECT_GE(ShareLostByTheObviousRule(levels, 11), 0.5);
    EXPECT_GE(ShareLostByTheObviousRule(levels, 31), 2.0 / 3);

    // The first session: one drag, then a level the same drag wins, then one new thing a level.
    EXPECT_EQ(levels[0].solved.order.size(), 1u);
    for (const content::SolverMove& move : levels[1].solved.order)
        EXPECT_EQ(move.kind, content::SolverMove::Kind::Beat)
            << levels[1].name << ": only the tutorial's drag";
    std::set<std::string> seen;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(levels[i].solved.obviousRuleWins) << levels[i].name;
        std::set<std::string> fresh;
        for (const std::string& e : levels[i].elements)
            if (seen.insert(e).second) fresh.insert(e);
        EXPECT_LE(fresh.size(), 1u) << levels[i].name << " teaches more than one thing";
    }

    for (size_t i = 0; i < levels.size(); ++i) {
        bool bossLevel = (i + 1) % 10 == 0;
        EXPECT_EQ(levels[i].elements.count("boss"), bossLevel ? 1u : 0u) << levels[i].name;
        if (!bossLevel || i < 2) continue;
        for (size_t before : {i - 1, i - 2}) {
            EXPECT_GT(levels[i].solved.power, levels[before].solved.power) << levels[i].name;
            EXPECT_GT(levels[i].solved.order.size(), levels[before].solved.order.size()) << levels[i].name;
        }
    }

    // Something new every ten levels up to the hundredth: an element, or two elements together for the
    // first time. An element first comes alone, in a small level.
    std::set<std::string> elements, together;
    for (size_t band = 0; band < 100; band += 10) {
        bool fresh = false;
        for (size_t i = band; i < band + 10; ++i) {
            const Figures& level = levels[i];
            std::vector<std::string> firsts;
            for (const std::string& e : level.elements)
                if (elements.insert(e).second) firsts.push_back(e);
            for (const std::string& a : level.elements)
                for (const std::string& b : level.elements)
                    if (a < b) fresh = together.insert(a + " + " + b).second || fresh;
            fresh = fresh || !firsts.empty();
            EXPECT_LE(firsts.size(), 1u)
                << level.name << " brings in " << firsts.size() << " elements at once";
            if (firsts.empty()) continue;
            EXPECT_TRUE(level.towers <= 4 && level.solved.order.size() <= 8)
                << level.name << " brings in " << firsts.front() << " in a level of " << level.towers
                << " towers and " << level.solved.order.size() << " drags";
        }
        EXPECT_TRUE(fresh) << "nothing new in levels " << band + 1 << " to " << band + 10;
    }
}

TEST(ShippedLevels, LevelsAskForDecisionsAndBringSomethingNewEveryTenLevels) {
    std::vector<Figures> all;
    for (const char* list : {"control.txt", "a.txt"}) {
        std::vector<Figures> levels = SolvedList(list);
        SCOPED_TRACE(list);
        CheckDecisions(levels);
        all.insert(all.end(), levels.begin(), levels.end());
    }
    // No level is another with its figures' looks changed, and most are laid out as no other.
    std::set<std::string> shapes;
    std::map<std::string, std::string> numbered;
    for (const Figures& level : all) {
        shapes.insert(level.shape);
        auto [it, fresh] = numbered.emplace(level.numbered, level.name);
        EXPECT_TRUE(fresh) << level.name << " is " << it->second << " with other looks";
    }
    EXPECT_GE(shapes.size(), 150u) << "distinct layouts among " << all.size() << " levels";
}

// Comparing with an empty list, not just its size, makes a failure print the label of each
// offending enemy.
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
