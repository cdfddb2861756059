#include "content/levels/EndlessLevels.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "content/levels/LevelDesign.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelSolver.h"
#include "platform/engine/Random.h"

namespace content {
namespace {

using ItemType = CSVCreator::ItemType;

// Powers grow with the level; a x or a % is a share and stays as it is.
bool ScalesWithPower(const CSVCreator::CSV_FloorData& floor) {
    return floor.upgradeType == ItemType::Start || floor.upgradeType == ItemType::Add ||
           (floor.upgradeType == ItemType::Null && floor.priced);
}

float LargestPower(const CSVCreator& design) {
    float largest = 1;
    for (const auto& tower : design.towerDatas)
        for (const auto& floor : tower.floorDatas)
            if (ScalesWithPower(floor)) largest = std::max(largest, std::fabs(floor.value));
    return largest;
}

CSVCreator Scaled(CSVCreator design, float factor) {
    // Each tower is taken over at the fight its design means.
    design.emptyFloorsFirst = true;
    for (auto& tower : design.towerDatas)
        for (auto& floor : tower.floorDatas)
            if (ScalesWithPower(floor)) floor.value = std::trunc(floor.value * factor);
    return design;
}

CSVCreator::CSV_FloorData Floor(ItemType type, float value = 0) {
    CSVCreator::CSV_FloorData floor;
    floor.upgradeType = type;
    floor.value = value;
    floor.priced = type == ItemType::Null;
    return floor;
}

// `count` towers of small enemies put before the design's own, which the hero beats on the way up to the
// design's start power: the start is lowered by all they hold (each tower but the last brings a + as
// well, the last too where the hero has no pickups), and the hero's own pickups come in with the last of
// them, at the power they were meant for. So the rest plays as designed, a few towers further on.
CSVCreator WithWarmUps(CSVCreator design, int count, uint32_t seed) {
    auto& hero = design.towerDatas.front().floorDatas;
    auto start = std::find_if(hero.begin(), hero.end(),
                              [](const auto& f) { return f.upgradeType == ItemType::Start; });
    if (count <= 0 || start == hero.end()) return design;
    bool pickups =
        std::any_of(hero.begin(), hero.end(), [](const auto& f) { return f.upgradeType != ItemType::Start; });
    engine::RandomStream random(seed);
    // Shares of a start power of 1, in play order: each enemy 30 % to 60 % of the hero then.
    std::vector<CSVCreator::CSV_TowerData> towers(static_cast<size_t>(count));
    double power = 1;
    std::vector<std::pair<CSVCreator::CSV_FloorData*, double>> shares;
    for (int t = 0; t < count; ++t) {
        auto& floors = towers[static_cast<size_t>(t)].floorDatas;
        int enemies = random.Range(2, 4);
        for (int e = 0; e < enemies; ++e) {
            floors.push_back(Floor(ItemType::Null));
            floors.back().single = 1;
        }
        floors.push_back(Floor(ItemType::End));
        floors.push_back(Floor(ItemType::End));
        // A tower's empty floors need an upgrade above them to make floors.
        if (t + 1 < count || !pickups) floors.push_back(Floor(ItemType::Add));
    }
    for (auto& tower : towers)
        for (auto& floor : tower.floorDatas) {
            if (floor.upgradeType == ItemType::End) continue;
            double share = power * random.Range(floor.upgradeType == ItemType::Add ? 0.2f : 0.3f, 0.6f);
            shares.push_back({&floor, share});
            power += share;
        }
    // In whole powers that add up to the design's start exactly.
    double scale = start->value / power;
    float held = 0;
    for (auto& [floor, share] : shares) {
        floor->value = std::max(1.0f, std::floor(static_cast<float>(share * scale)));
        held += floor->value;
    }
    if (start->value - held < 1) return design;
    for (const auto& floor : hero)
        if (floor.upgradeType != ItemType::Start) towers.back().floorDatas.push_back(floor);
    start->value -= held;
    hero.erase(std::remove_if(hero.begin(), hero.end(),
                              [](const auto& f) { return f.upgradeType != ItemType::Start; }),
               hero.end());
    design.towerDatas.insert(design.towerDatas.begin() + 1, towers.begin(), towers.end());
    return design;
}

// The solver's verdict on a level: won by some order, and whether the obvious rule wins it too.
struct Verdict {
    bool winnable = false;
    bool obviousRuleWins = false;
};

Verdict Solve(const LevelLayout& layout) {
    SolverResult solved = LevelSolver(layout).Solve();
    return {solved.solved && solved.winnable, solved.obviousRuleWins};
}

// Every middle tower has the floors its design counts on: the shuffle can put an empty floor above every
// upgrade of its tower, where it makes no floor, and the tower is then taken over a fight too soon.
bool ShapedAsDesigned(const LevelLayout& layout, const CSVCreator& design) {
    if (layout.columns.size() != design.towerDatas.size()) return false;
    for (size_t c = 1; c + 1 < layout.columns.size(); ++c) {
        size_t floors = 0, designed = 0;
        for (const LevelCell& cell : layout.columns[c].floors)
            floors += cell.kind != LevelCell::Kind::Upgrade;
        for (const auto& floor : design.towerDatas[c].floorDatas)
            designed += floor.upgradeType == ItemType::Null || floor.upgradeType == ItemType::End;
        if (floors != designed) return false;
    }
    return true;
}

} // namespace

EndlessLevels::EndlessLevels(std::vector<Source> sources, int listed)
    : sources_(std::move(sources)), listed_(listed) {}

bool EndlessLevels::Load(const std::string& folder, const std::vector<std::string>& names,
                         const std::vector<std::string>& texts, EndlessLevels& out, std::string& error) {
    if (names.size() < static_cast<size_t>(kBand) || texts.size() != names.size()) return true;
    std::vector<Source> sources;
    for (size_t i = names.size() - kBand; i < names.size(); ++i) {
        Source source;
        source.designPath = folder + "/designs/" + names[i] + ".json";
        std::error_code code;
        if (!std::filesystem::is_regular_file(source.designPath, code)) return true;
        if (!LoadDesign(source.designPath, source.design, error)) return false;
        source.levelText = texts[i];
        source.number = static_cast<int>(i) + 1;
        sources.push_back(std::move(source));
    }
    out = EndlessLevels(std::move(sources), static_cast<int>(names.size()));
    return true;
}

const EndlessLevels::Source& EndlessLevels::SourceOf(int number) const {
    for (const Source& source : sources_)
        if (source.number % kBand == number % kBand) return source;
    return sources_.front();
}

float EndlessLevels::Factor(const Source& source, int number) const {
    int bands = std::max(0, (number - listed_ - 1) / kBand + 1);
    float factor = std::pow(2.0f, static_cast<float>(std::min(bands, 30)));
    return std::min(factor, std::max(1.0f, kCeiling / LargestPower(source.design)));
}

int EndlessLevels::WarmUps(int number) const {
    return std::clamp((number - listed_ - 1) / (3 * kBand) + 1, 0, kMostWarmUps);
}

EndlessLevels::Made EndlessLevels::Make(int number) const {
    const Source& source = SourceOf(number);
    CSVCreator design = WithWarmUps(Scaled(source.design, Factor(source, number)), WarmUps(number),
                                    static_cast<uint32_t>(number));
    LevelLayout shipped;
    std::string error;
    // A level that asks for a decision where its shipped level does keeps asking for one.
    bool decides = ParseLevelText(source.levelText, source.designPath, shipped, error) &&
                   !Solve(shipped).obviousRuleWins;
    Made made;
    for (int t = 0; t < kSeeds; ++t) {
        CSVCreator creator = design;
        made.seed = static_cast<uint32_t>(number) + static_cast<uint32_t>(t);
        made.tries = t + 1;
        std::string text = GenerateLevelText(creator, made.seed) + "\n";
        LevelLayout layout;
        if (!ParseLevelText(text, source.designPath, layout, error) || !ShapedAsDesigned(layout, design))
            continue;
        ++made.solved;
        Verdict verdict = Solve(layout);
        if (verdict.winnable && !(decides && verdict.obviousRuleWins)) {
            made.text = std::move(text);
            return made;
        }
    }
    made.text = source.levelText;
    made.fallback = true;
    return made;
}

} // namespace content
