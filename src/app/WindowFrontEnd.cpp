#include "app/WindowFrontEnd.h"

#include <cstdio>
#include <memory>

#if HS_HAVE_SDL
#include "app/App.h"
#include "app/HeadlessLoop.h"
#include "app/Replay.h"
#include "app/StateDump.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/sdl/SdlApp.h"
#endif
#ifdef __EMSCRIPTEN__
#include "core/GameEvents.h"
#include "platform/web/WebPage.h"
#endif

namespace app {

#if HS_HAVE_SDL

int RunWindowed(const CommandLine& options) {
    // Everything the frames use is on the heap: in a web page the frames run after this function
    // has handed control back to the browser, and the page keeps the game until the tab goes.
    struct WindowedGame {
        ReplayPlayer replay;
        GameConfig config;
        engine::Scene scene;
        StateDump dump;
        engine::sdl::WindowOptions window;
        engine::sdl::FrameHooks hooks;
    };
    // Declared first, so the log file is closed after the scene's teardown has been logged.
    struct CloseLogFile {
        ~CloseLogFile() { engine::Log::CloseFile(); }
    } closeLogFile;
    auto game = std::make_unique<WindowedGame>();

    // A replay in the window drives the same input queue as the headless runs; read it first so a
    // bad file stops us before a window opens.
    ReplayPlayer& replay = game->replay;
    if (!LoadReplayOption(options, replay))
        return 2;

    GameConfig& config = game->config;
    config = MakeGameConfig(options);
    engine::Scene& scene = game->scene;
    // Screenshots and replays need the same frames on every machine; live play follows the clock.
    if (!options.screenshotPath.empty() || !options.replayPath.empty())
        scene.clock().SetFixedDelta(kFrameTime);
    StateDump& dump = game->dump;
    const bool mute = options.mute;
    if (!StartGame(scene, config, dump, SetUpGameScene,
                   [mute](engine::Scene& s) { engine::sdl::InstallDevices(s.services(), mute); }))
        return 1;

    engine::sdl::WindowOptions& window = game->window;
    window.assetsDir = config.contentDir + "/assets";
    if (options.size) {
        window.width = options.size->width;
        window.height = options.size->height;
    }
    window.fullscreen = options.fullscreen;
    window.windowed = options.windowed;
    window.mute = options.mute;
    window.runInBackground = options.runInBackground;

    engine::sdl::FrameHooks& hooks = game->hooks;
    if (replay.Remaining() > 0) {
        // Events are due once the frame about to run reaches their time, as in the headless loop.
        hooks.beforeFrame = [r = &replay](engine::Scene& s) {
            r->DeliverDue(s.input(), s.clock().unscaledTime() + kFrameTime);
        };
    }
    hooks.describeState = [d = &dump](engine::Scene& s) {
        return DumpText(d->Build(s));
    };
    if (!options.screenshotPath.empty())
        return engine::sdl::RenderScreenshot(scene, window, hooks, options.screenshotPath,
                                             options.at.value_or(0));
#ifdef __EMSCRIPTEN__
    // As a phone app does, the page keeps the screen on while a run is under way.
    hooks.afterFrame = [on = false](engine::Scene&) mutable {
        const bool now = GameEvents::instance && GameEvents::instance->movement;
        if (now != on)
            engine::web::KeepScreenOn(on = now);
    };
    game.release();  // the page's frames keep using it; RunWindowed does not come back here
#endif
    return engine::sdl::RunWindowed(scene, window, hooks);
}

#else

int RunWindowed(const CommandLine&) {
    std::fputs(
        "haggle-street: the window is not available in this build (it has no SDL back end).\n"
        "Run the game headless instead, e.g.:\n"
        "  haggle-street --headless --until 10 --replay FILE --dump-state -\n",
        stderr);
    return 1;
}

#endif

}  // namespace app
