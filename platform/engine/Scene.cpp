#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/WorldState.h"

namespace engine {

using detail::W;

namespace {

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

template <class F> void ForEachRoot(F f) {
    for (Scene* scene : {W().active.get(), W().kept.get()}) {
        if (!scene) continue;
        for (size_t i = 0; i < scene->objects().size(); ++i) {
            GameObject* o = scene->objects()[i].get();
            if (!o->transform()->parent() && !(o->Id() == ObjectId{})) f(o);
        }
    }
}

// Where an object sits in the listing order: its scene, its root's place, then the sibling index at
// each level down.
std::vector<size_t> ListingPath(const GameObject* object) {
    std::vector<size_t> path;
    const Transform* t = object->transform();
    for (; t->parent(); t = t->parent())
        path.push_back(static_cast<size_t>(t->GetSiblingIndex()));
    const GameObject* root = t->gameObject();
    const Scene* scene = root->scene();
    const auto& objects = scene->objects();
    auto at = std::find_if(objects.begin(), objects.end(),
                           [root](const std::unique_ptr<GameObject>& p) { return p.get() == root; });
    path.push_back(static_cast<size_t>(at - objects.begin()));
    path.push_back(scene == W().active.get() ? 0 : 1);
    std::reverse(path.begin(), path.end());
    return path;
}

size_t ComponentPlace(const Component* c) {
    const auto& list = c->gameObject()->components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) return i;
    return list.size();
}

} // namespace

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform()->parent() && !(o->Id() == ObjectId{})) roots.push_back(o.get());
    return roots;
}

namespace SceneManager {

void RegisterScene(const std::string& name, SceneBuilder builder) {
    W().definitions.push_back({name, std::move(builder)});
}

int sceneCountInBuildSettings() {
    return static_cast<int>(W().definitions.size());
}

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
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Write("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    W().pendingLoad = buildIndex;
}

Scene* GetActiveScene() {
    return ActiveOrNew();
}

} // namespace SceneManager

GameObject* CreateObject(const std::string& name, Transform* parent) {
    detail::Lifecycle::BeginBuild();
    GameObject* object = detail::Lifecycle::NewObject(name, parent);
    detail::Lifecycle::EndBuild(object);
    return object;
}

GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent) {
    detail::Lifecycle::BeginBuild();
    GameObject* root = detail::Lifecycle::NewObject(original.name, parent);
    if (original.build) original.build(*root);
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
    detail::Lifecycle::EndBuild(root);
    return root;
}

GameObject* Instantiate(const Template& original, Transform* parent, bool keepWorldPose) {
    detail::Lifecycle::BeginBuild();
    GameObject* root = detail::Lifecycle::NewObject(original.name, nullptr);
    if (original.build) original.build(*root);
    if (parent) root->transform()->SetParent(parent, keepWorldPose);
    detail::Lifecycle::EndBuild(root);
    return root;
}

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
    detail::Lifecycle::DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform()->parent()) object->transform()->SetParent(nullptr, true);
    ActiveOrNew();
    detail::Lifecycle::MoveToScene(object, W().kept.get());
}

std::vector<Component*> AllComponents(bool includeInactive) {
    if (!includeInactive) return detail::ActiveComponents();
    std::vector<Component*> out;
    ForEachRoot([&](GameObject* root) { CollectComponents(root, true, out); });
    return out;
}

GameObject* FindObject(const std::string& name) {
    for (Transform* t : ObjectsOfType<Transform>())
        if (t->gameObject()->name() == name) return t->gameObject();
    return nullptr;
}

bool ListedBefore(const Component* a, const Component* b) {
    if (a->gameObject() == b->gameObject()) return ComponentPlace(a) < ComponentPlace(b);
    // An object's components come before its children's: a shorter path that is a prefix goes first.
    return ListingPath(a->gameObject()) < ListingPath(b->gameObject());
}

namespace detail {

const std::vector<Component*>& ActiveComponents() {
    auto& w = W();
    if (w.activeComponentsVersion != w.hierarchyVersion) {
        w.activeComponents.clear();
        ForEachRoot([&](GameObject* root) { CollectComponents(root, false, w.activeComponents); });
        w.activeComponentsVersion = w.hierarchyVersion;
    }
    return w.activeComponents;
}

uint64_t HierarchyVersion() {
    return W().hierarchyVersion;
}

int NewQueryIndex() {
    static int next = 0;
    return next++;
}

std::unique_ptr<TypeListBase>& TypeListSlot(int queryIndex) {
    auto& lists = W().typeLists;
    if (static_cast<size_t>(queryIndex) >= lists.size()) lists.resize(queryIndex + 1);
    return lists[queryIndex];
}

MemberListBase& Members(int queryIndex, std::unique_ptr<MemberListBase> (*make)()) {
    auto& w = W();
    if (static_cast<size_t>(queryIndex) >= w.members.size()) w.members.resize(queryIndex + 1);
    auto& slot = w.members[queryIndex];
    if (!slot) {
        slot = make();
        for (Component* c : AllComponents(true))
            if (slot->Matches(c)) slot->ids.push_back(c->Id());
        w.memberLists.push_back(slot.get());
    }
    return *slot;
}

void DropDeadMembers(MemberListBase& list) {
    std::erase_if(list.ids, [](ObjectId id) { return !Object::Lookup(id); });
}

MemberListBase* ExistingMembers(int queryIndex) {
    auto& members = W().members;
    return static_cast<size_t>(queryIndex) < members.size() ? members[queryIndex].get() : nullptr;
}

bool SoleMember(MemberListBase& list, Component*& sole) {
    sole = nullptr;
    for (ObjectId id : list.ids) {
        auto* c = static_cast<Component*>(Object::Lookup(id));
        if (!c) continue;
        if (sole) return false;
        sole = c;
    }
    return true;
}

} // namespace detail

} // namespace engine
