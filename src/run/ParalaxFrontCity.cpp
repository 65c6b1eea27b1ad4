#include "run/ParalaxFrontCity.h"

#include <cmath>

#include "core/GameEvents.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"
#include "platform/Wired.h"

namespace {
// Two tiles overlap by this much, so no seam shows where one ends and the next begins.
constexpr float kOverlap = 10;
}  // namespace

void ParalaxFrontCity::OnStart() {
    if (auto* hub = GameEvents::instance) {
        hub->onMovementStart.Subscribe<&ParalaxFrontCity::OnMovementStart>(this);
        hub->onMovementStop.Subscribe<&ParalaxFrontCity::OnMovementStop>(this);
    }
    // Without a width there is nothing sensible to wrap by; the layer then scrolls without wrapping.
    length = 0;
    if (!engine::Wired(trans, "ParalaxFrontCity.trans", "scene/Street.cpp"))
        return;
    const engine::SpriteRenderer* renderer = trans->gameObject().GetComponent<engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite) {
        engine::Log::Warning("ParalaxFrontCity: no sprite to measure on " + gameObject().name);
        return;
    }
    const float width = renderer->sprite->WorldSize().x * std::fabs(trans->LossyScale().x);
    length = 2 * width - kOverlap;
}

void ParalaxFrontCity::OnDestroy() {
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onMovementStart.Unsubscribe<&ParalaxFrontCity::OnMovementStart>(this);
        hub->onMovementStop.Unsubscribe<&ParalaxFrontCity::OnMovementStop>(this);
    }
}

void ParalaxFrontCity::OnMovementStart() {
    movement = true;
}

void ParalaxFrontCity::OnMovementStop() {
    movement = false;
}

void ParalaxFrontCity::OnUpdate() {
    if (!GameEvents::instance || GameEvents::instance->freeze || !movement)
        return;
    engine::Vec3 p = transform().Position();
    p.x -= MOVE_SPEED * Time().deltaTime();
    // The overshoot past the bound is kept, so the tiles never drift apart.
    if (p.x < CamBound)
        p.x += length;
    transform().SetPosition(p);
}
