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

namespace detail {

// The components of the loaded scenes' objects that are active in the hierarchy, in FindObjectsOfType's
// order; walked again only after the hierarchy changed (an object made, destroyed, moved, switched).
const std::vector<Component*>& ActiveComponents();
uint64_t HierarchyVersion();
int NewQueryIndex();
template <class T> int QueryIndex() {
    static const int index = NewQueryIndex();
    return index;
}

struct TypeListBase {
    virtual ~TypeListBase() = default;
    uint64_t version = 0;
};
template <class T> struct TypeList final : TypeListBase { std::vector<T*> items; };
std::unique_ptr<TypeListBase>& TypeListSlot(int queryIndex);

// Every live component of one type, active or not, in the order they were added; kept as they come.
struct MemberListBase {
    virtual ~MemberListBase() = default;
    virtual bool Matches(const Component* c) const = 0;
    std::vector<ObjectId> ids;
    int scanning = 0;
    uint64_t added = 0; // components added since the list was made
};
template <class T> struct MemberList final : MemberListBase {
    bool Matches(const Component* c) const override { return IsA<T>(c); }
};
MemberListBase& Members(int queryIndex, std::unique_ptr<MemberListBase> (*make)());
void DropDeadMembers(MemberListBase& list);
template <class T> MemberListBase& MembersOf() {
    return Members(QueryIndex<T>(),
                   []() -> std::unique_ptr<MemberListBase> { return std::make_unique<MemberList<T>>(); });
}
// The list of a type someone scans (ForEachOfType), or nullptr: making one walks the whole scene.
MemberListBase* ExistingMembers(int queryIndex);
// The only live member, or nullptr when there is none; false when there are several.
bool SoleMember(MemberListBase& list, Component*& sole);

} // namespace detail

// Every live component of type T in the loaded scenes: the active scene first, then the objects kept
// across loads; inside a scene, root objects in creation order, each subtree depth first in sibling order,
// components in the order they were added.
std::vector<Component*> AllComponents(bool includeInactive);

// The same list for objects active in the hierarchy, kept between changes of the hierarchy: valid until
// the next object is made, destroyed, moved or switched on or off.
template <class T> const std::vector<T*>& ObjectsOfType() {
    auto& slot = detail::TypeListSlot(detail::QueryIndex<T>());
    if (!slot) slot = std::make_unique<detail::TypeList<T>>();
    auto& list = static_cast<detail::TypeList<T>&>(*slot);
    uint64_t version = detail::HierarchyVersion();
    if (list.version != version) {
        list.items.clear();
        // A scanned type with one live component (the main camera) needs no walk to be put in order.
        detail::MemberListBase* members = detail::ExistingMembers(detail::QueryIndex<T>());
        if (Component* sole = nullptr; members && detail::SoleMember(*members, sole)) {
            if (sole && sole->gameObject()->activeInHierarchy()) list.items.push_back(detail::As<T>(sole));
        } else {
            for (Component* c : detail::ActiveComponents())
                if (detail::IsA<T>(c)) list.items.push_back(detail::As<T>(c));
        }
        list.version = version;
    }
    return list.items;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    if (!includeInactive) return ObjectsOfType<T>();
    std::vector<T*> out;
    for (Component* c : AllComponents(true))
        if (detail::IsA<T>(c)) out.push_back(detail::As<T>(c));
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

// Calls `f` on every live T, active or not, in no promised order: for scans that pick by a rule of their
// own and break ties with ListedBefore. Costs the number of Ts, not of the scene.
template <class T, class F> void ForEachOfType(F f) {
    auto& list = detail::MembersOf<T>();
    ++list.scanning;
    size_t dead = 0;
    for (size_t i = 0, n = list.ids.size(); i < n; ++i) {
        if (auto* c = static_cast<Component*>(Object::Lookup(list.ids[i])))
            f(detail::As<T>(c));
        else
            ++dead;
    }
    if (--list.scanning == 0 && dead * 2 > list.ids.size()) detail::DropDeadMembers(list);
}

// Grows by one with every T added to the scene: an index of Ts that saw the same count has seen them all.
template <class T> uint64_t AddedOfType() {
    return detail::MembersOf<T>().added;
}

// True when `a` comes before `b` in FindObjectsOfType's order.
bool ListedBefore(const Component* a, const Component* b);

GameObject* FindObject(const std::string& name);

} // namespace engine
