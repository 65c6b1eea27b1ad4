#pragma once
// Placement of a scene object in its parent's space: position, rotation about z (degrees) and scale.
// World values are derived on demand from the parent chain, so there is no cache to invalidate.
// The children list is the sibling order used by drawing, hit testing and "get child by index".
#include <vector>

#include "platform/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float LocalRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) { localRotationZ_ = degrees; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 Position() const;  // world position
    void SetPosition(Vec3 world);
    float RotationZ() const;  // world rotation about z, degrees
    void SetRotationZ(float degrees);
    Vec3 LossyScale() const;
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    // Maps a point of this transform's local space to world space and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Rotates the transform about a world point around an axis; only the z axis changes a 2D scene,
    // so any other axis is ignored with a log line.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);

    Transform* Parent() const { return parent_; }
    // worldPositionStays keeps the world placement (the local values are recomputed);
    // false keeps the local values, so the object jumps to the same place relative to the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // nullptr (and a log line) when out of range
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    Transform* Find(const char* childName) const;  // direct children only

private:
    friend class Scene;
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotationZ_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
