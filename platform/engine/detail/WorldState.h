// Private to the engine: what a world holds for the frame loop, the scheduler and the object model.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScreenArea.h"
#include "platform/engine/World.h"

namespace engine::detail {

struct RoutineRecord {
    uint64_t id = 0;
    ObjectId owner;
    Routine::Handle handle;
    WaitKind kind = WaitKind::None;
    double resumeAt = 0;
    int64_t waitFrame = 0;
    std::function<bool()> until;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

struct DelayedCall {
    ObjectId owner;
    std::string name;
    double due = 0;
    int64_t frame = 0;
    std::function<void()> call;
    bool done = false;
};

struct TimedDestroy {
    ObjectId object;
    double due = 0;
};

struct SceneDefinition {
    std::string name;
    SceneBuilder builder;
};

// Index 0 stays empty so that a default id never resolves.
struct ObjectTable {
    std::vector<ObjectEntry> entries = std::vector<ObjectEntry>(1);
    std::vector<uint32_t> freeIndices;
};

// The active components that override one frame hook, in listing order.
struct HookRegistry final : Registry {
    explicit HookRegistry(uint8_t hookBit) : bit(hookBit) {}
    bool Matches(const Component* c) const override { return (c->hooksOf() & bit) != 0; }
    uint8_t bit;
    std::vector<ObjectId> active;
    uint64_t activeVersion = 0;
};

// Components that have not had their start hook yet, on objects active in the hierarchy.
struct UnstartedRegistry final : Registry {
    bool Matches(const Component* c) const override;
};

struct WorldState {
    std::vector<SceneDefinition> definitions;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept; // objects kept across scene loads
    Scene* building = nullptr;
    int pendingLoad = -1;

    double time = 0, unscaledTime = 0, physicsTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    int64_t frame = 0;
    // Looping motions that only decorate stand still after `restAfter` seconds (0: never) with no input,
    // tween, trigger or scene load; `rested` counts the game seconds they stood still.
    float restAfter = 0;
    double lastActivity = 0, rested = 0;
    bool resting = false;
    // What the window shows of the screen; none: the design screen.
    std::optional<ScreenArea> visibleArea;

    std::vector<std::unique_ptr<RoutineRecord>> routines;
    uint64_t nextRoutineId = 1;
    std::vector<uint64_t> readyRoutines; // the routine phase's list, kept to be reused
    std::vector<DelayedCall> calls;
    std::vector<TimedDestroy> timedDestroys;
    std::vector<ObjectId> destroyQueue;
    int routinesRunning = 0;                   // nested: a routine may start another, which runs at once
    std::vector<ObjectId> destroyAfterRoutine; // asked for by a routine of the object itself
    std::vector<ObjectId> componentDestroyQueue;

    // The registries: by queried type (made on first use), by frame hook, and the components not started.
    std::vector<std::unique_ptr<Registry>> registries; // by query index
    std::vector<Registry*> typeRegistries;             // the ones made, in the order they were made
    HookRegistry hookRegistries[3] = {HookRegistry(kPhysicsHook), HookRegistry(kFrameHook),
                                      HookRegistry(kAfterFrameHook)};
    UnstartedRegistry unstarted;
    // Per concrete component type: its components, and the registries of typeRegistries[0, known) it
    // belongs to.
    struct TypeEntry {
        std::vector<ObjectId> members;
        size_t dead = 0;
        size_t known = 0;
        std::vector<Registry*> registries;
    };
    std::vector<TypeEntry> byType;
    size_t listedComponents = 0;                  // components in the loaded scenes
    uint64_t nextSerial = 1;                      // places of objects in their scene's list
    bool startsPending = false;                   // a component had its enabled hook run and has not started
    std::vector<std::vector<ObjectId>> idBuffers; // reused by the phases, so a quiet frame allocates nothing

    uint64_t watchedMoves = 0; // Transform::WatchedMoves()

    int scenesEnding = 0; // inside the loop that destroys whole scenes

    int buildDepth = 0;
    std::vector<ObjectId> builtRoots;

    std::function<void()> drawHook, inputHook;
};

inline WorldState& W() {
    return World::Current().state();
}

} // namespace engine::detail
