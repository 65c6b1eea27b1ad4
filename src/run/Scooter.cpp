#include "run/Scooter.h"

#include "core/GameEvents.h"
#include "platform/Animator.h"

void Scooter::OnStart() {
    if (auto* hub = GameEvents::instance) {
        hub->onFreeze.Subscribe<&Scooter::OnMovementStart>(this);
        hub->onUnFreeze.Subscribe<&Scooter::OnMovementStop>(this);
        hub->onBargainStart.Subscribe<&Scooter::BargStart>(this);
        hub->onBargainStop.Subscribe<&Scooter::BargEnd>(this);
    }
}

void Scooter::OnDestroy() {
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onFreeze.Unsubscribe<&Scooter::OnMovementStart>(this);
        hub->onUnFreeze.Unsubscribe<&Scooter::OnMovementStop>(this);
        hub->onBargainStart.Unsubscribe<&Scooter::BargStart>(this);
        hub->onBargainStop.Unsubscribe<&Scooter::BargEnd>(this);
    }
}

void Scooter::SetStop(bool value) {
    if (anim)
        anim->SetBool("NPCStop", value);
}

// The freeze pair is wired the other way round from the pedestrians' (a freeze shows the riding
// animation, an unfreeze the stopped one); the bargain pair is what stops a scooter on screen.
void Scooter::OnMovementStart() {
    SetStop(false);
}
void Scooter::OnMovementStop() {
    SetStop(true);
}
void Scooter::BargStart() {
    SetStop(true);
}
void Scooter::BargEnd() {
    SetStop(false);
}
