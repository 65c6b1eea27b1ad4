/*
 * Checks curve reading by comparing sampled values with numbers worked out by hand. Curves are
 * built from full keys with tangents, from the Linear and EaseInOut helpers, or from bare points
 * whose tangents are derived. Evaluate takes a time on the curve's own axis, while
 * EvaluateNormalized takes a fraction of the last key's time.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

struct Sample {
    float time;
    float value;
};

// One curve with the points it must pass through; the name goes into the failure trace.
struct CurveCase {
    const char* name;
    AnimationCurve curve;
    std::vector<Sample> samples;
};

// A Keyframe lists time, value, incoming tangent and outgoing tangent. Smoothstep at 0.25 gives 3
// * 0.0625 - 2 * 0.015625 = 0.15625. The infinite tangent affects its own segment only: from time
// 1 the flat segment from 5 to 7 takes over and reads 6 at its middle.
TEST(TweenAnimationCurve, EvaluatesHermiteSegmentsAndClampsOutsideTheKeys) {
    const float inf = std::numeric_limits<float>::infinity();
    const CurveCase cases[] = {
        {"no keys reads 0", AnimationCurve(), {{-1, 0}, {0, 0}, {5, 0}}},
        {"one key is constant",
         AnimationCurve(std::vector<Keyframe>{{0.5f, 3, 1, 1}}),
         {{0, 3}, {0.5f, 3}, {9, 3}}},
        {"linear tangents interpolate linearly",
         AnimationCurve::Linear(0, 0, 2, 4),
         {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {2, 4}, {3, 4}}},
        // Flat ends: 3s^2 - 2s^3.
        {"flat tangents give smoothstep",
         AnimationCurve::EaseInOut(0, 0, 1, 1),
         {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}},
        // h10 * dt * m0 with m0 = 4 over a unit segment from 0 to 0: 4 * (s^3 - 2s^2 + s).
        {"a leaving slope bulges the segment",
         AnimationCurve(std::vector<Keyframe>{{0, 0, 0, 4}, {1, 0, 0, 0}}),
         {{0.5f, 0.5f}, {0.25f, 0.5625f}}},
        // The segment length scales the tangents: over [0, 2] slope 1 on both sides stays linear.
        {"tangents are per unit of time",
         AnimationCurve(std::vector<Keyframe>{{0, 0, 1, 1}, {2, 2, 1, 1}}),
         {{0.5f, 0.5f}, {1, 1}, {1.5f, 1.5f}}},
        {"an infinite tangent holds the left value",
         AnimationCurve(std::vector<Keyframe>{{0, 1, 0, inf}, {1, 5, 0, 0}, {2, 7, 0, 0}}),
         {{0.99f, 1}, {1, 5}, {1.5f, 6}}},
        {"keys given out of order are sorted",
         AnimationCurve(std::vector<Keyframe>{{1, 10, 10, 10}, {0, 0, 10, 10}}),
         {{0.5f, 5}, {-1, 0}, {2, 10}}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Sample& s : c.samples)
            EXPECT_NEAR(c.curve.Evaluate(s.time), s.value, 1e-5f) << "at time " << s.time;
    }
}

TEST(TweenAnimationCurve, PointsGetSmoothTangentsThatNeverOvershootAPeak) {
    const AnimationCurve rise{{0, 0}, {1, 1}, {2, 3}};
    ASSERT_EQ(rise.Keys().size(), 3u);
    // The end keys have a neighbour on one side only and get flat tangents.
    EXPECT_FLOAT_EQ(rise.Keys()[0].outTangent, 0);
    // (3 - 0) / (2 - 0) = 1.5, taken across the middle key and used on both of its sides.
    EXPECT_FLOAT_EQ(rise.Keys()[1].inTangent, 1.5f);  // slope between the neighbours
    EXPECT_FLOAT_EQ(rise.Keys()[1].outTangent, 1.5f);
    EXPECT_FLOAT_EQ(rise.Keys()[2].inTangent, 0);
    EXPECT_FLOAT_EQ(rise.Evaluate(1), 1);

    const AnimationCurve peak{{0, 0}, {0.5f, 1}, {1, 0}};
    // Both neighbours of the peak are at 0, so the slope between them is 0 and the curve is level
    // at its top.
    EXPECT_FLOAT_EQ(peak.Keys()[1].outTangent, 0);
    // Sampling in steps of 0.01 would catch a bulge between the keys, which checks at the keys
    // alone would miss.
    for (int i = 0; i <= 100; ++i) {
        const float v = peak.Evaluate(i / 100.0f);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1);
    }
    EXPECT_FLOAT_EQ(peak.Evaluate(0.5f), 1);
}

TEST(TweenAnimationCurve, NormalizedReadingStretchesOverTheLastKeyTime) {
    const AnimationCurve slow = AnimationCurve::Linear(0, 0, 4, 1);
    // 0.5 of the last key time 4 is time 2, halfway up the line.
    EXPECT_FLOAT_EQ(slow.EvaluateNormalized(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(slow.EvaluateNormalized(1), 1);
    // A curve that starts late holds its first value until then.
    const AnimationCurve late = AnimationCurve::Linear(0.5f, 0, 1, 1);
    EXPECT_FLOAT_EQ(late.EvaluateNormalized(0.25f), 0);
    // The stretch starts from time 0 and not from the first key: 0.75 * 1 is time 0.75, halfway
    // between the keys at 0.5 and 1. Stretching from the first key would read 0.25 above instead
    // of 0.
    EXPECT_FLOAT_EQ(late.EvaluateNormalized(0.75f), 0.5f);
}

}  // namespace
