// The level as scripts and dumps number it: towers left to right by world x, floors bottom to top in
// their tower's record order, slots in their floor's order. Floors and slots already destroyed are left
// out, so the numbers always match what a dump shows.
#pragma once

#include <optional>
#include <vector>

class Character;
class Slot;
class Tower;
class TowerManager;

namespace app {

// Pointers are good only until the next frame runs.
struct FloorView {
    Tower* floor = nullptr;
    std::vector<Slot*> slots;
};
struct TowerView {
    TowerManager* tower = nullptr;
    std::vector<FloorView> floors;
};

std::vector<TowerView> LevelLayout();

struct SlotPlace {
    int tower = 0;
    int floor = 0;
    int slot = 0;
};
std::optional<SlotPlace> FindSlotPlace(const std::vector<TowerView>& layout, const Slot* slot);
// None when an index is out of range.
Slot* SlotAt(const std::vector<TowerView>& layout, int tower, int floor, int slot);

// The player's figure: the first active Character whose start type is Friendly; none without one.
Character* FindHero();
// The hero's slot while it stands in one; none while it is dragged or falling.
Slot* SeatedSlot(const Character& figure);

} // namespace app
