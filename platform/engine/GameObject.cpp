/*
 * Keeps an object's active flag and its components, and leaves hooks to Lifecycle, which is called
 * only after the object's own fields are set.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/detail/Lifecycle.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    transform_ = AddComponent<Transform>();
}

GameObject::~GameObject() {
    // Components go first, newest first, while the object itself still resolves.
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    // Updates the flags of the whole subtree before ActiveChanged runs the first hook.
    detail::Lifecycle::RefreshActive(this);
    if (wasActive != activeInHierarchy_) detail::Lifecycle::ActiveChanged(this, wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component, int typeIndex, uint8_t hooks) {
    Component* raw = component.get();
    // The owner must be set before ComponentAttached, which reads it.
    raw->owner_ = this;
    raw->typeIndex_ = typeIndex;
    raw->hooks_ = hooks;
    components_.push_back(std::move(component));
    detail::Lifecycle::ComponentAttached(raw);
}

} // namespace engine
