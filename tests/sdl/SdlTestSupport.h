#pragma once
// Shared pieces of the SDL back end's tests: where the real art is, a hidden window over a scene, and
// pixel helpers for looking at what was drawn.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Scene.h"
#include "platform/sdl/GameWindow.h"

namespace sdltest {

inline std::string AssetsDir() {
    return std::string(HS_SOURCE_DIR) + "/assets";
}

// Where a failing test leaves its pictures for a person to look at.
inline std::string OutputPath(const std::string& name) {
    const char* dir = std::getenv("HS_TEST_OUTPUT_DIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

// SDL's software renderer (the dummy video driver) while it lives; the variable as it was afterwards.
class SoftwareVideo {
public:
    SoftwareVideo() {
        if (const char* old = std::getenv("SDL_VIDEODRIVER"))
            old_ = old, had_ = true;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~SoftwareVideo() {
        if (had_)
            setenv("SDL_VIDEODRIVER", old_.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    SoftwareVideo(const SoftwareVideo&) = delete;
    SoftwareVideo& operator=(const SoftwareVideo&) = delete;

private:
    std::string old_;
    bool had_ = false;
};

// A software renderer over a surface of its own (small by default), for the caches that only need one
// to make textures with, and for reading those textures back.
struct SurfaceRenderer {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    explicit SurfaceRenderer(int w = 64, int h = 64)
        : target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(target ? SDL_CreateSoftwareRenderer(target) : nullptr) {}
    SurfaceRenderer(const SurfaceRenderer&) = delete;
    SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;
    ~SurfaceRenderer() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

inline engine::sdl::WindowOptions HiddenOptions(int w = 1280, int h = 720) {
#if defined(__SANITIZE_ADDRESS__)
    // The offscreen driver loads Mesa's EGL, which leaks at unload where the leak checker can no longer
    // name it; under the sanitizers the pictures come from the dummy driver's software renderer (the
    // one the frame benchmark uses) instead. Unsanitized runs keep testing the offscreen driver.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::string(driver) == "offscreen")
        setenv("SDL_VIDEODRIVER", "dummy", 1);
#endif
    engine::sdl::WindowOptions o;
    o.assetsDir = AssetsDir();
    o.width = w;
    o.height = h;
    o.vsync = false;
    return o;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Rgba {
    uint8_t r, g, b, a;
};

// Surfaces from GameWindow::Capture are RGBA32.
inline Rgba PixelAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Mean absolute difference per channel over a rectangle of two same-sized surfaces (0..255).
inline double MeanDifference(const SDL_Surface* a, const SDL_Surface* b, SDL_Rect r) {
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Rgba p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * r.w * r.h);
}

inline int CountDistinctColours(const SDL_Surface* s, int step = 4) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < s->h; y += step)
        for (int x = 0; x < s->w; x += step) {
            const Rgba p = PixelAt(s, x, y);
            seen.push_back((uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b);
        }
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

}  // namespace sdltest
