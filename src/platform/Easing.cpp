/*
 * Evaluates tween curves through one constant table whose row index is the numeric Ease value.
 * ApplyEase settles the ends itself and passes only times strictly between 0 and 1 to the curve,
 * while EaseFunctionOf hands out the bare curve, so its caller must keep t in range. The name
 * lookups read the same rows in both directions. Nothing here is mutable, so calls may come in any
 * order.
 */
#include "platform/Easing.h"

#include <cmath>

#include "platform/Math.h"

namespace engine {

namespace {

// The common Penner curves. Each "in" curve accelerates from rest, its "out" twin is the mirror
// 1 - in(1 - t), and "in-out" runs the in curve over the first half and the out curve over the second.
constexpr float kBack = 1.70158f;  // overshoot of the Back family (about 10 %)
// InOutBack halves the height of each half, so the factor grows to about 2.595: the dip of about
// 20 % that it gives is halved back to about 10 %.
constexpr float kBackInOut = kBack * 1.525f;
// Radians per unit of scaled time, not a length: fed 10 * t, a full wave takes 3 units, or 0.3 of
// t. The in-out version, fed 20 * t, takes 0.225.
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticPeriodInOut = 2 * kPi / 4.5f;

float Linear(float t) {
    return t;
}

float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float OutSine(float t) {
    return std::sin(t * kPi / 2);
}
float InOutSine(float t) {
    return -(std::cos(kPi * t) - 1) / 2;
}

float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
float InOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
}

float InCubic(float t) {
    return t * t * t;
}
float OutCubic(float t) {
    return 1 - std::pow(1 - t, 3.0f);
}
float InOutCubic(float t) {
    // The leading factor is 2^(power - 1), so the first half ends at 4 * 0.125 = 0.5, where the
    // second half starts; the quartic and quintic use 8 and 16 likewise.
    return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
}

float InQuart(float t) {
    return t * t * t * t;
}
float OutQuart(float t) {
    return 1 - std::pow(1 - t, 4.0f);
}
float InOutQuart(float t) {
    return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
}

float InQuint(float t) {
    return t * t * t * t * t;
}
float OutQuint(float t) {
    return 1 - std::pow(1 - t, 5.0f);
}
float InOutQuint(float t) {
    return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
}

// The exponential curves never quite reach their ends on their own, so the ends are pinned.
float InExpo(float t) {
    // Unpinned, t = 0 would give 2^-10, about 0.001.
    return t <= 0 ? 0 : (t >= 1 ? 1 : std::pow(2.0f, 10 * t - 10));
}
float OutExpo(float t) {
    return t >= 1 ? 1 : (t <= 0 ? 0 : 1 - std::pow(2.0f, -10 * t));
}
float InOutExpo(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
}

float InCirc(float t) {
    // Past t = 1 the root's argument is negative and the result is NaN.
    return 1 - std::sqrt(1 - t * t);
}
float OutCirc(float t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
float InOutCirc(float t) {
    return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                    : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
}

float InBack(float t) {
    // Negative until t = kBack / (kBack + 1), about 0.63; that is the pull back before the move.
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float OutBack(float t) {
    const float u = t - 1;
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
    if (t < 0.5f)
        return (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
    return (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
}

float InElastic(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    // The 10.75 offset puts the sine at -pi/2 when t = 1, so the wave meets the pinned end at 1.
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
}
float OutElastic(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
}
float InOutElastic(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    // At t = 0.5 the angle is -1.125 * 2 * pi / 4.5 = -pi/2, so s = -1 and both branches give 0.5.
    const float s = std::sin((20 * t - 11.125f) * kElasticPeriodInOut);
    return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * s) / 2 : (std::pow(2.0f, -20 * t + 10) * s) / 2 + 1;
}

// Four arcs of one parabola, meeting at 1. Each later arc shifts t to its own middle and adds its
// lowest value: at t = 2 / d the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    if (t >= 1)
        return 1;
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
float InOutBounce(float t) {
    return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

struct Entry {
    EaseFunction fn;
    const char* name;
};

// Rows must follow the enum order; the assertion below checks only their number, so two swapped
// rows would still compile and give the wrong curve and name.
constexpr Entry kTable[] = {
    {Linear, "Linear"},           {InSine, "InSine"},
    {OutSine, "OutSine"},         {InOutSine, "InOutSine"},
    {InQuad, "InQuad"},           {OutQuad, "OutQuad"},
    {InOutQuad, "InOutQuad"},     {InCubic, "InCubic"},
    {OutCubic, "OutCubic"},       {InOutCubic, "InOutCubic"},
    {InQuart, "InQuart"},         {OutQuart, "OutQuart"},
    {InOutQuart, "InOutQuart"},   {InQuint, "InQuint"},
    {OutQuint, "OutQuint"},       {InOutQuint, "InOutQuint"},
    {InExpo, "InExpo"},           {OutExpo, "OutExpo"},
    {InOutExpo, "InOutExpo"},     {InCirc, "InCirc"},
    {OutCirc, "OutCirc"},         {InOutCirc, "InOutCirc"},
    {InBack, "InBack"},           {OutBack, "OutBack"},
    {InOutBack, "InOutBack"},     {InElastic, "InElastic"},
    {OutElastic, "OutElastic"},   {InOutElastic, "InOutElastic"},
    {InBounce, "InBounce"},       {OutBounce, "OutBounce"},
    {InOutBounce, "InOutBounce"},
};
static_assert(sizeof(kTable) / sizeof(kTable[0]) == static_cast<size_t>(Ease::Count),
              "every Ease needs exactly one table entry, in enum order");

// The unsigned bound also turns Ease::Count itself into row 0.
const Entry& EntryOf(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < static_cast<size_t>(Ease::Count) ? kTable[i] : kTable[0];
}

}  // namespace

EaseFunction EaseFunctionOf(Ease ease) {
    return EntryOf(ease).fn;
}

// The first test is negated so that a NaN t returns 0 as well.
float ApplyEase(Ease ease, float t) {
    // Pinning the ends here keeps the contract even for curves whose float arithmetic lands a hair off.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    return EntryOf(ease).fn(t);
}

const char* EaseName(Ease ease) {
    return EntryOf(ease).name;
}

// Empty when no row matches, which includes "Count".
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < static_cast<size_t>(Ease::Count); ++i)
        if (name == kTable[i].name)
            return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine
