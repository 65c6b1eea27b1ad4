/*
 * Routes the window's arrow keys to the two price wheels, one of which holds the focus. A
 * horizontal arrow picks the wheel and a vertical one turns it by a single entry. Touching a wheel
 * focuses it too, so the keys carry on where the finger left off, and each new bargain puts the
 * focus back on the cents.
 */
#include "bargain/WheelKeys.h"

#include "bargain/ScrollMechanic.h"
#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/UiWindow.h"
#include "platform/Wired.h"

void WheelKeys::OnStart() {
    // Without them the keys stay swipes.
    if (!engine::Wired(dollars, "WheelKeys.dollars", "scene/Bargain.cpp") ||
        !engine::Wired(cents, "WheelKeys.cents", "scene/Bargain.cpp") ||
        !engine::Wired(window, "WheelKeys.window", "scene/Bargain.cpp"))
        return;
    window->onArrow = [this](int dx, int dy) {
        return Arrow(dx, dy);
    };
    dollars->onTouch = [this] {
        Focus(dollars);
    };
    cents->onTouch = [this] {
        Focus(cents);
    };
    if (GameEvents* hub = GameEvents::instance) {
        hub->onBargainStart.Subscribe<&WheelKeys::BargStart>(this);
        subscribed = true;
    }
    Focus(cents);
}

// The flag stays false when OnStart gave up early or found no hub, so only a subscription that was
// made is undone.
void WheelKeys::OnDestroy() {
    if (subscribed && GameEvents::instance)
        GameEvents::instance->onBargainStart.Unsubscribe<&WheelKeys::BargStart>(this);
    subscribed = false;
}

void WheelKeys::BargStart() {
    Focus(cents);
}

void WheelKeys::Focus(ScrollMechanic* wheel) {
    focused = wheel;
    if (dollarsBand)
        dollarsBand->color = wheel == dollars ? focusColor : restColor;
    if (centsBand)
        centsBand->color = wheel == cents ? focusColor : restColor;
}

// True means the arrow is used up, even if nothing changed; false leaves it to the caller. dx is
// looked at first, so a diagonal only moves the focus.
bool WheelKeys::Arrow(int dx, int dy) {
    // Until an item lies in the deal slot there is no price to dial: the arrows pick the item.
    const GameEvents* hub = GameEvents::instance;
    if (!hub || !hub->ItemOnBargain || !hub->ItemOnBargain->gameObject().ActiveInHierarchy())
        return false;
    // Like every control of the window: nothing while it slides.
    if (!engine::UiWindow::ChainAtRest(gameObject()))
        return true;
    if (dx != 0) {
        Focus(dx < 0 ? dollars : cents);
        return true;
    }
    if (focused && dy != 0)
        focused->Step(dy > 0 ? 1 : -1);
    return true;
}
