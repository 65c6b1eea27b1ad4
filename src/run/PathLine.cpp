#include "run/PathLine.h"

#include "core/GameEvents.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
constexpr float kRollSeconds = 1;
}  // namespace

void PathLine::OnStart() {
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
    if (UIHandler::instance)
        UIHandler::instance->RolInCustom(EndPos, &transform(), kRollSeconds);
    else
        engine::Log::Warning("PathLine: no HUD to roll the line in with");
}

void PathLine::RollOut() {
    if (UIHandler::instance)
        UIHandler::instance->RolOut(&transform(), {StartPos.x, StartPos.y, 0}, kRollSeconds);
    else
        engine::Log::Warning("PathLine: no HUD to roll the line out with");
    Restart();
}

void PathLine::Restart() {
    if (greenDot)
        greenDot->SetLocalPosition({2, 0, 0});
}
