// A loaded scene owns its objects. Scenes are registered by name; the registration order is the build index.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/IdBuffer.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Template.h"

namespace engine {
namespace detail {
class Lifecycle;
}

class Scene {
  public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const;
    // Every object of the scene; roots among them in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  private:
    friend class detail::Lifecycle;
    std::string name_;
    int buildIndex_ = -1;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

// Builds a scene's objects into the scene being loaded.
using SceneBuilder = std::function<void()>;

namespace SceneManager {
void RegisterScene(const std::string& name, SceneBuilder builder);
int sceneCountInBuildSettings();
// Loads take effect at the start of the next frame and replace the active scene.
void LoadScene(const std::string& name);
void LoadScene(int buildIndex);
Scene* GetActiveScene();
// A load asked for in this frame, to take effect at the start of the next.
bool LoadPending();
} // namespace SceneManager

// A fresh active object in the scene being built or the active scene.
GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
// Placed at the template's own pose relative to `parent`, or at that pose in the world.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr, bool keepWorldPose = false);

// Takes effect in this frame's deferred-destruction phase, or after `delay` seconds.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
// Right now, hooks included; for clearing children. Asked from a routine of the object itself (or of one
// below it), at the end of that routine's step instead: the routine may not run on in a destroyed object.
void DestroyImmediate(GameObject* object);
// Keeps the object (a root) across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Every live component in the loaded scenes, in listing order: the active scene first, then the objects
// kept across loads; inside a scene, root objects in creation order, each subtree depth first in sibling
// order, components in the order they were added. Walks the scene: for tools and tests.
std::vector<Component*> AllComponents(bool includeInactive);

// The live components of type T on objects active in the hierarchy, in listing order: valid until the next
// T is added, destroyed, moved or switched on or off.
template <class T> const std::vector<T*>& ObjectsOfType() {
    auto& registry = detail::RegistryOf<T>();
    detail::Tidy(registry);
    if (registry.activeVersion != registry.version) {
        registry.active.clear();
        for (ObjectId id : registry.ids)
            if (Component* c = detail::Member(id); c && c->gameObject()->activeInHierarchy())
                registry.active.push_back(detail::As<T>(c));
        registry.activeVersion = registry.version;
    }
    return registry.active;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    if (!includeInactive) return ObjectsOfType<T>();
    auto& registry = detail::RegistryOf<T>();
    detail::Tidy(registry);
    std::vector<T*> out;
    for (ObjectId id : registry.ids)
        if (Component* c = detail::Member(id)) out.push_back(detail::As<T>(c));
    return out;
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    if (!includeInactive) {
        const auto& all = ObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
    auto all = FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
}

// Calls `f` on every live T, active or not, in listing order; `f` may change the scene freely.
template <class T, class F> void ForEachOfType(F f) {
    auto& registry = detail::RegistryOf<T>();
    detail::Tidy(registry);
    detail::IdBuffer buffer;
    buffer.ids.assign(registry.ids.begin(), registry.ids.end());
    for (ObjectId id : buffer.ids)
        if (Component* c = detail::Member(id)) f(detail::As<T>(c));
}

// Grows by one with every T added to the scene: an index of Ts that saw the same count has seen them all.
template <class T> uint64_t AddedOfType() {
    return detail::RegistryOf<T>().added;
}

// True when `a` comes before `b` in FindObjectsOfType's order.
bool ListedBefore(const Component* a, const Component* b);

GameObject* FindObject(const std::string& name);

} // namespace engine
