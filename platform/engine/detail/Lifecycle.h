// Private to the engine: the calls through which the object model, the scheduler and the frame loop run
// the components' hooks. The object model's classes name this one as their friend.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

namespace detail {

struct RoutineRecord;
struct Registry;

class Lifecycle {
  public:
    // One frame of the current world, in the order Engine.h lists.
    static void RunFrame(float deltaTime);
    static void RunCreationHooks(GameObject* root);
    static void ComponentAttached(Component* component);
    static void ActiveChanged(GameObject* object, bool wasActive);
    static void ParentChanged(GameObject* object, bool wasActive);
    // Sets the object's active-in-hierarchy flag from its parent's, and its subtree's after it.
    static void RefreshActive(GameObject* object);
    // The object's subtree moved in the listing order (a new parent, sibling place or scene).
    static void Reordered(GameObject* root);
    static void RunEnabledHook(Component* component);
    static void EnabledChanged(Component* component);
    static void DestroyNow(GameObject* object);
    // DestroyImmediate: now, unless a routine of the object (or of one below it) is running; then at the
    // end of that routine's step, so the routine never carries on inside a destroyed object.
    static void DestroyWhenNoRoutineOfItRuns(GameObject* object);
    static void DestroyComponentNow(Component* component);
    static RoutineHandle StartRoutine(Component* owner, Routine routine);
    static void StopRoutine(RoutineHandle handle);
    static void StopRoutinesOf(const Component* owner);
    static bool IsRoutineRunning(RoutineHandle handle);
    static void AddDelayedCall(Component* owner, const std::string& name, float seconds,
                               std::function<void()> call);
    static bool HasDelayedCall(const Component* owner, const std::string& name);
    static void CancelDelayedCalls(const Component* owner, const std::string* name);
    static GameObject* NewObject(const std::string& name, Transform* parent);
    static void BeginBuild();
    static void EndBuild(GameObject* root);
    static void LoadPendingScene();
    static void MoveToScene(GameObject* root, Scene* scene);
    // Makes the active scene and the scene of kept objects of a new world.
    static void OpenScenes();
    // Destroys every object of the current world, hooks included, and drops its routines.
    static void DestroyAll();

    // The registries' side of the object model (Registry.cpp).
    static void Listed(Component* component);
    static void Unlisted(Component* component);
    static void ActiveFlipped(GameObject* object);
    static void StartedNow(Component* component);
    static Component* Member(ObjectId id);
    static bool HasStarted(const Component* component);
    static void Tidy(Registry& registry);
    static bool ObjectListedBefore(const GameObject* a, const GameObject* b);
    static size_t ComponentPlace(const Component* c);

    static void ResumeRoutines(bool endOfFrame);
    static void Resume(RoutineRecord* record);
    static void FileWait(RoutineRecord* record);
    static void RunDueCalls();
    static void RunDeferredDestruction();
    static void Compact();
};

} // namespace detail
} // namespace engine
