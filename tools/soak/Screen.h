#pragma once
// What a player sees he can touch: every control on screen, found from the scene's objects rather
// than from a list of windows, so that a window added to the game is driven without new code here.
//
// A control is an active object with a pointer handler (a button, something that can be dragged, a
// place to drop on) whose centre lies on the canvas and is really hit there: the top-most pointer
// target at that point belongs to it. A button behind a window, under a dimming overlay or faded out
// is not one.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace soak {

struct Control {
    enum class Kind { Button, Drag, Drop };
    Kind kind = Kind::Button;
    engine::ObjectRef object;
    std::string name;
    engine::Vec2 center;  // canvas units, top left origin, y down (what replays use)
    engine::Vec2 size;    // on screen, canvas units
    bool mainButton = false;
    bool wheel = false;  // a digit wheel: dialled by a vertical drag
    bool list = false;   // a scrolling list: flicked vertically
};

struct ScreenView {
    std::vector<Control> buttons;
    std::vector<Control> drags;
    std::vector<Control> drops;
    bool Any() const { return !buttons.empty() || !drags.empty(); }
};

ScreenView Look(engine::Scene& scene);

// Where a point of the canvas's world space (centre origin, y up) is in replay coordinates.
engine::Vec2 ToReplay(engine::Vec2 canvasWorld);

// The part of an object's rectangle that lies on the canvas, as a fraction of the canvas's area
// (0 when it has no rectangle or is inactive).
float OnScreenShare(const engine::GameObject& object);

}  // namespace soak
