#pragma once
// A clickable control: a press and a release on it run onClick when it is interactable (its own flag
// and every canvas group above). onPointerDown and onPointerUp run on every press and release whatever
// the interactable state, as bindings of the raw pointer events do (a pressed picture shifts down on
// them). The pointer target is the graphic on the button's object or on one of its children.
//
// Inside a window (UiWindow.h) a button is also inert while the window moves. The main button of a
// window (isMainButton) is also clicked by the Enter and Space keys, its close control (isCloseButton)
// by Escape, when that window is the top-most open one; see UiWindow.h for the rules.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/InlineFunction.h"
#include "platform/Pointer.h"

namespace engine {

// An ordered list of bound actions. Adding builds a new list, so an invocation under way keeps running
// the list it started with; invoking allocates nothing.
class ActionList {
public:
    void Add(Action action);
    void Clear() { list_.reset(); }
    size_t Count() const { return list_ ? list_->size() : 0; }
    void Invoke() const;

private:
    std::shared_ptr<const std::vector<Action>> list_;
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    ActionList onClick;
    ActionList onPointerDown;
    ActionList onPointerUp;
    bool interactable = true;
    bool isMainButton = false;
    bool isCloseButton = false;
    // Only a press let go near where it began (within the input's drag threshold) clicks: a button
    // that covers the whole screen must not take a swipe for a tap.
    bool tapsOnly = false;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    // What a completed click does, for a tap and a key alike: onClick when interactable.
    void Click();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
