#pragma once
// Pointer events: the data handed to handlers, the handler interfaces a component implements, and the
// dispatch helpers the input system (and components that forward a drag) use.
//
// A handler is a component that also derives from one of the interfaces below, e.g.
//   class DragTest : public engine::Component, public engine::IBeginDragHandler, ... { ... };
// Only components that are enabled on an active object receive events. An event aimed at an object is
// delivered to the first object of its parent chain (itself first) that has a handler of that kind;
// every such handler on that object is called, in component order.
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace engine {

class Graphic;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// What lies under the pointer.
struct RaycastResult {
    GameObject* gameObject = nullptr;  // the object of the top-most pointer target, nullptr for none
    Graphic* graphic = nullptr;
    Vec3 worldPosition{};  // the pointer in the world space of the hit canvas (canvas units)
    Vec2 screenPosition{};
    int sortingOrder = 0;  // of the hit's root canvas
    bool isValid() const { return gameObject != nullptr; }
};

// Positions are window pixels with the origin at the bottom left and y up (as the common engine gives
// them); divide by the canvas's scaleFactor for canvas units. Headless, one pixel is one canvas unit.
struct PointerEventData {
    Vec2 position{};       // where the pointer is now
    Vec2 delta{};          // movement of this event
    Vec2 pressPosition{};  // where the press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerPress = nullptr;     // the object that took the press (down or click handler)
    GameObject* rawPointerPress = nullptr;  // the object hit by the press, handler or not
    GameObject* pointerDrag = nullptr;      // the object being dragged (or that will be, past the threshold)
    PointerButton button = PointerButton::Left;
    bool dragging = false;
    bool eligibleForClick = false;
    Vec2 scrollDelta{};  // wheel steps of a scroll event (y > 0: away from the user); 0 otherwise
    bool used = false;   // reset for every input event; a handler may mark the event as consumed
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// A press and a release on the same handler object, without a drag handing the press elsewhere.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// At the press, on the object that will receive the drag (before the threshold is crossed).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
// The drag target of a press is the first object of the hit's parent chain with a drag handler.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// On release after a drag, on the object under the pointer; runs before the dragged object's end-drag.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

// A turn of the mouse wheel over the object: the first object of the parent chain of what is under
// the pointer with this handler receives it (scrollDelta holds the steps).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

namespace pointer_detail {
inline void Call(IPointerDownHandler& h, PointerEventData& d) {
    h.OnPointerDown(d);
}
inline void Call(IPointerUpHandler& h, PointerEventData& d) {
    h.OnPointerUp(d);
}
inline void Call(IPointerClickHandler& h, PointerEventData& d) {
    h.OnPointerClick(d);
}
inline void Call(IInitializePotentialDragHandler& h, PointerEventData& d) {
    h.OnInitializePotentialDrag(d);
}
inline void Call(IBeginDragHandler& h, PointerEventData& d) {
    h.OnBeginDrag(d);
}
inline void Call(IDragHandler& h, PointerEventData& d) {
    h.OnDrag(d);
}
inline void Call(IEndDragHandler& h, PointerEventData& d) {
    h.OnEndDrag(d);
}
inline void Call(IDropHandler& h, PointerEventData& d) {
    h.OnDrop(d);
}
inline void Call(IScrollHandler& h, PointerEventData& d) {
    h.OnScroll(d);
}
}  // namespace pointer_detail

// Whether the object itself has an active, enabled handler of kind H.
template <class H>
bool HasEventHandler(const GameObject& object) {
    for (const auto& c : object.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            return true;
    return false;
}

// The first object of the parent chain (the object itself first) with a handler of kind H.
template <class H>
GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* o = object; o;
         o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
        if (HasEventHandler<H>(*o))
            return o;
    return nullptr;
}

// Calls every active handler of kind H on the object itself; true when there was one.
template <class H>
bool ExecuteEvent(GameObject* object, PointerEventData& data) {
    if (!object)
        return false;
    bool any = false;
    // Index loop: a handler may add components to its own object.
    for (size_t i = 0; i < object->Components().size(); ++i) {
        Component* c = object->Components()[i].get();
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            any = true;
            pointer_detail::Call(*h, data);
        }
    }
    return any;
}

// Delivers to the first object of the parent chain with a handler of kind H; returns that object.
template <class H>
GameObject* ExecuteHierarchy(GameObject* object, PointerEventData& data) {
    GameObject* target = GetEventHandler<H>(object);
    if (target)
        ExecuteEvent<H>(target, data);
    return target;
}

// Forwards a drag step by its message name ("OnInitializePotentialDrag", "OnBeginDrag", "OnDrag",
// "OnEndDrag"; "OnDrop" too) to the first object of the target's parent chain that handles it: a list
// cell hands a vertical drag to its scroll list this way. Returns false (and logs) for an unknown name,
// false when no object of the chain handles it.
bool ExecuteDragMessage(GameObject& target, std::string_view message, PointerEventData& data);

}  // namespace engine
