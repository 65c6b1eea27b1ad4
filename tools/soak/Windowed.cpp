#include "tools/soak/Windowed.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/HeadlessLoop.h"
#include "app/StateDump.h"
#include "platform/Log.h"
#include "tools/soak/Bot.h"
#include "tools/soak/Invariants.h"
#include "tools/soak/Life.h"

#if HS_HAVE_SDL
#include <SDL.h>

#include "platform/sdl/SdlApp.h"
#endif

namespace soak {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

#if HS_HAVE_SDL

namespace {

// The allocator's view: what is in use, what it holds free, and the blocks mapped on their own.
std::string HeapSplit() {
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    char line[128];
    std::snprintf(line, sizeof line, "; heap %.1f MB in use, %.1f MB free, %.1f MB mapped apart",
                  static_cast<double>(m.uordblks) / 1048576.0, static_cast<double>(m.fordblks) / 1048576.0,
                  static_cast<double>(m.hblkhd) / 1048576.0);
    return line;
#else
    return {};
#endif
}

// A small window: the software renderer's cost is its pixels, and the storms size it anyway.
// HS_SOAK_SIZE=WxH plays in another (a player's 1280x720, say).
constexpr int kWindowWidth = 640, kWindowHeight = 360;

struct Size {
    int w = kWindowWidth, h = kWindowHeight;
};

Size WindowSize() {
    Size s;
    const char* v = std::getenv("HS_SOAK_SIZE");
    int w = 0, h = 0;
    if (v && std::sscanf(v, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 180)
        s = {w, h};
    return s;
}
constexpr uint64_t kMinuteFrames = 60 * 60;
constexpr uint64_t kQuietFrames = 5 * 60;

// The storms a desktop throws at a window, started now and then from the frame loop: the window
// dragged through sizes, focus going and coming (a focus loss stops the frames, so its return is
// sent from SDL's timer thread), fullscreen toggled with F11, a controller plugged in and pulled out.
class Storms {
public:
    // With `calm`, the storms never come: plain play, for comparing what they cost.
    Storms(uint64_t seed, Size size, bool calm) : rng_(seed * 7919 + 3), size_(size), calm_(calm) {}

    void Step(uint64_t frame, WindowedReport& r) {
        if (!window_) {
            for (Uint32 id = 1; id < 64 && !window_; ++id)
                window_ = SDL_GetWindowFromID(id);
            if (!window_)
                return;
        }
        // The last seconds of each game minute are quiet, and the window goes back to its own size
        // for them: memory is sampled at the minute, and a fullscreen window or one dragged large
        // holds bigger frame buffers, which is its size, not a leak.
        const uint64_t inMinute = frame % kMinuteFrames;
        if (inMinute >= kMinuteFrames - kQuietFrames) {
            if (inMinute == kMinuteFrames - kQuietFrames) {
                resizeLeft_ = 0;
                if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)
                    Key(SDLK_F11);
            } else if (inMinute == kMinuteFrames - kQuietFrames + 30) {
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                if (w != size_.w || h != size_.h)
                    SDL_SetWindowSize(window_, size_.w, size_.h);
            }
            return;
        }
        if (resizeLeft_ > 0) {
            --resizeLeft_;
            SDL_SetWindowSize(window_, Int(160, size_.w * 2), Int(90, size_.h * 2));
            if (resizeLeft_ == 0)
                SDL_SetWindowSize(window_, size_.w, size_.h);
        }
        if (frame % 60 != 0 || calm_)
            return;
        // Once a second of game time, one storm may start.
        const double p = Uniform(0, 1);
        if (p < 0.06 && resizeLeft_ == 0 && std::getenv("HS_SOAK_NO_RESIZE") == nullptr) {
            resizeLeft_ = Int(10, 60);
            ++r.resizeStorms;
        } else if (p < 0.10) {
            // A burst of focus changes, the last one given back from the timer thread.
            for (int i = Int(1, 4); i > 0; --i) {
                Window(SDL_WINDOWEVENT_FOCUS_LOST);
                Window(SDL_WINDOWEVENT_FOCUS_GAINED);
            }
            Window(SDL_WINDOWEVENT_FOCUS_LOST);
            SDL_AddTimer(static_cast<Uint32>(Int(20, 400)), GiveFocusBack, nullptr);
            ++r.focusStorms;
        } else if (p < 0.12) {
            Key(SDLK_F11);
            ++r.fullscreenToggles;
        } else if (p < 0.15) {
            if (pad_ < 0) {
                pad_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
                if (pad_ >= 0)
                    ++r.controllersPlugged;
            } else {
                SDL_JoystickDetachVirtual(pad_);
                pad_ = -1;
            }
        }
    }

    // A focus the desktop took for good (another window mapped, a tool focusing its own) would stand
    // the game still for ever: a player comes back, so a second without frames gives it back.
    void Watch(const std::atomic<uint64_t>& frames) {
        watched_ = &frames;
        watchdog_ = SDL_AddTimer(1000, Watchdog, this);
    }

    void End() {
        if (watchdog_)
            SDL_RemoveTimer(watchdog_);
        watchdog_ = 0;
        if (pad_ >= 0)
            SDL_JoystickDetachVirtual(pad_);
        pad_ = -1;
    }

    int FocusReturned() const { return returned_.load(); }

private:
    static Uint32 Watchdog(Uint32 interval, void* self) {
        auto* s = static_cast<Storms*>(self);
        const uint64_t now = s->watched_->load();
        if (now == s->seen_) {
            GiveFocusBack(0, nullptr);
            ++s->returned_;
        }
        s->seen_ = now;
        return interval;
    }
    static Uint32 GiveFocusBack(Uint32, void*) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        e.window.windowID = 1;
        SDL_PushEvent(&e);
        return 0;
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window_);
        SDL_PushEvent(&e);
    }
    void Key(SDL_Keycode key) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(window_);
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = key;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            SDL_PushEvent(&e);
        }
    }
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

    std::mt19937_64 rng_;
    Size size_;
    bool calm_;
    SDL_Window* window_ = nullptr;
    const std::atomic<uint64_t>* watched_ = nullptr;
    uint64_t seen_ = ~uint64_t{0};
    std::atomic<int> returned_{0};
    SDL_TimerID watchdog_ = 0;
    int resizeLeft_ = 0;
    int pad_ = -1;
};

}  // namespace

