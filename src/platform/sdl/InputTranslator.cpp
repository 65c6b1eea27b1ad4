/*
 * Turns SDL events into calls on the InputSystem, with mouse and first finger sharing one pointer
 * and controller buttons sharing the keyboard's key codes. Positions pass through the letterbox in
 * box_ to become canvas coordinates, and last_ keeps the latest one for the wheel. pressed_ is set
 * while either device holds the pointer down, fingerDown_ only while a finger does; together they
 * keep one device from breaking into the other's press. The result tells the caller whether input
 * was queued, the event was ignored, or fullscreen should be switched, which is left to the
 * caller.
 */
#include "platform/sdl/InputTranslator.h"

#include "platform/Input.h"

namespace engine::sdl {

using Key = InputSystem::KeyCode;

InputTranslator::Result InputTranslator::Translate(const SDL_Event& e, InputSystem& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL made from a touch are skipped, as the finger cases below
            // handle the touch itself.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_)
                return Result::Ignored;
            last_ = box_.WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            input.PointerDown(last_.x, last_.y);
            pressed_ = true;
            return Result::Queued;
        case SDL_MOUSEMOTION:
            // Motion counts without a button down as well, so hovering reaches the input system
            // and last_ stays current for the wheel.
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_)
                return Result::Ignored;
            last_ = box_.WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input.PointerMove(last_.x, last_.y);
            return Result::Queued;
        case SDL_MOUSEBUTTONUP:
            // A release needs a press that was accepted here, so one whose press was ignored goes
            // no further. A finger sets pressed_ too, which is why fingerDown_ is tested as well:
            // a mouse button must not end the finger's press.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pressed_ ||
                fingerDown_)
                return Result::Ignored;
            last_ = box_.WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            input.PointerUp(last_.x, last_.y);
            pressed_ = false;
            return Result::Queued;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0)
                return Result::Ignored;
            // A flipped wheel reports the opposite sign, so -2 becomes 2 and scrolling has one
            // meaning on both settings. Purely sideways movement has y 0 and was dropped above.
            const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            // Over the place of the last motion: the wheel event's own position came with SDL 2.26.
            input.Scroll(last_.x, last_.y, static_cast<float>(steps));
            return Result::Queued;
        }
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || pressed_)
                return Result::Ignored;  // a second finger while one is down is not a pointer
            finger_ = e.tfinger.fingerId;
            // Setting both flags blocks the mouse through fingerDown_ and further fingers through
            // pressed_. A mouse press already under way sets pressed_ too, so it keeps a finger
            // out in the same way.
            fingerDown_ = pressed_ = true;
            // Finger positions come as fractions of the window from 0 to 1, not in window units
            // like the mouse, hence the other conversion.
            last_ = box_.NormalizedToCanvas(e.tfinger.x, e.tfinger.y);
            input.PointerDown(last_.x, last_.y);
            return Result::Queued;
        case SDL_FINGERMOTION:
            // Follows only the finger that began the press. If that one lifts while a second still
            // rests on the screen, the second stays ignored until it is put down again.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown_ || e.tfinger.fingerId != finger_)
                return Result::Ignored;
            last_ = box_.NormalizedToCanvas(e.tfinger.x, e.tfinger.y);
            input.PointerMove(last_.x, last_.y);
            return Result::Queued;
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown_ || e.tfinger.fingerId != finger_)
                return Result::Ignored;
            last_ = box_.NormalizedToCanvas(e.tfinger.x, e.tfinger.y);
            input.PointerUp(last_.x, last_.y);
            fingerDown_ = pressed_ = false;
            return Result::Queued;
        case SDL_KEYDOWN:
            // Here Key is the member function below. In front of :: the language looks only for
            // types and namespaces, so Key::Left and the like find the alias for the key codes
            // instead.
            return Key(e.key, input);
        case SDL_CONTROLLERBUTTONDOWN:
            // Only the button going down is translated; its release falls to the outer default and
            // is ignored.
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    input.Key(Key::Left);
                    return Result::Queued;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    input.Key(Key::Right);
                    return Result::Queued;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    input.Key(Key::Up);
                    return Result::Queued;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    input.Key(Key::Down);
                    return Result::Queued;
                case SDL_CONTROLLER_BUTTON_A:
                    input.Key(Key::Enter);
                    return Result::Queued;
                // Back out as Escape does: the top window's close control, the pause with none open.
                // Without it a controller player had no way out of a window without a main button.
                case SDL_CONTROLLER_BUTTON_B:
                    input.Key(Key::Escape);
                    return Result::Queued;
                case SDL_CONTROLLER_BUTTON_START:
                    input.Key(Key::P);  // pauses whatever is open, as it always did
                    return Result::Queued;
                // The three settings toggles: sound, music, vibration.
                case SDL_CONTROLLER_BUTTON_X:
                    input.Key(Key::M);
                    return Result::Queued;
                case SDL_CONTROLLER_BUTTON_Y:
                    input.Key(Key::N);
                    return Result::Queued;
                case SDL_CONTROLLER_BUTTON_BACK:
                    input.Key(Key::V);
                    return Result::Queued;
                default:
                    return Result::Ignored;
            }
        default:
            return Result::Ignored;
    }
}

InputTranslator::Result InputTranslator::Key(const SDL_KeyboardEvent& k, InputSystem& input) {
    const SDL_Keycode sym = k.keysym.sym;
    const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    // Tested before the other keys, so Alt+Enter does not also arrive as Enter. While the keys are
    // held, the repeats are ignored; otherwise the window would flip back and forth.
    if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))
        return k.repeat ? Result::Ignored : Result::ToggleFullscreen;
    if (k.repeat)
        return Result::Ignored;
    // These letters go by their place on the keyboard, not by what they type: on a French layout
    // the key in the W position types z and still gives W, so the four movement keys keep their
    // shape.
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
    // The remaining keys go by meaning, so P is the key that types p, wherever the layout puts it.
    // A key already matched by its place above never gets here.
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
        default:
            return Result::Ignored;
    }
}

}  // namespace engine::sdl
