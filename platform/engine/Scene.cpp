/*
 * Keeps the scene list and offers the calls that create, find and destroy objects. Loads and
 * ordinary destroys are only noted in the shared world state, to be carried out later in the frame
 * loop, while creation happens at once between BeginBuild and EndBuild. Searches walk the active
 * scene first, then the objects kept across loads, parents before their children.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/WorldState.h"

namespace engine {

using detail::W;

namespace {

// An inactive object cuts off its whole subtree unless inactive ones are asked for.
void CollectComponents(GameObject* object, bool includeInactive, std::vector<Component*>& out) {
    if (!includeInactive && !object->activeInHierarchy()) return;
    for (auto& c : object->components())
        out.push_back(c.get());
    for (Transform* child : object->transform()->children())
        CollectComponents(child->gameObject(), includeInactive, out);
}

Scene* ActiveOrNew() {
    return W().active.get();
}

// Goes by index and reads the size again each turn, so a callback that adds objects can't
// invalidate the loop. Either scene may be null.
template <class F> void ForEachRoot(F f) {
    for (Scene* scene : {W().active.get(), W().kept.get()}) {
        if (!scene) continue;
        for (size_t i = 0; i < scene->objects().size(); ++i) {
            GameObject* o = scene->objects()[i].get();
            if (!o->transform()->parent() && !(o->Id() == ObjectId{})) f(o);
        }
    }
}

} // namespace

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform()->parent() && !(o->Id() == ObjectId{})) roots.push_back(o.get());
    return roots;
}

namespace SceneManager {

// Names aren't checked for duplicates: a second scene of the same name can be loaded by index
// only, since the search by name stops at the first.
void RegisterScene(const std::string& name, SceneBuilder builder) {
    W().definitions.push_back({name, std::move(builder)});
}

int sceneCountInBuildSettings() {
    return static_cast<int>(W().definitions.size());
}

// Only notes the request. A later valid call in the same frame replaces it; an unknown name leaves
// an earlier request standing.
void LoadScene(const std::string& name) {
    auto& defs = W().definitions;
    for (size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].name == name) {
            W().pendingLoad = static_cast<int>(i);
            return;
        }
    }
    Log::Write("Scene '" + name + "' couldn't be loaded because it is not registered");
}

void LoadScene(int buildIndex) {
    // Negative values must not get through, because a negative pendingLoad means that no load is
    // waiting.
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Write("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    W().pendingLoad = buildIndex;
}

Scene* GetActiveScene() {
    return ActiveOrNew();
}

bool LoadPending() {
    return W().pendingLoad >= 0;
}

} // namespace SceneManager

GameObject* CreateObject(const std::string& name, Transform* parent) {
    detail::Lifecycle::BeginBuild();
    GameObject* object = detail::Lifecycle::NewObject(name, parent);
    detail::Lifecycle::EndBuild(object);
    return object;
}

// The pose is set after the template's builder has run, so it replaces whatever pose the builder
// gave the root, and before EndBuild.
GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent) {
    detail::Lifecycle::BeginBuild();
    GameObject* root = detail::Lifecycle::NewObject(original.name, parent);
    if (original.build) original.build(*root);
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
    detail::Lifecycle::EndBuild(root);
    return root;
}

// The root is built without a parent and attached afterwards, so that SetParent can take the
// builder's pose either as relative to the parent or as a world pose.
GameObject* Instantiate(const Template& original, Transform* parent, bool keepWorldPose) {
    detail::Lifecycle::BeginBuild();
    GameObject* root = detail::Lifecycle::NewObject(original.name, nullptr);
    if (original.build) original.build(*root);
    if (parent) root->transform()->SetParent(parent, keepWorldPose);
    detail::Lifecycle::EndBuild(root);
    return root;
}

// Stores the id rather than the pointer, so an entry may outlive its object. The delay runs on
// game time: 2.5 asked at time 10 is due at 12.5. Zero or less goes to the ordinary queue.
void Destroy(GameObject* object, float delay) {
    if (!object) return;
    auto& w = W();
    if (delay > 0)
        w.timedDestroys.push_back({object->Id(), w.time + delay});
    else
        w.destroyQueue.push_back(object->Id());
}

void Destroy(Component* component) {
    if (component) W().componentDestroyQueue.push_back(component->Id());
}

void DestroyImmediate(GameObject* object) {
    detail::Lifecycle::DestroyWhenNoRoutineOfItRuns(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only a root can be kept, so a child is detached first, holding its world pose.
    if (object->transform()->parent()) object->transform()->SetParent(nullptr, true);
    ActiveOrNew();
    detail::Lifecycle::MoveToScene(object, W().kept.get());
}

std::vector<Component*> AllComponents(bool includeInactive) {
    std::vector<Component*> out;
    ForEachRoot([&](GameObject* root) { CollectComponents(root, includeInactive, out); });
    return out;
}

namespace {

// The object itself is tested before its children; an inactive one hides everything below it.
GameObject* FindBelow(GameObject* object, const std::string& name) {
    if (!object->activeInHierarchy()) return nullptr;
    if (object->name() == name) return object;
    for (Transform* child : object->transform()->children())
        if (GameObject* found = FindBelow(child->gameObject(), name)) return found;
    return nullptr;
}

} // namespace

GameObject* FindObject(const std::string& name) {
    GameObject* found = nullptr;
    ForEachRoot([&](GameObject* root) {
        if (!found) found = FindBelow(root, name);
    });
    return found;
}

} // namespace engine
