#include "platform/Material.h"

namespace engine {

namespace {
template <class V>
V* Find(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [n, v] : list)
        if (n == name)
            return &v;
    return nullptr;
}
template <class V>
const V* Find(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (const auto& [n, v] : list)
        if (n == name)
            return &v;
    return nullptr;
}
}  // namespace

void Material::SetFloat(std::string_view parameter, float value) {
    if (float* v = Find(floats_, parameter))
        *v = value;
    else
        floats_.emplace_back(std::string(parameter), value);
}

float Material::GetFloat(std::string_view parameter) const {
    const float* v = Find(floats_, parameter);
    return v ? *v : 0.0f;
}

int Material::FloatIndex(std::string_view parameter) {
    for (size_t i = 0; i < floats_.size(); ++i)
        if (floats_[i].first == parameter)
            return static_cast<int>(i);
    floats_.emplace_back(std::string(parameter), 0.0f);
    return static_cast<int>(floats_.size() - 1);
}

bool Material::HasFloat(std::string_view parameter) const {
    return Find(floats_, parameter) != nullptr;
}

void Material::SetColor(std::string_view parameter, Color value) {
    if (Color* v = Find(colors_, parameter))
        *v = value;
    else
        colors_.emplace_back(std::string(parameter), value);
}

Color Material::GetColor(std::string_view parameter) const {
    const Color* v = Find(colors_, parameter);
    return v ? *v : Color::White();
}

bool Material::HasColor(std::string_view parameter) const {
    return Find(colors_, parameter) != nullptr;
}

}  // namespace engine
