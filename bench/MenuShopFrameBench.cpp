// One headless frame of the game scene with a window that sells things on screen: the menu rolled in
// (its money mirror, level cards and purchase buttons live, the street standing under the dimmed
// overlay), and the shop stand's pop-up open over the frozen street during a run.
//
// Reports the median time of a warm frame (median_us; target below 20 us) and the heap allocations
// made during warm frames (allocs_per_frame on average, alloc_frames the share of frames that allocate
// at all; target 0). Warm means after a dozen seconds: the traffic under the menu grows its pool in
// the first seconds of standing there. Opening the shop makes a fresh copy of its template and may allocate;
// that is done before the timed loop. Between frames nothing is driven: this is the cost of a player looking
// at the window.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameScreens.h"
#include "HeadlessGame.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/MenuWindowScript.h"
#include "meta/ShopWindow.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"
#include "scene/SceneBuilder.h"

namespace {

using bench::kFrame;

struct Game {
    engine::Scene scene;
    bool built = false;

    Game() {
        engine::RecordingAudioDevice::Install(scene.services());
        built = bench::BuildHeadlessGame(scene);
        if (built)
            Seconds(1);
    }
    ~Game() { engine::Log::SetStderrLevel(engine::LogLevel::Debug); }

    void Seconds(double s) {
        for (int k = 0; k < static_cast<int>(s * 60); ++k)
            scene.RunFrame(kFrame);
    }
};

void Measure(benchmark::State& state, Game& g, bool (*stillThere)(Game&)) {
    std::vector<double> samples(1 << 20);
    size_t count = 0;
    long allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        g.scene.RunFrame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        const long made = gAllocations.load(std::memory_order_relaxed) - before;
        allocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
        if (count < samples.size())
            samples[count++] = std::chrono::duration<double, std::micro>(t1 - t0).count();
    }
    if (!stillThere(g))
        state.SkipWithError("the window went away during the benchmark");
    std::sort(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
    const double frames = static_cast<double>(state.iterations());
    state.counters["median_us"] = count ? samples[count / 2] : 0;
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
    state.counters["alloc_frames"] = frames > 0 ? static_cast<double>(allocatingFrames) / frames : 0;
    state.counters["objects"] = static_cast<double>(g.scene.ObjectCount());
}

void BM_MenuOpenFrame(benchmark::State& state) {
    Game g;
    if (!g.built) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    GameEvents::instance->SetMoney(123.45f);
    g.scene.input().PointerDown(700, 520);  // a left swipe across the street
    g.scene.input().PointerUp(400, 520);
    // Rolled in and settled, and warm: the street goes on under the menu, and its pool makes the last
    // of its copies in the first seconds.
    g.Seconds(12);
    if (!GameAssets::i->menuWinScript->IsSettled()) {
        state.SkipWithError("the menu did not roll in");
        return;
    }
    Measure(state, g, [](Game&) { return GameAssets::i->menuWinScript->IsSettled(); });
}
BENCHMARK(BM_MenuOpenFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_ShopOpenFrame(benchmark::State& state) {
    Game g;
    if (!g.built) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    GameEvents::instance->SetMoney(50);
    g.scene.input().PointerDown(400, 520);  // a forward swipe starts a run
    g.scene.input().PointerUp(700, 520);
    g.Seconds(0.3);
    // The stand right on the hero: the contact opens the shop.
    engine::GameObject& stand = *GameEvents::instance->Gps->ShopNpc;
    stand.SetActive(true);
    const engine::Vec3 hero = GameAssets::i->zarbo->transform().Position();
    stand.transform().SetPosition({hero.x, hero.y, 0});
    g.Seconds(2);  // grown in; warm
    if (!bench::ShopOpen(g.scene) || !GameEvents::instance->freeze) {
        state.SkipWithError("the shop did not open");
        return;
    }
    Measure(state, g, [](Game& game) { return bench::ShopOpen(game.scene); });
}
BENCHMARK(BM_ShopOpenFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
