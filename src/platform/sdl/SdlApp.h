#pragma once
// The SDL front end's entry points for the game binary.
//
//   engine::Scene scene;
//   engine::sdl::InstallDevices(scene.services(), options.mute);  // before building the scene
//   ... build the scene ...
//   engine::sdl::FrameHooks hooks;                                  // optional callbacks
//   return engine::sdl::RunWindowed(scene, options, hooks);
//
// or, for `--screenshot FILE --at SECONDS`:
//   return engine::sdl::RenderScreenshot(scene, options, hooks, file, seconds);
//
// Both return the process exit status: 0, or 1 after log lines that say what is wrong (a missing
// sprite or font, no display). SDL is an implementation detail: nothing here needs SDL headers.
#include <functional>
#include <string>

#include "platform/sdl/GameWindow.h"

namespace engine {
class Scene;
struct Services;
}  // namespace engine

namespace engine::sdl {

struct FrameHooks {
    // Before every frame the loop runs (a replay queues the input events that are due here).
    std::function<void(Scene&)> beforeFrame;
    // After every frame (and its picture) is done.
    std::function<void(Scene&)> afterFrame;
    // Asked after every frame; true ends the run as closing the window does.
    std::function<bool(Scene&)> shouldQuit;
    // The game's state as JSON text, for a host that asks for it (a web page and its tests).
    std::function<std::string(Scene&)> describeState;
    // The window's focus as the game is told it (true: back in the foreground), for a driver that
    // sends focus changes of its own as well and must know which the game heard last.
    std::function<void(bool)> focusChanged;
};

// Puts the back end's devices into the services: the SDL_mixer sound device (or the silent recording
// one with --mute, without a sound card, or under SDL_AUDIODRIVER=dummy, with one log line), and the
// vibration that rumbles game controllers. Call it before the scene is built, so sources that play
// while building (music that plays on awake) already play on the real device.
void InstallDevices(Services& services, bool mute);

// Opens the window and runs the game until the window is closed or shouldQuit says so.
//  - The 1280 x 720 picture is letterboxed into any window size; F11 and Alt+Enter toggle desktop
//    fullscreen; size and fullscreen are remembered in the settings store ("window_w", "window_h",
//    "fullscreen").
//  - Game time follows the wall clock (unless the scene's clock has a fixed delta). When the window
//    loses focus or is minimised the scene hears SendFocus(false) once and game time stands still
//    until focus returns (SendFocus(true)), unless options.runInBackground.
//  - Closing the window while it has focus sends SendFocus(false) first, so the game saves as it does
//    when a phone sends it to the background.
int RunWindowed(Scene& scene, const WindowOptions& options, FrameHooks& hooks);

// Runs the scene at a fixed 1/60 s step (or the clock's own fixed delta) until `atSeconds` of
// unscaled game time have passed (at least one frame), draws that moment with the real renderer into
// a hidden window's target and writes it as a PNG. Works under SDL_VIDEODRIVER=offscreen (no
// display needed) and SDL_VIDEODRIVER=dummy (software renderer).
int RenderScreenshot(Scene& scene, const WindowOptions& options, FrameHooks& hooks,
                     const std::string& pngPath, double atSeconds);

}  // namespace engine::sdl
