// Private to the engine: what a world holds for the frame loop, the scheduler and the object model.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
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

struct WorldState {
    std::vector<SceneDefinition> definitions;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept; // objects kept across scene loads
    Scene* building = nullptr;
    int pendingLoad = -1;

    double time = 0, unscaledTime = 0, physicsTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    int64_t frame = 0;

    std::vector<std::unique_ptr<RoutineRecord>> routines;
    uint64_t nextRoutineId = 1;
    std::vector<uint64_t> readyRoutines; // the routine phase's list, kept to be reused
    std::vector<DelayedCall> calls;
    std::vector<TimedDestroy> timedDestroys;
    std::vector<ObjectId> destroyQueue;
    std::vector<ObjectId> componentDestroyQueue;

    // Bumped whenever the hierarchy changes; the cached lists below are made again on their next use.
    uint64_t hierarchyVersion = 1;
    uint64_t activeComponentsVersion = 0;
    std::vector<Component*> activeComponents;
    std::vector<std::unique_ptr<TypeListBase>> typeLists; // by query index
    std::vector<std::unique_ptr<MemberListBase>> members; // by query index
    std::vector<MemberListBase*> memberLists;             // the ones made, offered each new component
    struct HookList {
        uint64_t version = 0;
        std::vector<ObjectId> ids;
    };
    HookList hookLists[3];                        // physics step, frame, after frame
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
