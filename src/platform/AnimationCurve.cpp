/*
 * Builds keyframe curves and samples them as cubic Hermite segments. Curves made from keyframes
 * keep the tangents they are given, while curves made from points get theirs after sorting,
 * because a slope depends on a key's neighbours. Sampling relies on the sorted order for both its
 * end checks and its binary search.
 */
#include "platform/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    SortKeys();
}

AnimationCurve::AnimationCurve(std::initializer_list<std::pair<float, float>> points) {
    AssignPoints(points.begin(), points.end());
}

AnimationCurve AnimationCurve::FromPoints(const std::vector<std::pair<float, float>>& points) {
    AnimationCurve c;
    c.AssignPoints(points.data(), points.data() + points.size());
    return c;
}

void AnimationCurve::AssignPoints(const std::pair<float, float>* begin, const std::pair<float, float>* end) {
    keys_.clear();
    keys_.reserve(static_cast<size_t>(end - begin));
    for (auto* p = begin; p != end; ++p)
        keys_.push_back({p->first, p->second, 0, 0});
    SortKeys();
    SmoothTangents();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to 0. From (0, 2) to (4, 10) it is
    // 8 / 4 = 2 at both ends, which makes the cubic a straight line.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve(std::vector<Keyframe>{{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve(std::vector<Keyframe>{{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::SortKeys() {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SmoothTangents() {
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0;
        if (i > 0 && i + 1 < n) {
            const Keyframe& a = keys_[i - 1];
            const Keyframe& b = keys_[i + 1];
            const float before = keys_[i].value - a.value;
            const float after = b.value - keys_[i].value;
            // Values 0, 5, 3 give 5 * -2 = -10, a peak, so the middle key stays flat; a level
            // stretch on either side gives 0 and counts too.
            const bool extremum = before * after <= 0;
            if (!extremum && b.time > a.time)
                slope = (b.value - a.value) / (b.time - a.time);
        }
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0;
    // NaN compares false with everything, so without its own test it would pass both range checks
    // and make the search below return end().
    if (std::isnan(time) || time <= keys_.front().time)
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // First key strictly after `time`; the range checks above guarantee both neighbours exist and
    // that k0.time <= time < k1.time, so the segment has a positive length.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    // An infinite tangent would turn the blend into infinity or NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent))
        return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Halfway, at s = 0.5, the weights are 0.5, 0.125, 0.5 and -0.125. Tangents are per unit of
    // time, so dt scales them to the segment.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float AnimationCurve::EvaluateNormalized(float t) const {
    const float end = EndTime();
    // With the last key at 2, t = 0.25 reads the curve at 0.5; an end at or below 0 leaves t
    // unscaled.
    return Evaluate(end > 0 ? t * end : t);
}

}  // namespace engine
