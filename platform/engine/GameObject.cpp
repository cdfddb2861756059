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

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    if (wasActive != activeInHierarchy()) detail::Lifecycle::ActiveChanged(this, wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    detail::Lifecycle::ComponentAttached(raw);
}

} // namespace engine
