#pragma once
// Base of every behaviour attached to a scene object.
//
// Hook contracts (the scene calls them; game code never calls them directly):
//  OnCreate      once, when the object is first active in the scene (after the scene builder or a
//                template recipe has wired the fields). Publish static instances here.
//  OnEnable      each time the component becomes enabled while its object is active in the scene.
//  OnStart       once, before the component's first update, only while it is enabled and active.
//                Start order: StartOrder() ascending, then creation order. Subscribe to events here.
//  OnUpdate      every frame while started, enabled and active (after contacts, before routines).
//  OnLateUpdate  every frame after tweens, same conditions.
//  OnDisable     when the component stops being enabled-and-active (also before OnDestroy).
//                Unsubscribe here from events subscribed to in OnEnable.
//  OnDestroy     once, at the end of the frame in which the object was destroyed. Unsubscribe here
//                from events subscribed to in OnCreate or OnStart, whether or not they outlive it.
//  OnContact     a trigger overlap began between one of this object's colliders (own) and another.
//  OnFocus       the application gained (true) or lost (false) focus.
// Hooks must not delete objects directly: use Scene::Destroy, which is deferred to the end of frame.
#include <cstdint>

#include "platform/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider2D;
class FrameClock;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    const FrameClock& Time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    // Lower values start (and update) first; equal values keep creation order.
    virtual int StartOrder() const { return 0; }

    // Starts a timed routine owned by this component's object. It runs at once up to its first wait.
    // On an object that is not active in the scene nothing starts and a line is logged.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContact(Collider2D& /*own*/, Collider2D& /*other*/) {}
    virtual void OnFocus(bool /*hasFocus*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    uint64_t sequence_ = 0;  // creation order, for deterministic ordering
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable still owed
    bool destroyed_ = false;
};

}  // namespace engine
