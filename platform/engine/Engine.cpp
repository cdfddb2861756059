// The frame loop and the lifecycle hooks of components.
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Backdrop.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Systems.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/WorldState.h"

namespace engine {

using detail::IdBuffer;
using detail::IsA;
using detail::W;

namespace {

// Slack for clocks that are sums of rounded steps: a moment due at 2.0 still counts as reached
// when the clock reads 1.9999995.
constexpr double kClockEpsilon = 1e-6;

// ---- Collecting components ------------------------------------------------------------------------------

// Pre-order: the object, then each child subtree in sibling order.
void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    // The recursion walks the live children lists, so no hook may run until the whole subtree has
    // been collected.
    out.push_back(object);
    for (Transform* child : object->transform()->children())
        CollectSubtree(child->gameObject(), out);
}

// The components of an object and everything below it, by id, so that hooks may destroy freely.
std::vector<ObjectId> SubtreeComponentIds(GameObject* root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<ObjectId> ids;
    for (GameObject* o : subtree)
        for (const auto& c : o->components())
            ids.push_back(c->Id());
    return ids;
}

// Each id is looked up just before its turn, so a component that an earlier callback destroyed is
// skipped. The cast is unchecked: the list may hold only ids of components.
template <class F> void ForEachLiveComponent(const std::vector<ObjectId>& ids, F f) {
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(Object::Lookup(id))) f(c);
}

// The values 0, 1 and 2 index W().hookRegistries and match the bit positions of kPhysicsHook (1),
// kFrameHook (2) and kAfterFrameHook (4); keep the two in the same order.
enum HookSlot { kPhysicsList, kFrameList, kAfterFrameList };

// The active components that override one hook, in listing order.
const std::vector<ObjectId>& HookList(HookSlot slot) {
    auto& registry = W().hookRegistries[slot];
    detail::Tidy(registry);
    // The filtered list is kept between frames and rebuilt only when the version has moved, so a
    // change to who is listed or active must change registry.version or this walk goes on using
    // the old list. Callers get a reference to the cache itself, which a later call may rewrite.
    if (registry.activeVersion != registry.version) {
        registry.active.clear();
        for (ObjectId id : registry.ids)
            if (Component* c = detail::Member(id); c && c->gameObject()->activeInHierarchy())
                registry.active.push_back(id);
        registry.activeVersion = registry.version;
    }
    return registry.active;
}

// The list is filtered by active objects, not by enabled or started components, so the callback
// has to test those itself.
template <class F> void ForEachWithHook(HookSlot slot, F f) {
    IdBuffer buffer;
    const auto& ids = HookList(slot);
    buffer.ids.assign(ids.begin(), ids.end()); // hooks may change the hierarchy
    ForEachLiveComponent(buffer.ids, f);
}

// The components not started yet on objects active in the hierarchy, in listing order.
void CollectUnstarted(std::vector<ObjectId>& out) {
    auto& registry = W().unstarted;
    detail::Tidy(registry);
    for (ObjectId id : registry.ids)
        if (Component* c = detail::Member(id); c && c->gameObject()->activeInHierarchy()) out.push_back(id);
}

} // namespace

// ---- Opening and ending the world's scenes --------------------------------------------------------------

void detail::Lifecycle::OpenScenes() {
    auto& w = W();
    // A scene load replaces the active scene; the kept one is left alone by it and ends only in
    // DestroyAll.
    w.active = std::make_unique<Scene>();
    w.active->name_ = "Untitled";
    w.kept = std::make_unique<Scene>();
    w.kept->name_ = "DontDestroyOnLoad";
}

void detail::Lifecycle::DestroyAll() {
    auto& w = W();
    // While this count is above zero DestroyNow leaves the dead objects in the scene's list; they
    // are freed when the scenes are reset below.
    ++w.scenesEnding;
    for (auto* scene : {w.active.get(), w.kept.get()}) {
        if (!scene) continue;
        for (GameObject* root : scene->RootObjects())
            DestroyNow(root);
    }
    --w.scenesEnding;
    // Routines and calls are dropped after the destroy hooks, so those that a hook started on its
    // way out go too.
    for (auto& r : w.routines)
        if (r->handle) r->handle.destroy();
    w.routines.clear();
    w.calls.clear();
    w.active.reset();
    w.kept.reset();
}

