#pragma once
// A window of the interface: a panel that slides, rolls or grows onto the screen over the street (the
// bargain and result windows, the inventory, the menu, the pop-ups). One on the window's root object
// gives every window the same three promises:
//
//   - Its controls are inert while it moves. A Button under the window clicks only while no tween
//     runs on the window's own object, which is what its slides, rolls and grows animate (keep other
//     effects, shines and punches, on child objects). A tap, Enter or Escape in the first fraction of
//     a second therefore cannot end something the window cannot leave yet, nor close it half-way.
//   - Enter and Space press its main button: a Button under it with isMainButton set.
//   - Escape presses its close control: a Button under it with isCloseButton set.
//
// The keys go to the top-most open window only, the last one in drawing order (canvases by
// sortingOrder, then depth first). A window is open while it is active and overlaps its canvas: one
// parked off screen is closed. A window without the control a key asks for takes the key and does
// nothing with it, so nothing underneath is pressed through it. With no window open, Escape pauses
// (the input system's pause action) and Enter and Space press a main button outside every window.
//
// A window may also take the arrow keys (and W, A, S, D, the d-pad) while it is the top-most open one,
// with onArrow (dx, dy: one of (-1, 0), (1, 0), (0, 1) up, (0, -1) down): it returns true when it used
// the key, false to let the key move the focus between its controls (Focus.h). Without it the arrows
// move the focus.
//
// Registering a window, in the scene builder (a pop-up template does the same inside its recipe):
//     window.AddComponent<engine::UiWindow>();
//     ok.button->isMainButton = true;        // Enter / Space
//     close.button->isCloseButton = true;    // Escape
#include "platform/Component.h"
#include "platform/InlineFunction.h"

namespace engine {

class Button;

class UiWindow : public Component {
public:
    InlineFunction<bool(int dx, int dy)> onArrow;
    // Where the keyboard focus starts (Focus.h) while the window has no main button that can be
    // pressed: the first focusable control at or under this object. Null: nothing is focused until
    // Tab or an arrow, so Enter presses nothing there.
    GameObject* focusStart = nullptr;

    // A tween runs on the window's object (running, paused or waiting out its delay).
    bool IsMoving() const;
    // Active in the scene and at least partly over its root canvas.
    bool IsOpen() const;

    // The nearest window on the object or above it; null outside every window.
    static UiWindow* Of(const GameObject& object);
    // False when the object lies inside a window that is moving.
    static bool ChainAtRest(const GameObject& object);
};

}  // namespace engine
