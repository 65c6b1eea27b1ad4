/*
 * Builds the missing-reference warning in one string, reserving room for both names first, and
 * logs it.
 */
#include "platform/Wired.h"

#include <string>

namespace engine {

void ReportNotWired(std::string_view name, std::string_view wiredIn) {
    std::string line;
    line.reserve(name.size() + wiredIn.size() + 32);
    line.append(name).append(" is not wired; set it in ").append(wiredIn);
    Log::Warning(line);
}

}  // namespace engine
