#pragma once
// The soak in a real window: the same bot and checks as the headless soak (Soak.h), driving the SDL
// front end's own frame loop (with its fixed step unpaced, so an hour of game time takes less), while
// the desktop storms the window: resizes, focus lost and given back, fullscreen toggles, a controller
// plugged in and pulled out. Resident memory is sampled every minute of game time and may grow by no
// more than kResidentGrowthMb after the first minute. Needs a display (Xvfb will do); with
// SDL_AUDIODRIVER=dummy the recording sound device is used, so the sound rules hold there too.
#include <cstdint>
#include <optional>
#include <string>

#include "tools/soak/Invariants.h"
#include "tools/soak/Soak.h"

namespace soak {

inline constexpr double kResidentGrowthMb = 5;

struct WindowedReport {
    uint64_t seed = 0;
    uint64_t frames = 0;
    double gameSeconds = 0, wallSeconds = 0;
    int exitStatus = 0;
    int resizeStorms = 0, focusStorms = 0, fullscreenToggles = 0, controllersPlugged = 0;
    int focusReturned = 0;  // times the desktop kept the focus a second and the soak gave it back
    double residentAfterFirstMinute = 0, residentHighest = 0, residentLast = 0;  // MB
    Tally tally;
    std::optional<Failure> failure;
    std::string failureFolder;
};

// One life of o.seconds of game time on o.dataDir, in a window.
WindowedReport RunWindowedSoak(const SoakOptions& o);

// The process's resident memory in MB (0 where /proc is not there).
double ResidentMegabytes();

}  // namespace soak
