// The level generator: enemy prices, upgrade moves, the shuffle and the level text.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "content/levels/CSVCreator.h"
#include "content/levels/CSVReader.h"
#include "core/VesslyFunction.h"
#include "platform/engine/Random.h"
#include "tests/support/TestWorld.h"

namespace {

using ItemType = CSVCreator::ItemType;
using Floor = CSVCreator::CSV_FloorData;
using Floors = std::vector<Floor>;

// `tag` travels in className so tests can follow an entry through moves and shuffles.
Floor F(ItemType type, float value = 0, const char* tag = "") {
    Floor floor;
    // The priced flag keeps its default, so CalculateItems may overwrite the value given to a Null
    // entry, unless that entry is the first of its sequence.
    floor.upgradeType = type;
    floor.value = value;
    floor.className = tag;
    return floor;
}

CSVCreator Level(std::vector<Floors> towers) {
    CSVCreator creator;
    // Each list holds a tower's floors from the bottom up, the order in which the text writes its
    // rows. Tower names start empty, since the text numbers its columns itself.
    for (Floors& floors : towers)
        creator.towerDatas.push_back({"", std::move(floors)});
    return creator;
}

std::vector<std::vector<std::string>> Tags(const CSVCreator& creator) {
    std::vector<std::vector<std::string>> tags;
    for (const auto& tower : creator.towerDatas) {
        // A tower without floors still gets its own empty list, so a tower that was emptied shows
        // up in the comparison instead of shifting the ones after it.
        tags.emplace_back();
        for (const Floor& floor : tower.floorDatas)
            tags.back().push_back(floor.className);
    }
    return tags;
}

std::string Describe(const Floors& floors) {
    std::string text;
    for (const Floor& floor : floors)
        text += std::string(CSVCreator::ItemTypeName(floor.upgradeType)) + " " +
                CSVCreator::FloatText(floor.value) + "; ";
    return text;
}

TEST(CSVCreator, OneStepOfTheRunningPower) {
    testsupport::TestWorld world;
    struct Case {
        ItemType type;
        float value, total, result;
    };
    // An enemy adds its price to the power, 9 on 10 giving 19, and Percent adds a share of it, 50
    // % of 10 being 5. End and a number outside the enum leave the power alone, whatever value
    // comes with them.
    const Case cases[] = {
        {ItemType::Null, 9, 10, 19},
        {ItemType::Start, 10, 0, 10},
        {ItemType::Add, 5, 10, 15},
        {ItemType::Multiple, 2, 10, 20},
        {ItemType::Percent, 50, 10, 15},
        {ItemType::End, 99, 10, 10},
        {static_cast<ItemType>(9), 99, 10, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVCreator::CalculateItemType(c.type, c.value, c.total), c.result)
            << CSVCreator::ItemTypeName(c.type) << " " << c.value << " on " << c.total;
}

// Over many seeds every enemy price in its range turns up, and nothing outside it.
TEST(CSVCreator, EnemiesArePricedBelowTheRunningPower) {
    testsupport::TestWorld world;
    struct Case {
        const char* what;
        Floors sequence;
        size_t enemy;               // the entry whose price is watched
        std::set<float> prices;     // every price the rules allow
        std::set<float> lastTotals; // totalValue of the last entry, one per price
    };
    // R is what is taken off the running power to price an enemy. The ranges here fit a tenth to a
    // fifth of the power, both truncated, with the upper end left out: at 54 that is 5 to 9, so
    // prices run from 49 down to 45. In the first case the price is 9 and the power becomes 19;
    // the next price is 17 or 18, the power 36 or 37, and the last total 17 + 36 = 53 or 18 + 37 =
    // 55.
    const Case cases[] = {
        {"first enemy after Start 10: R is 1",
         {F(ItemType::Start, 10), F(ItemType::Null), F(ItemType::Null)},
         1,
         {9},
         {53, 55}},
        // 19 - R with 1 <= R < 3; the last total is its price plus the power after it.
        {"second enemy at 19",
         {F(ItemType::Start, 10), F(ItemType::Null), F(ItemType::Null)},
         2,
         {17, 18},
         {53, 55}},
        {"below 5 nothing is taken", {F(ItemType::Start, 4), F(ItemType::Null)}, 1, {4}, {12}},
        {"at 7 the range is [0, 1)", {F(ItemType::Start, 7), F(ItemType::Null)}, 1, {7}, {21}},
        {"at 100 R runs 10 to 19",
         {F(ItemType::Start, 100), F(ItemType::Null)},
         1,
         {81, 82, 83, 84, 85, 86, 87, 88, 89, 90},
         {}},
        // 10 + 2 = 12, x3 = 36, +50 % = 54, End keeps 54: R in [5, 10).
        {"upgrades and End feed the power",
         {F(ItemType::Start, 10), F(ItemType::Add, 2), F(ItemType::Multiple, 3), F(ItemType::Percent, 50),
          F(ItemType::End), F(ItemType::Null)},
         5,
         {45, 46, 47, 48, 49},
         {}},
        {"the first entry keeps its own value", {F(ItemType::Null, 5), F(ItemType::Null)}, 0, {5}, {15}},
        {"a one-entry sequence", {F(ItemType::Start, 10)}, 0, {10}, {20}},
    };
    for (const Case& c : cases) {
        std::set<float> prices, lastTotals;
        // The seeds are fixed, so a failure repeats. Comparing whole sets catches a price that
        // never turns up as well as one outside the range; the widest case has ten prices, which
        // 300 draws cover with ease.
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            engine::Random::InitState(seed);
            Floors data = c.sequence;
            CSVCreator::CalculateItems(data);
            prices.insert(data[c.enemy].value);
            lastTotals.insert(data.back().totalValue);
        }
        EXPECT_EQ(prices, c.prices) << c.what;
        // An empty set means that the case makes no statement about the last total, not that none
        // is expected.
        if (!c.lastTotals.empty()) {
            EXPECT_EQ(lastTotals, c.lastTotals) << c.what;
        }
    }
}

TEST(CSVCreator, RunningTotalsAndClearing) {
    testsupport::TestWorld world;
    engine::Random::InitState(3);
    Floors data = {F(ItemType::Start, 10), F(ItemType::Null), F(ItemType::Add, 5), F(ItemType::End, 7)};
    CSVCreator::CalculateItems(data);
    // 10, then 10 + 9, then 19 + 5; the last entry is its value on top of the power.
    EXPECT_EQ(data[0].totalValue, 10);
    EXPECT_EQ(data[1].totalValue, 19);
    EXPECT_EQ(data[2].totalValue, 24);
    // End leaves the power at 24, yet its own value still counts in the last total: 24 + 7.
    EXPECT_EQ(data[3].totalValue, 31);

    // Clearing undoes the walk: totals go back to 0, and so do the prices the walk gave to
    // enemies. Values that the walk didn't set must survive, or a second walk would start from
    // different input.
    CSVCreator::ClearItems(data);
    for (const Floor& floor : data)
        EXPECT_EQ(floor.totalValue, 0);
    EXPECT_EQ(data[1].value, 0) << "an enemy's price is cleared";
    EXPECT_EQ(data[0].value, 10) << "the designer's values stay";
    EXPECT_EQ(data[2].value, 5);
    EXPECT_EQ(data[3].value, 7);

    // An enemy the designer priced keeps its price through the walk and the clearing.
    Floors priced = {F(ItemType::Start, 10), F(ItemType::Null, 25), F(ItemType::Null)};
    // The flag tells a price set by hand from one left by an earlier walk, as the value alone
    // can't. The walk then goes on from it: 10 + 25 = 35.
    priced[1].priced = true;
    CSVCreator::CalculateItems(priced);
    EXPECT_EQ(priced[1].value, 25);
    EXPECT_EQ(priced[1].totalValue, 35);
    EXPECT_GE(priced[2].value, 28) << "priced from 35, less 3 to 6";
    EXPECT_LE(priced[2].value, 32);
    CSVCreator::ClearItems(priced);
    EXPECT_EQ(priced[1].value, 25);
    EXPECT_EQ(priced[2].value, 0);
}

// A hero past the int range must not turn its next enemy into nonsense.
TEST(CSVCreator, PricesPastTheIntRangeStayInProportion) {
    testsupport::TestWorld world;
    // INT_MAX has no exact float and rounds up to 2^31.
    const float kMax = static_cast<float>(INT_MAX);
    const Floors sequences[] = {
        {F(ItemType::Start, 3e9f), F(ItemType::Null)},
        {F(ItemType::Start, 1e38f), F(ItemType::Multiple, 1e10f), F(ItemType::Null)}, // infinite power
    };
    for (const Floors& sequence : sequences) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            engine::Random::InitState(seed);
            Floors data = sequence;
            CSVCreator::CalculateItems(data);
            float price = data.back().value;
            // The power is held to the int range before an enemy is priced from it, even when it
            // is infinite. Taking off a tenth to a fifth leaves 0.8 to 0.9 of that limit, and the
            // bounds add a hundredth of slack on each side.
            EXPECT_GT(price, 0.79f * kMax) << Describe(data);
            EXPECT_LT(price, 0.91f * kMax) << Describe(data);
        }
    }
}

