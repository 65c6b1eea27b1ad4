/*
 * Shifts the layer by speed times frame time while the movement flag is set; the hub's start and
 * stop events, subscribed in OnStart, drive that flag. A freeze halts the layer without touching
 * the flag.
 */
#include "run/ParalaxAlternative.h"

#include "core/GameEvents.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"

void ParalaxAlternative::OnStart() {
    if (auto* hub = GameEvents::instance) {
        hub->onMovementStart.Subscribe<&ParalaxAlternative::OnMovementStart>(this);
        hub->onMovementStop.Subscribe<&ParalaxAlternative::OnMovementStop>(this);
    }
}

void ParalaxAlternative::OnDestroy() {
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onMovementStart.Unsubscribe<&ParalaxAlternative::OnMovementStart>(this);
        hub->onMovementStop.Unsubscribe<&ParalaxAlternative::OnMovementStop>(this);
    }
}

void ParalaxAlternative::OnMovementStart() {
    movement = true;
}

void ParalaxAlternative::OnMovementStop() {
    movement = false;
}

void ParalaxAlternative::OnUpdate() {
    if (!GameEvents::instance || GameEvents::instance->freeze || !movement)
        return;
    engine::Vec3 p = transform().Position();
    p.x -= MOVE_SPEED * Time().deltaTime();
    // The jump takes the point's whole position, so y and z change too and the overshoot is
    // dropped. Without a point the layer keeps scrolling.
    if (p.x < CamBound && teleportPoint)
        p = teleportPoint->Position();
    transform().SetPosition(p);
}