// ---- The frame loop -------------------------------------------------------------------------------------

void Engine::SetDrawHook(Hook hook) {
    W().drawHook = std::move(hook);
}
void Engine::SetInputHook(Hook hook) {
    W().inputHook = std::move(hook);
}

void Engine::BeginBuild() {
    detail::Lifecycle::BeginBuild();
}
void Engine::EndBuild(GameObject* root) {
    detail::Lifecycle::EndBuild(root);
}

void Engine::Step() {
    Step(World::Current().def().headlessFrame);
}
void Engine::StepFrames(int frames) {
    StepFrames(frames, World::Current().def().headlessFrame);
}
void Engine::StepSeconds(double seconds) {
    StepSeconds(seconds, World::Current().def().headlessFrame);
}

void Engine::StepFrames(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i)
        Step(deltaTime);
}

void Engine::StepSeconds(double seconds, float deltaTime) {
    // Rounds to the nearest whole number of frames: at 0.02 a frame, 0.05 seconds gives 2.5 + 0.5
    // = 3 frames, and 0.005 gives 0.75, cut to none. deltaTime must be above zero.
    int frames = static_cast<int>(seconds / deltaTime + 0.5);
    StepFrames(frames, deltaTime);
}

void Engine::Step(float deltaTime) {
    detail::Lifecycle::RunFrame(deltaTime);
}

void detail::Lifecycle::RunFrame(float deltaTime) {
    auto& w = W();
    const float physicsStep = World::Current().def().physics.step;
    // The clocks move by the length of the previous frame, so the first frame runs at the starting
    // time and the third has two frame lengths behind it.
    if (w.frame > 0) {
        w.unscaledTime += w.unscaledDeltaTime;
        w.time += w.deltaTime;
        if (w.resting) w.rested += w.deltaTime;
    }
    ++w.frame;
    w.unscaledDeltaTime = deltaTime;
    // Only game time is scaled: at a timeScale of 0, physics and tweens stand still while
    // unscaledTime goes on.
    w.deltaTime = deltaTime * w.timeScale;

    // Has to come before the load, which sets pendingLoad back to -1.
    if (w.pendingLoad >= 0) Time::NoteActivity();
    LoadPendingScene();

    // The hook queues events and BeginFrame empties the queue, so in the other order input would
    // arrive a frame late.
    if (w.inputHook) w.inputHook();
    Input::BeginFrame();
    if (Input::anyEvent() || Input::GetPointer()) Time::NoteActivity();
    // Decided after this frame's input has been noted as activity. A restAfter of zero or less
    // turns resting off.
    w.resting = w.restAfter > 0 && w.unscaledTime - w.lastActivity >= w.restAfter;
    // A press on a button or on a panel's backdrop does not reach the scene behind it.
    if (Input::GetPointerDown() && !systems::PressUI(Input::pointerPosition()))
        systems::DispatchPress(Input::pointerPosition());
    else if (Input::GetPointer() && !Input::GetPointerDown())
        systems::DragUI(Input::pointerPosition());
    // Not part of the chain above: when press and release arrive in the same frame, the press is
    // handled first and then the release.
    if (Input::GetPointerUp()) systems::ReleaseUI(Input::pointerPosition());
    if (Input::GetKeyDown(kBackKey)) systems::Back();

    // Components made during a start hook start in the same phase, before their first frame hook.
    for (int pass = 0; pass < 8 && w.startsPending; ++pass) {
        // Cleared before the walk, so a component enabled by a start hook sets it again and gets
        // another pass. If the eighth pass still leaves it set, the rest start next frame.
        w.startsPending = false;
        bool any = false;
        IdBuffer buffer;
        CollectUnstarted(buffer.ids);
        ForEachLiveComponent(buffer.ids, [&](Component* c) {
            // A disabled component stays unstarted, and an earlier start hook in this pass may
            // have disabled this one or started it already.
            if (c->started_ || !c->enabledHookRun_) return;
            StartedNow(c);
            any = true;
            c->OnStart();
        });
        // Ends the passes when nobody could start, even if the flag was set again.
        if (!any) break;
    }

    // Runs as many fixed steps as game time has room for, which may be none. With a step of 0.02,
    // both clocks at 0 and frames of 1/60, time 0.0167 gives no step, 0.0333 gives one and 0.05 a
    // second.
    while (w.physicsTime + physicsStep <= w.time + kClockEpsilon) {
        ForEachWithHook(kPhysicsList, [](Component* c) {
            // Tested at the moment of the call, since a hook earlier in the same walk may have
            // disabled this component.
            if (c->started_ && c->enabledHookRun_) c->OnPhysicsStep();
        });
        systems::StepPhysics(physicsStep);
        w.physicsTime += physicsStep;
    }

    ForEachWithHook(kFrameList, [](Component* c) {
        if (c->started_ && c->enabledHookRun_) c->OnFrame();
    });

    ResumeRoutines(false);
    RunDueCalls();

    if (systems::AdvanceTweens(w.deltaTime)) Time::NoteActivity();

    ForEachWithHook(kAfterFrameList, [](Component* c) {
        if (c->started_ && c->enabledHookRun_) c->OnAfterFrame();
    });

    // Comes before drawing, so what was destroyed during the frame is not drawn. Requests made by
    // the draw hook or by end-of-frame routines wait for the next frame.
    RunDeferredDestruction();

    if (w.drawHook) w.drawHook();

    ResumeRoutines(true);
    Compact();
}

