// Drives the frame loop. One frame, in this order:
//   1 pending scene load (new objects: creation and enabled hooks)
//   2 input state for this frame (and the pressed hook of the object under a new press)
//   3 start hooks of components that have not started
//   4 physics steps at 50 Hz: physics-step hooks, then the bodies move
//   5 frame hooks
//   6 routines waiting a frame, seconds or a condition resume; due delayed calls run
//   7 tweens advance
//   8 after-frame hooks
//   9 deferred destruction
//  10 drawing
//  11 routines waiting for the end of the frame resume
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Scene.h"

namespace engine {

namespace detail {
struct RoutineRecord;
}

class Engine {
  public:
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;
    static constexpr float kPhysicsStep = 0.02f;

    // Drops every scene, object, routine, tween and delayed call; the clock starts again at 0.
    static void Reset();
    // Runs one frame that lasts `deltaTime` seconds of real time.
    static void Step(float deltaTime = kHeadlessFrame);
    static void StepFrames(int frames, float deltaTime = kHeadlessFrame);
    static void StepSeconds(double seconds, float deltaTime = kHeadlessFrame);

    using Hook = std::function<void()>;
    // Called in the drawing phase.
    static void SetDrawHook(Hook hook);
    // Called at the start of the input phase to feed this frame's pointer and keys.
    static void SetInputHook(Hook hook);
    // Called by Reset, so that subsystems holding objects can drop them.
    static void AddResetHook(Hook hook);

    // Internals for the object model and the scheduler.
    static void RunCreationHooks(GameObject* root);
    static void ComponentAttached(Component* component);
    static void ActiveChanged(GameObject* object, bool wasActive);
    static void ParentChanged(GameObject* object, bool wasActive);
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

  private:
    static void ResumeRoutines(bool endOfFrame);
    static void Resume(detail::RoutineRecord* record);
    static void RunDueCalls();
    static void RunDeferredDestruction();
    static void Compact();
};

} // namespace engine
