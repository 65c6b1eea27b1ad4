/*
 * Picks a speed on enabling, lets the hub's movement events switch it, and applies it each
 * unfrozen frame until the object passes the left bound and deactivates itself. The onStreet flag
 * pairs each subscription with one removal, however often the object is reused.
 */
#include "run/StreetActor.h"

#include "core/GameEvents.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"

namespace {
constexpr float kLeftBound = -130;
}  // namespace

void StreetActor::OnEnable() {
    auto* hub = GameEvents::instance;
    // Read from the hub's flag because an object enabled in mid-run has missed the start event.
    speed = hub && hub->movement ? RunSpeed() : IdleSpeed();
    // A copy made in the pool's parking spot (x = -100) is not on the street and must not listen.
    if (hub && !onStreet && transform().Position().x > 0) {
        hub->onMovementStart.Subscribe<&StreetActor::ActiveMovement>(this);
        hub->onMovementStop.Subscribe<&StreetActor::ActiveMovementStop>(this);
        onStreet = true;
    }
}

void StreetActor::OnDisable() {
    if (auto* hub = GameEvents::instance; hub && onStreet) {
        hub->onMovementStart.Unsubscribe<&StreetActor::ActiveMovement>(this);
        hub->onMovementStop.Unsubscribe<&StreetActor::ActiveMovementStop>(this);
    }
    onStreet = false;
}

void StreetActor::OnUpdate() {
    if (!GameEvents::instance || GameEvents::instance->freeze)
        return;
    if (transform().Position().x > kLeftBound)
        transform().Translate({-speed * Time().deltaTime(), 0, 0});
    else
        gameObject().SetActive(false);  // back to the pool
}

void StreetActor::ActiveMovement() {
    speed = RunSpeed();
}

void StreetActor::ActiveMovementStop() {
    speed = IdleSpeed();
}
