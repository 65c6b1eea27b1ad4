// The sponsor break (the local rewarded video) as the window draws it: the whole game scene with the
// break playing over the no-energy notice, drawn by the SDL back end at 1280 x 720 on SDL's dummy video
// driver (the software renderer, so the figures do not depend on a GPU). Times whole frames (logic and
// drawing, flushed), then replays that frame's recorded draw list in a bare loop: the floor. Counters:
// median and 99th percentile of both in milliseconds and their ratio (the overhead of walking the
// scene and choosing what to draw; the front end's target is below 1.3), and the C++ allocations per
// warm frame. A break that ends is started again between measured frames.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"  // counts the warm frames' allocations

#if HS_HAVE_SDL

#include <algorithm>
#include <memory>
#include <vector>

#include <SDL.h>

#include "FrameStats.h"
#include "SdlBench.h"
#include "app/GameConfig.h"
#include "core/GameAssets.h"
#include "meta/AdsRewarded.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/sdl/GameWindow.h"
#include "scene/SceneBuilder.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

void BM_SponsorBreakFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Scene scene;
    scene.clock().SetFixedDelta(1.0 / 60);
    scene.services().settings.SetInt("FIRSTTIME", 0);
    auto owned = std::make_unique<engine::LocalRewardedVideo>();
    engine::LocalRewardedVideo* service = owned.get();
    scene.services().SetRewardedVideo(std::move(owned));
    app::GameConfig config;
    config.contentDir = HS_SOURCE_DIR;
    if (!authored::BuildGameScene(scene, config)) {
        state.SkipWithError("the scene was not built");
        return;
    }
    engine::sdl::GameWindow window;
    if (window.Open(scene, bench::BenchWindow(), engine::sdl::GameWindow::Mode::Hidden) != 0) {
        state.SkipWithError("cannot open the window");
        return;
    }
    SDL_Renderer* renderer = window.renderer();
    scene.SetDrawHook([&window](engine::Scene& s) { window.Draw(s); });
    scene.RunFrame(1.0 / 60);
    AdsRewarded* ads = GameAssets::i ? GameAssets::i->ADrewarded : nullptr;
    if (!ads || !ads->ShowRewardedVideo()) {
        state.SkipWithError("the sponsor break did not start");
        return;
    }
    for (int i = 0; i < 60; ++i) {  // every raster made, the card grown to its size
        scene.RunFrame(1.0 / 60);
        SDL_RenderFlush(renderer);
    }

    std::vector<double> frames;
    frames.reserve(1 << 16);
    long long allocations = 0;
    for (auto _ : state) {
        if (!service->showing()) {
            state.PauseTiming();
            ads->ShowRewardedVideo();
            state.ResumeTiming();
        }
        const long long before = gAllocations.load();
        const auto t0 = Clock::now();
        scene.RunFrame(1.0 / 60);
        SDL_RenderFlush(renderer);
        frames.push_back(Ms(Clock::now() - t0));
        allocations += gAllocations.load() - before;
    }

    if (!service->showing())
        ads->ShowRewardedVideo();
    engine::sdl::DrawList list;
    window.sceneRenderer().painter().Record(&list);
    window.Draw(scene);
    SDL_RenderFlush(renderer);
    window.sceneRenderer().painter().Record(nullptr);
    std::vector<double> floor;
    floor.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto t0 = Clock::now();
        list.Replay(renderer, window.sceneRenderer().painter().target());
        SDL_RenderFlush(renderer);
        floor.push_back(Ms(Clock::now() - t0));
    }
    scene.SetDrawHook(nullptr);

    const double p50 = Percentile(frames, 0.5), p99 = Percentile(frames, 0.99);
    const double f50 = Percentile(floor, 0.5), f99 = Percentile(floor, 0.99);
    state.counters["frame_p50_ms"] = p50;
    state.counters["frame_p99_ms"] = p99;
    state.counters["floor_p50_ms"] = f50;
    state.counters["floor_p99_ms"] = f99;
    state.counters["ratio_p50"] = f50 > 0 ? p50 / f50 : 0;
    state.counters["ratio_p99"] = f99 > 0 ? p99 / f99 : 0;
    state.counters["allocations_per_frame"] =
        frames.empty() ? 0.0 : static_cast<double>(allocations) / static_cast<double>(frames.size());
    state.counters["primitives"] = static_cast<double>(list.commands.size());
    state.counters["breaks"] = service->showCount();
}
BENCHMARK(BM_SponsorBreakFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

#else

namespace {
void BM_SponsorBreakUnavailable(benchmark::State& state) {
    state.SkipWithError("built without SDL");
}
BENCHMARK(BM_SponsorBreakUnavailable);
}  // namespace

#endif

BENCHMARK_MAIN();
