#include "app/WindowFrontEnd.h"

#include <cstdio>

namespace app {

int RunWindowed(const CommandLine& options) {
    // TODO(sdl): the SDL back end fills this in: open the window (options.windowed, fullscreen,
    // size, runInBackground), set up the scene as the headless run does (MakeGameConfig, PrepareScene,
    // SetUpGameScene in App.h / GameScene.h), play options.replayPath if given, take the screenshot,
    // and run frames until the window closes. Until then a start without --headless only says so.
    (void)options;
    std::fputs(
        "haggle-street: the window is not available in this build (it has no SDL back end).\n"
        "Run the game headless instead, e.g.:\n"
        "  haggle-street --headless --until 10 --replay FILE --dump-state -\n",
        stderr);
    return 1;
}

}  // namespace app
