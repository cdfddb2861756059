// A named object in a scene: an active flag, a layer, a transform and components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace detail {
class Lifecycle;
}

class Scene;

// Owns its components, while its scene owns the object. Lookups skip components marked destroyed_,
// which can stay in the list until the object is freed.
class GameObject final : public Object {
  public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer = 0;
    std::string tag;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivating runs the disabled hooks below it and stops the routines of its components.
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // Outside a build, and on an active object, OnCreate and OnEnable run inside this call, before
    // the caller can set any field of the new component. The object owns the result.
    template <class T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component), detail::ComponentTypeIndex<T>(), detail::HooksOf<T>());
        return raw;
    }
    // The first match in the order of attachment, or null. T may be a base type, as IsA decides.
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_ && detail::IsA<T>(c.get())) return detail::As<T>(c.get());
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_ && detail::IsA<T>(c.get())) out.push_back(detail::As<T>(c.get()));
        return out;
    }
    // GetComponents without the list.
    template <class T, class F> void ForEachComponent(F f) const {
        // Walks the live list, so f must not add or remove components of this object;
        // GetComponents gives a copy for that.
        for (const auto& c : components_)
            if (!c->destroyed_ && detail::IsA<T>(c.get())) f(detail::As<T>(c.get()));
    }
    // Depth first: this object, then each child subtree in sibling order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        // Gathers every match in the subtree and then takes the first.
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T> T* GetComponentInParent() const {
        // The search starts at this object itself, not at its parent.
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* found = t->gameObject()->GetComponent<T>()) return found;
        return nullptr;
    }
    // The live list: adding or destroying a component invalidates iterators into it.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    // The constructor is private, so objects come from Lifecycle::NewObject, which also gives them
    // a scene and a serial.
    friend class detail::Lifecycle;
    GameObject(std::string name, Scene* scene);

    void Attach(std::unique_ptr<Component> component, int typeIndex, uint8_t hooks);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // Cuts off the whole subtree, since nothing below an inactive object is active in the
        // hierarchy.
        if (!includeInactive && !activeInHierarchy()) return;
        auto own = GetComponents<T>();
        out.insert(out.end(), own.begin(), own.end());
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }

    std::string name_;
    // The object's own switch; activeInHierarchy_ also needs every ancestor to be on.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true; // kept up to date by SetActive and SetParent
    // Set when DestroyNow begins, so a second call returns at once.
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    // Stays 0 until the object is in its scene's list, which ComponentAttached uses to recognise a
    // transform still under construction.
    uint64_t serial_ = 0; // grows with the place in its scene's object list
    // Points into components_, where the constructor puts the transform first.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
