// Type tests on components without a dynamic_cast each time: every component knows the index of its
// concrete type, and each queried type remembers, per concrete type, whether it matches.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

namespace detail {

int NewComponentTypeIndex();
template <class T> int ComponentTypeIndex() {
    static const int index = NewComponentTypeIndex();
    return index;
}

// The hooks a type overrides, so the frame loop calls only components that have one.
enum HookBits : uint8_t { kPhysicsHook = 1, kFrameHook = 2, kAfterFrameHook = 4 };

} // namespace detail
} // namespace engine
