#pragma once
// Turns a press and its release into a swipe vector. Points are in canvas space (y up), so a finger
// moving up gives dy > 0. A movement shorter than the threshold is a tap and gives no swipe.
#include <optional>

#include "platform/Math.h"

namespace engine {

class SwipeDetector {
public:
    static constexpr float kDefaultThreshold = 30;  // canvas units

    float threshold = kDefaultThreshold;

    void Press(Vec2 canvasPoint) {
        start_ = canvasPoint;
        tracking_ = true;
    }
    // The vector from the press to the release, or nothing for a tap or when no press is tracked.
    std::optional<Vec2> Release(Vec2 canvasPoint);
    void Cancel() { tracking_ = false; }
    bool IsTracking() const { return tracking_; }

private:
    Vec2 start_{};
    bool tracking_ = false;
};

}  // namespace engine
