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
#include "platform/Scene.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SpriteManifest.h"
#include "support/DemoScene.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

engine::sdl::WindowOptions Options() {
    engine::sdl::WindowOptions o;
    o.assetsDir = std::string(HS_SOURCE_DIR) + "/assets";
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    return o;
}

// HS_BENCH_VIDEO picks the video driver: "dummy" (the default) is SDL's software renderer; "offscreen"
// or "x11" (with a display) go through OpenGL, the accelerated path.
void UseDummyDrivers() {
    const char* video = std::getenv("HS_BENCH_VIDEO");
    setenv("SDL_VIDEODRIVER", video && *video ? video : "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// SDL_RenderFlush only hands an OpenGL renderer its commands; glFinish waits until they are drawn, so
// the accelerated path is timed for its pixels too. Nothing to wait for on the software renderer.
using GlFinish = void (*)();
GlFinish gFinish = nullptr;

void BindFinish(SDL_Renderer* renderer) {
    gFinish = nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
        std::string(info.name).rfind("opengl", 0) == 0)
        gFinish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
}

void Finish(SDL_Renderer* renderer) {
    SDL_RenderFlush(renderer);
    if (gFinish)
        gFinish();
}

// A full-screen texture whose every pixel is partly transparent, so a blended copy of it really
// blends (the blitters skip fully clear and fully opaque pixels).
SDL_Texture* MakeReferenceLayer(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t)
        return nullptr;
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 a = 32 + static_cast<Uint32>((x + y) % 192);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                (a << 24) | (static_cast<Uint32>(x & 0xff) << 16) | (static_cast<Uint32>(y & 0xff) << 8) |
                0x80;
        }
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    return t;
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
    BindFinish(renderer);
    scene.SetDrawHook([&window](engine::Scene& s) { window.Draw(s); });
    for (int i = 0; i < 90; ++i) {  // particles up, every raster made
        scene.RunFrame(0);
        Finish(renderer);
    }

    // The unit of cost: one full-screen layer copied with blending, and one copied opaque. Timed
    // between the frames, so a busy machine slows both alike and their ratio stays meaningful.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_Texture* layer = MakeReferenceLayer(renderer, outW, outH);
    if (!layer) {
        state.SkipWithError("cannot make the reference layer");
        return;
    }
    const SDL_Rect whole{0, 0, outW, outH};
    auto copyLayer = [&](SDL_BlendMode mode) {
        SDL_SetTextureBlendMode(layer, mode);
        const auto t0 = Clock::now();
        SDL_RenderCopy(renderer, layer, &whole, &whole);
        Finish(renderer);
        return Ms(Clock::now() - t0);
    };

    std::vector<double> frames, blended, opaque;
    frames.reserve(1 << 16);
    blended.reserve(1 << 16);
    opaque.reserve(1 << 16);
    long long warmAllocations = 0;
    for (auto _ : state) {
        const long long allocationsBefore = gAllocations.load();
        const auto t0 = Clock::now();
        scene.RunFrame(0);
        Finish(renderer);
        frames.push_back(Ms(Clock::now() - t0));
        warmAllocations += gAllocations.load() - allocationsBefore;
        blended.push_back(copyLayer(SDL_BLENDMODE_BLEND));
        opaque.push_back(copyLayer(SDL_BLENDMODE_NONE));
    }
    SDL_DestroyTexture(layer);

    // The floor: this frame's primitives, recorded once and replayed with nothing else going on.
    engine::sdl::DrawList list;
    window.sceneRenderer().painter().Record(&list);
    window.Draw(scene);
    Finish(renderer);
    window.sceneRenderer().painter().Record(nullptr);
    std::vector<double> floor;
    floor.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto t0 = Clock::now();
        list.Replay(renderer);
        Finish(renderer);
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
    const double b50 = Percentile(blended, 0.5);
    state.counters["blended_copy_p50_ms"] = b50;
    state.counters["opaque_copy_p50_ms"] = Percentile(opaque, 0.5);
    // The frame in full-screen blended copies: how many layers' worth of pixels it costs.
    state.counters["layers_p50"] = b50 > 0 ? p50 / b50 : 0;
    state.counters["layers_p99"] = b50 > 0 ? p99 / b50 : 0;
    state.counters["allocations_per_frame"] =
        frames.empty() ? 0.0 : static_cast<double>(warmAllocations) / static_cast<double>(frames.size());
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
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Builds the busy scene in a hidden window and runs it `frames` frames (the particles up).
struct BusyWindow {
    engine::Scene scene;
    engine::sdl::SpriteManifest manifest;
    engine::sdl::DemoScene demo;
    engine::sdl::GameWindow window;

