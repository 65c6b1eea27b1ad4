#include "run/NpcController.h"

#include "core/GameEvents.h"
#include "platform/Animator.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {
constexpr float kRunSpeed = 50;
constexpr float kWalkSpeed = 25;
constexpr float kLeftBound = -130;
}  // namespace

void NpcController::OnStart() {
    if (auto* hub = GameEvents::instance) {
        hub->onFreeze.Subscribe<&NpcController::OnMovementStop>(this);
        hub->onUnFreeze.Subscribe<&NpcController::OnMovementStart>(this);
        hub->onBargainStart.Subscribe<&NpcController::BargStart>(this);
        hub->onBargainStop.Subscribe<&NpcController::BargEnd>(this);
    }
}

void NpcController::OnEnable() {
    if (anim)
        anim->SetFloat("Offset", scene().random().Value());
    auto* hub = GameEvents::instance;
    speed = hub && hub->movement ? kRunSpeed : kWalkSpeed;
    // A copy made in the pool's parking spot (x = -100) is not on the street and must not listen.
    if (hub && !onStreet && transform().Position().x > 0) {
        hub->onMovementStart.Subscribe<&NpcController::ActiveMovement>(this);
        hub->onMovementStop.Subscribe<&NpcController::ActiveMovementStop>(this);
        onStreet = true;
    }
}

void NpcController::OnDisable() {
    if (auto* hub = GameEvents::instance; hub && onStreet) {
        hub->onMovementStart.Unsubscribe<&NpcController::ActiveMovement>(this);
        hub->onMovementStop.Unsubscribe<&NpcController::ActiveMovementStop>(this);
    }
    onStreet = false;
}

void NpcController::OnDestroy() {
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onFreeze.Unsubscribe<&NpcController::OnMovementStop>(this);
        hub->onUnFreeze.Unsubscribe<&NpcController::OnMovementStart>(this);
        hub->onBargainStart.Unsubscribe<&NpcController::BargStart>(this);
        hub->onBargainStop.Unsubscribe<&NpcController::BargEnd>(this);
    }
}

void NpcController::OnUpdate() {
    if (!GameEvents::instance || GameEvents::instance->freeze)
        return;
    if (transform().Position().x > kLeftBound)
        transform().Translate({-speed * Time().deltaTime(), 0, 0});
    else
        gameObject().SetActive(false);  // back to the pool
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
void NpcController::ActiveMovement() {
    speed = kRunSpeed;
}
void NpcController::ActiveMovementStop() {
    speed = kWalkSpeed;
}