void detail::Lifecycle::RunDeferredDestruction() {
    auto& w = W();
    // Timed requests that are due join the ordinary queue; the emptied id marks the entry for the
    // sweep below.
    for (auto& timed : w.timedDestroys) {
        if (timed.due <= w.time + kClockEpsilon) {
            w.destroyQueue.push_back(timed.object);
            timed.object = {};
        }
    }
    std::erase_if(w.timedDestroys, [](const detail::TimedDestroy& t) { return t.object == ObjectId{}; });
    // Destroyed hooks may destroy more; those go in this same phase.
    while (!w.componentDestroyQueue.empty() || !w.destroyQueue.empty()) {
        // The queue is taken out before the walk because hooks may add to it; their additions are
        // handled by the next turn of the loop. An object queued twice is no longer found the
        // second time.
        auto components = std::exchange(w.componentDestroyQueue, {});
        for (ObjectId id : components)
            if (auto* c = static_cast<Component*>(Object::Lookup(id))) DestroyComponentNow(c);
        auto objects = std::exchange(w.destroyQueue, {});
        for (ObjectId id : objects)
            if (auto* o = static_cast<GameObject*>(Object::Lookup(id))) DestroyNow(o);
    }
}

// ---- Hooks of objects and components --------------------------------------------------------------------

void detail::Lifecycle::RunCreationHooks(GameObject* root) {
    if (!root->activeInHierarchy()) return;
    std::vector<ObjectId> ids = SubtreeComponentIds(root);
    ForEachLiveComponent(ids, [](Component* c) {
        GameObject* owner = c->gameObject();
        // Tested again for each component, because a hook that ran before it may have switched its
        // owner off.
        if (!owner->activeInHierarchy()) return;
        if (!c->created_) {
            // Set before the hook so that reaching this point again cannot create twice. A
            // component whose object is switched on again later skips OnCreate and gets only its
            // enabled hook.
            c->created_ = true;
            c->OnCreate();
        }
        if (c->enabled_ && !c->enabledHookRun_ && c->gameObject()->activeInHierarchy()) RunEnabledHook(c);
    });
}

void detail::Lifecycle::ComponentAttached(Component* component) {
    auto& w = W();
    // A new object's transform is listed once the object has its place (NewObject).
    if (component->gameObject()->serial_ != 0) Listed(component);
    // Inside a build no hook runs yet; the outermost EndBuild reaches this component through its
    // root.
    if (w.buildDepth > 0) return;
    if (!component->gameObject()->activeInHierarchy()) return;
    ObjectId id = component->Id();
    component->created_ = true;
    component->OnCreate();
    // OnCreate may have destroyed the component, hence the lookup, or toggled its enabled state,
    // in which case EnabledChanged has already run the enabled hook.
    if (Object::Lookup(id) && component->enabled_ && !component->enabledHookRun_) RunEnabledHook(component);
}

