/*
 * Drives a prize wheel from one button. OnStart hooks the click to SpinPressed, which locks the
 * button, registers SpinEnded as the wheel's end callback and starts the spin; SpinEnded unlocks
 * the button and logs the result.
 */
#include "meta/Demo.h"

#include <charconv>
#include <string>

#include "bargain/WheelPiece.h"
#include "meta/PickerWheel.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Text.h"

namespace {

// The shortest text that reads back as the same float: 100 for a whole chance, 12.5 for a half.
std::string Number(float value) {
    // to_chars writes no terminating zero, so the string is built from the range that ends at
    // r.ptr.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

void SetText(engine::Text* label, const char* text) {
    if (label)
        label->text = text;
}

}  // namespace

std::string Demo::ResultLine(const WheelPiece& piece) {
    return " <b>Index:</b> " + std::to_string(piece.Index) + "           <b>Label:</b> " + piece.Label +
           "\n <b>Amount:</b> " + std::to_string(piece.Amount) + "      <b>Chance:</b> " +
           Number(piece.Chance) + "%";
}

void Demo::OnStart() {
    if (!uiSpinButton || !pickerWheel) {
        engine::Log::Warning("Demo on \"" + gameObject().name +
                             "\": no spin button or no wheel is set; the demo does nothing");
        return;
    }
    // The callback keeps a Ref and looks it up on each click, so a click after the demo is gone
    // does nothing.
    uiSpinButton->onClick.Add([self = engine::Ref<Demo>(this)] {
        if (Demo* demo = self.Get())
            demo->SpinPressed();
    });
}

void Demo::SpinPressed() {
    if (pickerWheel->IsSpinning())
        return;
    uiSpinButton->interactable = false;
    SetText(uiSpinButtonText, "Spinning");
    // Registered before Spin so that the result cannot come first. OnSpinEnd replaces the previous
    // callback, so repeated spins don't pile up handlers.
    pickerWheel->OnSpinEnd([self = engine::Ref<Demo>(this)](const WheelPiece& piece) {
        if (Demo* demo = self.Get())
            demo->SpinEnded(piece);
    });
    pickerWheel->Spin();
}

void Demo::SpinEnded(const WheelPiece& piece) {
    uiSpinButton->interactable = true;
    SetText(uiSpinButtonText, "Spin");
    engine::Log::Info(ResultLine(piece));
}
