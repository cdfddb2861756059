// A loaded scene owns its objects. Scenes are registered by name; the registration order is the build index.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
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
} // namespace SceneManager

// A fresh active object in the scene being built or the active scene.
GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
// Placed at the template's own pose relative to `parent`, or at that pose in the world.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr, bool keepWorldPose = false);

// Takes effect in this frame's deferred-destruction phase, or after `delay` seconds.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
// Right now, hooks included; for clearing children.
void DestroyImmediate(GameObject* object);
// Keeps the object (a root) across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Every live component of type T in the loaded scenes: the active scene first, then the objects kept
// across loads; inside a scene, root objects in creation order, each subtree depth first in sibling order,
// components in the order they were added.
std::vector<Component*> AllComponents(bool includeInactive);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : AllComponents(includeInactive))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
GameObject* FindObject(const std::string& name);

} // namespace engine
