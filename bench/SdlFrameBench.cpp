// A whole frame of a busy scene with the SDL back end, against the bare cost of its pixels.
//
// Runs at 1280 x 720 on SDL's dummy video driver, i.e. the software renderer, so the figures do not
// depend on a GPU (HS_BENCH_VIDEO=offscreen or x11 times the OpenGL path instead, waiting for the GPU
// with glFinish). BM_BusyFrame times whole frames (logic and drawing: Scene::RunFrame with the draw
// hook, flushed) of the busy demo scene: many sprites, a text-heavy HUD, particles. In the same run
// it records that frame's draw list once (texture, source and destination rectangles, colour, alpha)
// and replays it in a bare loop: the floor. Counters: median and 99th percentile of both in
// milliseconds, and their ratio (the overhead of walking the scene and choosing what to draw; the
// target is below 1.3). Between the frames it also times one full-screen copy of a translucent layer,
// blended and opaque: layers_p50 and layers_p99 are the frame's median and 99th percentile in units
// of the blended copy's median (the software target: at most 5 and 6). BM_StartToFirstFrame runs
// first and reports the time from this process's static initialisation to the first presented frame.
// Peak memory is the process's peak resident set (getrusage), reported with the frame figures
// together with the bytes held in textures (sprites and labels; the software renderer's ready copies
// apart), and the C++ allocations per warm frame (expected 0).
//
// BM_BusyFrameBreakdown replays the busy frame's primitives one by one and sums their times by kind
// (HS_BENCH_PROFILE=1 lists the costliest). BM_BusyFrameShot renders the busy frame after a fixed
// number of frames: HS_BENCH_SHOT=FILE.png saves it, HS_BENCH_REFERENCE=FILE.png compares it with a
// picture saved by another build.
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
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <SDL.h>
#include <SDL_image.h>

#include "FrameStats.h"
#include "SdlBench.h"
#include "platform/Scene.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SpriteManifest.h"
#include "support/DemoScene.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

using bench::BenchWindow;

using bench::UseBenchDrivers;

