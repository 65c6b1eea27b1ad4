/*
 * Answers whether a window is moving, on screen, or enclosing a given object. Movement is read
 * from the tweens that target the window's object, and visibility from comparing world-space boxes
 * with the outermost canvas. The static lookups climb the parent chain and skip disabled windows.
 */
#include "platform/UiWindow.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace engine {
namespace {

struct Box {
    Vec2 min, max;
};

Box WorldBox(const RectTransform& rect) {
    Vec3 c[4];
    rect.GetWorldCorners(c);
    // Starting from a real corner, not zero, keeps the origin out of the box of a rect that lies
    // far from it.
    Box b{{c[0].x, c[0].y}, {c[0].x, c[0].y}};
    for (const Vec3& p : c) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

const RectTransform* RootCanvasRect(const GameObject& object) {
    const RectTransform* found = nullptr;
    // The walk does not stop at a match: a later hit replaces the earlier one, so the outermost
    // canvas wins.
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (const auto* canvas = t->gameObject().GetComponent<Canvas>())
            found = canvas->rectTransform();
    return found;
}

}  // namespace

bool UiWindow::IsMoving() const {
    return scene().tweens().ActiveCount(gameObject()) > 0;
}

bool UiWindow::IsOpen() const {
    const GameObject& o = gameObject();
    if (!o.ActiveInHierarchy() || o.IsDestroyPending())
        return false;
    const auto* rect = o.GetComponent<RectTransform>();
    const RectTransform* canvas = RootCanvasRect(o);
    if (!rect || !canvas)
        return true;  // nothing to measure against: an active window counts as shown
    // A window spanning x 1920 to 3840 beside a canvas spanning 0 to 1920 fails 1920 < 1920, so it
    // is closed.
    const Box w = WorldBox(*rect);
    const Box c = WorldBox(*canvas);
    // A window grown from nothing is a point on the screen and already open; a shared edge is not.
    return w.min.x < c.max.x && w.max.x > c.min.x && w.min.y < c.max.y && w.max.y > c.min.y;
}

UiWindow* UiWindow::Of(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (auto* w = t->gameObject().GetComponent<UiWindow>(); w && w->enabled())
            return w;
    return nullptr;
}

bool UiWindow::ChainAtRest(const GameObject& object) {
    // Asks each window up the chain, not just the nearest, so a resting panel inside a sliding one
    // still counts as moving.
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (auto* w = t->gameObject().GetComponent<UiWindow>(); w && w->enabled() && w->IsMoving())
            return false;
    return true;
}

}  // namespace engine
