/*
 * Runs a chain: Move picks a direction at random, a one-second bob or pause follows, and its end
 * calls Move again. The zone counter decides whether a bob is allowed or a pause takes its place.
 */
#include "run/Wigle.h"

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace {
constexpr engine::Vec3 kHome{104, -24, 0};
constexpr float kStepHeight = 10;
constexpr float kStepSeconds = 1;
constexpr double kPauseSeconds = 1;
}  // namespace

void Wigle::OnEnable() {
    transform().SetPosition(kHome);
    Move();
}

void Wigle::OnStart() {
    if (auto* hub = GameEvents::instance) {
        hub->onUnFreeze.Subscribe<&Wigle::OnStartHandler>(this);
        hub->onBargainStart.Subscribe<&Wigle::OnStartHandler>(this);
    }
}

void Wigle::OnDestroy() {
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onUnFreeze.Unsubscribe<&Wigle::OnStartHandler>(this);
        hub->onBargainStart.Unsubscribe<&Wigle::OnStartHandler>(this);
    }
}

void Wigle::OnDisable() {
    scene().tweens().KillAll(gameObject(), false);
}

void Wigle::OnStartHandler() {
    Move();
}

void Wigle::Move() {
    const GameEvents* hub = GameEvents::instance;
    // Checked only between steps, so a bob already under way is not cut short by this test.
    if (!hub || hub->freeze || hub->blockInput)
        return;  // the chain ends here
    if (scene().random().Range(1, 3) == 1)
        MoveUp();
    else
        MoveDown();
}

void Wigle::MoveUp() {
    // The zone stays between -2 and 0. From 0, two moves down reach -2, and a third turns into a
    // pause.
    if (zone >= 0) {
        Stay();
        return;
    }
    ++zone;
    Bob(kStepHeight);
}

void Wigle::MoveDown() {
    if (zone < -1) {
        Stay();
        return;
    }
    --zone;
    Bob(-kStepHeight);
}

void Wigle::Bob(float dy) {
    scene().tweens().MoveY(transform(), dy, kStepSeconds).SetRelative().OnComplete([this] { Move(); });
}

void Wigle::Stay() {
    // On a disabled object no pause is started, so the chain ends here.
    if (IsActiveAndEnabled())
        StartRoutine(WaitAndMove());
}

engine::Routine Wigle::WaitAndMove() {
    co_await engine::Wait(kPauseSeconds);
    Move();
}
