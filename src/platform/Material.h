#pragma once
// A material: a shader name and named float and colour parameters (the names in MaterialParam below).
// A parameter never written reads as 0 (floats) or white (colours). A name that is not one of
// MaterialParam's, or is used as the wrong kind (a colour name read as a float), would read just as
// quietly, so debug builds log it as an error.
// Materials are shared assets: several renderers may point at one, so a change shows on all of them.
// Writing an existing parameter allocates nothing (tweens write every frame); the first write of a
// name adds it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace engine {

// The parameters the renderer reads (any shader name); spell them through these names.
namespace MaterialParam {
// Floats.
// Multiplies the sprite's alpha (the hit flash overlay).
inline constexpr std::string_view kAlpha = "_Alpha";
// 0..1: a greyscale raster of the sprite is drawn over it with this alpha.
inline constexpr std::string_view kGreyscaleBlend = "_GreyscaleBlend";
// 0..~17: red and cyan offset copies and horizontal band jitter, the amplitude growing with the
// amount; the jitter is seeded by the frame number, so a screenshot of a given frame is reproducible
// and the game's random numbers are never touched.
inline constexpr std::string_view kGlitchAmount = "_GlitchAmount";

// Colours. Channels are clamped to 0..1 and a colour whose alpha is 0 means "no tint" (level 3
// authors (12, 12, 12, 0) for its city back).
// Multiplies the sprite's colour.
inline constexpr std::string_view kColor = "_Color";
// A vertical two-colour gradient multiplied over the sprite (vertex colours).
inline constexpr std::string_view kGradTopLeftCol = "_GradTopLeftCol";
inline constexpr std::string_view kGradBotLeftCol = "_GradBotLeftCol";

bool IsFloat(std::string_view name);
bool IsColor(std::string_view name);
}  // namespace MaterialParam

class Material {
public:
    Material() = default;
    explicit Material(std::string name_, std::string shader_ = "")
        : name(std::move(name_)), shader(std::move(shader_)) {}

    std::string name;
    std::string shader;

    void SetFloat(std::string_view parameter, float value);
    float GetFloat(std::string_view parameter) const;
    bool HasFloat(std::string_view parameter) const;
    void SetColor(std::string_view parameter, Color value);
    Color GetColor(std::string_view parameter) const;
    bool HasColor(std::string_view parameter) const;

    // A float parameter by index, for code that writes one parameter every frame (a tween): the index
    // of a name never changes; FloatIndex adds the name (at 0) when it is missing.
    int FloatIndex(std::string_view parameter);
    void SetFloatAt(int index, float value) { floats_[static_cast<size_t>(index)].second = value; }
    float GetFloatAt(int index) const { return floats_[static_cast<size_t>(index)].second; }

    const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }
    const std::vector<std::pair<std::string, Color>>& Colors() const { return colors_; }

private:
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine
