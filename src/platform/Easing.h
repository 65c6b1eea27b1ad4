#pragma once
// Named easings as pure functions of the normalised time t in [0, 1], looked up in one table indexed
// by the Ease enumeration. Every easing maps 0 to exactly 0 and 1 to exactly 1, so a tween lands on its
// end value; Back and Elastic overshoot in between, Bounce and Elastic are not monotonic.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count  // not an easing: the size of the table
};

// The easing of every tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

using EaseFunction = float (*)(float t);

// The eased fraction at t; t is clamped to [0, 1]. An out-of-range enum value reads as Linear.
float ApplyEase(Ease ease, float t);
EaseFunction EaseFunctionOf(Ease ease);

// Scene data names easings by their enumerator ("OutQuad"); the lookup is exact and case-sensitive.
const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