void detail::Lifecycle::ActiveChanged(GameObject* object, bool wasActive) {
    if (W().buildDepth > 0) return;
    if (!wasActive) {
        RunCreationHooks(object);
        return;
    }
    std::vector<ObjectId> ids = SubtreeComponentIds(object);
    ForEachLiveComponent(ids, [](Component* c) {
        // Components below an object that was switched off may be reached after a hook has
        // switched it on again, so the present state decides.
        if (c->enabledHookRun_ && !c->gameObject()->activeInHierarchy()) {
            c->enabledHookRun_ = false;
            c->OnDisable();
        }
        // Routines stop when the object goes inactive, whether or not the component was enabled.
        // Disabling the component alone, in EnabledChanged, leaves them running.
        if (!c->gameObject()->activeInHierarchy()) StopRoutinesOf(c);
    });
}

void detail::Lifecycle::RunEnabledHook(Component* c) {
    // The flag records that OnEnable has run without a matching OnDisable. It changes before
    // either hook is called, so a hook that toggles the component sees the new state and the pairs
    // stay matched.
    c->enabledHookRun_ = true;
    if (!c->started_) W().startsPending = true;
    c->OnEnable();
}

void detail::Lifecycle::RefreshActive(GameObject* object) {
    Transform* parent = object->transform()->parent();
    bool active = object->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    // Children depend only on their own switch and this flag, so when it stays the same nothing
    // below can change and the walk stops here.
    if (active == object->activeInHierarchy_) return;
    object->activeInHierarchy_ = active;
    ActiveFlipped(object);
    for (Transform* child : object->transform()->children())
        RefreshActive(child->gameObject());
}

void detail::Lifecycle::ParentChanged(GameObject* object, bool wasActive) {
    Transform* parent = object->transform()->parent();
    // A child follows its parent into the parent's scene; an object without a parent stays in the
    // scene it was in.
    Scene* target = parent ? parent->gameObject()->scene() : object->scene();
    if (target != object->scene()) MoveToScene(object, target);
    Reordered(object);
    // Hooks come last, once the object has its new scene and place.
    if (wasActive != object->activeInHierarchy()) ActiveChanged(object, wasActive);
}

void detail::Lifecycle::EnabledChanged(Component* c) {
    // Nothing is lost by returning: RunCreationHooks reads enabled_ when the object becomes
    // active.
    if (!c->created_ || !c->gameObject()->activeInHierarchy()) return;
    if (c->enabled_ && !c->enabledHookRun_) {
        RunEnabledHook(c);
    } else if (!c->enabled_ && c->enabledHookRun_) {
        c->enabledHookRun_ = false;
        c->OnDisable();
    }
}