TEST(CSVCreator, StrayUpgradesMoveToThePreviousTower) {
    testsupport::TestWorld world;
    using Tagged = std::vector<std::vector<std::string>>;
    struct Case {
        const char* what;
        std::vector<Floors> towers;
        Tagged after;
    };
    const ItemType N = ItemType::Null, S = ItemType::Start, A = ItemType::Add, M = ItemType::Multiple,
                   P = ItemType::Percent, E = ItemType::End;
    // An upgrade with a fight or an empty floor above it moves to the end of the previous tower,
    // while the unbroken run of upgrades on top stays. In n1, a, n2, m, p the a lies below n2 and
    // moves; m and p have nothing else above them. A tower of nothing but upgrades gives up its
    // bottom entry, as in the second case.
    const Case cases[] = {
        {"Add below an enemy moves, the top run stays",
         {{F(S, 10, "s")}, {F(N, 0, "n1"), F(A, 1, "a"), F(N, 0, "n2"), F(M, 2, "m"), F(P, 3, "p")}},
         {{"s", "a"}, {"n1", "n2", "m", "p"}}},
        {"an all-upgrade tower hands down only its bottom entry",
         {{F(S, 10, "s")}, {F(A, 1, "a"), F(M, 2, "m"), F(P, 3, "p")}},
         {{"s", "a"}, {"m", "p"}}},
        {"End is not an upgrade: upgrades below it move",
         {{F(S, 10, "s")}, {F(M, 2, "m"), F(E, 0, "e")}},
         {{"s", "m"}, {"e"}}},
        {"the first tower is never scanned",
         {{F(A, 1, "a"), F(S, 10, "s")}, {F(N, 0, "n")}},
         {{"a", "s"}, {"n"}}},
        {"moves append in order, tower by tower",
         {{F(S, 10, "s")},
          {F(N, 0, "n1"), F(A, 1, "a1"), F(A, 2, "a2"), F(N, 0, "n2")},
          {F(P, 3, "p"), F(N, 0, "n3")}},
         {{"s", "a1", "a2"}, {"n1", "n2", "p"}, {"n3"}}},
        {"a one-entry tower of an upgrade empties", {{F(S, 10, "s")}, {F(A, 1, "a")}}, {{"s", "a"}, {}}},
        {"a tower without floors is skipped",
         {{F(S, 10, "s")}, {}, {F(A, 1, "a"), F(N, 0, "n")}},
         {{"s"}, {"a"}, {"n"}}},
    };
    for (const Case& c : cases) {
        CSVCreator creator = Level(c.towers);
        // Towers are worked in order from the second, and one already passed isn't looked at
        // again. In the last case the empty tower receives a and keeps it, though a tower that
        // holds just one upgrade would have handed it down on its own turn.
        creator.CalculateUpgrade();
        EXPECT_EQ(Tags(creator), c.after) << c.what;
    }
}

