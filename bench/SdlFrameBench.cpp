// A whole frame of a busy scene with the SDL back end, against the bare cost of its pixels.
//
// Runs at 1280 x 720 on SDL's dummy video driver, i.e. the software renderer, so the figures do not
// depend on a GPU. BM_BusyFrame times whole frames (logic and drawing: Scene::RunFrame with the draw
// hook, flushed) of the busy demo scene: many sprites, a text-heavy HUD, particles. In the same run
// it records that frame's draw list once (texture, source and destination rectangles, colour, alpha)
// and replays it in a bare loop: the floor. Counters: median and 99th percentile of both in
// milliseconds, and their ratio (the overhead of walking the scene and choosing what to draw; the
// target is below 1.3). BM_StartToFirstFrame runs first and reports the time from this process's
// static initialisation to the first presented frame. Peak memory is the process's peak resident
// set (getrusage), reported with the frame figures together with the bytes held in textures, and the
// C++ allocations per warm frame (expected 0).
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"  // the timed loop proves it allocates nothing

namespace {
const auto gProcessStart = std::chrono::steady_clock::now();
}  // namespace

#if HS_HAVE_SDL

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

#include <SDL.h>

#include "platform/Scene.h"
#include "platform/sdl/DemoScene.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SpriteManifest.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

engine::sdl::WindowOptions Options() {
    engine::sdl::WindowOptions o;
    o.assetsDir = std::string(HS_SOURCE_DIR) + "/assets";
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    return o;
}

void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void BM_StartToFirstFrame(benchmark::State& state) {
    UseDummyDrivers();
    for (auto _ : state) {
        engine::Scene scene;
        scene.clock().SetFixedDelta(1.0 / 60);
        engine::sdl::SpriteManifest manifest;
        manifest.Load(std::string(HS_SOURCE_DIR) + "/assets");
        engine::sdl::DemoScene demo;
        demo.Build(scene, manifest, {.busy = false, .window = true});
        engine::sdl::GameWindow window;
        if (window.Open(scene, Options(), engine::sdl::GameWindow::Mode::Interactive) != 0) {
            state.SkipWithError("cannot open the window");
            return;
        }
        scene.SetDrawHook([&window](engine::Scene& s) { window.Draw(s); });
        scene.RunFrame(0);
        window.Present();
        state.counters["start_to_first_frame_ms"] = Ms(Clock::now() - gProcessStart);
        scene.SetDrawHook(nullptr);
    }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BusyFrame(benchmark::State& state) {
    UseDummyDrivers();
    engine::Scene scene;
    scene.clock().SetFixedDelta(1.0 / 60);
    engine::sdl::SpriteManifest manifest;
    manifest.Load(std::string(HS_SOURCE_DIR) + "/assets");
    engine::sdl::DemoScene demo;
    demo.Build(scene, manifest, {.busy = true, .window = true});
    engine::sdl::GameWindow window;
    if (window.Open(scene, Options(), engine::sdl::GameWindow::Mode::Hidden) != 0) {
        state.SkipWithError("cannot open the window");
        return;
    }
    SDL_Renderer* renderer = window.renderer();
    scene.SetDrawHook([&window](engine::Scene& s) { window.Draw(s); });
    for (int i = 0; i < 90; ++i) {  // particles up, every raster made
        scene.RunFrame(0);
        SDL_RenderFlush(renderer);
    }

    std::vector<double> frames;
    frames.reserve(1 << 16);
    const long long allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.RunFrame(0);
        SDL_RenderFlush(renderer);
        frames.push_back(Ms(Clock::now() - t0));
    }

    const long long warmAllocations = gAllocations.load() - allocationsBefore;

    // The floor: this frame's primitives, recorded once and replayed with nothing else going on.
    engine::sdl::DrawList list;
    window.sceneRenderer().painter().Record(&list);
    window.Draw(scene);
    SDL_RenderFlush(renderer);
    window.sceneRenderer().painter().Record(nullptr);
    std::vector<double> floor;
    floor.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto t0 = Clock::now();
        list.Replay(renderer);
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
        frames.empty() ? 0.0 : static_cast<double>(warmAllocations) / static_cast<double>(frames.size());
    state.counters["primitives"] = static_cast<double>(list.commands.size());
    state.counters["sprites"] = window.sceneRenderer().stats().sprites;
    state.counters["labels"] = window.sceneRenderer().stats().labels;
    state.counters["particles"] = window.sceneRenderer().stats().particles;
    state.counters["texture_MB"] = static_cast<double>(window.sceneRenderer().sprites().TextureBytes() +
                                                       window.sceneRenderer().texts().TextureBytes()) /
                                   (1024.0 * 1024.0);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

#else

namespace {
void BM_SdlFrameUnavailable(benchmark::State& state) {
    (void)gProcessStart;
    state.SkipWithError("built without SDL2: the frame benchmark needs the SDL back end");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_SdlFrameUnavailable);
}  // namespace

#endif

BENCHMARK_MAIN();
