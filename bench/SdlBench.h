#pragma once
// What the SDL frame benchmarks share: the video driver they run on, waiting for the pixels, the unit
// of cost (one full-screen layer copied with blending, timed between the frames of the same run),
// a frame's primitives timed one by one and summed by kind, and a picture compared with one saved by
// another build.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "FrameStats.h"
#include "platform/Scene.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/GameWindow.h"

namespace bench {

// HS_BENCH_VIDEO picks the video driver: "dummy" (the default) is SDL's software renderer; "offscreen"
// or "x11" (with a display) go through OpenGL, the accelerated path.
inline void UseBenchDrivers() {
    const char* video = std::getenv("HS_BENCH_VIDEO");
    setenv("SDL_VIDEODRIVER", video && *video ? video : "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A hidden window of 1280 x 720 pixels drawing with the source tree's art, unpaced.
inline engine::sdl::WindowOptions BenchWindow() {
    engine::sdl::WindowOptions o;
    o.assetsDir = std::string(HS_SOURCE_DIR) + "/assets";
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    return o;
}

// SDL_RenderFlush only hands an OpenGL renderer its commands; glFinish waits until they are drawn, so
// the accelerated path is timed for its pixels too. Nothing to wait for on the software renderer.
class Finisher {
public:
    explicit Finisher(SDL_Renderer* renderer) : renderer_(renderer) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
            std::string(info.name).rfind("opengl", 0) == 0)
            finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    void operator()() const {
        SDL_RenderFlush(renderer_);
        if (finish_)
            finish_();
    }

private:
    SDL_Renderer* renderer_;
    void (*finish_)() = nullptr;
};

// A full-screen texture whose every pixel is partly transparent, so a blended copy of it really
// blends (the blitters skip fully clear and fully opaque pixels).
class ReferenceLayer {
public:
    explicit ReferenceLayer(SDL_Renderer* renderer) : renderer_(renderer) {
        SDL_GetRendererOutputSize(renderer, &w_, &h_);
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w_, h_);
        if (!texture_)
            return;
        std::vector<Uint32> pixels(static_cast<size_t>(w_) * static_cast<size_t>(h_));
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Uint32 a = 32 + static_cast<Uint32>((x + y) % 192);
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)] =
                    (a << 24) | (static_cast<Uint32>(x & 0xff) << 16) | (static_cast<Uint32>(y & 0xff) << 8) |
                    0x80;
            }
        SDL_UpdateTexture(texture_, nullptr, pixels.data(), w_ * 4);
    }
    ~ReferenceLayer() {
        if (texture_)
            SDL_DestroyTexture(texture_);
    }
    ReferenceLayer(const ReferenceLayer&) = delete;
    ReferenceLayer& operator=(const ReferenceLayer&) = delete;
    bool ok() const { return texture_ != nullptr; }

    // One copy over the whole output, in milliseconds.
    double Time(SDL_BlendMode mode, const Finisher& finish) {
        SDL_SetTextureBlendMode(texture_, mode);
        const SDL_Rect whole{0, 0, w_, h_};
        const auto t0 = Clock::now();
        SDL_RenderCopy(renderer_, texture_, &whole, &whole);
        finish();
        return Ms(Clock::now() - t0);
    }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int w_ = 0, h_ = 0;
};

// Whole frames and the blended and opaque copies timed between them, in one run.
struct FrameSamples {
    std::vector<double> frames, blended, opaque;
    long long allocations = 0;
    FrameSamples() {
        frames.reserve(1 << 16);
        blended.reserve(1 << 16);
        opaque.reserve(1 << 16);
    }
    // frame_p50_ms, frame_p99_ms, blended_copy_p50_ms, opaque_copy_p50_ms, layers_p50 and layers_p99
    // (the frame's median and 99th percentile in units of the blended copy's median: how many
    // full-screen layers' worth of pixels it costs), allocations_per_frame.
    void Report(benchmark::State& state) const {
        const double p50 = Percentile(frames, 0.5), p99 = Percentile(frames, 0.99);
        const double b50 = Percentile(blended, 0.5);
        state.counters["frame_p50_ms"] = p50;
        state.counters["frame_p99_ms"] = p99;
        state.counters["blended_copy_p50_ms"] = b50;
        state.counters["opaque_copy_p50_ms"] = Percentile(opaque, 0.5);
        state.counters["layers_p50"] = b50 > 0 ? p50 / b50 : 0;
        state.counters["layers_p99"] = b50 > 0 ? p99 / b50 : 0;
        state.counters["allocations_per_frame"] =
            frames.empty() ? 0.0 : static_cast<double>(allocations) / static_cast<double>(frames.size());
    }
};

// The benchmark's timed loop: `frame` (a whole frame, flushed) timed, with its allocations counted,
// and the unit of cost timed after each frame: one full-screen layer copied with blending, and one
// copied opaque, so a busy machine slows both alike and their ratio stays meaningful. False, with
// the run marked, when the reference layer cannot be made.
template <typename Before, typename Frame>
bool TimeFrames(benchmark::State& state, SDL_Renderer* renderer, const Finisher& finish, Before before,
                Frame frame, FrameSamples& samples) {
    ReferenceLayer layer(renderer);
    if (!layer.ok()) {
        state.SkipWithError("cannot make the reference layer");
        return false;
    }
    for (auto _ : state) {
        before();
        const long long allocationsBefore = gAllocations.load();
        const auto t0 = Clock::now();
        frame();
        finish();
        samples.frames.push_back(Ms(Clock::now() - t0));
        samples.allocations += gAllocations.load() - allocationsBefore;
        samples.blended.push_back(layer.Time(SDL_BLENDMODE_BLEND, finish));
        samples.opaque.push_back(layer.Time(SDL_BLENDMODE_NONE, finish));
    }
    return true;
}

