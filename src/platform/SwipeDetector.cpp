/*
 * Turns one tracked press into at most one swipe; a movement of exactly the threshold counts.
 */
#include "platform/SwipeDetector.h"

namespace engine {

std::optional<Vec2> SwipeDetector::Release(Vec2 canvasPoint) {
    if (!tracking_)
        return std::nullopt;
    tracking_ = false;
    const Vec2 v = canvasPoint - start_;
    if (v.SqrMagnitude() < threshold * threshold)
        return std::nullopt;
    return v;
}

}  // namespace engine
