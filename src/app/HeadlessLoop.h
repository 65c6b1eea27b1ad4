#pragma once
// The frame loop without a window: a fixed frame time, a number of frames, replay events on time.
//
// A run of S seconds is ceil(S * 60) frames of 1/60 s, counted in UNSCALED time: a pause sets the
// time scale to 0 and stops game time, and a run measured in game time would then never end.
//
// Replay timing: an event at time t is queued before the first frame whose unscaled time, after the
// clock has advanced, reaches t; the input phase of that frame delivers it. So an event at 0 (or at
// anything up to 1/60) is seen in frame 1, an event at exactly 1.0 in frame 60, and an event at the
// stop time still in the last frame. Events after the stop time are not played.
#include <cstdint>

#include "app/Replay.h"
#include "platform/Scene.h"

namespace app {

inline constexpr double kFrameRate = 60;
inline constexpr double kFrameTime = 1.0 / kFrameRate;

// ceil(seconds * 60), where a millionth of a frame more than a whole number still counts as that
// number (kTimeTolerance), so 0.35 s is 21 frames however the product rounds.
uint64_t FramesFor(double seconds);

struct HeadlessResult {
    uint64_t frames = 0;         // frames run by this call
    size_t eventsDelivered = 0;  // replay events handed to the input system
    size_t eventsLeft = 0;       // replay events after the stop time
};

// Sets the fixed frame time and runs frames until the scene's frame count reaches
// FramesFor(untilSeconds). Frames are counted from the scene's clock, so a scene that has already run
// some frames only runs the rest.
HeadlessResult RunHeadless(engine::Scene& scene, ReplayPlayer& replay, double untilSeconds);

}  // namespace app