void BM_StartToFirstFrame(benchmark::State& state) {
    UseBenchDrivers();
    for (auto _ : state) {
        engine::Scene scene;
        scene.clock().SetFixedDelta(1.0 / 60);
        engine::sdl::SpriteManifest manifest;
        manifest.Load(std::string(HS_SOURCE_DIR) + "/assets");
        engine::sdl::DemoScene demo;
        demo.Build(scene, manifest, {.busy = false, .window = true});
        engine::sdl::GameWindow window;
        if (window.Open(scene, BenchWindow(), engine::sdl::GameWindow::Mode::Interactive) != 0) {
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
    UseBenchDrivers();
    engine::Scene scene;
    scene.clock().SetFixedDelta(1.0 / 60);
    engine::sdl::SpriteManifest manifest;
    manifest.Load(std::string(HS_SOURCE_DIR) + "/assets");
    engine::sdl::DemoScene demo;
    demo.Build(scene, manifest, {.busy = true, .window = true});
    engine::sdl::GameWindow window;
    if (window.Open(scene, BenchWindow(), engine::sdl::GameWindow::Mode::Hidden) != 0) {
        state.SkipWithError("cannot open the window");
        return;
    }
    SDL_Renderer* renderer = window.renderer();
    const bench::Finisher finish(renderer);
    scene.SetDrawHook([&window](engine::Scene& s) { window.Draw(s); });
    for (int i = 0; i < 90; ++i) {  // particles up, every raster made
        scene.RunFrame(0);
        finish();
    }

    bench::FrameSamples samples;
    if (!bench::TimeFrames(
            state, renderer, finish, [] {}, [&scene] { scene.RunFrame(0); }, samples))
        return;
    const std::vector<double>& frames = samples.frames;

    // The floor: this frame's primitives, recorded once and replayed with nothing else going on.
    engine::sdl::DrawList list;
    bench::RecordFrame(window, scene, finish, list);
    std::vector<double> floor;
    floor.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto t0 = Clock::now();
        list.Replay(renderer, window.sceneRenderer().painter().target());
        finish();
        floor.push_back(Ms(Clock::now() - t0));
    }
    scene.SetDrawHook(nullptr);

    samples.Report(state);
    const double p50 = Percentile(frames, 0.5), p99 = Percentile(frames, 0.99);
    const double f50 = Percentile(floor, 0.5), f99 = Percentile(floor, 0.99);
    state.counters["floor_p50_ms"] = f50;
    state.counters["floor_p99_ms"] = f99;
    state.counters["ratio_p50"] = f50 > 0 ? p50 / f50 : 0;
    state.counters["ratio_p99"] = f99 > 0 ? p99 / f99 : 0;
    state.counters["primitives"] = static_cast<double>(list.commands.size());
    state.counters["sprites"] = window.sceneRenderer().stats().sprites;
    state.counters["labels"] = window.sceneRenderer().stats().labels;
    state.counters["particles"] = window.sceneRenderer().stats().particles;
    state.counters["texture_MB"] = static_cast<double>(window.sceneRenderer().sprites().TextureBytes() +
                                                       window.sceneRenderer().texts().TextureBytes()) /
                                   (1024.0 * 1024.0);
    state.counters["ready_copies_MB"] =
        static_cast<double>(window.sceneRenderer().copies().TextureBytes()) / (1024.0 * 1024.0);
    state.counters["ready_turned"] = static_cast<double>(window.sceneRenderer().copies().TurnedCount());
    state.counters["peak_rss_MB"] = bench::PeakRssMb();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Builds the busy scene in a hidden window and runs it `frames` frames (the particles up).
struct BusyWindow {
    engine::Scene scene;
    engine::sdl::SpriteManifest manifest;
    engine::sdl::DemoScene demo;
    engine::sdl::GameWindow window;

    bool Open(int frames) {
        UseBenchDrivers();
        scene.clock().SetFixedDelta(1.0 / 60);
        manifest.Load(std::string(HS_SOURCE_DIR) + "/assets");
        demo.Build(scene, manifest, {.busy = true, .window = true});
        if (window.Open(scene, BenchWindow(), engine::sdl::GameWindow::Mode::Hidden) != 0)
            return false;
        const bench::Finisher finish(window.renderer());
        scene.SetDrawHook([this](engine::Scene& s) { window.Draw(s); });
        for (int i = 0; i < frames; ++i) {
            scene.RunFrame(0);
            finish();
        }
        return true;
    }
    ~BusyWindow() { scene.SetDrawHook(nullptr); }
};

// Where the busy frame's time goes: its recorded primitives replayed one at a time, each timed on its
// own, summed by kind (milliseconds per frame). HS_BENCH_PROFILE=1 also prints the costliest ones.
void BM_BusyFrameBreakdown(benchmark::State& state) {
    BusyWindow w;
    if (!w.Open(90)) {
        state.SkipWithError("cannot open the window");
        return;
    }
    SDL_Renderer* renderer = w.window.renderer();
    const bench::Finisher finish(renderer);
    engine::sdl::DrawList list;
    bench::RecordFrame(w.window, w.scene, finish, list);
    int rounds = 0;
    for (auto _ : state)
        ++rounds;
    bench::Breakdown(state, renderer, w.window.sceneRenderer().painter().target(), list, finish, rounds,
                     "busy frame");
}
BENCHMARK(BM_BusyFrameBreakdown)->Unit(benchmark::kMillisecond)->Iterations(20);

// The busy frame's picture after a fixed number of frames, so runs of two builds can be compared.
// HS_BENCH_SHOT=FILE.png writes it; HS_BENCH_REFERENCE=FILE.png compares it with an earlier one:
// the largest channel difference, the mean one, and how many pixels differ at all and by more than 8.
void BM_BusyFrameShot(benchmark::State& state) {
    for (auto _ : state) {
        BusyWindow w;
        if (!w.Open(90)) {
            state.SkipWithError("cannot open the window");
            return;
        }
        SDL_Surface* shot = w.window.Capture();
        if (!shot) {
            state.SkipWithError("cannot read the picture back");
            return;
        }
        if (const char* out = std::getenv("HS_BENCH_SHOT"); out && *out)
            IMG_SavePNG(shot, out);
        if (const char* ref = std::getenv("HS_BENCH_REFERENCE"); ref && *ref)
            bench::ComparePicture(state, shot, ref);
        SDL_FreeSurface(shot);
    }
}
BENCHMARK(BM_BusyFrameShot)->Unit(benchmark::kMillisecond)->Iterations(1);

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
