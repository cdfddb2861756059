// Weak references between objects. Light on purpose: a header that only holds references includes this,
// not the object and component headers, so touching those rebuilds less.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace engine {

class Object;

struct ObjectId {
    uint32_t index = 0; // 0 is never used: it is the id of none
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

// The live object with this id, or nullptr once it has been destroyed.
Object* LookupObject(ObjectId id);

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