TEST(CSVCreator, ShuffleKeepsFightsBelowTheRest) {
    testsupport::TestWorld world;
    std::set<std::vector<std::string>> orders;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        // The extra tower makes the first one not the last, because the last tower also has its
        // strongest fight moved up, which would disturb the plain shuffle watched here. Start
        // counts as a fight and belongs to the lower half.
        CSVCreator creator = Level(
            {{F(ItemType::Add, 1, "add"), F(ItemType::Null, 4, "n1"), F(ItemType::End, 0, "end"),
              F(ItemType::Null, 6, "n2"), F(ItemType::Start, 10, "start"), F(ItemType::Multiple, 2, "x")},
             {F(ItemType::Null, 1, "last")}});
        creator.ShuffleFloor();
        std::vector<std::string> tower = Tags(creator)[0];
        // Asserted, not merely expected: the ranges below step three entries in from the start and
        // would run past the end of a shorter tower.
        ASSERT_EQ(tower.size(), 6u);
        EXPECT_EQ(std::multiset<std::string>(tower.begin(), tower.begin() + 3),
                  (std::multiset<std::string>{"n1", "n2", "start"}));
        EXPECT_EQ(std::multiset<std::string>(tower.begin() + 3, tower.end()),
                  (std::multiset<std::string>{"add", "end", "x"}));
        orders.insert(tower);
    }
    // Three entries have 6 orders, so shuffling one half alone could give no more than 6. Both
    // halves together have 36, which puts more than 10 within reach of 40 seeds.
    EXPECT_GT(orders.size(), 10u) << "both halves are shuffled";

    // Asked to, the shuffle keeps the empty floors right above the fights, below every upgrade.
    std::set<std::vector<std::string>> upgrades;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        CSVCreator creator =
            Level({{F(ItemType::Start, 10)},
                   {F(ItemType::Null, 4, "n"), F(ItemType::Add, 1, "add"), F(ItemType::End, 0, "end1"),
                    F(ItemType::Multiple, 2, "x"), F(ItemType::End, 0, "end2")}});
        creator.emptyFloorsFirst = true;
        // With one fight, two empty floors and two upgrades, the fight takes index 0, the empty
        // floors 1 and 2, and the upgrades 3 and 4.
        creator.ShuffleFloor();
        std::vector<std::string> tower = Tags(creator)[1];
        ASSERT_EQ(tower.size(), 5u);
        EXPECT_EQ(std::multiset<std::string>(tower.begin() + 1, tower.begin() + 3),
                  (std::multiset<std::string>{"end1", "end2"}));
        upgrades.insert({tower.begin() + 3, tower.end()});
    }
    EXPECT_EQ(upgrades.size(), 2u) << "the upgrades are still shuffled";
}

