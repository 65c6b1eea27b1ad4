#include "platform/sdl/SdlApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <sys/resource.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/audio/SoundSynth.h"
#include "platform/sdl/Controllers.h"
#include "platform/sdl/SdlAudioDevice.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace engine::sdl {

namespace {

// Near enough the process's start: static objects are made before main runs.
const Uint64 gStartCounter = SDL_GetPerformanceCounter();

// The first picture on screen: how long it took from the start and, where the system tells, the
// process's peak memory so far.
void LogFirstPresent() {
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - gStartCounter) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    std::string line =
        "First frame on screen " + std::to_string(static_cast<int>(ms + 0.5)) + " ms after start";
#ifndef __EMSCRIPTEN__
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        line += ", peak memory " + std::to_string(usage.ru_maxrss / 1024) + " MB";
#endif
    Log::Info(line);
}

// The controllers the vibration service rumbles; installed with it, found again by the loop.
std::shared_ptr<ControllerSet> PadsOf(Services& services) {
    if (auto* v = dynamic_cast<ControllerVibration*>(&services.vibration()))
        return v->pads();
    auto pads = std::make_shared<ControllerSet>();
#ifdef __EMSCRIPTEN__
    std::unique_ptr<Vibration> own = std::make_unique<web::PhoneVibration>();
#else
    std::unique_ptr<Vibration> own = std::make_unique<LoggingVibration>();
#endif
    services.SetVibration(std::make_unique<ControllerVibration>(pads, std::move(own)));
    return pads;
}

class FocusTracker {
public:
    FocusTracker(Scene& scene, const std::function<void(bool)>& told) : scene_(scene), told_(told) {}
    bool focused() const { return focused_; }
    void Set(bool windowFocus, bool minimised) {
        windowFocus_ = windowFocus;
        minimised_ = minimised;
        const bool now = windowFocus_ && !minimised_;
        if (now == focused_)
            return;
        focused_ = now;
        scene_.SendFocus(now);
        if (told_)
            told_(now);
    }
    void Focus(bool on) { Set(on, minimised_); }
    void Minimise(bool on) { Set(windowFocus_, on); }

private:
    Scene& scene_;
    const std::function<void(bool)>& told_;
    bool focused_ = true;
    bool windowFocus_ = true;
    bool minimised_ = false;
};

// For the frame benchmarks (bench/web_page_bench.mjs): with HS_FRAME_TIMES=FILE set, the time of
// every frame's work (logic, drawing, presenting) goes to FILE in milliseconds, one a line,
// rewritten every second's worth of frames so a run that is stopped from outside still leaves it.
class FrameTimes {
public:
    FrameTimes() {
        if (const char* path = std::getenv("HS_FRAME_TIMES"); path && *path)
            path_ = path;
    }
    bool active() const { return !path_.empty(); }
    void Add(double ms) {
        if (!active() || samples_.size() >= kMaxSamples)
            return;
        samples_.push_back(static_cast<float>(ms));
        if (samples_.size() % 60 == 0)
            Write();
    }

private:
    static constexpr size_t kMaxSamples = 1 << 16;
    void Write() const {
        std::FILE* f = std::fopen(path_.c_str(), "w");
        if (!f) {
            Log::Warning("HS_FRAME_TIMES: cannot write " + path_);
            return;
        }
        for (const float ms : samples_)
            std::fprintf(f, "%.3f\n", static_cast<double>(ms));
        std::fclose(f);
    }
    std::string path_;
    std::vector<float> samples_;
};

}  // namespace

void InstallDevices(Services& services, bool mute) {
    // The scene is built next and asks for the tune; it is made meanwhile, off the start-up path.
    synth::StartMusicLoopWorker();
    InstallAudio(services, mute);
    PadsOf(services);
}

