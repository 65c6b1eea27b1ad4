/*
 * Hands UIHandler a target and a duration on each movement event, so that it slides the line
 * between two places recorded at start.
 */
#include "run/PathLine.h"

#include "core/GameEvents.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Wired.h"

namespace {
constexpr float kRollSeconds = 1;
}  // namespace

void PathLine::OnStart() {
    // Both places are world positions read once, so moving EndP later has no effect. Without EndP,
    // the value already in EndPos is the target.
    StartPos = transform().Position().xy();
    if (EndP)
        EndPos = EndP->Position().xy();
    if (auto* hub = GameEvents::instance) {
        hub->onMovementStart.Subscribe<&PathLine::RollIn>(this);
        hub->onMovementStop.Subscribe<&PathLine::RollOut>(this);
    }
}

void PathLine::OnDestroy() {
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onMovementStart.Unsubscribe<&PathLine::RollIn>(this);
        hub->onMovementStop.Unsubscribe<&PathLine::RollOut>(this);
    }
}

void PathLine::RollIn() {
    if (engine::Wired(UIHandler::instance, "UIHandler.instance", "scene/Hud.cpp"))
        UIHandler::instance->RolInCustom(EndPos, &transform(), kRollSeconds);
}

void PathLine::RollOut() {
    if (engine::Wired(UIHandler::instance, "UIHandler.instance", "scene/Hud.cpp"))
        UIHandler::instance->RolOut(&transform(), {StartPos.x, StartPos.y, 0}, kRollSeconds);
    // Outside the check above, so the dot goes back even when there is no UIHandler to roll the
    // line.
    Restart();
}

void PathLine::Restart() {
    if (greenDot)
        greenDot->SetLocalPosition({2, 0, 0});
}