TEST(CSVCreator, LastTowerEndsOnItsStrongestFight) {
    testsupport::TestWorld world;
    std::set<std::string> lastOfTied, lastOfNone;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        engine::Random::InitState(seed);
        CSVCreator strongest = Level({{F(ItemType::Start, 10)},
                                      {F(ItemType::Null, 5, "5"), F(ItemType::Null, 30, "30"),
                                       F(ItemType::Add, 2, "add"), F(ItemType::Null, 12, "12")}});
        strongest.ShuffleFloor();
        // Index 2 is the top of the three fights. The strongest one goes there and not to the top
        // of the tower, as the upgrade stays above all fights.
        EXPECT_EQ(Tags(strongest)[1][2], "30");
        EXPECT_EQ(Tags(strongest)[1][3], "add");

        // Ties and a tower with nothing above 0: the entry that wins is the first in shuffled order.
        Floors tied = {F(ItemType::Null, 7, "a"), F(ItemType::Null, 3, "b"), F(ItemType::Null, 7, "c")};
        Floors none = {F(ItemType::Null, -5, "a"), F(ItemType::Null, 0, "b"), F(ItemType::Start, -1, "c")};
        for (const Floors* floors : {&tied, &none}) {
            // Shuffling a copy from the same seed shows the order ShuffleFloor reaches before it
            // picks the strongest. This relies on the one-floor first tower and the missing
            // upgrades using no random draws; a change there would shift the order and break the
            // expectation.
            engine::Random::InitState(seed);
            Floors shuffled = *floors;
            Vessly::VesslyFunction::Shuffle(shuffled);
            std::string expected = shuffled[0].className;
            // Two of the three entries are worth 7, so when the first in shuffled order isn't, the
            // second must be. The order b, a, c makes a the winner.
            if (floors == &tied)
                expected = shuffled[0].value == 7 ? shuffled[0].className : shuffled[1].className;

            engine::Random::InitState(seed);
            CSVCreator creator = Level({{F(ItemType::Start, 10)}, *floors});
            creator.ShuffleFloor();
            std::string last = Tags(creator)[1].back();
            EXPECT_EQ(last, expected) << Describe(creator.towerDatas[1].floorDatas);
            (floors == &tied ? lastOfTied : lastOfNone).insert(last);
        }
    }
    // The 3 never wins against the two 7s. With nothing above 0 the values don't matter, so even
    // the -5 can end on top.
    EXPECT_EQ(lastOfTied, (std::set<std::string>{"a", "c"}));
    EXPECT_EQ(lastOfNone, (std::set<std::string>{"a", "b", "c"}));

    CSVCreator noFight =
        Level({{F(ItemType::Start, 10)}, {F(ItemType::Add, 1, "add"), F(ItemType::End, 0, "end")}});
    noFight.ShuffleFloor();
    std::vector<std::string> rest = Tags(noFight)[1];
    EXPECT_EQ(std::set<std::string>(rest.begin(), rest.end()), (std::set<std::string>{"add", "end"}))
        << "a last tower without fights is only shuffled";
}

