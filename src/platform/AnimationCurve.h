#pragma once
// A designer's curve: keyframes with a time, a value and the slopes on either side of the key,
// evaluated as cubic Hermite segments. Outside the key range the curve holds the first or last value.
// An infinite slope on either side of a segment makes it a step that holds the left key's value.
//
// As an easing (Tween SetEase with a curve) the tween's normalised time [0, 1] is stretched over
// [0, time of the last key], so a curve authored from 0 to 1 maps one to one.
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key (value per unit of time)
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (keys with equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // (time, value) pairs with smooth tangents: an inner key takes the slope between its neighbours,
    // except at a peak or a dip, which stays flat so the curve never overshoots its keys; the first
    // and last keys are flat. Two keys (0, 0) and (1, 1) therefore give the classic ease-in-out.
    AnimationCurve(std::initializer_list<std::pair<float, float>> points);
    static AnimationCurve FromPoints(const std::vector<std::pair<float, float>>& points);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    // The easing reading: t in [0, 1] maps onto [0, EndTime()].
    float EvaluateNormalized(float t) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    float StartTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

private:
    void AssignPoints(const std::pair<float, float>* begin, const std::pair<float, float>* end);
    void SortKeys();
    void SmoothTangents();

    std::vector<Keyframe> keys_;
};

}  // namespace engine
