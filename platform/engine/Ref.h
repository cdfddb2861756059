// Weak references between objects. Light on purpose: a header that only holds references includes this,
// not the object and component headers, so touching those rebuilds less.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct ObjectId {
    uint32_t index = 0; // 0 is never used: it is the id of none
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

namespace detail {
struct ObjectEntry {
    Object* object = nullptr;
    uint32_t generation = 0; // 0 on the unused index 0 only
};
// The current world's object table, kept by World as the current world changes: every reference reads
// through it, so a look-up is a few loads rather than a call.
inline const std::vector<ObjectEntry>* currentObjects = nullptr;
} // namespace detail

// The live object with this id, or nullptr once it has been destroyed.
inline Object* LookupObject(ObjectId id) {
    const std::vector<detail::ObjectEntry>* entries = detail::currentObjects;
    // With no live world every object is gone.
    if (!entries) return nullptr;
    if (id.index == 0 || id.index >= entries->size()) return nullptr;
    const detail::ObjectEntry& entry = (*entries)[id.index];
    return entry.generation == id.generation ? entry.object : nullptr;
}

// A weak reference: compares equal to none once its target is destroyed.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) id_ = target->Id();
    }
    // Derived to base only: a down-cast must be written out where it is meant.
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(LookupObject(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    ObjectId id_;
};

} // namespace engine
