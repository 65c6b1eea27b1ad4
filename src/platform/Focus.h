#pragma once
// Keyboard and controller focus: which control of the screen Enter, Space and the controller's A
// press, moved by Tab, Shift+Tab, the arrow keys and the d-pad (the input system hands them over,
// Input.h).
//
// The focusable controls are found from the interface itself, not listed per window: whatever the
// pointer could press right now. That is an active, interactable Button, or a component that takes
// a key press in place of its gesture (ISubmitHandler, e.g. an item that a drag would carry), whose
// rectangle's centre lies on the canvas and is hit there by the pointer's own hit test (Raycast) on
// the control or a child of it. A control behind a dim, faded out or inert because its window moves
// is not one. With a window open only the top-most open window's controls count, and those outside
// every window that are drawn over it; with none open, those outside every window.
//
// When the top-most open window changes, focus starts on its main button (UiWindow.h) when that can
// be pressed, otherwise on the first control at its focusStart, otherwise on nothing until a Tab or an
// arrow picks the first control in reading order (top to bottom, then left to right). A focused
// control that stops being focusable (it went away, or a deal blocked it) hands the focus on the same
// way; one that is only inert for a moment (its window slides) keeps it and is pressed again once it
// rests. A main button that appears in the open window (the one thing left to press, say, once the
// attempts are spent) takes the focus when it can first be pressed.
//
// The ring that shows the focus (FocusRing.h) is drawn only while `visible()`: from the first key or
// controller button on, until the next pointer press.
#include <vector>

#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace engine {

class Canvas;
class GameObject;
class InputSystem;
class Scene;
class UiWindow;

// A control that a key press works without a pointer. OnSubmit does what the control's pointer
// gesture would (a drag onto its usual target, for instance) through the same operations.
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    // False while the gesture would do nothing (the control is blocked); it is not focusable then.
    virtual bool CanSubmit() const { return true; }
    virtual void OnSubmit() = 0;
    // What the focus ring goes round and the arrows aim at instead of the control's own rectangle: a
    // frame the control lies in, whose border a ring just outside the control would be drawn over.
    // nullptr (or an object without a RectTransform): the control itself.
    virtual const GameObject* FocusFrame() const { return nullptr; }
};

// Whether a drop on `target` would land there now: its centre is on the canvas and the pointer's hit
// test there finds `target` as the drop handler (nothing covers it).
bool CanDropOnto(const GameObject& target);
// Drags `source` onto `target` as a pointer would: the press's initialize-potential-drag, begin-drag
// and one drag step on the source, from its centre to the target's, then the drop on the target and
// the end-drag on the source. For an ISubmitHandler whose key press stands for that gesture. False,
// with nothing done, when the source has no drag handler or CanDropOnto(target) is false.
bool DragOnto(GameObject& source, GameObject& target);

class FocusModel {
public:
    struct Control {
        GameObject* object = nullptr;
        Vec2 min{}, max{};  // the rectangle's bounding box in canvas space (centre origin, y up)
        Vec2 Center() const { return (min + max) * 0.5f; }
    };

    FocusModel(Scene& scene, const InputSystem& input);
    FocusModel(const FocusModel&) = delete;
    FocusModel& operator=(const FocusModel&) = delete;

    bool visible() const { return visible_; }
    // Whether the key that last showed the focus was a controller's button (hints name the pad's
    // buttons then, the keyboard's otherwise).
    bool fromPad() const { return fromPad_; }
    void Show(bool fromPad = false) {
        visible_ = true;
        fromPad_ = fromPad;
    }
    void Hide() { visible_ = false; }

    // The focused control as the screen is now (see above); nullptr when there is none.
    GameObject* Focused() const;
    // The focused control's place; false when there is none.
    bool FocusedControl(Control& out) const;
    // Tab (+1) and Shift+Tab (-1): the next control in reading order, round the end.
    void Cycle(int step);
    // An arrow (dy > 0 is up): the nearest control that way; the focus stays when there is none.
    void Move(int dx, int dy);
    // Presses the focused control as a click or a submit would; false when nothing is focused.
    bool Press();
    // Every focusable control now, in reading order. `out` is refilled (no allocation once warm).
    void Collect(std::vector<Control>& out) const;

    // Whether the object is focusable now, with `top` the top-most open window.
    bool IsFocusable(const GameObject& object, const UiWindow* top, Control* out = nullptr) const;

private:
    void FollowWindow(UiWindow* top) const;
    void FollowMain(const UiWindow* top) const;
    GameObject* MainControl(const UiWindow* top) const;

    Scene& scene_;
    const InputSystem& input_;
    bool visible_ = false;
    bool fromPad_ = false;
    // Brought up to date with the screen by every query (a window opened, a control went away).
    mutable ObjectRef focused_;
    mutable ObjectRef window_;  // the top-most open window the focus was last placed in
    mutable ObjectRef main_;    // the main button that last took the focus
    mutable bool windowSeen_ = false;
    mutable std::vector<Control> scratch_;
    mutable std::vector<Canvas*> canvases_;
};

}  // namespace engine
