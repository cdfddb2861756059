// Drives the frame loop of the current world (World.h). One frame, in this order:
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

#include <functional>

namespace engine {

class GameObject;

class Engine {
  public:
    // The defaults of a world's definition.
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;
    static constexpr float kPhysicsStep = 0.02f;

    // Runs one frame that lasts the world's headless frame, or `deltaTime` seconds of real time.
    static void Step();
    static void Step(float deltaTime);
    static void StepFrames(int frames);
    static void StepFrames(int frames, float deltaTime);
    static void StepSeconds(double seconds);
    static void StepSeconds(double seconds, float deltaTime);

    using Hook = std::function<void()>;
    // Called in the drawing phase.
    static void SetDrawHook(Hook hook);
    // Called at the start of the input phase to feed this frame's pointer and keys.
    static void SetInputHook(Hook hook);

    // Objects made between these get their creation hooks only at the outermost end, once complete, as
    // scene data and templates do.
    static void BeginBuild();
    static void EndBuild(GameObject* root);
};

} // namespace engine
