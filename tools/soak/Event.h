#pragma once
// An input event as a bot's hands make it: a kind and, for the pointer, a place on the canvas.
#include "app/Replay.h"
#include "platform/Math.h"

namespace soak {

inline app::ReplayEvent Event(app::ReplayEvent::Kind kind, engine::Vec2 p = {}) {
    app::ReplayEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    return e;
}

}  // namespace soak
