#include "app/HeadlessLoop.h"

#include <cmath>

namespace app {

uint64_t FramesFor(double seconds) {
    if (!(seconds > 0))
        return 0;
    return static_cast<uint64_t>(std::ceil((seconds - kTimeTolerance) * kFrameRate));
}

HeadlessResult RunHeadless(engine::Scene& scene, ReplayPlayer& replay, double untilSeconds) {
    HeadlessResult result;
    engine::FrameClock& clock = scene.clock();
    clock.SetFixedDelta(kFrameTime);
    const uint64_t last = FramesFor(untilSeconds);
    const size_t deliveredBefore = replay.Delivered();
    while (clock.frameCount() < last) {
        const uint64_t frame = clock.frameCount() + 1;
        // The frame's unscaled time after its clock step, from the frame number rather than the
        // clock's running sum, so that no rounding drift moves an event into a neighbouring frame.
        replay.DeliverDue(scene.input(), static_cast<double>(frame) / kFrameRate);
        scene.RunFrame(kFrameTime);
        ++result.frames;
    }
    result.eventsDelivered = replay.Delivered() - deliveredBefore;
    result.eventsLeft = replay.Remaining();
    return result;
}

}  // namespace app
