/*
 * Computes a rectangle from anchors, pivot, sizeDelta_ and the parent's rectangle, and keeps local
 * positions in step when these change. No rectangle is cached: rect() asks the parent's rect(),
 * climbing until a parent has no RectTransform. The anchor, pivot and size setters go through
 * ChangeKeepingAnchoredPosition, which measures, changes, repositions, then hands the old
 * rectangle to ChildrenFollow. From there ParentRectChanged walks down the tree and stops at each
 * branch whose rectangle came out unchanged.
 */
#include "platform/RectTransform.h"

#include "platform/GameObject.h"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform().Parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRectOrEmpty() const {
    const RectTransform* p = ParentRect();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& parent) const {
    // Anchors 0 to 1 under a parent 200 wide with a sizeDelta_ of -20 give a width of 180; equal
    // anchors cancel the parent's size and leave sizeDelta_ alone.
    const Vec2 size = Mul(anchorMax_ - anchorMin_, parent.size()) + sizeDelta_;
    return Rect{Mul(pivot_, size) * -1.0f, size};
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    // For a parent spanning -100 to 100, both anchors at 1 put the reference at 100, while anchors
    // 0 to 1 with pivot 0.5 put it at 0.
    const Vec2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parent.min() + Mul(anchor, parent.size());
}

Rect RectTransform::rect() const {
    return RectIn(ParentRectOrEmpty());
}

Vec2 RectTransform::AnchoredPosition() const {
    return transform().LocalPosition().xy() - AnchorReference(ParentRectOrEmpty());
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Vec2 xy = AnchorReference(ParentRectOrEmpty()) + position;
    const Vec3 local = transform().LocalPosition();
    transform().SetLocalPosition({xy.x, xy.y, local.z});
}

template <class Change>
void RectTransform::ChangeKeepingAnchoredPosition(Change&& change) {
    // Both values are computed from the fields that change() alters, so they must be read before
    // it runs.
    const Rect oldRect = rect();
    const Vec2 anchored = AnchoredPosition();
    change();
    SetAnchoredPosition(anchored);
    ChildrenFollow(oldRect);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    ChangeKeepingAnchoredPosition([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vec2 v) {
    ChangeKeepingAnchoredPosition([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Setting both anchors in one change walks the children once and never exposes them to a
    // half-updated rectangle.
    ChangeKeepingAnchoredPosition([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vec2 v) {
    ChangeKeepingAnchoredPosition([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vec2 v) {
    ChangeKeepingAnchoredPosition([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vec2 parentSize = ParentRectOrEmpty().size();
    // Starting from the current value leaves the other axis as it was. For a width of 150 with
    // anchors 0 to 0.5 in a parent 200 wide, delta.x becomes 50.
    Vec2 delta = sizeDelta_;
    if (axis == Axis::Horizontal)
        delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(delta);
}

void RectTransform::SetParent(Transform* parent, bool worldPositionStays) {
    if (worldPositionStays) {
        // Read before the move, because rect() measures against whichever parent is current.
        const Vec2 size = rect().size();
        transform().SetParent(parent, true);
        // The parent rectangle is now the new one. Size and pivot stay the same, so the children
        // need no update.
        sizeDelta_ = size - Mul(anchorMax_ - anchorMin_, ParentRectOrEmpty().size());
        return;
    }
    const Rect oldRect = rect();
    const Vec2 anchored = AnchoredPosition();
    transform().SetParent(parent, false);
    SetAnchoredPosition(anchored);
    ChildrenFollow(oldRect);  // a stretched rect has taken the new parent's size
}

void RectTransform::ChildrenFollow(const Rect& oldRect) {
    const Rect newRect = rect();
    // Whole rectangles are compared, not just sizes: a new pivot moves the min corner at equal
    // size, and children are anchored from that corner.
    if (newRect == oldRect)
        return;
    for (Transform* child : transform().Children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>())
            rt->ParentRectChanged(oldRect, newRect);
}

// The anchored position is a function of the local position and the parent rect, so the old value is
// recomputed from the old parent rect instead of being stored: the walk down the tree allocates nothing.
void RectTransform::ParentRectChanged(const Rect& oldParent, const Rect& newParent) {
    // The parent has already changed, so rect() would give the new rectangle; the old one has to
    // come from oldParent.
    const Rect oldOwn = RectIn(oldParent);
    const Vec2 anchored = transform().LocalPosition().xy() - AnchorReference(oldParent);
    const Vec2 xy = AnchorReference(newParent) + anchored;
    const Vec3 local = transform().LocalPosition();
    transform().SetLocalPosition({xy.x, xy.y, local.z});
    const Rect newOwn = RectIn(newParent);
    if (newOwn == oldOwn)
        return;
    for (Transform* child : transform().Children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>())
            rt->ParentRectChanged(oldOwn, newOwn);
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    const Rect r = rect();
    corners[0] = transform().TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = transform().TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = transform().TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = transform().TransformPoint({r.xMax(), r.yMin(), 0});
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    const Vec3 scale = transform().LossyScale();
    // Checked before the inverse transform, since a zero scale cannot be undone.
    if (scale.x == 0 || scale.y == 0)
        return false;
    const Vec3 local = transform().InverseTransformPoint({world.x, world.y, 0});
    return rect().Contains(local.xy());
}

}  // namespace engine
