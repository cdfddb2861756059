// The registries follow the object model: a component is listed when attached and unlisted when its
// object leaves the scene; a move marks its registries out of order, a switch on or off marks their
// active members changed. Order is put back only when a registry is read.
#include "platform/engine/Registry.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/IdBuffer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/WorldState.h"

namespace engine::detail {

namespace {

// Sorting costs about log2(members) comparisons each, a walk one visit per component in the scene: a
// registry this many times smaller than the scene is sorted, a larger one refilled by a walk.
constexpr size_t kSortBelowScene = 32;
// A handful of members out of place is put back one by one; more are sorted with the rest.
constexpr size_t kReinsertBelow = 4;
constexpr size_t kReinsertAlways = 16;

WorldState::TypeEntry& EntryOf(const Component* c) {
    auto& w = W();
    auto type = static_cast<size_t>(c->typeIndex()); // 0 (not made by AddComponent) shares one entry
    if (type >= w.byType.size()) w.byType.resize(type + 1);
    return w.byType[type];
}

const std::vector<Registry*>& RegistriesOf(const Component* c) {
    auto& w = W();
    auto& entry = EntryOf(c);
    for (; entry.known < w.typeRegistries.size(); ++entry.known)
        if (w.typeRegistries[entry.known]->Matches(c))
            entry.registries.push_back(w.typeRegistries[entry.known]);
    return entry.registries;
}

template <class F> void ForEachHookRegistryOf(const Component* c, F f) {
    for (HookRegistry& r : W().hookRegistries)
        if (c->hooksOf() & r.bit) f(r);
}

template <class F> void ForEachRegistryOf(const Component* c, F f) {
    for (Registry* r : RegistriesOf(c))
        f(*r);
    ForEachHookRegistryOf(c, f);
}

template <class F> void ForEachComponentBelow(GameObject* root, bool activeOnly, F f) {
    if (activeOnly && !root->activeInHierarchy()) return;
    for (const auto& c : root->components())
        f(c.get());
    for (Transform* child : root->transform()->children())
        ForEachComponentBelow(child->gameObject(), activeOnly, f);
}

template <class F> void ForEachListedRoot(F f) {
    auto& w = W();
    for (Scene* scene : {w.active.get(), w.kept.get()}) {
        if (!scene) continue;
        for (const auto& o : scene->objects())
            if (!o->transform()->parent() && !(o->Id() == ObjectId{})) f(o.get());
    }
}

int SceneRank(const GameObject* root) {
    return root->scene() == W().active.get() ? 0 : 1;
}

int Depth(const Transform* t) {
    int depth = 0;
    for (; t->parent(); t = t->parent())
        ++depth;
    return depth;
}

bool IdsListedBefore(ObjectId a, ObjectId b) {
    return ListedBefore(static_cast<Component*>(Object::Lookup(a)),
                        static_cast<Component*>(Object::Lookup(b)));
}

// Still a member: in a loaded scene and still matching (the not-started list loses members as they start).
bool Belongs(const Registry& r, ObjectId id) {
    Component* c = Member(id);
    return c && r.Matches(c);
}

void Sweep(Registry& r) {
    std::erase_if(r.ids, [&](ObjectId id) { return !Belongs(r, id); });
    r.dead = 0;
}

void Displace(Registry& r, ObjectId id) {
    r.displaced.push_back(id);
    ++r.version;
}

bool IdBefore(ObjectId a, ObjectId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

// A few members out of place: take them out and put each back where it belongs.
void Reinsert(Registry& r) {
    auto& moved = r.displaced;
    std::sort(moved.begin(), moved.end(), IdBefore);
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    std::erase_if(r.ids, [&](ObjectId id) {
        return !Belongs(r, id) || std::binary_search(moved.begin(), moved.end(), id, IdBefore);
    });
    r.dead = 0;
    std::erase_if(moved, [&](ObjectId id) { return !Belongs(r, id); });
    std::sort(moved.begin(), moved.end(), IdsListedBefore);
    for (ObjectId id : moved)
        r.ids.insert(std::upper_bound(r.ids.begin(), r.ids.end(), id, IdsListedBefore), id);
    moved.clear();
}

// Many out of place: sort them all.
void SortAll(Registry& r) {
    r.ids.insert(r.ids.end(), r.displaced.begin(), r.displaced.end());
    r.displaced.clear();
    Sweep(r);
    std::sort(r.ids.begin(), r.ids.end(), IdBefore);
    r.ids.erase(std::unique(r.ids.begin(), r.ids.end()), r.ids.end());
    std::sort(r.ids.begin(), r.ids.end(), IdsListedBefore);
}

// One walk of the scene refills every registry that is out of order (marked by its displaced members
// until the walk is done).
void RefillByWalk() {
    auto& w = W();
    size_t types = 0, hooks = 0;
    auto clear = [](Registry& r) {
        r.ids.clear();
        r.dead = 0;
    };
    for (Registry* r : w.typeRegistries)
        if (!r->displaced.empty()) clear(*r), ++types;
    for (HookRegistry& r : w.hookRegistries)
        if (!r.displaced.empty()) clear(r), ++hooks;
    bool unstarted = !w.unstarted.displaced.empty();
    if (unstarted) clear(w.unstarted);
    auto refill = [](Component* c) {
        return [c](Registry& r) {
            if (!r.displaced.empty()) r.ids.push_back(c->Id());
        };
    };
    // The not-started list holds components of active objects alone: alone, it skips inactive subtrees.
    bool activeOnly = types == 0 && hooks == 0;
    ForEachListedRoot([&](GameObject* root) {
        ForEachComponentBelow(root, activeOnly, [&](Component* c) {
            if (types > 0)
                for (Registry* r : RegistriesOf(c))
                    refill(c)(*r);
            if (hooks > 0) ForEachHookRegistryOf(c, refill(c));
            if (unstarted && w.unstarted.Matches(c)) w.unstarted.ids.push_back(c->Id());
        });
    });
    for (Registry* r : w.typeRegistries)
        r->displaced.clear();
    for (HookRegistry& r : w.hookRegistries)
        r.displaced.clear();
    w.unstarted.displaced.clear();
}

} // namespace

bool UnstartedRegistry::Matches(const Component* c) const {
    return !Lifecycle::HasStarted(c) && c->gameObject()->activeInHierarchy();
}

int NewQueryIndex() {
    static int next = 0;
    return next++;
}

Registry& RegistryAt(int queryIndex, std::unique_ptr<Registry> (*make)()) {
    auto& w = W();
    if (static_cast<size_t>(queryIndex) >= w.registries.size()) w.registries.resize(queryIndex + 1);
    auto& slot = w.registries[queryIndex];
    if (!slot) {
        // Gathered from the concrete types that match, put in order when first read.
        slot = make();
        for (const auto& entry : w.byType) {
            auto sample = std::find_if(entry.members.begin(), entry.members.end(), Member);
            if (sample == entry.members.end() || !slot->Matches(Member(*sample))) continue;
            for (ObjectId id : entry.members)
                if (Member(id)) slot->displaced.push_back(id);
        }
        slot->added = slot->displaced.size();
        w.typeRegistries.push_back(slot.get());
    }
    return *slot;
}

Component* Member(ObjectId id) {
    return Lifecycle::Member(id);
}

void Tidy(Registry& registry) {
    Lifecycle::Tidy(registry);
}

bool Lifecycle::HasStarted(const Component* c) {
    return c->started_;
}

Component* Lifecycle::Member(ObjectId id) {
    auto* c = static_cast<Component*>(Object::Lookup(id));
    return c && c->listed_ ? c : nullptr;
}

void Lifecycle::Tidy(Registry& r) {
    if (r.displaced.empty()) {
        if (r.dead * 2 > r.ids.size()) Sweep(r);
        return;
    }
    if (r.displaced.size() <= kReinsertAlways || r.displaced.size() * kReinsertBelow < r.ids.size())
        return Reinsert(r);
    size_t live = r.ids.size() + r.displaced.size() - std::min(r.dead, r.ids.size());
    if (live * kSortBelowScene >= W().listedComponents) return RefillByWalk();
    SortAll(r);
}

void Lifecycle::Listed(Component* c) {
    auto& w = W();
    c->listed_ = true;
    ++w.listedComponents;
    auto add = [c](Registry& r) {
        ++r.added;
        ++r.version;
        // Usually the newest component comes last; anything else is put in order when read.
        if (r.displaced.empty()) {
            for (auto it = r.ids.rbegin(); it != r.ids.rend(); ++it) {
                if (Component* last = Member(*it)) {
                    if (!ListedBefore(last, c)) return r.displaced.push_back(c->Id());
                    break;
                }
            }
            return r.ids.push_back(c->Id());
        }
        r.displaced.push_back(c->Id());
    };
    ForEachRegistryOf(c, add);
    if (w.unstarted.Matches(c)) add(w.unstarted);
    EntryOf(c).members.push_back(c->Id());
}

void Lifecycle::Unlisted(Component* c) {
    if (!c->listed_) return;
    auto& w = W();
    c->listed_ = false;
    --w.listedComponents;
    ForEachRegistryOf(c, [](Registry& r) {
        ++r.dead;
        ++r.version;
    });
    if (w.unstarted.Matches(c)) ++w.unstarted.dead;
    auto& entry = EntryOf(c);
    if (++entry.dead * 2 > entry.members.size()) {
        std::erase_if(entry.members, [](ObjectId id) { return !Member(id); });
        entry.dead = 0;
    }
}

void Lifecycle::StartedNow(Component* c) {
    c->started_ = true;
    ++W().unstarted.dead;
}

// Switched on, a component not started joins the not-started list; switched off, it leaves it.
void Lifecycle::ActiveFlipped(GameObject* object) {
    auto& w = W();
    for (const auto& c : object->components()) {
        ForEachRegistryOf(c.get(), [](Registry& r) { ++r.version; });
        if (c->started_) continue;
        if (object->activeInHierarchy())
            Displace(w.unstarted, c->Id());
        else
            ++w.unstarted.dead;
    }
}

void Lifecycle::Reordered(GameObject* root) {
    auto& w = W();
    ForEachComponentBelow(root, false, [&](Component* c) {
        ForEachRegistryOf(c, [c](Registry& r) { Displace(r, c->Id()); });
        if (w.unstarted.Matches(c)) Displace(w.unstarted, c->Id());
    });
}

size_t Lifecycle::ComponentPlace(const Component* c) {
    const auto& list = c->gameObject()->components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) return i;
    return list.size();
}

// Climbs both to the same depth, then to children of one parent: an ancestor comes first, siblings in
// their order, roots by scene and then by their place in its list.
bool Lifecycle::ObjectListedBefore(const GameObject* a, const GameObject* b) {
    const Transform* x = a->transform();
    const Transform* y = b->transform();
    int dx = Depth(x), dy = Depth(y);
    for (; dx > dy; --dx)
        x = x->parent();
    for (; dy > dx; --dy)
        y = y->parent();
    if (x == y) return Depth(a->transform()) < Depth(b->transform());
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    if (!x->parent()) {
        const GameObject* rx = x->gameObject();
        const GameObject* ry = y->gameObject();
        if (SceneRank(rx) != SceneRank(ry)) return SceneRank(rx) < SceneRank(ry);
        return rx->serial_ < ry->serial_;
    }
    for (const Transform* sibling : x->parent()->children()) {
        if (sibling == x) return true;
        if (sibling == y) return false;
    }
    return false;
}

} // namespace engine::detail

namespace engine {

bool ListedBefore(const Component* a, const Component* b) {
    if (a->gameObject() == b->gameObject())
        return detail::Lifecycle::ComponentPlace(a) < detail::Lifecycle::ComponentPlace(b);
    return detail::Lifecycle::ObjectListedBefore(a->gameObject(), b->gameObject());
}

namespace detail {

IdBuffer::IdBuffer() : state_(&W()) {
    if (!state_->idBuffers.empty()) {
        ids = std::move(state_->idBuffers.back());
        state_->idBuffers.pop_back();
    }
    ids.clear();
}

IdBuffer::~IdBuffer() {
    state_->idBuffers.push_back(std::move(ids));
}

} // namespace detail
} // namespace engine