TEST(CSVCreator, FloatText) {
    testsupport::TestWorld world;
    struct Case {
        float value;
        const char* text;
    };
    // Numbers are written without an exponent and without needless zeros, and negative zero loses
    // its sign. 16777216 keeps the seven digits 1677722 and gets a zero for the eighth. 99999999
    // has no exact float: it is already 100000000 before it is turned into text.
    const Case cases[] = {
        {120, "120"},
        {2.5f, "2.5"},
        {1234567, "1234567"},
        {12345678.0f, "12345680"}, // seven digits kept, the rest written as zeros
        {16777216.0f, "16777220"},
        {2147483648.0f, "2147484000"},
        {0, "0"},
        {-0.0f, "0"},
        {-4, "-4"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.3333333"},
        {0.001f, "0.001"},
        {1e-5f, "0.00001"},
        {9999999, "9999999"},
        {99999999.0f, "100000000"},
        {INFINITY, "inf"},
        {-INFINITY, "-inf"},
        {NAN, "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVCreator::FloatText(c.value), c.text);
}

TEST(CSVCreator, TruncationStopsAtTheIntRange) {
    testsupport::TestWorld world;
    struct Case {
        float value;
        int result;
    };
    // Values are cut toward zero, so -2.9 gives -2. Converting a float outside the int range, or
    // NaN, with a plain cast is undefined in C++, so those inputs have fixed results: the nearer
    // end of the range, and 0 for NaN.
    const Case cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {0, 0},
        {NAN, 0},
        {3e9f, INT_MAX},
        {INFINITY, INT_MAX},
        {-3e9f, INT_MIN},
        {-INFINITY, INT_MIN},
        {-2147483648.0f, INT_MIN},
        {2147483520.0f, 2147483520}, // the largest float below 2^31
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVCreator::TruncToInt(c.value), c.result) << c.value;
}

TEST(CSVCreator, PairPartsAreCutToHundreds) {
    testsupport::TestWorld world;
    struct Case {
        int part, cut;
    };
    // Parts of three to five digits lose their last two, always downward: 150 becomes 100 and 999
    // becomes 900. Parts below 100 stay exact, as do the six and seven digit ones here.
    const Case cases[] = {
        {0, 0},         {5, 5},         {45, 45},         {99, 99},           {100, 100},
        {123, 100},     {150, 100},     {205, 200},       {999, 900},         {1234, 1200},
        {12345, 12300}, {99999, 99900}, {123456, 123456}, {1234567, 1234567},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVCreator::RoundPairPart(c.part), c.cut) << c.part;
}

// The enemy cell's draws, in the order the text makes them.
struct EnemyDraws {
    bool pair;
    bool firstNormal;
    float w;
};
EnemyDraws Replay(uint32_t seed) {
    engine::Random::InitState(seed);
    // A draw of 0.8 or more makes a pair, one in five. The first enemy's look and the split are
    // drawn just for a pair, in this order. The replay has to match the generator draw for draw,
    // or the tests that choose a seed by it would expect the wrong cell.
    EnemyDraws draws{engine::Random::value() >= 0.8f, false, 0};
    if (draws.pair) {
        draws.firstNormal = engine::Random::value() < 0.5f;
        draws.w = engine::Random::value();
    }
    return draws;
}

std::string EnemyCellFor(float value, uint32_t seed) {
    // The second tower takes the Boss cell, which is written on the last tower's top floor.
    // Without it the watched enemy would become the boss and make no draws.
    CSVCreator creator = Level({{F(ItemType::Null, value)}, {F(ItemType::Null, 1)}});
    // Seeded right before the text is made, so the first draw belongs to the watched cell, as it
    // does in Replay.
    engine::Random::InitState(seed);
    std::string text = creator.CSVDataString();
    // "Tower 0,Tower 1\n<cell>,Boss=1"
    return text.substr(text.find('\n') + 1, text.rfind(',') - text.find('\n') - 1);
}

TEST(CSVCreator, PairSplitsAreRoundedInTheText) {
    testsupport::TestWorld world;
    // 251 rather than 250: an exact split of 250 needs w to be exactly 0.4 or 0.18.
    struct Case {
        float value;
        int p, q;             // the split before rounding
        const char* expected; // after the first name
    };
    // For w near 0.4 the parts are 100.4 and 150.6, truncated to 100 and 150, and the text then
    // cuts 150 to 100. Near 0.18 they are 45 and 205, written as 45 and 200. What is cut off is
    // lost, not given to the other enemy.
    const Case cases[] = {
        {251, 100, 150, "100/Fat=100"}, {251, 45, 205, "45/Fat=200"}, {251, 12, 238, "12/Fat=200"}};
    for (const Case& c : cases) {
        bool found = false;
        // A seed is searched for rather than written down. One in five draws is a pair and w must
        // fall in a window about 1/251 wide, so roughly one seed in 1255 fits and the limit leaves
        // plenty of room.
        for (uint32_t seed = 1; seed < 200000 && !found; ++seed) {
            EnemyDraws draws = Replay(seed);
            // The second part is (1 - w) times the price, not the price less the first part: for
            // 251 the parts 100 and 150 add up to 250.
            if (!draws.pair || CSVCreator::TruncToInt(draws.w * c.value) != c.p ||
                CSVCreator::TruncToInt((1 - draws.w) * c.value) != c.q)
                continue;
            found = true;
            std::string first = draws.firstNormal ? "Normal=" : "Muscle=";
            EXPECT_EQ(EnemyCellFor(c.value, seed), first + c.expected) << "seed " << seed;
        }
        EXPECT_TRUE(found) << "no seed splits " << c.value << " into " << c.p << "/" << c.q;
    }
}

TEST(CSVCreator, EnemyCellsAreOneOfThreeLooksOrAPair) {
    testsupport::TestWorld world;
    const std::regex single("(Normal|Fat|Muscle)=250");
    const std::regex pair("(Normal|Muscle)=([0-9]+)/Fat=([0-9]+)");
    std::set<std::string> looks;
    int pairs = 0;
    const int kSeeds = 2000;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        std::string cell = EnemyCellFor(250, seed);
        std::smatch match;
        if (std::regex_match(cell, match, single)) {
            looks.insert(match[1]);
        } else if (std::regex_match(cell, match, pair)) {
            ++pairs;
            looks.insert(match[1].str() + "/Fat");
            int p = std::stoi(match[2]), q = std::stoi(match[3]);
            // Truncation and the cut to hundreds both go downward, so a pair may fall short of the
            // price but can't exceed it.
            EXPECT_LE(p + q, 250) << cell;
            for (int part : {p, q})
                EXPECT_TRUE(part < 100 || part % 100 == 0) << cell;
        } else {
            ADD_FAILURE() << "seed " << seed << " gave the cell '" << cell << "'";
        }
    }
    EXPECT_EQ(looks, (std::set<std::string>{"Normal", "Fat", "Muscle", "Normal/Fat", "Muscle/Fat"}));
    // One in five is a pair; 2000 draws put the count within 300 to 500 with room to spare.
    EXPECT_GT(pairs, kSeeds * 15 / 100);
    EXPECT_LT(pairs, kSeeds * 25 / 100);
}

// A split near either end would leave one enemy of a pair with nothing; a price too small to share is
// written as one enemy.
TEST(CSVCreator, NoEnemyOfAPairIsPricedZero) {
    testsupport::TestWorld world;
    const std::regex pair("(Normal|Muscle)=([0-9]+)/Fat=([0-9]+)");
    // 1 is too small to share and 2 is the smallest price that gives both enemies something, 1 and
    // 1. The larger ones test splits that fall close to either end.
    for (int value : {1, 2, 3, 9, 31, 250}) {
        int pairs = 0, nearAnEnd = 0;
        for (uint32_t seed = 1; seed <= 2000; ++seed) {
            EnemyDraws draws = Replay(seed);
            std::string cell = EnemyCellFor(static_cast<float>(value), seed);
            std::smatch match;
            if (!std::regex_match(cell, match, pair)) {
                // A cell with one enemy must carry the whole price, whichever look it has. The
                // next check allows a drawn pair to end up as one enemy only when the price is
                // below 2.
                EXPECT_EQ(cell.substr(cell.find('=')), "=" + std::to_string(value)) << cell;
                EXPECT_TRUE(!draws.pair || value < 2) << "seed " << seed << " gave " << cell;
                continue;
            }
            ++pairs;
            int p = std::stoi(match[2]), q = std::stoi(match[3]);
            EXPECT_GE(p, 1) << cell;
            EXPECT_GE(q, 1) << cell;
            EXPECT_LE(p + q, value) << cell;
            // These are the splits that plain truncation would turn into 0: at 31 a w of 0.02
            // gives 0.62. The checks above have already shown that both enemies still got at least
            // 1.
            if (draws.w * value < 1 || (1 - draws.w) * value < 1) ++nearAnEnd;
        }
        EXPECT_EQ(pairs > 0, value >= 2) << value;
        // Makes sure the edge was really met. About 2 in 31 pairs fall there, and 2000 seeds make
        // some 400 pairs.
        if (value == 31) {
            EXPECT_GT(nearAnEnd, 0) << "2000 seeds split 31 near an end a few times";
        }
    }
}

TEST(CSVCreator, TextHasOneCellPerTowerPerLine) {
    testsupport::TestWorld world;
    struct Case {
        const char* what;
        std::vector<Floors> towers;
        std::string text;
    };
    const ItemType S = ItemType::Start, A = ItemType::Add, M = ItemType::Multiple, P = ItemType::Percent,
                   E = ItemType::End, N = ItemType::Null;
    // The tallest tower sets the number of rows, and shorter towers fill theirs with empty cells.
    // An End floor is an empty cell too, except on top of the last tower, where any kind of floor
    // is written as Boss= with its value. That row is the last tower's own top, so rows of higher
    // towers may follow it, and no newline ends the text.
    const Case cases[] = {
        {"unequal heights",
         {{F(S, 10), F(A, 5), F(M, 2.5f)}, {F(E), F(P, 120)}, {F(S, 3), F(E), F(A, 1234567)}},
         "Tower 0,Tower 1,Tower "
         "2\nPlayer=10,,Player=3\nUpgrade=+=5,Upgrade=%=120,\nUpgrade=x=2.5,,Boss=1234567"},
        {"the last tower's boss sits on its own top row",
         {{F(S, 1), F(E), F(E)}, {F(N, 4)}},
         "Tower 0,Tower 1\nPlayer=1,Boss=4\n,\n,"},
        {"Boss= on an empty floor",
         {{F(S, 1)}, {F(A, 4), F(E, 0)}},
         "Tower 0,Tower 1\nPlayer=1,Upgrade=+=4\n,Boss=0"},
        {"Boss= on an upgrade", {{F(S, 1)}, {F(A, 5)}}, "Tower 0,Tower 1\nPlayer=1,Boss=5"},
        {"Boss= on a start floor", {{F(S, 1)}, {F(S, 12)}}, "Tower 0,Tower 1\nPlayer=1,Boss=12"},
        {"no floors at all ends after the header", {{}, {}}, "Tower 0,Tower 1\n"},
    };
    for (const Case& c : cases) {
        // No seed is needed: none of these cases has an enemy outside the boss cell, so the text
        // makes no random choice.
        CSVCreator creator = Level(c.towers);
        EXPECT_EQ(creator.CSVDataString(), c.text) << c.what;
    }
}

// The example of the level format: two towers, the second ending on its boss.
TEST(CSVCreator, TwoTowerExample) {
    testsupport::TestWorld world;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        CSVCreator creator = Level(
            {{F(ItemType::Start, 10), F(ItemType::Add, 5)}, {F(ItemType::Null, 12), F(ItemType::Null, 30)}});
        std::string text = creator.CSVDataString();
        std::smatch match;
        // The group captures the one cell that differs between seeds, the enemy of 12 as a single
        // figure or a pair. Everything around it must match exactly.
        ASSERT_TRUE(std::regex_match(
            text, match, std::regex("Tower 0,Tower 1\nPlayer=10,([^,\n]*)\nUpgrade=\\+=5,Boss=30")))
            << text;
        EXPECT_TRUE(std::regex_match(match[1].str(),
                                     std::regex("(Normal|Fat|Muscle)=12|(Normal|Muscle)=[0-9]+/Fat=[0-9]+")))
            << match[1];
    }
}

