#pragma once
// The prize-wheel window. The hero's contact with the wheel stand freezes the world and calls Appear:
// the slots get new prizes and the window rolls in. The spin control spins the wheel once (both
// controls go dead until the next appearance); when the wheel stops the window rolls out and the
// result window pays the prize or takes the loss, and closing that window restarts the run. The leave
// control rolls the window out and sends the hero running again without a spin.
//
// The controls take taps only while the window stands still: a tap while it is still sliding in is
// ignored, so a half-arrived window can never be left on screen over a running street.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class Image;
}

struct WheelPiece;
class PickerWheel;

class RoulleteWindow : public engine::Component {
public:
    PickerWheel* pickerWheel = nullptr;
    engine::Image* button = nullptr;      // the spin control's image
    engine::Image* buttonExit = nullptr;  // the leave control's image
    engine::Vec2 StartPos;                // the parked place off screen, taken when the window starts

    void Appear();
    void SpinTheWheel();  // bound to the spin control
    void Disappear();     // bound to the leave control
    void SpinEnded(const WheelPiece& piece);

    // Read-only views for the state dump and the tests.
    bool Shown() const { return shown; }  // from Appear until the window starts rolling out
    bool Sliding() const;                 // a roll in or out is under way
    bool ControlsLive() const;

    void OnStart() override;

private:
    void SetControls(bool live);
    void RollOut();
    // Puts the world back as it was before the hero touched the stand, when leaving without a spin.
    void ReleaseWorld();

    bool shown = false;
};
