// Private to the engine: the calls through which the object model, the scheduler and the frame loop run
// the components' hooks. The object model's classes name this one as their friend.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Routine.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

namespace detail {

struct RoutineRecord;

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
    // Sibling order changed: the cached listings are made again.
    static void HierarchyChanged();
    static void RunEnabledHook(Component* component);
    static void EnabledChanged(Component* component);
    static void DestroyNow(GameObject* object);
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

    static void ResumeRoutines(bool endOfFrame);
    static void Resume(RoutineRecord* record);
    static void RunDueCalls();
    static void RunDeferredDestruction();
    static void Compact();
};

} // namespace detail
} // namespace engine
