#include "run/NpcController.h"

#include "core/GameEvents.h"
#include "platform/Animator.h"
#include "platform/Scene.h"

void NpcController::OnStart() {
    if (auto* hub = GameEvents::instance) {
        hub->onFreeze.Subscribe<&NpcController::OnMovementStop>(this);
        hub->onUnFreeze.Subscribe<&NpcController::OnMovementStart>(this);
        hub->onBargainStart.Subscribe<&NpcController::BargStart>(this);
        hub->onBargainStop.Subscribe<&NpcController::BargEnd>(this);
    }
}

void NpcController::OnEnable() {
    // A random start offset, so that pedestrians of one kind do not walk in step.
    if (anim)
        anim->SetFloat("Offset", scene().random().Value());
    // Parked copies keep hearing the freeze events, and the animator keeps what they set while the
    // object is off: a copy parked while the inventory closed (which raises onFreeze) would walk the
    // street in its standing pose. Placed on the street, it stands only if the world does.
    SetStop(GameEvents::instance && GameEvents::instance->freeze);
    StreetActor::OnEnable();
}

void NpcController::OnDestroy() {
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onFreeze.Unsubscribe<&NpcController::OnMovementStop>(this);
        hub->onUnFreeze.Unsubscribe<&NpcController::OnMovementStart>(this);
        hub->onBargainStart.Unsubscribe<&NpcController::BargStart>(this);
        hub->onBargainStop.Unsubscribe<&NpcController::BargEnd>(this);
    }
}

void NpcController::SetStop(bool value) {
    if (anim)
        anim->SetBool("NPCStop", value);
}

void NpcController::OnMovementStop() {
    SetStop(true);
}
void NpcController::OnMovementStart() {
    SetStop(false);
}
void NpcController::BargStart() {
    SetStop(true);
}
void NpcController::BargEnd() {
    SetStop(false);
}
