#include "app/WindowFrontEnd.h"

#include <cstdio>

#if HS_HAVE_SDL
#include "app/App.h"
#include "app/HeadlessLoop.h"
#include "app/Replay.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/sdl/SdlApp.h"
#endif

namespace app {

#if HS_HAVE_SDL

int RunWindowed(const CommandLine& options) {
    // A replay in the window drives the same input queue as the headless runs; read it first so a
    // bad file stops us before a window opens.
    ReplayPlayer replay;
    if (!options.replayPath.empty()) {
        ReplayLoad load = LoadReplay(options.replayPath);
        if (!load.ok()) {
            std::fprintf(stderr, "%s\n", load.error.c_str());
            return 2;
        }
        replay = ReplayPlayer(std::move(load.events));
    }

    struct CloseLogFile {
        ~CloseLogFile() { engine::Log::CloseFile(); }
    } closeLogFile;
    GameConfig config = MakeGameConfig(options);
    engine::Scene scene;
    // Screenshots and replays need the same frames on every machine; live play follows the clock.
    if (!options.screenshotPath.empty() || !options.replayPath.empty())
        scene.clock().SetFixedDelta(kFrameTime);
    PrepareScene(scene, config);
    engine::sdl::InstallDevices(scene.services(), options.mute);

    StateDump dump;
    bool built = false;
    {
        engine::Scene::BuildScope building(scene);
        built = SetUpGameScene(scene, config, dump);
    }
    if (!built) {
        engine::Log::Error("The game scene could not be set up; stopping");
        return 1;
    }

    engine::sdl::WindowOptions window;
    window.assetsDir = config.contentDir + "/assets";
    if (options.size) {
        window.width = options.size->width;
        window.height = options.size->height;
    }
    window.fullscreen = options.fullscreen;
    window.windowed = options.windowed;
    window.mute = options.mute;
    window.runInBackground = options.runInBackground;

    engine::sdl::FrameHooks hooks;
    if (replay.Remaining() > 0) {
        // Events are due once the frame about to run reaches their time, as in the headless loop.
        hooks.beforeFrame = [&replay](engine::Scene& s) {
            replay.DeliverDue(s.input(), s.clock().unscaledTime() + kFrameTime);
        };
    }
    if (!options.screenshotPath.empty())
        return engine::sdl::RenderScreenshot(scene, window, hooks, options.screenshotPath, options.at.value_or(0));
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
