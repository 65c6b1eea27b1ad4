/*
 * Gives a component its view of the world by forwarding through object_ to the object, its scene
 * and the routine scheduler. object_ starts out null, so none of this works from a derived class's
 * constructor; OnCreate is the earliest hook for it.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}
Scene& Component::scene() const {
    return object_->scene();
}
const FrameClock& Component::Time() const {
    return object_->scene().clock();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    // Stored before the scene is told, so code run by the delivery already reads the new value.
    enabled_ = value;
    object_->scene().DeliverEnableState(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_->ActiveInHierarchy() || object_->IsDestroyPending()) {
        Log::Warning("Cannot start a timed routine on \"" + object_->name + "\": the object is not active");
        return {};  // the Routine destructor frees the unstarted coroutine
    }
    Scene& s = object_->scene();
    return s.routines().Start(*this, std::move(routine), s.clock().frameCount());
}

void Component::StopRoutine(RoutineHandle& handle) {
    object_->scene().routines().Stop(handle);
    // Clears the caller's own handle; copies held elsewhere keep their value.
    handle = {};
}

void Component::StopAllRoutines() {
    object_->scene().routines().StopOwnedBy(*this);
}

}  // namespace engine
