#pragma once
// Plain decimal numbers as people type them on a command line or in a replay: an optional '-',
// digits and an optional fraction ("10", "-120", "2.5", ".5"). No '+', exponent, hex, "inf" or
// "nan", so that a typo is reported instead of being read as something else.
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace app {

inline std::optional<double> ParseDecimal(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && body[0] == '-')
        body.remove_prefix(1);
    bool digit = false, point = false;
    for (char c : body) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace app
