#pragma once
// A weak handle to a scene object: a slot index and generation in the owning scene. It reads empty
// once the object has been destroyed, even if the slot has been reused since.
#include <cstdint>

namespace engine {

class GameObject;
class Scene;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Scene* scene, uint32_t index, uint32_t generation)
        : scene_(scene), index_(index), generation_(generation) {}

    GameObject* Get() const;
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef&) const = default;
    void Reset() { *this = ObjectRef{}; }

private:
    friend class Scene;
    Scene* scene_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
