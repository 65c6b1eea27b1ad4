#pragma once
// SDL events into the engine's input queue.
//
// Mouse and touch are one pointer stream: the left mouse button and the first finger down both press,
// move and release the one pointer, in canvas units through the letterbox. SDL's own emulation in
// either direction (touch events faked from the mouse, mouse events faked from touch) is ignored, so
// a tap on a touch screen is one press and not two. Arrow keys, W A S D (by position, so other
// keyboard layouts work too), Escape, P, Enter and Space go to the key queue; key repeat does not
// (holding an arrow is one swipe). A controller's d-pad gives the four swipe keys, A the main button
// (Enter), Start the pause (Escape). Alt+Enter and F11 belong to the window and are not passed on.
#include <SDL.h>

#include "platform/sdl/Letterbox.h"

namespace engine {
class InputSystem;
}

namespace engine::sdl {

class InputTranslator {
public:
    enum class Result { Ignored, Queued, ToggleFullscreen };

    void SetLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& letterbox() const { return box_; }

    Result Translate(const SDL_Event& event, InputSystem& input);
    bool pressed() const { return pressed_; }

private:
    Result Key(const SDL_KeyboardEvent& key, InputSystem& input);
    Letterbox box_;
    bool pressed_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    Vec2 last_{};
};

}  // namespace engine::sdl
