/*
 * Turns SDL events into calls on the game's input system. Mouse and touch share one pointer:
 * whichever presses first owns it until its release, and events from the other are dropped
 * meanwhile. Positions go through the letterbox, which must match the current window for them to
 * land in the right place. Keys, controller buttons and the left stick become single presses, with
 * no releases passed on. The fullscreen shortcut is not queued but returned for the caller to act
 * on.
 */
#include "platform/sdl/InputTranslator.h"

#include "platform/Input.h"

namespace engine::sdl {

using Key = InputSystem::KeyCode;

// Queued means the input system was called; Ignored means it was not.
InputTranslator::Result InputTranslator::Translate(const SDL_Event& e, InputSystem& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A left press is refused while a finger is down, and so is a mouse event that SDL
            // made up from a touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_)
                return Result::Ignored;
            last_ = box_.WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            input.PointerDown(last_.x, last_.y);
            pressed_ = true;
            return Result::Queued;
        case SDL_MOUSEMOTION:
            // Motion counts with or without a button held, so hovering also reaches the game and
            // keeps the last position fresh for the wheel.
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_)
                return Result::Ignored;
            last_ = box_.WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input.PointerMove(last_.x, last_.y);
            return Result::Queued;
        case SDL_MOUSEBUTTONUP:
            // A release needs a press that was accepted. If the button went down while a finger
            // held the pointer, its release after the finger has lifted finds nothing pressed and
            // is dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pressed_ ||
                fingerDown_)
                return Result::Ignored;
            last_ = box_.WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            input.PointerUp(last_.x, last_.y);
            pressed_ = false;
            return Result::Queued;
        case SDL_MOUSEWHEEL: {
            // A purely sideways scroll has y at 0 and is dropped.
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0)
                return Result::Ignored;
            // A flipped wheel reports the opposite sign, so -1 becomes 1 and the direction is the
            // same on either setting.
            const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            // Over the place of the last motion: the wheel event's own position came with SDL 2.26.
            input.Scroll(last_.x, last_.y, static_cast<float>(steps));
            return Result::Queued;
        }
        case SDL_FINGERDOWN:
            // The pressed flag is set by the mouse too, so a finger cannot take over during a
            // mouse drag either.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || pressed_)
                return Result::Ignored;  // a second finger while one is down is not a pointer
            // Remembered so that motion and release of other fingers can be told apart from this
            // one's.
            finger_ = e.tfinger.fingerId;
            fingerDown_ = pressed_ = true;
            // Touch positions come as fractions of the window from 0 to 1, not in window
            // coordinates, hence the different conversion.
            last_ = box_.NormalizedToCanvas(e.tfinger.x, e.tfinger.y);
            input.PointerDown(last_.x, last_.y, true);
            return Result::Queued;
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown_ || e.tfinger.fingerId != finger_)
                return Result::Ignored;
            last_ = box_.NormalizedToCanvas(e.tfinger.x, e.tfinger.y);
            input.PointerMove(last_.x, last_.y);
            return Result::Queued;
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown_ || e.tfinger.fingerId != finger_)
                return Result::Ignored;
            last_ = box_.NormalizedToCanvas(e.tfinger.x, e.tfinger.y);
            input.PointerUp(last_.x, last_.y, true);
            // Both flags fall together; if either stayed set, later presses of the mouse or a
            // finger would be refused.
            fingerDown_ = pressed_ = false;
            return Result::Queued;
        case SDL_KEYDOWN:
            // The plain name finds this class's method here, not the alias above. Inside that
            // method Key:: still means the alias, as a lookup before :: passes over functions.
            return Key(e.key, input);
        case SDL_CONTROLLERBUTTONDOWN: {
            // Buttons the game has no use for, such as the guide button or a stick click, give no
            // value and are dropped.
            const auto button = PadButtonOf(e.cbutton.button);
            if (!button)
                return Result::Ignored;
            input.Pad(*button);
            return Result::Queued;
        }
        case SDL_CONTROLLERAXISMOTION:
            return Stick(e.caxis, input);
        default:
            return Result::Ignored;
    }
}