    bool Open(int frames) {
        UseDummyDrivers();
        scene.clock().SetFixedDelta(1.0 / 60);
        manifest.Load(std::string(HS_SOURCE_DIR) + "/assets");
        demo.Build(scene, manifest, {.busy = true, .window = true});
        if (window.Open(scene, Options(), engine::sdl::GameWindow::Mode::Hidden) != 0)
            return false;
        BindFinish(window.renderer());
        scene.SetDrawHook([this](engine::Scene& s) { window.Draw(s); });
        for (int i = 0; i < frames; ++i) {
            scene.RunFrame(0);
            Finish(window.renderer());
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
    engine::sdl::DrawList list;
    w.window.sceneRenderer().painter().Record(&list);
    w.window.Draw(w.scene);
    Finish(renderer);
    w.window.sceneRenderer().painter().Record(nullptr);

    enum Kind { kFill, kCopyExact, kCopyScaled, kCopyTurned, kGeometryTextured, kGeometryFlat, kKinds };
    static const char* const kNames[kKinds] = {"fill",        "copy_exact",        "copy_scaled",
                                               "copy_turned", "geometry_textured", "geometry_flat"};
    auto kindOf = [](const engine::sdl::DrawCommand& c) {
        using K = engine::sdl::DrawCommand::Kind;
        switch (c.kind) {
            case K::Fill:
                return kFill;
            case K::Geometry:
                return c.texture ? kGeometryTextured : kGeometryFlat;
            default:
                break;
        }
        if (c.angle != 0 || c.flip != SDL_FLIP_NONE)
            return kCopyTurned;
        const bool exact = std::fabs(c.dst.w - static_cast<float>(c.src.w)) < 0.01f &&
                           std::fabs(c.dst.h - static_cast<float>(c.src.h)) < 0.01f;
        return exact ? kCopyExact : kCopyScaled;
    };

    std::vector<double> perCommand(list.commands.size(), 0.0);
    int rounds = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < list.commands.size(); ++i) {
            engine::sdl::DrawList one;
            const engine::sdl::DrawCommand& c = list.commands[i];
            one.commands.push_back(c);
            if (c.kind == engine::sdl::DrawCommand::Kind::Geometry) {
                one.commands.back().firstVertex = 0;
                one.commands.back().firstIndex = 0;
                one.vertices.assign(list.vertices.begin() + c.firstVertex,
                                    list.vertices.begin() + c.firstVertex + c.vertexCount);
                if (c.indexCount)
                    one.indices.assign(list.indices.begin() + c.firstIndex,
                                       list.indices.begin() + c.firstIndex + c.indexCount);
            }
            const auto t0 = Clock::now();
            one.Replay(renderer);
            Finish(renderer);
            perCommand[i] += Ms(Clock::now() - t0);
        }
        ++rounds;
    }
    double ms[kKinds] = {}, pixels[kKinds] = {};
    int count[kKinds] = {};
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const engine::sdl::DrawCommand& c = list.commands[i];
        if (c.kind == engine::sdl::DrawCommand::Kind::Clip)
            continue;
        const int k = kindOf(c);
        perCommand[i] /= std::max(1, rounds);
        ms[k] += perCommand[i];
        pixels[k] += static_cast<double>(c.dst.w) * static_cast<double>(c.dst.h);
        ++count[k];
    }
    double total = 0;
    for (int k = 0; k < kKinds; ++k) {
        state.counters[std::string(kNames[k]) + "_ms"] = ms[k];
        state.counters[std::string(kNames[k]) + "_n"] = count[k];
        if (k != kGeometryTextured && k != kGeometryFlat)
            state.counters[std::string(kNames[k]) + "_Mpx"] = pixels[k] / 1e6;
        total += ms[k];
    }
    state.counters["total_ms"] = total;

    if (const char* p = std::getenv("HS_BENCH_PROFILE"); p && *p == '1') {
        std::vector<size_t> order(list.commands.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return perCommand[a] > perCommand[b]; });
        for (size_t j = 0; j < std::min<size_t>(40, order.size()); ++j) {
            const engine::sdl::DrawCommand& c = list.commands[order[j]];
            int tw = 0, th = 0;
            if (c.texture)
                SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
            std::fprintf(
                stderr,
                "#%-4zu %-18s %7.3f ms  tex %4dx%-4d src %4d,%4d %4dx%-4d dst %7.1f,%7.1f %7.1fx%-7.1f "
                "angle %6.1f flip %d rgba %3d %3d %3d %3d blend %d verts %d\n",
                order[j], c.kind == engine::sdl::DrawCommand::Kind::Clip ? "clip" : kNames[kindOf(c)],
                perCommand[order[j]], tw, th, c.src.x, c.src.y, c.src.w, c.src.h, c.dst.x, c.dst.y, c.dst.w,
                c.dst.h, c.angle, static_cast<int>(c.flip), c.color.r, c.color.g, c.color.b, c.color.a,
                static_cast<int>(c.blend), c.vertexCount);
        }
    }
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
        if (const char* ref = std::getenv("HS_BENCH_REFERENCE"); ref && *ref) {
            SDL_Surface* loaded = IMG_Load(ref);
            SDL_Surface* before =
                loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (loaded)
                SDL_FreeSurface(loaded);
            if (!before || before->w != shot->w || before->h != shot->h) {
                state.SkipWithError("cannot read the reference picture, or it has another size");
            } else {
                int maxDiff = 0;
                double sum = 0;
                long differing = 0, overTolerance = 0;
                for (int y = 0; y < shot->h; ++y) {
                    const auto* a = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch;
                    const auto* b = static_cast<const Uint8*>(before->pixels) + y * before->pitch;
                    for (int x = 0; x < shot->w; ++x) {
                        int worst = 0;
                        for (int ch = 0; ch < 3; ++ch) {
                            const int d = std::abs(a[x * 4 + ch] - b[x * 4 + ch]);
                            worst = std::max(worst, d);
                            sum += d;
                        }
                        maxDiff = std::max(maxDiff, worst);
                        differing += worst > 0;
                        overTolerance += worst > 8;
                    }
                }
                state.counters["max_diff"] = maxDiff;
                state.counters["mean_diff"] = sum / (3.0 * shot->w * shot->h);
                state.counters["pixels_differing"] = static_cast<double>(differing);
                state.counters["pixels_over_8"] = static_cast<double>(overTolerance);
            }
            if (before)
                SDL_FreeSurface(before);
        }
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
