/*
 * Checks each easing curve against a table row holding its value at a quarter and at half of its
 * time. One loop looks up the name, tests the ends, the clamping and the two known values,
 * compares the raw function with ApplyEase, and turns the name back into the enum value. Curves
 * marked monotonic are then swept for any step backwards; a separate test covers names that match
 * nothing.
 */
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/Easing.h"

namespace {

using engine::Ease;

// One expected row. The values follow from the formulas: for InQuad 0.25 * 0.25 = 0.0625, for
// OutQuad 1 - 0.75 * 0.75 = 0.4375.
struct EaseCase {
    Ease ease;
    float quarter;  // value at t = 0.25
    float half;     // value at t = 0.5
    // False for the back, elastic and bounce curves, which turn back on the way, so the sweep
    // would fail on them.
    bool monotonic;
};

// Reference values worked out by hand from the closed forms.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f, true},
    {Ease::InSine, 0.0761205f, 0.2928932f, true},
    {Ease::OutSine, 0.3826834f, 0.7071068f, true},
    {Ease::InOutSine, 0.1464466f, 0.5f, true},
    {Ease::InQuad, 0.0625f, 0.25f, true},
    {Ease::OutQuad, 0.4375f, 0.75f, true},
    {Ease::InOutQuad, 0.125f, 0.5f, true},
    {Ease::InCubic, 0.015625f, 0.125f, true},
    {Ease::OutCubic, 0.578125f, 0.875f, true},
    {Ease::InOutCubic, 0.0625f, 0.5f, true},
    {Ease::InQuart, 0.00390625f, 0.0625f, true},
    {Ease::OutQuart, 0.68359375f, 0.9375f, true},
    {Ease::InOutQuart, 0.03125f, 0.5f, true},
    {Ease::InQuint, 0.0009765625f, 0.03125f, true},
    {Ease::OutQuint, 0.7626953f, 0.96875f, true},
    {Ease::InOutQuint, 0.015625f, 0.5f, true},
    {Ease::InExpo, 0.0055243f, 0.03125f, true},
    {Ease::OutExpo, 0.8232233f, 0.96875f, true},
    {Ease::InOutExpo, 0.015625f, 0.5f, true},
    {Ease::InCirc, 0.0317542f, 0.1339746f, true},
    {Ease::OutCirc, 0.6614378f, 0.8660254f, true},
    {Ease::InOutCirc, 0.0669873f, 0.5f, true},
    {Ease::InBack, -0.0641366f, -0.0876975f, false},
    {Ease::OutBack, 0.8174097f, 1.0876975f, false},
    {Ease::InOutBack, -0.0996818f, 0.5f, false},
    {Ease::InElastic, -0.0055243f, -0.0156250f, false},
    {Ease::OutElastic, 0.9116117f, 1.0156250f, false},
    {Ease::InOutElastic, 0.0119694f, 0.5f, false},
    {Ease::InBounce, 0.0273438f, 0.234375f, false},
    {Ease::OutBounce, 0.4726562f, 0.765625f, false},
    {Ease::InOutBounce, 0.1171875f, 0.5f, false},
};

TEST(TweenEasing, TableEndsKnownValuesAndMonotonicity) {
    // Compares counts only, so a new value before Count stops the test until a row is added.
    ASSERT_EQ(std::size(kCases), static_cast<size_t>(Ease::Count)) << "every easing has a row";
    for (const EaseCase& c : kCases) {
        const std::string name = engine::EaseName(c.ease);
        SCOPED_TRACE(name);
        EXPECT_EQ(engine::ApplyEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::ApplyEase(c.ease, 1.0f), 1.0f);
        // Out of range times are clamped, so a tween overshooting its duration never extrapolates.
        EXPECT_EQ(engine::ApplyEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::ApplyEase(c.ease, 1.5f), 1.0f);
        EXPECT_NEAR(engine::ApplyEase(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(engine::ApplyEase(c.ease, 0.5f), c.half, 1e-5f);
        // The raw function agrees with the table lookup inside the range.
        EXPECT_FLOAT_EQ(engine::EaseFunctionOf(c.ease)(0.3f), engine::ApplyEase(c.ease, 0.3f));
        // The name is how scene data spells it.
        EXPECT_EQ(engine::EaseFromName(name), c.ease);
        if (c.monotonic) {
            float previous = 0;
            // Steps of 0.005 up to exactly 1. An equal value passes, so flat stretches are
            // allowed.
            for (int i = 1; i <= 200; ++i) {
                const float v = engine::ApplyEase(c.ease, static_cast<float>(i) / 200);
                EXPECT_GE(v, previous) << "at t = " << i / 200.0;
                previous = v;
            }
        }
    }
}

TEST(TweenEasing, UnknownNamesAreRejected) {
    // A name without a match gives an empty optional, not some default curve.
    EXPECT_FALSE(engine::EaseFromName("outquad").has_value());
    EXPECT_FALSE(engine::EaseFromName("").has_value());
    EXPECT_FALSE(engine::EaseFromName("Count").has_value());
}

}  // namespace
