/*
 * Derives world placement by walking up the parent chain, and turns world values back into local
 * ones when they are set. Each level applies scale, then rotation, then translation, and the
 * inverse undoes them in the opposite order, starting at the root. World rotation is the sum of
 * the angles along the chain and world scale the product of the scales. Parent pointers and child
 * lists are changed together, so both directions of the tree agree.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace engine {

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Local (1, 0) under scale 2, rotation 90 and position (5, 0) becomes (2, 0), then (0, 2), then
// (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent_) {
        Vec2 xy = Rotate({p.x * t->localScale_.x, p.y * t->localScale_.y}, t->localRotationZ_);
        p = {xy.x + t->localPosition_.x, xy.y + t->localPosition_.y,
             p.z * t->localScale_.z + t->localPosition_.z};
    }
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p -= localPosition_;
    Vec2 xy = Rotate({p.x, p.y}, -localRotationZ_);
    // A zero scale cannot be undone, so that axis maps to 0 instead of infinity.
    auto safeDiv = [](float v, float s) {
        return s == 0 ? 0.0f : v / s;
    };
    return {safeDiv(xy.x, localScale_.x), safeDiv(xy.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Vec3 Transform::Position() const {
    // localPosition_ is already in the parent's space, so the parent maps it, not this transform.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::RotationZ() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->parent_)
        r += t->localRotationZ_;
    return r;
}

void Transform::SetRotationZ(float degrees) {
    localRotationZ_ = degrees - (parent_ ? parent_->RotationZ() : 0.0f);
}

Vec3 Transform::LossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Transform* t = this; t; t = t->parent_)
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    if (axis.x != 0 || axis.y != 0) {
        Log::Warning("RotateAround: only the z axis turns a 2D scene; the call on \"" + owner_->name +
                     "\" uses the z component only");
    }
    if (axis.z == 0)
        return;
    // Only the sign of axis.z counts, not its length: (0, 0, -2) with 90 degrees turns by -90.
    const float angle = axis.z > 0 ? degrees : -degrees;
    Vec3 world = Position();
    Vec2 rel = Rotate({world.x - point.x, world.y - point.y}, angle);
    SetPosition({point.x + rel.x, point.y + rel.y, world.z});
    localRotationZ_ += angle;
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("SetParent: \"" + owner_->name + "\" cannot become a child of its own descendant");
            return;
        }
    }
    // Read before detaching, because afterwards the old parent chain can no longer be reached from
    // here.
    const Vec3 worldPos = Position();
    const float worldRot = RotationZ();
    const Vec3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        // Solved against the new parent: world x 10 under an unrotated root at x 4 with scale 2
        // becomes local x 3.
        SetPosition(worldPos);
        SetRotationZ(worldRot);
        const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float v, float s) {
            return s == 0 ? v : v / s;
        };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    owner_->OnHierarchyChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error("GetChild: index " + std::to_string(index) + " out of range on \"" + owner_->name +
                   "\" (" + std::to_string(ChildCount()) + " children)");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return owner_->RootIndex();
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->SetRootIndex(index);
        return;
    }
    auto& sib = parent_->children_;
    // Taken out first, so the index counts places among the other siblings: moving A in [A, B, C]
    // to 1 gives [B, A, C].
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // For a child the size is one too many once it has been taken out, and SetSiblingIndex clamps
    // it to the end.
    SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 1 << 30);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other)
            return true;
    return false;
}

Transform* Transform::Find(const char* childName) const {
    for (Transform* c : children_)
        if (c->owner_->name == childName)
            return c;
    return nullptr;
}

}  // namespace engine
