#pragma once
// What the scene's parts of the state dump write alike: numbers that read back as they were, and
// when a window counts as in view.
#include <charconv>
#include <cstdlib>

#include "meta/UIHandler.h"
#include "platform/Transform.h"

namespace authored {

// A float as the shortest decimal that reads back as the same float (0.01, not 0.009999999776).
inline double Readable(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// A window counts as in view once it stands (within a canvas unit) where windows roll in to; it is
// sliding otherwise.
inline bool InView(const engine::Transform& window) {
    const UIHandler* ui = UIHandler::instance;
    if (!ui || !ui->target)
        return false;
    return (window.Position() - ui->target->Position()).Magnitude() < 1.0f;
}

}  // namespace authored
