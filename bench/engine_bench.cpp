// The engine's hot pieces against a library that does the same job, in one run: an event raised to a
// few handlers against libsigc++ 3's signal, a set of value tweens updated against libtweeny.
#include <benchmark/benchmark.h>

#include <sigc++/sigc++.h>
#include <tweeny/tweeny.h>
#include <vector>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Systems.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"

namespace {

// Both sides of a pair read these counts, so a change here keeps the comparison even.
constexpr int kHandlers = 4;
constexpr int kTweens = 100;

struct Listener : engine::Component {
    long sum = 0;
    void OnValue(int value) { sum += value; }
};

void EventRaise(benchmark::State& state) {
    engine::World world;
    Event<int> event;
    std::vector<Listener*> listeners;
    // Declared after the event and the world, so it is destroyed before them and the connections
    // end while both still exist.
    Connections connections;
    for (int i = 0; i < kHandlers; ++i) {
        listeners.push_back(engine::CreateObject("listener")->AddComponent<Listener>());
        connections += event.Connect(listeners.back(), &Listener::OnValue);
    }
    // Raised as 1, 2, 3 and so on, so after three raises each listener's sum is 6.
    int value = 0;
    for (auto _ : state)
        event.Raise(++value);
    // Makes the handlers' result count as used, so the optimiser cannot drop the work being timed.
    benchmark::DoNotOptimize(listeners.front()->sum);
}

void SigcRaise(benchmark::State& state) {
    sigc::signal<void(int)> signal;
    // Sized before the handlers connect, since each one writes its own element through a reference
    // to this vector.
    std::vector<long> sums(kHandlers);
    for (int i = 0; i < kHandlers; ++i)
        signal.connect([&sums, i](int value) { sums[i] += value; });
    int value = 0;
    for (auto _ : state)
        signal.emit(++value);
    benchmark::DoNotOptimize(sums.front());
}

void TweenUpdate(benchmark::State& state) {
    engine::World world;
    engine::GameObject* owner = engine::CreateObject("owner");
    std::vector<float> values(kTweens);
    // At 1/60 a step, a length of 1e6 takes about 60 million steps, which keeps the tweens running
    // while they are timed.
    for (int i = 0; i < kTweens; ++i)
        engine::Tween::Float(*owner, 0, 1, 1e6f, [&values, i](float v) { values[i] = v; });
    for (auto _ : state)
        engine::systems::AdvanceTweens(1.0f / 60);
    benchmark::DoNotOptimize(values.front());
}

void TweenyUpdate(benchmark::State& state) {
    std::vector<float> values(kTweens);
    std::vector<tweeny::tween<float>> tweens;
    for (int i = 0; i < kTweens; ++i) {
        // Steps of 16 need 62.5 million calls to cover this duration. The step must stay an
        // integer: tweeny reads a float step as a fraction of the whole tween.
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(1000000000).via(tweeny::easing::quadraticOut));
        tweens.back().onStep([&values, i](float v) {
            values[i] = v;
            // Returning true would make tweeny remove the callback after its first step.
            return false;
        });
    }
    for (auto _ : state)
        for (auto& t : tweens)
            t.step(16);
    benchmark::DoNotOptimize(values.front());
}

} // namespace

BENCHMARK(EventRaise);
BENCHMARK(SigcRaise);
BENCHMARK(TweenUpdate);
BENCHMARK(TweenyUpdate);
BENCHMARK_MAIN();