int RunWindowed(Scene& scene, const WindowOptions& options, FrameHooks& hooks) {
#if defined(__GLIBC__)
    // Pixel buffers (rasters, ready copies) come and go for as long as the game runs. glibc maps big
    // blocks on their own, but after the first one is freed it raises that threshold to its size and
    // keeps later ones in the heap, which then never shrinks: memory would only ever grow.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Services& services = scene.services();
    // A device is looked for once: when the one before the build found none, that was said then.
    const auto* standIn = dynamic_cast<RecordingAudioDevice*>(services.audio.get());
    const bool lookedForOne = standIn && standIn->standsInForNoDevice;
    if (!dynamic_cast<SdlAudioDevice*>(services.audio.get()) && !options.mute && !lookedForOne) {
        if (services.audio)
            Log::Warning(
                "Sound device installed after the scene was built: sounds started while building are lost");
        InstallAudio(services, false);
    }
    auto* audio = dynamic_cast<SdlAudioDevice*>(services.audio.get());
    const std::shared_ptr<ControllerSet> pads = PadsOf(services);

    // What the frames use lives on the heap: a page runs them after this function has returned to
    // the browser, whose next calls reuse this stack.
    struct Loop {
        Loop(Scene& s, const std::function<void(bool)>& told) : focus(s, told) {}
        GameWindow window;
        FocusTracker focus;
        FrameTimes frameTimes;
        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = 0;
        bool presented = false;
    };
    auto loop = std::make_unique<Loop>(scene, hooks.focusChanged);
    GameWindow& window = loop->window;
    FocusTracker& focus = loop->focus;
    if (const int rc = window.Open(scene, options, GameWindow::Mode::Interactive); rc != 0)
        return rc;
#ifdef __EMSCRIPTEN__
    // Told by the renderer SDL fell back to: a page probing for WebGL itself makes a second context,
    // which costs its start-up tens of milliseconds under a software GPU.
    if (std::strcmp(window.rendererName(), "software") == 0)
        Log::Warning("This browser has no WebGL: the game draws with the software renderer, which is slower");
#endif
    pads->OpenAttached();
    scene.SetDrawHook([w = &window](Scene& s) { w->Draw(s); });

    loop->last = SDL_GetPerformanceCounter();
    // One pass of the loop: the events, then a frame. False once the game should end.
    auto step = [l = loop.get(), &scene, &hooks, audio, pads, runInBackground = options.runInBackground,
                 paced = options.paced]() -> bool {
        GameWindow& window = l->window;
        FocusTracker& focus = l->focus;
        Uint64& last = l->last;
        const Uint64 frequency = l->frequency;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                return false;
            if (window.HandleWindowEvent(e, scene))
                continue;
            if (audio && audio->HandleEvent(e))
                continue;
            if (pads->HandleDeviceEvent(e))
                continue;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focus.Focus(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focus.Focus(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        focus.Minimise(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        focus.Minimise(false);
                        break;
                    default:
                        break;
                }
                continue;
            }
            if (window.translator().Translate(e, scene.input()) == InputTranslator::Result::ToggleFullscreen)
                window.ToggleFullscreen(scene);
        }
        if (audio)
            audio->Update();

        const bool running = focus.focused() || runInBackground;
        if (!running) {
            // As a phone does with an app in the background: the game stands still; the picture stays.
            window.Draw(scene);
            window.Present();
#ifndef __EMSCRIPTEN__
            // Idle until something happens. (A page must never block; it just waits for its next frame.)
            SDL_WaitEventTimeout(nullptr, 100);
#endif
            last = SDL_GetPerformanceCounter();
            return true;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double delta = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        if (hooks.beforeFrame)
            hooks.beforeFrame(scene);
        scene.RunFrame(delta);  // the draw hook paints the frame
        window.Present();
        if (!l->presented) {
            l->presented = true;
            LogFirstPresent();
        }
        const double workMs =
            static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 / static_cast<double>(frequency);
        l->frameTimes.Add(workMs);
#ifdef __EMSCRIPTEN__
        web::RecordFrameTime(workMs);
#endif
        if (hooks.afterFrame)
            hooks.afterFrame(scene);
        if (hooks.shouldQuit && hooks.shouldQuit(scene))
            return false;
#ifndef __EMSCRIPTEN__
        if (!window.hasVsync() && paced) {
            // No vsync to pace us (software renderer): about 60 frames a second. (A page is paced by
            // the browser's animation frames.)
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            if (spent < 1.0 / 60)
                SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
        }
#endif
        return true;
    };
#ifdef __EMSCRIPTEN__
    // A page is never closed by the game: it runs until the tab goes. Hiding the tab is the phone's
    // "app in the background": the game stands still and saves, at once (no frames run meanwhile).
    Loop* kept = loop.release();  // the page's game lasts as long as the tab
    web::OnVisibilityChange([kept](bool visible) { kept->focus.Minimise(!visible); });
    web::KeepReplacedFilesInStorage();
    if (hooks.describeState)
        web::SetStateDump([&hooks, &scene] { return hooks.describeState(scene); });
    web::RunOnAnimationFrames([step, kept, &scene, ended = false]() mutable {
        if (ended || step())
            return;
        // Nothing in a page asks the game to end; should something, it saves and stands still.
        ended = true;
        if (kept->focus.focused())
            scene.SendFocus(false);
    });
    return 0;  // not reached: the page runs the frames
#else
    while (step()) {
    }
#endif
    // Leaving is the last focus loss: the game saves here. Played on in the background, the game
    // has changed since the window lost focus, so it hears the loss once more.
    if (focus.focused() || options.runInBackground)
        scene.SendFocus(false);
    window.RememberPlacement(scene);
    scene.SetDrawHook(nullptr);
    pads->CloseAll();
    return 0;
}

int RenderScreenshot(Scene& scene, const WindowOptions& options, FrameHooks& hooks,
                     const std::string& pngPath, double atSeconds) {
    if (pngPath.empty()) {
        Log::Error("Screenshot: no file name given");
        return 1;
    }
    GameWindow window;
    if (const int rc = window.Open(scene, options, GameWindow::Mode::Hidden); rc != 0)
        return rc;
    FrameClock& clock = scene.clock();
    const double savedFixed = clock.fixedDelta();
    if (savedFixed <= 0)
        clock.SetFixedDelta(1.0 / 60);
    const double step = clock.fixedDelta();
    // The frames run faster than the mixer plays, so the tune is there from the first one, as it
    // would be if it had been made before the scene.
    auto* audio = dynamic_cast<SdlAudioDevice*>(scene.services().audio.get());
    do {
        if (hooks.beforeFrame)
            hooks.beforeFrame(scene);
        scene.RunFrame(step);
        if (audio)
            audio->Update(true);
        if (hooks.afterFrame)
            hooks.afterFrame(scene);
        SDL_PumpEvents();  // keep the window system content; input is not read
        if (hooks.shouldQuit && hooks.shouldQuit(scene))
            break;
    } while (clock.unscaledTime() + 1e-9 < atSeconds);
    clock.SetFixedDelta(savedFixed);

    window.Draw(scene);
    if (!window.SavePng(pngPath))
        return 1;
    Log::Info("Screenshot at " + std::to_string(clock.unscaledTime()) + " s written to " + pngPath);
    return 0;
}

}  // namespace engine::sdl
