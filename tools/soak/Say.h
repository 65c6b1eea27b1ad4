#pragma once
// How the soak's rules word what they saw: numbers with enough digits to tell amounts apart, and a
// failure as the rule's name with what was seen.
#include <sstream>
#include <string>

#include "tools/soak/Invariants.h"

namespace soak {

inline std::string Num(double v) {
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

inline Failure Fail(std::string invariant, std::string detail) {
    return {std::move(invariant), std::move(detail)};
}

}  // namespace soak
