#pragma once
// A material: a shader name and named float and colour parameters ("_Alpha", "_Color", ...). The back
// end reads the parameters its shader knows; an unknown name reads as 0 (floats) or white (colours).
// Materials are shared assets: several renderers may point at one, so a change shows on all of them.
// Writing an existing parameter allocates nothing (tweens write every frame); the first write of a
// name adds it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace engine {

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