std::optional<InputSystem::PadButton> InputTranslator::PadButtonOf(Uint8 sdlButton) {
    using B = InputSystem::PadButton;
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return B::A;
        case SDL_CONTROLLER_BUTTON_B:
            return B::B;
        case SDL_CONTROLLER_BUTTON_X:
            return B::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return B::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return B::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return B::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return B::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return B::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return B::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return B::DpadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return B::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return B::RightShoulder;
        default:
            return std::nullopt;
    }
}

// Makes d-pad presses out of the left stick; the other axes are ignored.
InputTranslator::Result InputTranslator::Stick(const SDL_ControllerAxisEvent& a, InputSystem& input) {
    using B = InputSystem::PadButton;
    // Each axis has its own state: 0 when ready for a push, 1 or -1 while one is held. A diagonal
    // push can therefore give one press on each axis.
    int* held = nullptr;
    B negative = B::DpadLeft, positive = B::DpadRight;
    if (a.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        held = &stickX_;
    } else if (a.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        held = &stickY_;
        negative = B::DpadUp;  // SDL's y grows downwards
        positive = B::DpadDown;
    } else {
        return Result::Ignored;
    }
    // A push past the press point is one d-pad press; the stick must come back near the middle
    // before the next, so that a held or wobbling stick does not run through every control.
    const int v = a.value;
    // From rest, a value of -32768 on the x axis stores -1 and sends one left press; further
    // values out there send nothing. Swinging straight to the other side sends nothing either
    // until an event near the middle has reset the state.
    if (*held == 0 && (v >= kStickPress || v <= -kStickPress)) {
        *held = v > 0 ? 1 : -1;
        input.Pad(v > 0 ? positive : negative);
        return Result::Queued;
    }
    // Only makes the axis ready again. Nothing is sent to the game, so the result is still
    // Ignored.
    if (*held != 0 && v < kStickRelease && v > -kStickRelease)
        *held = 0;
    return Result::Ignored;
}

// Tests run in a fixed order: the fullscreen shortcut, auto-repeat, keys by position, then keys by
// meaning. The first match ends the search.
InputTranslator::Result InputTranslator::Key(const SDL_KeyboardEvent& k, InputSystem& input) {
    const SDL_Keycode sym = k.keysym.sym;
    const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    // Must come before the Enter case below, or Alt+Enter would also press whatever has the focus.
    // Repeats are dropped so that holding the keys does not flip the window back and forth.
    if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))
        return k.repeat ? Result::Ignored : Result::ToggleFullscreen;
    if (k.repeat)
        return Result::Ignored;
    // Scancodes name a place on the keyboard, not a letter: on a French layout the key in the W
    // place prints Z and still counts as W, so the movement keys keep their shape.
    switch (k.keysym.scancode) {
        case SDL_SCANCODE_W:
            input.Key(Key::W);
            return Result::Queued;
        case SDL_SCANCODE_A:
            input.Key(Key::A);
            return Result::Queued;
        case SDL_SCANCODE_S:
            input.Key(Key::S);
            return Result::Queued;
        case SDL_SCANCODE_D:
            input.Key(Key::D);
            return Result::Queued;
        case SDL_SCANCODE_M:
            input.Key(Key::M);
            return Result::Queued;
        case SDL_SCANCODE_N:
            input.Key(Key::N);
            return Result::Queued;
        case SDL_SCANCODE_V:
            input.Key(Key::V);
            return Result::Queued;
        default:
            break;
    }
    // Keycodes follow the user's layout, so P is the key that prints p, wherever it lies.
    switch (sym) {
        case SDLK_LEFT:
            input.Key(Key::Left);
            return Result::Queued;
        case SDLK_RIGHT:
            input.Key(Key::Right);
            return Result::Queued;
        case SDLK_UP:
            input.Key(Key::Up);
            return Result::Queued;
        case SDLK_DOWN:
            input.Key(Key::Down);
            return Result::Queued;
        case SDLK_ESCAPE:
            input.Key(Key::Escape);
            return Result::Queued;
        case SDLK_p:
            input.Key(Key::P);
            return Result::Queued;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            input.Key(Key::Enter);
            return Result::Queued;
        case SDLK_SPACE:
            input.Key(Key::Space);
            return Result::Queued;
        case SDLK_TAB:
            // Shift turns Tab into a key of its own, so the input system need not know about
            // modifiers.
            input.Key((k.keysym.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab);
            return Result::Queued;
        default:
            return Result::Ignored;
    }
}

}  // namespace engine::sdl
