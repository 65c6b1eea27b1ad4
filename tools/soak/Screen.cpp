/*
 * Finds what can be touched by walking the scene's objects and casting a ray at the centre of each
 * candidate. Look() gets the bounds from ScreenBox(), converts their centre with ToReplay() and
 * keeps the object if the hit leads back to it. Nothing is kept between calls, so a view describes
 * the moment it was taken. OnScreenShare() uses the same bounds to measure how much of the canvas
 * an object covers.
 */
#include "tools/soak/Screen.h"

#include <algorithm>

#include "bargain/ScrollMechanic.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Pointer.h"
#include "platform/RectTransform.h"
#include "platform/RecyclingList.h"
#include "platform/Scene.h"

namespace soak {
namespace {

constexpr engine::Vec2 kCanvas = engine::Canvas::kReferenceResolution;

// Climbs from the hit object to the root, so that a hit on a label inside a button counts as the
// button. A null hit gives false.
bool Within(const engine::GameObject* hit, const engine::GameObject& object) {
    for (const engine::GameObject* o = hit; o;
         o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
        if (o == &object)
            return true;
    return false;
}

struct Box {
    engine::Vec2 min, max;
};

bool ScreenBox(const engine::GameObject& o, Box& box) {
    const auto* rt = o.GetComponent<engine::RectTransform>();
    if (!rt)
        return false;
    engine::Vec3 c[4];
    rt->GetWorldCorners(c);
    // Minimum and maximum over all four corners keep min below max for a turned or mirrored
    // rectangle as well.
    box.min = {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y})};
    box.max = {std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
    return true;
}

}  // namespace

engine::Vec2 ToReplay(engine::Vec2 p) {
    // On a 1280 by 720 canvas the centre (0, 0) becomes (640, 360) and the top left (-640, 360)
    // becomes (0, 0).
    return {p.x + kCanvas.x * 0.5f, kCanvas.y * 0.5f - p.y};
}

float OnScreenShare(const engine::GameObject& object) {
    if (!object.ActiveInHierarchy())
        return 0;
    Box b;
    if (!ScreenBox(object, b))
        return 0;
    // The overlap with the canvas, zero or negative when the box lies outside. On a 1280 wide
    // canvas a box from x 500 to 900 leaves 640 - 500 = 140.
    const float w = std::min(b.max.x, kCanvas.x * 0.5f) - std::max(b.min.x, -kCanvas.x * 0.5f);
    const float h = std::min(b.max.y, kCanvas.y * 0.5f) - std::max(b.min.y, -kCanvas.y * 0.5f);
    if (w <= 0 || h <= 0)
        return 0;
    return w * h / (kCanvas.x * kCanvas.y);
}

ScreenView Look(engine::Scene& scene) {
    ScreenView view;
    engine::InputSystem& input = scene.input();
    scene.ForEachObject([&](engine::GameObject& o) {
        if (!o.ActiveInHierarchy() || o.IsDestroyPending())
            return;
        const auto* button = o.GetComponent<engine::Button>();
        const bool clickable = button && button->IsActiveAndEnabled() && button->IsInteractable();
        const bool drag = engine::HasEventHandler<engine::IBeginDragHandler>(o) ||
                          engine::HasEventHandler<engine::IDragHandler>(o);
        const bool drop = engine::HasEventHandler<engine::IDropHandler>(o);
        // Objects without a handler leave here, before the cost of a raycast.
        if (!clickable && !drag && !drop)
            return;
        Box b;
        if (!ScreenBox(o, b))
            return;
        const engine::Vec2 mid{(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f};
        const engine::Vec2 at = ToReplay(mid);
        // A centre within one unit of the edge is left out as well.
        if (at.x < 1 || at.y < 1 || at.x > kCanvas.x - 1 || at.y > kCanvas.y - 1)
            return;
        const engine::RaycastResult hit = input.Raycast(at.x, at.y);
        if (!hit.isValid())
            return;
        Control c;
        c.object = o.Ref();
        c.name = o.name;
        c.center = at;
        c.size = {b.max.x - b.min.x, b.max.y - b.min.y};
        // One object can enter several lists. The same c is copied into each, so a main button
        // that can also be dragged carries mainButton in both entries.
        if (clickable && Within(hit.gameObject, o)) {
            c.kind = Control::Kind::Button;
            c.mainButton = button->isMainButton;
            view.buttons.push_back(c);
        }
        // Stricter than the button test: the handler found for the hit must be this very object,
        // so a draggable parent is not listed when a draggable child takes the hit.
        if (drag && (engine::GetEventHandler<engine::IBeginDragHandler>(hit.gameObject) == &o ||
                     engine::GetEventHandler<engine::IDragHandler>(hit.gameObject) == &o)) {
            c.kind = Control::Kind::Drag;
            c.wheel = o.GetComponent<ScrollMechanic>() != nullptr;
            c.list = o.GetComponent<engine::RecyclingList>() != nullptr;
            view.drags.push_back(c);
        }
        if (drop && engine::GetEventHandler<engine::IDropHandler>(hit.gameObject) == &o) {
            c.kind = Control::Kind::Drop;
            view.drops.push_back(c);
        }
    });
    return view;
}

}  // namespace soak
