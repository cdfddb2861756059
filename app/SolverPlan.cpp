/*
 * Reads the running scene into the level form the solver takes, solves it once, then turns the
 * solver's moves into slot places, one for each successful call of Next. OfScene notes which floor
 * or pickup stands at each row and cell a move can name, and Target finds the slot for it in the
 * layout of the moment. Next also checks the hero's power against the plan and marks the plan
 * broken on the first mismatch or missing place.
 */
#include "app/SolverPlan.h"

#include <string>

#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Lock.h"
#include "battle/LockKey.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "platform/engine/Scene.h"

namespace app {
namespace {

using Kind = content::LevelCell::Kind;

Lock* LockOn(const Slot* slot) {
    // The test for a null slot matters: without it a lock that has no slot would match. KeySlotOf
    // guards its lock likewise, so Target can chain these lookups and get null when one finds
    // nothing.
    for (Lock* lock : engine::ObjectsOfType<Lock>())
        if (slot && lock->GetSlot() == slot) return lock;
    return nullptr;
}

const Slot* KeySlotOf(const Lock* lock) {
    for (LockKey* key : engine::ObjectsOfType<LockKey>())
        if (lock && key->GetLock() == lock) return key->GetSlot();
    return nullptr;
}

bool HoldsKey(const Slot* slot) {
    for (LockKey* key : engine::ObjectsOfType<LockKey>())
        if (key->GetSlot() == slot) return true;
    return false;
}

const TowerView* ViewOf(const std::vector<TowerView>& layout, const TowerManager* tower) {
    for (const TowerView& view : layout)
        if (view.tower == tower) return &view;
    return nullptr;
}

} // namespace

const Slot* SolverPlan::EmptyPlace(const std::vector<TowerView>& layout) {
    Character* hero = FindHero();
    const TowerView* own = hero ? ViewOf(layout, hero->myTower.get()) : nullptr;
    if (!own) return nullptr;
    // Takes the first free slot in layout order. Null when there is no hero, when the hero's tower
    // is not in the layout, or when no slot is free.
    for (const FloorView& floor : own->floors)
        for (Slot* slot : floor.slots)
            if (slot->slotType == SlotType::Friendly && !slot->character && !slot->characterUpgrade &&
                !LockOn(slot) && !HoldsKey(slot))
                return slot;
    return nullptr;
}

namespace {

const Slot* DropSlotOf(const std::vector<TowerView>& layout, const Tower* floor) {
    for (const TowerView& tower : layout)
        for (const FloorView& view : tower.floors)
            if (floor && view.floor == floor)
                for (Slot* slot : view.slots)
                    if (!slot->character && !slot->enemySlots.empty()) return slot;
    return nullptr;
}

const Slot* SlotHolding(const std::vector<TowerView>& layout, const CharacterUpgrade* pickup) {
    for (const TowerView& tower : layout)
        for (const FloorView& floor : tower.floors)
            for (Slot* slot : floor.slots)
                if (pickup && slot->characterUpgrade.get() == pickup) return slot;
    return nullptr;
}

} // namespace

SolverPlan SolverPlan::OfScene() {
    SolverPlan plan;
    std::vector<TowerView> towers = LevelLayout();
    Character* hero = FindHero();
    // The plan reads the hero's tower as the first one, as a level file has it.
    if (!hero || towers.empty() || hero->myTower.get() != towers.front().tower) {
        plan.broken_ = true;
        return plan;
    }
    content::LevelLayout level;
    for (size_t t = 0; t < towers.size(); ++t) {
        content::LevelColumn column{"Tower " + std::to_string(t), {}};
        int cell = static_cast<int>(t) + 1;
        for (const FloorView& floor : towers[t].floors) {
            // Rows count from 2 and cells from 1, as the solver's moves are looked up: the first
            // tower's first floor is row 2, cell 1, the second tower's third floor row 4, cell 2.
            // Taken before emplace_back, which changes the size it reads.
            Place place{static_cast<int>(column.floors.size()) + 2, cell};
            content::LevelCell& read = column.floors.emplace_back();
            // All slots of a floor share one cell: two enemies of 5 and 8 become one cell with two
            // entries, while for the kind the last slot that sets it wins.
            for (Slot* slot : floor.slots) {
                Character* figure = slot->character.get();
                if (figure && figure->startSlotType == SlotType::Friendly) {
                    read.kind = Kind::Player;
                    read.power = figure->healt;
                }
                if (figure && figure->startSlotType == SlotType::Enemy && !figure->fall) {
                    read.kind = figure->boss ? Kind::Boss : Kind::Enemies;
                    read.enemies.push_back({figure->boss ? "Boss" : "Normal", figure->healt});
                    plan.enemyFloors_[place] = floor.floor;
                }
                if (CharacterUpgrade* pickup = slot->characterUpgrade.get()) {
                    read.kind = Kind::Upgrade;
                    read.upgrade = pickup->upgradeType;
                    read.value = pickup->value;
                    const Lock* lock = LockOn(slot);
                    read.hasLock = lock != nullptr;
                    read.lockStep = lock ? lock->GetLockComplateStep() : 0;
                    plan.pickups_[place] = pickup;
                }
            }
        }
        // Pickups the tower has yet to bring are laid as extra floors above its own: with 3 floors
        // and 2 upgrades they take rows 5 and 6. No object stands for them yet, so tower and rank
        // are noted instead.
        if (t > 0) {
            const auto& upgrades = towers[t].tower->towerUpgrades;
            for (size_t i = 0; i < upgrades.size(); ++i) {
                Place place{static_cast<int>(column.floors.size()) + 2, cell};
                content::LevelCell& coming = column.floors.emplace_back();
                coming.kind = Kind::Upgrade;
                coming.upgrade = upgrades[i].upgradeType;
                coming.value = upgrades[i].value;
                coming.hasLock = upgrades[i].lockTower;
                coming.lockStep = upgrades[i].lockTower ? upgrades[i].lockComplateStep : 0;
                plan.comingPickups_[place] = {static_cast<int>(t), static_cast<int>(i)};
            }
        }
        level.columns.push_back(std::move(column));
    }
    plan.result_ = content::LevelSolver(level).Solve();
    plan.expected_ = hero->healt;
    return plan;
}

const Slot* SolverPlan::PickupSlot(const std::vector<TowerView>& layout, const Place& place) {
    if (auto found = comingPickups_.find(place); found != comingPickups_.end()) {
        // The tower's pickups are all in by now and none taken yet: bottom to top, in the order they came.
        int tower = found->second.first;
        std::vector<CharacterUpgrade*> standing;
        for (const FloorView& floor : layout[tower].floors)
            for (Slot* slot : floor.slots)
                if (slot->characterUpgrade) standing.push_back(slot->characterUpgrade.get());
        // The first request for one of a tower's coming pickups ties all of that tower's places to
        // objects by rank and removes them from comingPickups_, so later requests go by object
        // even after some are taken. A rank beyond those standing stays unknown and gives null.
        for (auto it = comingPickups_.begin(); it != comingPickups_.end();) {
            auto [t, rank] = it->second;
            if (t != tower) {
                ++it;
                continue;
            }
            if (rank < static_cast<int>(standing.size())) pickups_[it->first] = standing[rank];
            it = comingPickups_.erase(it);
        }
    }
    auto known = pickups_.find(place);
    return known == pickups_.end() ? nullptr : SlotHolding(layout, known->second.get());
}

const Slot* SolverPlan::Target(const std::vector<TowerView>& layout, const content::SolverMove& move) {
    Place place{move.row, move.cell};
    switch (move.kind) {
    case content::SolverMove::Kind::Beat: {
        auto floor = enemyFloors_.find(place);
        return floor == enemyFloors_.end() ? nullptr : DropSlotOf(layout, floor->second.get());
    }
    case content::SolverMove::Kind::Take:
        return PickupSlot(layout, place);
    case content::SolverMove::Kind::Key:
        return KeySlotOf(LockOn(PickupSlot(layout, place)));
    case content::SolverMove::Kind::Back:
        break;
    }
    return EmptyPlace(layout);
}

std::optional<SlotPlace> SolverPlan::Next(const std::vector<TowerView>& layout, long long power) {
    if (!Active()) return std::nullopt;
    std::optional<SlotPlace> place;
    // With the hero at 10 and a first move whose power is 15, the first call needs 10 and the
    // second 15. Each success moves the plan on, so call this once per move.
    if (power == expected_) place = FindSlotPlace(layout, Target(layout, result_.order[next_]));
    if (!place) {
        broken_ = true;
        return std::nullopt;
    }
    expected_ = result_.order[next_++].power;
    return place;
}

} // namespace app
