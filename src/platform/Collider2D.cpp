#include "platform/Collider2D.h"

#include <cmath>

#include "platform/Contacts.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace engine {

Box2D Collider2D::WorldBox() const {
    const Transform& t = transform();
    const Vec3 scale = t.LossyScale();
    const Vec3 origin = t.Position();
    const Vec2 center{origin.x + offset.x * scale.x, origin.y + offset.y * scale.y};
    // A mirrored object (negative scale) keeps a box of the same extent.
    const Vec2 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
    return {center - half, center + half};
}

void Collider2D::OnEnable() {
    scene().contacts().Register(*this);
}

void Collider2D::OnDisable() {
    scene().contacts().Unregister(*this);
}

}  // namespace engine
