// Counts heap allocations per frame where a frame should make none: an idle shipped level after its first
// seconds (the row "allocations per idle frame" of `floorfall bench`, which runs this beside itself), or
// with --figures a scene of 50 figures whose components tick and whose routines wait a frame each frame,
// so the engine's kept listings are read without a change. The counting allocator replaces operator
// new/delete for this process alone: in the game and the tests ASan keeps its new[]/delete check.
//   floorfall_bench_allocations [--frames N] [--figures]
// Prints "allocations per frame: X"; exits 0 when X is 0, 1 when frames allocate, 2 when it cannot run.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>

#include "app/BenchCommand.h"
#include "app/HeadlessRunner.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace {

std::atomic<int64_t> allocationCount{0};

void* Allocate(std::size_t size) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

int64_t AllocationsSoFar() {
    return allocationCount.load(std::memory_order_relaxed);
}

} // namespace

// Every plain form is replaced, so that whatever one form allocates another may free.
void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

struct Marker : engine::Component {};
struct Ticker : engine::Component {
    int frames = 0;
    int waits = 0;
    void OnStart() override { StartRoutine(Wait()); }
    void OnFrame() override { ++frames; }
    engine::Routine Wait() {
        for (;;) {
            ++waits;
            co_await engine::NextFrame();
        }
    }
};

engine::GameObject* Marked(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine::CreateObject(name, parent);
    o->AddComponent<Marker>();
    return o;
}

// The figures' frames, or -1 with a line on `err` when the components did not run every frame.
double FigureAllocations(int frames) {
    engine::World world(app::GameWorldDef());
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* o = Marked("figure " + std::to_string(i));
        o->AddComponent<Ticker>();
        Marked("part", o->transform());
    }
    engine::Engine::StepFrames(3); // starts, first listings
    int64_t before = AllocationsSoFar();
    engine::Engine::StepFrames(frames);
    double perFrame = static_cast<double>(AllocationsSoFar() - before) / frames;
    Ticker* ticker = engine::FindObjectOfType<Ticker>();
    if (ticker->frames != frames + 3 || ticker->waits != frames + 3) {
        std::cerr << "floorfall_bench_allocations: the figures ticked " << ticker->frames << " and waited "
                  << ticker->waits << " times in " << frames + 3 << " frames\n";
        return -1;
    }
    return perFrame;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool figures = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--figures") {
            figures = true;
        } else if (arg == "--frames" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            frames = std::atoi(argv[++i]);
        } else {
            std::cerr << "floorfall_bench_allocations: takes --frames N (N > 0) and --figures, not '" << arg
                      << "'\n";
            return 2;
        }
    }
    std::string error;
    double perFrame =
        figures ? FigureAllocations(frames) : app::IdleAllocations(frames, AllocationsSoFar, error);
    if (perFrame < 0) {
        if (!error.empty()) std::cerr << "floorfall_bench_allocations: " << error << '\n';
        return 2;
    }
    std::printf("allocations per frame: %.4g\n", perFrame);
    return perFrame > 0 ? 1 : 0;
}
