#include "content/levels/LevelCauses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Strings.h"

namespace content {
namespace {

using Kind = LevelCell::Kind;

bool IsEnemyFloor(const LevelCell& cell) {
    return cell.kind == Kind::Enemies || cell.kind == Kind::Boss;
}

int64_t FloorPower(const LevelCell& cell) {
    int64_t sum = 0;
    for (const EnemyPart& enemy : cell.enemies)
        sum += enemy.power;
    return sum;
}

std::string Place(size_t floor, size_t column) {
    return std::to_string(floor + 2) + ":" + std::to_string(column + 1);
}

bool OnlyLowers(const LevelCell& cell) {
    switch (cell.upgrade) {
    case UpgradeType::Add:
    case UpgradeType::Percent:
        return cell.value < 0;
    case UpgradeType::Multiple:
        return cell.value < 1;
    default:
        return false;
    }
}

// What the hero could have by the finish tower's boss with every gain of the level taken at its largest
// and multiplied last: no order comes past it.
double MostBeforeBoss(const LevelLayout& layout) {
    double added = 0, factor = 1;
    for (size_t c = 0; c < layout.columns.size(); ++c)
        for (const LevelCell& cell : layout.columns[c].floors) {
            if (cell.kind == Kind::Player) added += std::abs(static_cast<double>(cell.power));
            if (cell.kind == Kind::Enemies) added += static_cast<double>(FloorPower(cell));
            // The finish tower's upgrades never come in: its last enemy ends the level.
            if (cell.kind != Kind::Upgrade || c + 1 == layout.columns.size()) continue;
            if (cell.upgrade == UpgradeType::Add) added += std::abs(static_cast<double>(cell.value));
            if (cell.upgrade == UpgradeType::Multiple)
                factor *= std::max(1.0, std::abs(static_cast<double>(cell.value)));
            if (cell.upgrade == UpgradeType::Percent)
                factor *= std::max(1.0, std::abs(1 + cell.value / 100.0));
        }
    return added * factor;
}

} // namespace

std::string UpgradeText(const LevelCell& cell) {
    std::string value = core::FloatText(cell.value);
    if (cell.upgrade == UpgradeType::Multiple) return "×" + value;
    if (cell.upgrade == UpgradeType::Percent) return "+" + value + "%";
    return "+" + value;
}

LevelCauses::LevelCauses(const LevelLayout& layout, const SolverReach& reach)
    : layout_(layout), reach_(reach) {}

std::vector<std::string> LevelCauses::Locks() const {
    std::vector<std::string> causes;
    if (!reach_.explored) return causes;
    // A lock of the hero's tower counts the floors gone from the tower it faces.
    for (size_t c = 0; c + 1 < layout_.columns.size(); ++c) {
        const SolverReach::Tower& faced = reach_.towers[c + 1];
        if (!faced.reached) continue;
        const auto& floors = layout_.columns[c].floors;
        for (size_t f = 0; f < floors.size(); ++f) {
            const LevelCell& cell = floors[f];
            if (cell.kind != Kind::Upgrade || !cell.hasLock || cell.lockStep <= faced.mostGone) continue;
            causes.push_back("the lock at " + Place(f, c) + " opens after " +
                             core::Counted(cell.lockStep, "floor goes", "floors go") + ", but at most " +
                             core::Counted(faced.mostGone, "floor", "floors") + " of tower " +
                             std::to_string(c + 1) + " can go before it is taken over");
        }
    }
    return causes;
}

std::vector<std::string> LevelCauses::Unwinnable() const {
    std::vector<std::string> causes;
    if (!reach_.explored) return causes;
    std::string boss = StrongBoss();
    if (!boss.empty()) causes.push_back(boss);
    // The boss's own line says more about it than the floor line would.
    std::string floor = UnbeatenFloor(!boss.empty());
    if (!floor.empty()) causes.push_back(floor);
    for (std::string& trap : Traps())
        causes.push_back(std::move(trap));
    return causes;
}

// The furthest tower the hero reaches and never gets past, and its weakest floor that no drag beats
// because every power the hero can have there is below it; none when that is the boss and `bossSaid`.
std::string LevelCauses::UnbeatenFloor(bool bossSaid) const {
    size_t t = reach_.towers.size();
    while (t-- > 1 && !reach_.towers[t].reached) {
    }
    const SolverReach::Tower& tower = reach_.towers[t];
    if (t == 0 || tower.passed) return "";
    const auto& floors = layout_.columns[t].floors;
    int bit = 0;
    size_t weakest = floors.size();
    for (size_t f = 0; f < floors.size(); ++f) {
        if (!IsEnemyFloor(floors[f])) continue;
        bool beaten = tower.beaten & (uint64_t{1} << bit++);
        int64_t power = FloorPower(floors[f]);
        if (!beaten && power > tower.most &&
            (weakest == floors.size() || power < FloorPower(floors[weakest])))
            weakest = f;
    }
    if (weakest == floors.size() || (bossSaid && floors[weakest].kind == Kind::Boss)) return "";
    return "no order beats tower " + std::to_string(t) + "'s floor " + std::to_string(weakest + 1) +
           " (power " + std::to_string(FloorPower(floors[weakest])) +
           "): the most the hero can reach before it is " + std::to_string(tower.most);
}

std::string LevelCauses::StrongBoss() const {
    const LevelColumn& finish = layout_.columns.back();
    if (layout_.columns.size() < 2 || finish.floors.empty() || finish.floors.back().kind != Kind::Boss)
        return "";
    int64_t boss = FloorPower(finish.floors.back());
    double most = MostBeforeBoss(layout_);
    // Room for the game's rounding on the way.
    if (static_cast<double>(boss) <= most * 1.0001 + 1) return "";
    return "the boss (power " + std::to_string(boss) +
           ") is stronger than everything before it can add up to: at most " +
           std::to_string(static_cast<int64_t>(most));
}

// Pickups that come into play and can only bring the number down.
std::vector<std::string> LevelCauses::Traps() const {
    std::vector<std::string> causes;
    for (size_t c = 0; c + 1 < layout_.columns.size(); ++c) {
        const auto& floors = layout_.columns[c].floors;
        for (size_t f = 0; f < floors.size(); ++f)
            if (floors[f].kind == Kind::Upgrade && OnlyLowers(floors[f]))
                causes.push_back("the pickup at " + Place(f, c) + " (" + UpgradeText(floors[f]) +
                                 ") only lowers the number");
    }
    return causes;
}

} // namespace content
