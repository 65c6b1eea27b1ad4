// The tween step of a busy street: fifty running moves per step, and the pool's turnover when tweens
// end and their completion callbacks start new ones. Both must be heap-free once warm; every global
// allocation in this binary is counted and a warm step that allocates fails the benchmark.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"  // the timed loop proves it allocates nothing
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace {

constexpr int kMovers = 50;

struct Street {
    engine::Scene scene;
    std::vector<engine::GameObject*> movers;
    Street() {
        scene.clock().SetFixedDelta(1.0 / 60);
        for (int i = 0; i < kMovers; ++i) {
            engine::GameObject& o = scene.CreateObject("mover");
            o.transform().SetPosition({104.0f, -14.0f + static_cast<float>(i % 3) * 10, 0});
            movers.push_back(&o);
        }
        scene.RunFrame(0);  // sets the frame delta the direct steps below use
    }
};

void ReportAllocations(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0)
        state.SkipWithError("a warm tween step allocated");
}

// Fifty moves across the screen, yoyo-looping so they keep running for the whole measurement.
void BM_TweenStepFiftyMoves(benchmark::State& state) {
    Street street;
    engine::TweenSystem& tweens = street.scene.tweens();
    for (engine::GameObject* o : street.movers)
        tweens.Move(o->transform(), {-130, o->transform().Position().y, 0}, 5)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .OnUpdate([] {});
    for (int i = 0; i < 10; ++i)
        tweens.Step();

    const long long before = gAllocations.load();
    for (auto _ : state)
        tweens.Step();
    ReportAllocations(state, gAllocations.load() - before);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_TweenStepFiftyMoves);

// Every tween ends within the step and its completion callback starts the next hop on the same
// object, as the bobbing stands and lane changes do: the pool must recycle slots, not grow.
struct Hopper {
    engine::TweenSystem* tweens;
    engine::Transform* transform;
    float direction = 1;
    void Hop() {
        direction = -direction;
        tweens->MoveY(*transform, direction * 10, 1.0f / 120).SetRelative().OnComplete([this] { Hop(); });
    }
};

void BM_TweenStepFiftyChainedHops(benchmark::State& state) {
    Street street;
    engine::TweenSystem& tweens = street.scene.tweens();
    std::vector<Hopper> hoppers;
    hoppers.reserve(kMovers);
    for (engine::GameObject* o : street.movers)
        hoppers.push_back({&tweens, &o->transform()});
    for (Hopper& h : hoppers)
        h.Hop();
    for (int i = 0; i < 10; ++i)
        tweens.Step();

    const long long before = gAllocations.load();
    for (auto _ : state)
        tweens.Step();
    ReportAllocations(state, gAllocations.load() - before);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_TweenStepFiftyChainedHops);

}  // namespace

BENCHMARK_MAIN();