TEST(CSVCreator, EditorLabels) {
    testsupport::TestWorld world;
    engine::Random::InitState(1);
    CSVCreator creator = Level({{F(ItemType::Start, 10)}, {F(ItemType::Null), F(ItemType::Percent, 2.5f)}});
    // CalculateItems walks one flat list, so the floors to be priced are copied out and then back.
    // Percent is left out on purpose and keeps a total of 0. The enemy is priced 9 and lifts the
    // power to 19, and as the last entry its total is 19 + 9 = 28.
    Floors sequence = {creator.towerDatas[0].floorDatas[0], creator.towerDatas[1].floorDatas[0]};
    CSVCreator::CalculateItems(sequence);
    creator.towerDatas[0].floorDatas[0] = sequence[0];
    creator.towerDatas[1].floorDatas[0] = sequence[1];
    creator.WriteDataInformation();
    // These labels count towers from 1, while the header of the level text counts from 0.
    // WriteDataInformation also overwrites each floor's className, so the tags read below are its
    // labels.
    EXPECT_EQ(creator.towerDatas[0].className, "Tower 1");
    EXPECT_EQ(creator.towerDatas[1].className, "Tower 2");
    EXPECT_EQ(Tags(creator), (std::vector<std::vector<std::string>>{
                                 {"Start 10 Total: 10"}, {"Null 9 Total: 28", "Percent 2.5 Total: 0"}}));

    CSVCreator empty;
    empty.WriteDataInformation();
    EXPECT_TRUE(empty.towerDatas.empty());
}

