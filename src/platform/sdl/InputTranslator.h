#pragma once
// SDL events into the engine's input queue.
//
// Mouse and touch are one pointer stream: the left mouse button and the first finger down both press,
// move and release the one pointer, in canvas units through the letterbox. SDL's own emulation in
// either direction (touch events faked from the mouse, mouse events faked from touch) is ignored, so
// a tap on a touch screen is one press and not two. Arrow keys, W A S D (by position, so other
// keyboard layouts work too), Escape, P, Enter, Space, Tab and Shift+Tab go to the key queue; key
// repeat does not (holding an arrow is one swipe). A game controller's buttons go to the queue by
// name (the input system gives them their keys' meanings, Input.h), and its left stick gives d-pad
// presses: one each time it is pushed past about 60% of its travel, after it came back inside
// about 30%. Alt+Enter and F11 belong to the window and are not passed on.
#include <optional>

#include <SDL.h>

#include "platform/Input.h"
#include "platform/sdl/Letterbox.h"

namespace engine::sdl {

class InputTranslator {
public:
    enum class Result { Ignored, Queued, ToggleFullscreen };

    void SetLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& letterbox() const { return box_; }

    Result Translate(const SDL_Event& event, InputSystem& input);
    bool pressed() const { return pressed_; }

    // The engine's name for an SDL game-controller button; none for the ones the game does not use.
    static std::optional<InputSystem::PadButton> PadButtonOf(Uint8 sdlButton);
    static constexpr int kStickPress = 20000;  // of 32767
    static constexpr int kStickRelease = 10000;

private:
    Result Key(const SDL_KeyboardEvent& key, InputSystem& input);
    Result Stick(const SDL_ControllerAxisEvent& axis, InputSystem& input);
    int stickX_ = 0, stickY_ = 0;  // -1, 0, 1: where the left stick was last pushed on each axis
    Letterbox box_;
    bool pressed_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    Vec2 last_{};
};

}  // namespace engine::sdl
