#pragma once
// The browser's side of the front end: what SDL does not cover when the game runs in a web page.
// Only the browser build compiles this folder; the SDL front end calls it behind __EMSCRIPTEN__.
//
//   - The frame loop runs on the page's animation frames instead of a loop of our own (a page that
//     never returns to the browser freezes).
//   - A hidden tab gets no animation frames, so its visibility is heard straight from the browser's
//     event, in time for the game to stand still and save before the tab may be discarded.
//   - The data directory lives in memory; every file replaced there is copied to the browser's
//     persistent storage (see pre.js, which also brings the stored files back before main()).
//   - The page can read the game's state dump (Module.hs.state()), which the browser tests use.
#include <functional>
#include <string>

#include "platform/Vibration.h"

namespace engine::web {

// Runs `frame` on every animation frame of the page, from now on. Does not return: the call unwinds
// to the browser without running destructors, so whatever lives on the caller's stack (the scene,
// the window) stays alive for the frames.
void RunOnAnimationFrames(std::function<void()> frame);

// `handler(visible)` runs when the page is hidden or shown again, and with false when the page is
// left (pagehide: a reload, a navigation, a closed tab), which may come without a hidden tab first.
void OnVisibilityChange(std::function<void(bool visible)> handler);

// Copies every file AtomicFile replaces to the browser's storage.
void KeepReplacedFilesInStorage();

// What the page gets from Module.hs.state(): a JSON text; none set gives null there.
void SetStateDump(std::function<std::string()> describe);

// The work of the last frames (logic, drawing, presenting) in milliseconds, for the page's
// benchmark: Module.hs.frameTimes() returns them, the oldest first. The first one also sets
// Module.hs.firstFrameAt (milliseconds since the page's navigation began).
void RecordFrameTime(double ms);

// The phone's own vibration (navigator.vibrate), where the browser has one; the log line of the
// desktop's stand-in as well. The game calls it only while the player's vibration toggle is on.
class PhoneVibration final : public Vibration {
public:
    void Vibrate(int milliseconds) override;

private:
    LoggingVibration log_;
};

// Asks the page to hold the screen awake (a screen wake lock, where the browser has one) or lets it
// sleep again. The page takes the lock anew when it is shown again while it should hold it.
void KeepScreenOn(bool on);

}  // namespace engine::web