// The next frame's primitives, drawn and recorded.
inline void RecordFrame(engine::sdl::GameWindow& window, engine::Scene& scene, const Finisher& finish,
                        engine::sdl::DrawList& list) {
    window.sceneRenderer().painter().Record(&list);
    window.Draw(scene);
    finish();
    window.sceneRenderer().painter().Record(nullptr);
}

inline double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Where a recorded frame's time goes: its primitives replayed one at a time, each timed on its own,
// summed by kind (milliseconds per frame, counters KIND_ms, KIND_n and KIND_Mpx). With
// HS_BENCH_PROFILE=1 the costliest primitives are printed, each with what it draws.
inline void Breakdown(benchmark::State& state, SDL_Renderer* renderer, engine::sdl::SoftwareTarget* target,
                      const engine::sdl::DrawList& list, const Finisher& finish, int rounds,
                      const char* title) {
    enum Kind {
        kFill,
        kFillDirect,
        kCopyExact,
        kCopyScaled,
        kCopyTurned,
        kCopyTurnedDirect,
        kGeometryTextured,
        kGeometryFlat,
        kKinds
    };
    static const char* const kNames[kKinds] = {
        "fill",        "fill_direct",        "copy_exact",        "copy_scaled",
        "copy_turned", "copy_turned_direct", "geometry_textured", "geometry_flat"};
    using K = engine::sdl::DrawCommand::Kind;
    auto kindOf = [](const engine::sdl::DrawCommand& c) {
        switch (c.kind) {
            case K::Fill:
                return c.direct ? kFillDirect : kFill;
            case K::Geometry:
                return c.texture ? kGeometryTextured : kGeometryFlat;
            default:
                break;
        }
        if (c.angle != 0 || c.flip != SDL_FLIP_NONE)
            return c.direct ? kCopyTurnedDirect : kCopyTurned;
        const bool exact = std::fabs(c.dst.w - static_cast<float>(c.src.w)) < 0.01f &&
                           std::fabs(c.dst.h - static_cast<float>(c.src.h)) < 0.01f;
        return exact ? kCopyExact : kCopyScaled;
    };

    std::vector<double> perCommand(list.commands.size(), 0.0);
    engine::sdl::DrawList one;
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < list.commands.size(); ++i) {
            const engine::sdl::DrawCommand& c = list.commands[i];
            one.Clear();
            one.commands.push_back(c);
            if (c.kind == K::Geometry) {
                one.commands.back().firstVertex = 0;
                one.commands.back().firstIndex = 0;
                one.vertices.assign(list.vertices.begin() + c.firstVertex,
                                    list.vertices.begin() + c.firstVertex + c.vertexCount);
                if (c.indexCount)
                    one.indices.assign(list.indices.begin() + c.firstIndex,
                                       list.indices.begin() + c.firstIndex + c.indexCount);
            }
            const auto t0 = Clock::now();
            one.Replay(renderer, target);
            finish();
            perCommand[i] += Ms(Clock::now() - t0);
        }
    }
    double ms[kKinds] = {}, pixels[kKinds] = {};
    int count[kKinds] = {};
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const engine::sdl::DrawCommand& c = list.commands[i];
        perCommand[i] /= std::max(1, rounds);
        if (c.kind == K::Clip)
            continue;
        const int k = kindOf(c);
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

    if (const char* p = std::getenv("HS_BENCH_PROFILE"); !p || *p != '1')
        return;
    std::vector<size_t> order(list.commands.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return perCommand[a] > perCommand[b]; });
    std::fprintf(stderr, "--- %s: %.3f ms in %zu primitives\n", title, total, list.commands.size());
    for (size_t j = 0; j < std::min<size_t>(25, order.size()); ++j) {
        const engine::sdl::DrawCommand& c = list.commands[order[j]];
        int tw = 0, th = 0;
        if (c.texture)
            SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
        std::fprintf(stderr,
                     "#%-4zu %-18s %7.3f ms  tex %4dx%-4d src %4d,%4d %4dx%-4d dst %7.1f,%7.1f %7.1fx%-7.1f "
                     "angle %6.1f flip %d rgba %3d %3d %3d %3d blend %d verts %d\n",
                     order[j], c.kind == K::Clip ? "clip" : kNames[kindOf(c)], perCommand[order[j]], tw, th,
                     c.src.x, c.src.y, c.src.w, c.src.h, c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.angle,
                     static_cast<int>(c.flip), c.color.r, c.color.g, c.color.b, c.color.a,
                     static_cast<int>(c.blend), c.vertexCount);
    }
}

// A picture against one saved by another build (an RGBA32 surface against a PNG): counters max_diff
// (the largest channel difference), mean_diff (levels), pixels_differing and pixels_over_8. False,
// with the run marked, when the reference cannot be read or has another size.
inline bool ComparePicture(benchmark::State& state, SDL_Surface* shot, const char* referencePng) {
    SDL_Surface* loaded = IMG_Load(referencePng);
    SDL_Surface* before = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded)
        SDL_FreeSurface(loaded);
    if (!before || before->w != shot->w || before->h != shot->h) {
        if (before)
            SDL_FreeSurface(before);
        state.SkipWithError("cannot read the reference picture, or it has another size");
        return false;
    }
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
    SDL_FreeSurface(before);
    state.counters["max_diff"] = maxDiff;
    state.counters["mean_diff"] = sum / (3.0 * shot->w * shot->h);
    state.counters["pixels_differing"] = static_cast<double>(differing);
    state.counters["pixels_over_8"] = static_cast<double>(overTolerance);
    return true;
}

}  // namespace bench
