/*
 * Swings the picture's local y around its resting height with an endless tween while enabled, and
 * holds that tween during a freeze.
 */
#include "run/StandSway.h"

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

void StandSway::OnEnable() {
    if (!hasRest) {
        restY = transform().LocalPosition().y;
        hasRest = true;
    }
    engine::Vec3 p = transform().LocalPosition();
    // The yoyo runs between its starting height and its target, so starting low centres it: restY
    // 4 swings from 2.5 to 5.5.
    p.y = restY - amplitude;
    transform().SetLocalPosition(p);
    sway = scene()
               .tweens()
               .MoveLocalY(transform(), restY + amplitude, halfPeriod)
               .SetEase(engine::Ease::InOutSine)
               .SetLoops(-1, engine::LoopType::Yoyo);
}

void StandSway::OnDisable() {
    scene().tweens().KillAll(gameObject(), false);
    engine::Vec3 p = transform().LocalPosition();
    p.y = restY;
    transform().SetLocalPosition(p);
}

void StandSway::OnUpdate() {
    const GameEvents* hub = GameEvents::instance;
    // Polled each update; without a hub the sway counts as unfrozen.
    const bool frozen = hub && hub->freeze;
    if (frozen && sway.IsPlaying())
        sway.Pause();
    else if (!frozen && sway.IsActive() && !sway.IsPlaying())
        sway.Play();
}
