// One headless frame of the game scene in its busiest ordinary state: a run under way during a scooter
// storm (a scooter every half second in the three lanes, pedestrians held back), with the HUD's tweens
// running (the hit flash and the dimming overlay started every half second, the energy circle draining,
// the street and the far city scrolling).
//
// Reports the median time of a frame (median_us; target below 20 us) and the heap allocations made
// during warm frames (allocs_per_frame on average, alloc_frames the share of frames that allocate at
// all; target 0), counted by the replaced global operator new (AllocationCounter.h).
//
// The hero is kept out of the traffic (his colliders are off: a hit or a bargain would end or freeze
// the run), the marker stands still so that no route point ends the storm or the run, and the gauge is
// topped up between frames so that the run never runs dry.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/EnergyUI.h"
#include "meta/UIHandler.h"
#include "platform/Audio.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "run/Spawner.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"
#include "scene/SceneBuilder.h"

namespace {

using bench::kFrame;

class StormScene {
public:
    StormScene() {
        engine::RecordingAudioDevice::Install(scene.services());
        built = bench::BuildHeadlessGame(scene);
        if (!built)
            return;
        Seconds(1);
        // A forward swipe across the street starts the run.
        scene.input().PointerDown(400, 520);
        scene.input().PointerUp(700, 520);
        Seconds(0.5);
        GameEvents& hub = *GameEvents::instance;
        for (engine::Transform* part : GameAssets::i->zarbo->transform().Children())
            if (auto* c = part->gameObject().GetComponent<engine::Collider2D>())
                c->SetEnabled(false);
        hub.Gps->MOVE_SPEED = 0;
        // What a storm point does to the spawner, held for as long as the benchmark runs.
        Spawner& spawner = *hub.Gps->peoplesSpawn;
        spawner.npcSpawnTimer = 1e9f;
        spawner.ScooterSpawnTimerMax = 0.5f;
        spawner.ScooterSpawnTimer = 0.5f;
        // Warm up: the pool and the tween slots grow to what the storm needs.
        for (int k = 0; k < 20 * 60; ++k)
            Frame();
    }
    ~StormScene() { engine::Log::SetStderrLevel(engine::LogLevel::Debug); }

    // Between frames: the HUD's tweens get started again and the gauge stays topped up.
    void BetweenFrames() {
        GameEvents& hub = *GameEvents::instance;
        if (++tick_ % 30 == 0) {
            UIHandler::instance->HitEffect();
            if ((tick_ / 30) % 2)
                hub.FadeIn();
            else
                hub.FadeOut();
        }
        if (hub.energy < 2)
            UIHandler::instance->energyUI->RefillFullEnrgy();
    }
    void Frame() {
        BetweenFrames();
        scene.RunFrame(kFrame);
    }
    void Seconds(double s) {
        for (int k = 0; k < static_cast<int>(s * 60); ++k)
            scene.RunFrame(kFrame);
    }
    bool Running() const { return GameEvents::instance->movement && !GameEvents::instance->freeze; }

    engine::Scene scene;
    bool built = false;

private:
    int tick_ = 0;
};

void BM_StormFrame(benchmark::State& state) {
    StormScene s;
    if (!s.built || !s.Running()) {
        state.SkipWithError("the storm scene could not be set up");
        return;
    }
    std::vector<double> samples(1 << 20);
    size_t count = 0, allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        s.BetweenFrames();
        const long before = gAllocations.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        s.scene.RunFrame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        const long made = gAllocations.load(std::memory_order_relaxed) - before;
        allocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
        if (count < samples.size())
            samples[count++] = std::chrono::duration<double, std::micro>(t1 - t0).count();
    }
    if (!s.Running())
        state.SkipWithError("the run stopped during the benchmark");
    std::sort(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
    const double frames = static_cast<double>(state.iterations());
    state.counters["median_us"] = count ? samples[count / 2] : 0;
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
    state.counters["alloc_frames"] = frames > 0 ? static_cast<double>(allocatingFrames) / frames : 0;
    state.counters["objects"] = static_cast<double>(s.scene.ObjectCount());
}
BENCHMARK(BM_StormFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The first launch with the tutorial's pointer drawing its lane hint (a hand and its trail moving
// every frame) over a run on the empty street the tutorial keeps.
void BM_TutorialPointerFrame(benchmark::State& state) {
    engine::Scene scene;
    engine::RecordingAudioDevice::Install(scene.services());
    if (!bench::BuildHeadlessGame(scene, /*firstLaunch=*/true)) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    auto frames = [&](int n) {
        for (int k = 0; k < n; ++k) {
            if (GameEvents::instance->energy < 2)
                UIHandler::instance->energyUI->RefillFullEnrgy();
            scene.RunFrame(kFrame);
        }
    };
    frames(70);
    scene.input().PointerDown(400, 520);
    scene.input().PointerUp(700, 520);
    frames(30);
    GameEvents::instance->Gps->MOVE_SPEED = 0;
    frames(10 * 60);  // warm: the trail's ring and the tweens have grown
    const engine::Transform* pointer = GameAssets::i->cursorParent;
    if (!pointer || !pointer->gameObject().ActiveInHierarchy() || !GameEvents::instance->movement) {
        state.SkipWithError("the pointer is not showing over a run");
        return;
    }
    size_t allocations = 0;
    std::vector<double> samples;
    samples.reserve(1 << 20);
    for (auto _ : state) {
        if (GameEvents::instance->energy < 2)
            UIHandler::instance->energyUI->RefillFullEnrgy();
        const long before = gAllocations.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        scene.RunFrame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        if (samples.size() < samples.capacity())
            samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(samples.begin(), samples.end());
    const double n = static_cast<double>(state.iterations());
    state.counters["median_us"] = samples.empty() ? 0 : samples[samples.size() / 2];
    state.counters["allocs_per_frame"] = n > 0 ? static_cast<double>(allocations) / n : 0;
    engine::Log::SetStderrLevel(engine::LogLevel::Debug);
}
BENCHMARK(BM_TutorialPointerFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
