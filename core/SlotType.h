// What a slot is for, and what a figure is: the same four values serve both.
#pragma once

#include <cstdint>

enum class SlotType : int32_t {
    Null = 0,     // a slot no drop can target; restores start types in SetActiveAllSlot
    Block = 1,    // switched off; a figure in a fight
    Friendly = 2, // a free place for the hero; the hero itself
    Enemy = 3,    // where an enemy stands; an enemy figure
};

// The value's own name, as dumps and logs print it.
constexpr const char* SlotTypeName(SlotType type) {
    switch (type) {
    case SlotType::Block:
        return "Block";
    case SlotType::Friendly:
        return "Friendly";
    case SlotType::Enemy:
        return "Enemy";
    default:
        return "Null";
    }
}
