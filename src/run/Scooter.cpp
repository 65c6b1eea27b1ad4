#include "run/Scooter.h"

#include "core/GameEvents.h"
#include "platform/Animator.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"

namespace {
constexpr float kIdleSlowdown = 25;
constexpr float kLeftBound = -130;
}  // namespace

void Scooter::OnStart() {
    if (auto* hub = GameEvents::instance) {
        hub->onFreeze.Subscribe<&Scooter::OnMovementStart>(this);
        hub->onUnFreeze.Subscribe<&Scooter::OnMovementStop>(this);
        hub->onBargainStart.Subscribe<&Scooter::BargStart>(this);
        hub->onBargainStop.Subscribe<&Scooter::BargEnd>(this);
    }
}

void Scooter::OnEnable() {
    auto* hub = GameEvents::instance;
    speed = hub && hub->movement ? fullSpeed : fullSpeed - kIdleSlowdown;
    // A copy made in the pool's parking spot (x = -100) is not on the street and must not listen.
    if (hub && !onStreet && transform().Position().x > 0) {
        hub->onMovementStart.Subscribe<&Scooter::ActiveMovement>(this);
        hub->onMovementStop.Subscribe<&Scooter::ActiveMovementStop>(this);
        onStreet = true;
    }
}

void Scooter::OnDisable() {
    if (auto* hub = GameEvents::instance; hub && onStreet) {
        hub->onMovementStart.Unsubscribe<&Scooter::ActiveMovement>(this);
        hub->onMovementStop.Unsubscribe<&Scooter::ActiveMovementStop>(this);
    }
    onStreet = false;
}

void Scooter::OnDestroy() {
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onFreeze.Unsubscribe<&Scooter::OnMovementStart>(this);
        hub->onUnFreeze.Unsubscribe<&Scooter::OnMovementStop>(this);
        hub->onBargainStart.Unsubscribe<&Scooter::BargStart>(this);
        hub->onBargainStop.Unsubscribe<&Scooter::BargEnd>(this);
    }
}

void Scooter::OnUpdate() {
    if (!GameEvents::instance || GameEvents::instance->freeze)
        return;
    if (transform().Position().x > kLeftBound)
        transform().Translate({-speed * Time().deltaTime(), 0, 0});
    else
        gameObject().SetActive(false);  // back to the pool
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
void Scooter::ActiveMovement() {
    speed = fullSpeed;
}
void Scooter::ActiveMovementStop() {
    speed = fullSpeed - kIdleSlowdown;
}
