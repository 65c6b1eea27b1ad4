#pragma once
// Trying the prize wheel by hand: binds a spin button to a wheel. A tap spins it; while it turns the
// button reads "Spinning" and takes no taps, afterwards "Spin" again, and every result goes to the log
// with the slot's index, caption, amount and chance. The game's own wheel window does not use it: the
// demo takes the wheel's spin callbacks for itself, so it belongs on a wheel of its own.
#include <string>

#include "platform/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class PickerWheel;
struct WheelPiece;

class Demo : public engine::Component {
public:
    engine::Button* uiSpinButton = nullptr;
    engine::Text* uiSpinButtonText = nullptr;
    PickerWheel* pickerWheel = nullptr;

    // The log line of a result.
    static std::string ResultLine(const WheelPiece& piece);

    void OnStart() override;

private:
    void SpinPressed();
    void SpinEnded(const WheelPiece& piece);
};
