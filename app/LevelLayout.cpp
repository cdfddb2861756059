/*
 * Takes a snapshot of the scene's towers as nested lists of raw pointers and looks things up in it
 * by position. LevelLayout builds the snapshot; FindSlotPlace and SlotAt are inverse lookups, so
 * their numbers agree when both get the same snapshot. FindHero and SeatedSlot ask the live
 * objects instead and need no snapshot.
 */
#include "app/LevelLayout.h"

#include <algorithm>

#include "battle/Character.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace app {
namespace {

// Empty references are dropped and later slots move down: when the second of three slots is gone,
// the third gets index 1.
FloorView ViewOf(Tower& floor) {
    FloorView view{&floor, {}};
    for (const engine::Ref<Slot>& slot : floor.slots)
        if (Slot* s = slot.get()) view.slots.push_back(s);
    return view;
}

} // namespace

std::vector<TowerView> LevelLayout() {
    std::vector<TowerManager*> towers = engine::FindObjectsOfType<TowerManager>();
    // Scene order breaks ties, so two towers at the same x keep a stable numbering.
    std::stable_sort(towers.begin(), towers.end(), [](TowerManager* a, TowerManager* b) {
        return a->transform()->position().x < b->transform()->position().x;
    });
    std::vector<TowerView> layout;
    for (TowerManager* tower : towers) {
        TowerView view{tower, {}};
        for (const TowerData& data : tower->towerDatas)
            if (Tower* floor = data.tower.get()) view.floors.push_back(ViewOf(*floor));
        // A tower with no floors left still gets an entry, so the towers to its right keep their
        // numbers.
        layout.push_back(std::move(view));
    }
    return layout;
}

// Compares addresses; a null slot is not found in a layout built here, because ViewOf stores no
// nulls.
std::optional<SlotPlace> FindSlotPlace(const std::vector<TowerView>& layout, const Slot* slot) {
    for (size_t t = 0; t < layout.size(); ++t)
        for (size_t f = 0; f < layout[t].floors.size(); ++f) {
            const std::vector<Slot*>& slots = layout[t].floors[f].slots;
            auto found = std::find(slots.begin(), slots.end(), slot);
            if (found != slots.end()) return SlotPlace{int(t), int(f), int(found - slots.begin())};
        }
    return std::nullopt;
}

Slot* SlotAt(const std::vector<TowerView>& layout, int tower, int floor, int slot) {
    // Each index is checked before the list it selects is opened, since towers may differ in
    // floors and floors in slots.
    if (tower < 0 || size_t(tower) >= layout.size()) return nullptr;
    const auto& floors = layout[tower].floors;
    if (floor < 0 || size_t(floor) >= floors.size()) return nullptr;
    const auto& slots = floors[floor].slots;
    if (slot < 0 || size_t(slot) >= slots.size()) return nullptr;
    return slots[slot];
}

Character* FindHero() {
    for (Character* figure : engine::ObjectsOfType<Character>())
        if (figure->startSlotType == SlotType::Friendly) return figure;
    return nullptr;
}

Slot* SeatedSlot(const Character& figure) {
    Slot* slot = figure.currentSlot.get();
    // A dragged figure keeps its currentSlot, but the slot no longer holds it.
    return slot && slot->character == &figure ? slot : nullptr;
}

} // namespace app
