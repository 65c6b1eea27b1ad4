#pragma once
// The tools' command lines take numbers whole: "12x" or "-1" is refused, not read as 12 or -1.
#include <cstdlib>
#include <string>
#include <string_view>

namespace soak {

inline bool Number(std::string_view text, double& out) {
    char* end = nullptr;
    const std::string s(text);
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && out >= 0;
}

}  // namespace soak
