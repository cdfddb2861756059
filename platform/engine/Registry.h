// The components that share a trait (a type, a frame hook, not started yet), kept as components are
// added, destroyed, moved and switched on or off, so that finding them never walks the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine::detail {

struct Registry {
    virtual ~Registry() = default;
    // Whether a component belongs here; fixed by its concrete type, except for the not-started list.
    virtual bool Matches(const Component* c) const = 0;

    // Members, active or not, in listing order; destroyed ones linger until swept.
    std::vector<ObjectId> ids;
    // Members out of place (moved, or added before the last one), put in order when the registry is read.
    std::vector<ObjectId> displaced;
    size_t dead = 0;
    uint64_t added = 0;   // members ever added
    uint64_t version = 1; // changes whenever the active members or their order may have changed
};

// The members of type T that are active in the hierarchy, in listing order, made again on change.
template <class T> struct TypeRegistry final : Registry {
    bool Matches(const Component* c) const override { return IsA<T>(c); }
    std::vector<T*> active;
    uint64_t activeVersion = 0;
};

// The registry of a queried type, made on its first use (filled by one walk of the scene).
Registry& RegistryAt(int queryIndex, std::unique_ptr<Registry> (*make)());
int NewQueryIndex();
template <class T> int QueryIndex() {
    static const int index = NewQueryIndex();
    return index;
}
template <class T> TypeRegistry<T>& RegistryOf() {
    return static_cast<TypeRegistry<T>&>(RegistryAt(
        QueryIndex<T>(), []() -> std::unique_ptr<Registry> { return std::make_unique<TypeRegistry<T>>(); }));
}

// The member with this id while it is still in a loaded scene, else nullptr.
Component* Member(ObjectId id);
// Puts the members back in listing order and drops the destroyed ones.
void Tidy(Registry& registry);

} // namespace engine::detail
