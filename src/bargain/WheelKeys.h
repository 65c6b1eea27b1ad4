#pragma once
// The digit wheels from the keyboard: while the bargain window is the top-most open window and an item
// lies in the deal slot, Up / Down (W / S) turn the wheel in focus one entry up or down, through the same
// step as the mouse wheel (ScrollMechanic::Step), and Left / Right (A / D) move the focus between dollars and
// cents. The focus follows the hand too: the wheel the player last dragged or turned with the mouse wheel has
// it. Every bargain starts with the cents in focus; the band of the wheel in focus shows bright, the other's
// dim. With the slot empty the arrows move the window's focus between the items instead.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class Image;
class UiWindow;
}  // namespace engine

class ScrollMechanic;

class WheelKeys : public engine::Component {
public:
    ScrollMechanic* dollars = nullptr;
    ScrollMechanic* cents = nullptr;
    engine::Image* dollarsBand = nullptr;
    engine::Image* centsBand = nullptr;
    engine::UiWindow* window = nullptr;  // whose arrow keys these are
    engine::Color focusColor = engine::Color::White();
    engine::Color restColor{1, 1, 1, 0.35f};

    ScrollMechanic* Focused() const { return focused; }
    void Focus(ScrollMechanic* wheel);

    void OnStart() override;
    void OnDestroy() override;

private:
    bool Arrow(int dx, int dy);
    void BargStart();

    ScrollMechanic* focused = nullptr;
    bool subscribed = false;
};