// Each kind's name reads back to it, and its upgrade is the one the level cell and the pickup use.
TEST(CSVCreator, KindNamesAndTheirUpgrades) {
    testsupport::TestWorld world;
    struct Case {
        ItemType type;
        const char* name;
        UpgradeType upgrade;
    };
    const Case cases[] = {
        {ItemType::Null, "Null", UpgradeType::Null},
        {ItemType::Start, "Start", UpgradeType::Null},
        {ItemType::End, "End", UpgradeType::Null},
        {ItemType::Add, "Add", UpgradeType::Add},
        {ItemType::Multiple, "Multiple", UpgradeType::Multiple},
        {ItemType::Percent, "Percent", UpgradeType::Percent},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(CSVCreator::ItemTypeName(c.type), c.name);
        // Starts as a kind other than most of those tested, so a lookup that reports success
        // without writing its result is caught.
        ItemType back = ItemType::End;
        EXPECT_TRUE(CSVCreator::ItemTypeFromName(c.name, back)) << c.name;
        EXPECT_EQ(back, c.type) << c.name;
        EXPECT_EQ(CSVCreator::UpgradeOf(c.type), c.upgrade) << c.name;
    }
    // A failed lookup must leave the caller's value alone. Names are matched with their case, so
    // "add" isn't Add.
    ItemType untouched = ItemType::Start;
    EXPECT_FALSE(CSVCreator::ItemTypeFromName("Enemy", untouched)) << "a designer's word, not a kind's name";
    EXPECT_FALSE(CSVCreator::ItemTypeFromName("add", untouched));
    EXPECT_EQ(untouched, ItemType::Start);
}

