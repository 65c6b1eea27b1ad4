#pragma once
// The rectangle of a user-interface object, laid over the object's Transform.
//
// The Transform's local position stays the one source of truth (tweens and SetParent move it); the
// anchored position is derived from it and written back into it:
//   anchor reference = parent rect min + lerp(anchorMin, anchorMax, pivot) * parent rect size
//   local position xy = anchor reference + anchored position
//   own size          = (anchorMax - anchorMin) * parent size + sizeDelta
//   own rect          = (-pivot * size, size), in the object's local space (the pivot is the origin)
// An object whose parent has no RectTransform measures against an empty parent rect at the parent's
// origin, so its anchored position is its local position and its size is its sizeDelta.
//
// As in the common engine, a child keeps its anchored position and sizeDelta when the rect of its
// parent changes (resize, new pivot or anchors): the child's local position follows, and so does its
// size when its anchors are stretched.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vec2 min, Vec2 size) : x(min.x), y(min.y), width(size.x), height(size.y) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Min edges inclusive, max edges exclusive, so two rects that share an edge never both contain a point.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect& o) const {
        return Vec2{x, y} == Vec2{o.x, o.y} && Vec2{width, height} == Vec2{o.width, o.height};
    }
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    explicit RectTransform(Vec2 sizeDelta) : sizeDelta_(sizeDelta) {}

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v);
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v);

    // The rectangle in the object's own local space.
    Rect rect() const;
    // Sets the size along one axis, keeping the anchors: sizeDelta absorbs what the anchors do not give.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    // Whether a world point lies inside the rectangle; rotation and scale of the chain are honoured.
    // A rectangle scaled to zero on either axis (a pop-up before it grows) contains nothing.
    bool ContainsWorldPoint(Vec2 world) const;

    // Re-parenting for user-interface objects, with the common engine's meaning. Keeping the world
    // placement also keeps the rectangle's size (sizeDelta absorbs the new parent's stretch); not
    // keeping it keeps the anchored position and sizeDelta, so the object takes the same place relative
    // to its new parent's rect. Transform::SetParent(parent, false) keeps the local position instead.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // The RectTransform of the parent object, if it has one.
    RectTransform* ParentRect() const;

private:
    Rect ParentRectOrEmpty() const;
    Rect RectIn(const Rect& parent) const;
    Vec2 AnchorReference(const Rect& parent) const;
    template <class Change>
    void ChangeKeepingAnchoredPosition(Change&& change);
    void ChildrenFollow(const Rect& oldRect);
    void ParentRectChanged(const Rect& oldParent, const Rect& newParent);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