WindowedReport RunWindowedSoak(const SoakOptions& o) {
    WindowedReport r;
    r.seed = o.seed;
    const auto wallStart = std::chrono::steady_clock::now();
    std::filesystem::create_directories(o.dataDir);
    LifeStart start;
    start.seed = o.seed * 1000003;
    start.clock = 1'800'000'000 + static_cast<int64_t>(o.seed % 100000) * 3600;
    start.lang = o.seed % 2 ? "en" : "ru";
    start.contentDir = o.contentDir;
    Life life(o.dataDir, start, true);
    if (!life.built()) {
        r.failure = Failure{"scene", "the game scene could not be built"};
        return r;
    }
    Invariants checks(life);
    Bot bot(o.seed);
    const Size size = WindowSize();
    Storms storms(o.seed, size, std::getenv("HS_SOAK_CALM") != nullptr);
    const uint64_t total = app::FramesFor(o.seconds);
    std::atomic<uint64_t> frames{0};

    engine::sdl::WindowOptions w;
    const std::string content = o.contentDir.empty() ? std::string(HS_SOURCE_DIR) : o.contentDir;
    w.assetsDir = content + "/assets";
    w.width = size.w;
    w.height = size.h;
    w.windowed = true;
    w.vsync = false;
    w.paced = false;
    engine::sdl::FrameHooks hooks;
    hooks.beforeFrame = [&](engine::Scene&) {
        storms.Step(frames, r);
        bot.Step(life, checks.StuckFor());
        checks.BeforeFrame(life);
        life.Deliver();
    };
    hooks.afterFrame = [&](engine::Scene&) {
        life.Advance();
        ++frames;
        if (!r.failure)
            r.failure = checks.AfterFrame(life);
        if (frames % kMinuteFrames == 0) {
            const uint64_t minute = frames / kMinuteFrames;
            const double mb = ResidentMegabytes();
            if (minute == 1)
                r.residentAfterFirstMinute = mb;
            r.residentHighest = std::max(r.residentHighest, mb);
            r.residentLast = mb;
            // The curve, for telling a cache that fills from one that grows for ever: with the
            // window's size (a fullscreen window holds bigger frame buffers) and the heap's split.
            int ww = 0, wh = 0;
            SDL_Window* win = SDL_GetWindowFromID(1);
            if (win)
                SDL_GetWindowSize(win, &ww, &wh);
            const bool full = win && (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN);
            std::printf("  minute %llu: %.1f MB resident (window %dx%d%s%s)\n",
                        static_cast<unsigned long long>(minute), mb, ww, wh, full ? " fullscreen" : "",
                        HeapSplit().c_str());
            std::fflush(stdout);
        }
    };
    // The storms' focus changes reach the game as well as the bot's, so the sound rule's "in the
    // background" follows both.
    hooks.focusChanged = [&life](bool focused) {
        life.NoteFocus(focused);
    };
    hooks.shouldQuit = [&](engine::Scene&) {
        return r.failure.has_value() || frames >= total;
    };
    // Watched from the start: a window that opens without the focus (another window has it) runs no
    // frame until it is given the focus, so a watch armed by the first frame would never begin.
    storms.Watch(frames);
    r.exitStatus = engine::sdl::RunWindowed(life.scene(), w, hooks);
    storms.End();
    r.focusReturned = storms.FocusReturned();
    r.frames = frames;
    r.gameSeconds = static_cast<double>(frames) / app::kFrameRate;
    r.tally = checks.Counted();
    if (!r.failure && r.residentAfterFirstMinute > 0 &&
        r.residentHighest - r.residentAfterFirstMinute > kResidentGrowthMb)
        r.failure =
            Failure{"leak", "resident memory grew from " + std::to_string(r.residentAfterFirstMinute) +
                                " MB after the first minute to " + std::to_string(r.residentHighest) + " MB"};
    if (r.failure) {
        const std::filesystem::path dir =
            std::filesystem::path(o.failuresDir) /
            ("windowed-seed" + std::to_string(o.seed) + "-" + r.failure->invariant);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "life.replay") << life.ReplayText();
        std::ofstream(dir / "dump.json") << app::DumpText(life.Dump());
        nlohmann::json j = start.ToJson();
        j["invariant"] = r.failure->invariant;
        j["detail"] = r.failure->detail;
        j["frame"] = frames.load();
        j["unscaledTime"] = life.unscaledTime();
        std::ofstream(dir / "start.json") << j.dump(2) << "\n";
        r.failureFolder = dir.string();
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}

#else

WindowedReport RunWindowedSoak(const SoakOptions& o) {
    WindowedReport r;
    r.seed = o.seed;
    r.exitStatus = 1;
    r.failure = Failure{"scene", "this build has no SDL back end, so there is no window to play in"};
    return r;
}

#endif

}  // namespace soak
