#pragma once
// The one frame clock. The loop advances it once per frame; every update reads the same delta.
// Scaled delta = min(real delta, 1/3 s) * timeScale; unscaled delta is the clamped real delta.
#include <cstdint>

namespace engine {

class FrameClock {
public:
    static constexpr double kMaxDelta = 1.0 / 3.0;

    float deltaTime() const { return delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frame_; }

    // Headless runs and tests use a fixed frame time instead of the wall clock.
    void SetFixedDelta(double seconds) { fixedDelta_ = seconds; }
    double fixedDelta() const { return fixedDelta_; }

    // Starts a new frame; realDelta is ignored when a fixed frame time is set.
    void Advance(double realDelta) {
        double d = fixedDelta_ > 0 ? fixedDelta_ : realDelta;
        if (d < 0)
            d = 0;
        if (d > kMaxDelta)
            d = kMaxDelta;
        unscaledDelta_ = static_cast<float>(d);
        delta_ = static_cast<float>(d * timeScale_);
        unscaledTime_ += d;
        time_ += d * timeScale_;
        ++frame_;
    }

private:
    float delta_ = 0;
    float unscaledDelta_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1;
    double fixedDelta_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace engine
