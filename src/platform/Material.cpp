/*
 * Keeps a material's float and colour parameters in two name/value lists that are searched from
 * the front. Setters and FloatIndex append a missing name, while getters fall back to a default
 * and add nothing. The methods here neither remove nor reorder entries, which is what keeps an
 * index from FloatIndex usable with the header's SetFloatAt and GetFloatAt. Access by name first
 * passes a check that logs only in debug builds.
 */
#include "platform/Material.h"

#include <array>
#include <string>

#include "platform/Log.h"

namespace engine {

namespace MaterialParam {
namespace {
// A new parameter name must also go into the matching list, or debug builds log an error at each
// use.
constexpr std::array kFloats{kAlpha, kGreyscaleBlend, kGlitchAmount};
constexpr std::array kColors{kColor, kGradTopLeftCol, kGradBotLeftCol};
}  // namespace

bool IsFloat(std::string_view name) {
    for (std::string_view known : kFloats)
        if (known == name)
            return true;
    return false;
}

bool IsColor(std::string_view name) {
    for (std::string_view known : kColors)
        if (known == name)
            return true;
    return false;
}
}  // namespace MaterialParam

namespace {
// A misspelt name shows nothing on screen, so a debug build says so.
#ifndef NDEBUG
void CheckFloat(const Material& m, std::string_view parameter) {
    // Only logs: the read or write then goes ahead just as in a release build.
    if (!MaterialParam::IsFloat(parameter))
        Log::Error("Material '" + m.name + "': '" + std::string(parameter) +
                   "' is not a float parameter the renderer reads (see MaterialParam)");
}
void CheckColor(const Material& m, std::string_view parameter) {
    if (!MaterialParam::IsColor(parameter))
        Log::Error("Material '" + m.name + "': '" + std::string(parameter) +
                   "' is not a colour parameter the renderer reads (see MaterialParam)");
}
#else
// Empty versions let the callers below stay free of #ifdef.
void CheckFloat(const Material&, std::string_view) {}
void CheckColor(const Material&, std::string_view) {}
#endif

// The pointer leads into the vector, so it must be used before the next append, which may move the
// elements.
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
    CheckFloat(*this, parameter);
    if (float* v = Find(floats_, parameter))
        *v = value;
    else
        floats_.emplace_back(std::string(parameter), value);
}

float Material::GetFloat(std::string_view parameter) const {
    CheckFloat(*this, parameter);
    const float* v = Find(floats_, parameter);
    return v ? *v : 0.0f;
}

// Unlike GetFloat this may write: with two floats stored, asking for a third name appends it at 0
// and returns 2, and HasFloat is true from then on. Fetch the index once and keep it, since each
// call repeats the search.
int Material::FloatIndex(std::string_view parameter) {
    CheckFloat(*this, parameter);
    for (size_t i = 0; i < floats_.size(); ++i)
        if (floats_[i].first == parameter)
            return static_cast<int>(i);
    floats_.emplace_back(std::string(parameter), 0.0f);
    return static_cast<int>(floats_.size() - 1);
}

// Tells a stored 0 from a parameter that was never written; GetFloat returns 0 for both.
bool Material::HasFloat(std::string_view parameter) const {
    CheckFloat(*this, parameter);
    return Find(floats_, parameter) != nullptr;
}

void Material::SetColor(std::string_view parameter, Color value) {
    CheckColor(*this, parameter);
    if (Color* v = Find(colors_, parameter))
        *v = value;
    else
        colors_.emplace_back(std::string(parameter), value);
}

Color Material::GetColor(std::string_view parameter) const {
    CheckColor(*this, parameter);
    const Color* v = Find(colors_, parameter);
    // White is the neutral value for a colour that is multiplied in.
    return v ? *v : Color::White();
}

bool Material::HasColor(std::string_view parameter) const {
    CheckColor(*this, parameter);
    return Find(colors_, parameter) != nullptr;
}

}  // namespace engine
