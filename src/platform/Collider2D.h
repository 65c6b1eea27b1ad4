#pragma once
// An axis-aligned box trigger. Every collider in this game is a trigger: overlaps are reported to the
// components of both objects (Component::OnContact) by the scene's ContactSystem and nothing pushes
// anything apart.
//
// The world box follows the object's world position and lossy scale. Rotation is ignored: the game
// never turns a collider's object, and an axis-aligned test keeps the step cheap.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

struct Box2D {
    Vec2 min, max;
    // Touching edges do not count: the boxes must overlap by more than nothing on both axes.
    bool Overlaps(const Box2D& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(Vec2 size_, Vec2 offset_ = {}) : size(size_), offset(offset_) {}

    Vec2 size{1, 1};  // in the object's local units
    Vec2 offset{};    // box centre relative to the object's origin, local units
    bool isTrigger = true;

    Box2D WorldBox() const;

    // Registration follows "enabled and active in the scene"; a subclass must not take these over.
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class ContactSystem;
    uint32_t contactId_ = 0;  // non-zero while registered; fresh for every registration
};

}  // namespace engine