// What a cell of the text must say about the entry it came from.
void ExpectCellOf(const std::string& cell, const Floor& floor, bool boss) {
    std::string value = CSVCreator::FloatText(floor.value);
    // Tested before the kind, because the last tower's top floor is written as the boss whatever
    // it holds.
    if (boss) {
        EXPECT_EQ(cell, "Boss=" + value);
        return;
    }
    switch (floor.upgradeType) {
    case ItemType::Start:
        EXPECT_EQ(cell, "Player=" + value);
        break;
    case ItemType::Add:
        EXPECT_EQ(cell, "Upgrade=+=" + value);
        break;
    case ItemType::Multiple:
        EXPECT_EQ(cell, "Upgrade=x=" + value);
        break;
    case ItemType::Percent:
        EXPECT_EQ(cell, "Upgrade=%=" + value);
        break;
    // Enemies land here. An End floor below the boss does not, since the caller skips it: its cell
    // is empty and has nothing to compare.
    default: {
        std::smatch match;
        if (std::regex_match(cell, match, std::regex("(?:Normal|Fat|Muscle)=([0-9]+)"))) {
            EXPECT_EQ(match[1], value);
        } else {
            // ASSERT_TRUE returns from the function on failure, which keeps the stoi calls from
            // reading groups that didn't match. It compiles only in a function that returns void.
            ASSERT_TRUE(std::regex_match(cell, match, std::regex("(?:Normal|Muscle)=([0-9]+)/Fat=([0-9]+)")))
                << cell;
            int sum = std::stoi(match[1]) + std::stoi(match[2]);
            // Each part loses under 100 to rounding and under 1 to truncation.
            EXPECT_LE(sum, floor.value) << cell;
            EXPECT_GT(sum, floor.value - 200) << cell;
        }
    }
    }
}

TEST(CSVCreator, TextReadsBackColumnByColumn) {
    testsupport::TestWorld world;
    const ItemType S = ItemType::Start, N = ItemType::Null, E = ItemType::End, A = ItemType::Add,
                   M = ItemType::Multiple, P = ItemType::Percent;
    for (uint32_t seed : {1u, 7u, 42u, 1000u}) {
        engine::Random::InitState(seed);
        CSVCreator creator = Level({{F(S, 10), F(E)},
                                    {F(N), F(N), F(A, 5), F(N)},
                                    {F(N), F(N), F(N), F(N), F(N), F(M, 2)},
                                    {F(N), F(P, 50), F(N), F(E), F(N)}});
        // The running power carries over from one tower to the next, so all floors are joined in
        // tower order, priced in one walk and put back in the same order.
        Floors sequence;
        for (const auto& tower : creator.towerDatas)
            sequence.insert(sequence.end(), tower.floorDatas.begin(), tower.floorDatas.end());
        CSVCreator::CalculateItems(sequence);
        size_t next = 0;
        for (auto& tower : creator.towerDatas)
            for (Floor& floor : tower.floorDatas)
                floor = sequence[next++];
        // Prices are set before any floor moves, so they follow the order in which the towers were
        // laid out, and each floor then takes its price along. The text is made last, which lets
        // the towers be compared with it floor by floor.
        creator.CalculateUpgrade();
        creator.ShuffleFloor();
        std::string text = creator.CSVDataString();

        CSVReader reader;
        std::string error;
        ASSERT_TRUE(reader.ReadText(text, "generated.csv", error)) << error << "\n" << text;
        ASSERT_EQ(reader.cSVTowerDatas.size(), creator.towerDatas.size());
        for (size_t t = 0; t < creator.towerDatas.size(); ++t) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", tower " + std::to_string(t) + "\n" + text);
            EXPECT_EQ(reader.cSVTowerDatas[t].towerName, "Tower " + std::to_string(t));
            const Floors& floors = creator.towerDatas[t].floorDatas;
            bool lastTower = t + 1 == creator.towerDatas.size();
            std::vector<std::string> cells;
            for (const auto& cell : reader.cSVTowerDatas[t].flourDatas)
                cells.push_back(cell.data);
            size_t c = 0;
            for (size_t f = 0; f < floors.size(); ++f) {
                bool boss = lastTower && f + 1 == floors.size();
                // The reader keeps no entry for an empty cell, so f counts floors and c counts
                // cells. A tower holding the start, an End and an upgrade has three floors but two
                // cells. An End that is the boss does have a cell and isn't skipped.
                if (floors[f].upgradeType == ItemType::End && !boss) continue;
                ASSERT_LT(c, cells.size());
                ExpectCellOf(cells[c++], floors[f], boss);
            }
            // Catches cells left over in the column, which the loop over the floors would never
            // reach.
            EXPECT_EQ(c, cells.size());
        }
    }
}

} // namespace