void detail::Lifecycle::DestroyComponentNow(Component* c) {
    // A transform goes only together with its object.
    if (c->destroyed_ || IsA<Transform>(c)) return;
    if (c->enabledHookRun_) {
        c->enabledHookRun_ = false;
        c->OnDisable();
    }
    // A component that never had its creation hook, such as one on an object that was never
    // active, gets no destroy hook either.
    if (c->created_) c->OnDestroy();
    c->destroyed_ = true;
    StopRoutinesOf(c);
    CancelDelayedCalls(c, nullptr);
    Unlisted(c);
    auto& list = c->gameObject()->components_;
    // Erasing the owning pointer deletes the component, so everything that needs `c` has to come
    // before this.
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void detail::Lifecycle::DestroyNow(GameObject* object) {
    if (!object || object->destroyPending_) return;
    ObjectId rootId = object->Id();
    // Set before any hook runs, so a hook that destroys the same object again returns at once.
    object->destroyPending_ = true;
    std::vector<ObjectId> ids = SubtreeComponentIds(object);

    // The whole subtree is disabled before the first destroy hook runs.
    ForEachLiveComponent(ids, [](Component* c) {
        if (c->enabledHookRun_) {
            c->enabledHookRun_ = false;
            c->OnDisable();
        }
    });
    ForEachLiveComponent(ids, [](Component* c) {
        if (c->created_ && !c->destroyed_) c->OnDestroy();
        c->destroyed_ = true;
        StopRoutinesOf(c);
        CancelDelayedCalls(c, nullptr);
    });

    // A destroyed hook may already have taken the object away.
    object = static_cast<GameObject*>(Object::Lookup(rootId));
    if (!object) return;
    std::vector<GameObject*> subtree;
    // Collected afresh, because the hooks may have added, moved or destroyed objects below this
    // one.
    CollectSubtree(object, subtree);
    object->transform()->Detach();
    for (GameObject* o : subtree) {
        for (const auto& c : o->components_)
            Unlisted(c.get());
        // Unregistering empties the object's id, which is what the sweep below looks for. The
        // memory stays until then, since the scene's list owns every object of the subtree
        // directly.
        o->Unregister();
    }
    // A scene being ended goes whole: sweeping its list after every root would cost its size each time.
    if (W().scenesEnding > 0) return;
    Scene* scene = object->scene();
    std::erase_if(scene->objects_,
                  [](const std::unique_ptr<GameObject>& p) { return p->Id() == ObjectId{}; });
}

// ---- Making, moving and loading objects and scenes ------------------------------------------------------

void detail::Lifecycle::MoveToScene(GameObject* root, Scene* scene) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    Scene* from = root->scene();
    // Kept twice (two kept components on one object): moving within one list would tear it.
    if (from == scene) return;
    for (GameObject* o : subtree) {
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                               [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        if (it == from->objects_.end()) continue;
        // Only ownership moves, so pointers to the object stay valid. `it` survives the push_back
        // because the two lists are different ones.
        scene->objects_.push_back(std::move(*it));
        from->objects_.erase(it);
        o->scene_ = scene;
        // Fresh serials in pre-order place the moved objects after those already numbered, with
        // parents before their children.
        o->serial_ = W().nextSerial++;
    }
    Reordered(root);
}

GameObject* detail::Lifecycle::NewObject(const std::string& name, Transform* parent) {
    auto& w = W();
    // The parent's scene comes first, then the scene being built, then the active one.
    Scene* scene = parent ? parent->gameObject()->scene() : (w.building ? w.building : w.active.get());
    ++w.buildDepth; // the transform gets no hooks of its own
    auto object = std::unique_ptr<GameObject>(new GameObject(name, scene));
    --w.buildDepth;
    GameObject* raw = object.get();
    scene->objects_.push_back(std::move(object));
    raw->serial_ = w.nextSerial++;
    if (parent) {
        raw->transform()->parent_ = parent;
        parent->children_.push_back(raw->transform());
        // Copied straight from the parent: the object is new, with no children to refresh.
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    }
    Listed(raw->transform());
    return raw;
}

void detail::Lifecycle::BeginBuild() {
    ++W().buildDepth;
}

void detail::Lifecycle::EndBuild(GameObject* root) {
    auto& w = W();
    if (root) w.builtRoots.push_back(root->Id());
    // Only the outermost end goes on: with two builds open, the inner end takes the depth from 2
    // to 1 and returns, leaving its root queued.
    if (--w.buildDepth > 0) return;
    // Taken out first, since creation hooks may build objects themselves. A root that ended up
    // under another queued root is visited twice, but the flags on its components keep the hooks
    // to one run.
    auto roots = std::exchange(w.builtRoots, {});
    for (ObjectId id : roots)
        if (auto* o = static_cast<GameObject*>(Object::Lookup(id))) RunCreationHooks(o);
}

void detail::Lifecycle::LoadPendingScene() {
    auto& w = W();
    if (w.pendingLoad < 0) return;
    // Reset before any hook runs, so a load asked for by a hook or the builder is kept for the
    // next frame.
    int index = std::exchange(w.pendingLoad, -1);
    ++w.scenesEnding;
    for (GameObject* root : w.active->RootObjects())
        DestroyNow(root);
    --w.scenesEnding;
    w.destroyQueue.clear();
    w.timedDestroys.clear();
    auto scene = std::make_unique<Scene>();
    scene->name_ = w.definitions[index].name;
    scene->buildIndex_ = index;
    // Frees the old scene along with the objects DestroyNow left in its list.
    w.active = std::move(scene);

    w.building = w.active.get();
    BeginBuild();
    w.definitions[index].builder();
    // Cleared before the hooks run in EndBuild.
    w.building = nullptr;
    // Queues every root the builder left, including those made without a build of their own; hence
    // the null root passed below.
    for (GameObject* root : w.active->RootObjects())
        w.builtRoots.push_back(root->Id());
    EndBuild(nullptr);
}

} // namespace engine
