/*
 * Turns pointer events into calls of bound actions. Press and release run their lists
 * unconditionally, while a click must pass the interactable test, which Click() makes itself so
 * that its callers need not. Adding an action copies the whole list.
 */
#include "platform/Button.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/UiWindow.h"

namespace engine {

void ActionList::Add(Action action) {
    auto next = std::make_shared<std::vector<Action>>(list_ ? *list_ : std::vector<Action>{});
    next->push_back(std::move(action));
    list_ = std::move(next);
}

void ActionList::Invoke() const {
    auto snapshot = list_;  // an action may rebind the list it is called from
    if (!snapshot)
        return;
    for (const Action& a : *snapshot)
        if (a)
            a();
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::ChainInteractable(gameObject()) &&
           UiWindow::ChainAtRest(gameObject());
}

void Button::Click() {
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& /*eventData*/) {
    pressed_ = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& /*eventData*/) {
    pressed_ = false;
    onPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (tapsOnly) {
        const InputSystem& input = scene().input();
        // Scaled to window pixels, then compared squared, which needs no root: with a threshold of
        // 10 and a scale of 2, a release (12, 16) away gives 400 against 400 and still clicks.
        const float reach = input.dragThreshold * input.ScreenScale();
        if ((eventData.position - eventData.pressPosition).SqrMagnitude() > reach * reach)
            return;
    }
    Click();
}

}  // namespace engine
