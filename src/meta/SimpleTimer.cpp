/*
 * Runs one coroutine that switches between two modes on the hub's timerActive flag. The
 * movement-start event sets the flag and fills the circle; the routine then counts a unit down and
 * calls DepleteEnergy, which goes on to ResetTimer when the energy reads -1. ResetTimer clears the
 * flag, so the routine's next pass goes back to counting idle seconds.
 */
#include "meta/SimpleTimer.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "meta/EnergyUI.h"
#include "meta/UIHandler.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Wired.h"

namespace {
// The HUD's energy gauge; nullptr, with the missing link logged, when it is not wired.
EnergyUI* Gauge() {
    UIHandler* ui = UIHandler::instance;
    if (!engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp") ||
        !engine::Wired(ui->energyUI, "UIHandler.energyUI", "scene/Hud.cpp"))
        return nullptr;
    return ui->energyUI;
}
}  // namespace

void SimpleTimer::SetFill(float amount) {
    if (Circle)
        Circle->SetFillAmount(amount);
}

float SimpleTimer::Fill() const {
    return Circle ? Circle->FillAmount() : 0.0f;
}

void SimpleTimer::ResetTimer() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    // The -1 marks a unit taken at 0; it is put back so that the marker does not outlast the run.
    if (hub->energy == -1)
        hub->energy = 0;
    SetFill(0);
    hub->MovementStop();
    hub->movement = false;
    hub->timerActive = false;
}

void SimpleTimer::DepleteEnergy() {
    // Filled first, for the next unit: if the run ends below, ResetTimer must have the last word
    // and empty the circle.
    SetFill(1);
    engine::Log::Info("Removing enrgy");
    if (EnergyUI* gauge = Gauge())
        gauge->RemoveOneEnergy();
    if (GameEvents::instance && GameEvents::instance->energy == -1)
        ResetTimer();
}

int SimpleTimer::SecondsToNextUnit() const {
    const GameEvents* hub = GameEvents::instance;
    if (!hub || hub->EnergyTimeRestore <= 0)
        return -1;
    // A restore time of 60 with 12 idle seconds counted gives 48; the floor holds when the restore
    // time drops below the count.
    return std::max(0, hub->EnergyTimeRestore - idleSeconds);
}

void SimpleTimer::OnMovementStart() {
    GameEvents* hub = GameEvents::instance;
    // A repeated start during a run must not refill the circle, or it would show more than the
    // countdown has left.
    if (hub->movement)
        return;
    SetFill(1);
    hub->movement = true;
    hub->timerActive = true;
}

engine::Routine SimpleTimer::StartTimer() {
    idleSeconds = 0;
    for (;;) {
        GameEvents* hub = GameEvents::instance;
        if (!hub) {
            engine::Log::Warning("SimpleTimer: the GameEvents hub is gone; the energy timer stops");
            co_return;
        }
        if (!hub->timerActive) {
            co_await engine::Wait(1.0);
            ++idleSeconds;
            // Compared after counting, so a restore time of 0 or less never matches.
            if (GameEvents::instance && idleSeconds == GameEvents::instance->EnergyTimeRestore) {
                if (EnergyUI* gauge = Gauge())
                    gauge->AddOneEnergy();
                idleSeconds = 0;
            }
            continue;
        }
        // The unit's length is read once; a purchase during it only shrinks the remaining steps.
        int countdown = timeRemaining;
        while (countdown > 0) {
            while (GameEvents::instance && GameEvents::instance->freeze)
                co_await engine::Wait(1.0);
            // Checked after the freeze wait, because the run may have ended meanwhile. A run that
            // ends mid-unit leaves here and is not charged for that unit.
            if (!GameEvents::instance || !GameEvents::instance->timerActive)
                break;
            co_await engine::Wait(1.0);
            // With 20 seconds per unit each step takes 0.05, so a full circle empties as the
            // countdown reaches 0.
            SetFill(Fill() - 1.0f / static_cast<float>(timeRemaining));
            --countdown;
        }
        if (GameEvents::instance && GameEvents::instance->timerActive)
            DepleteEnergy();
    }
}

void SimpleTimer::OnStart() {
    // Without the hub the energy timer does not run.
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    timer = StartRoutine(StartTimer());
    hub->onMovementStart.Subscribe<&SimpleTimer::OnMovementStart>(this);
}

void SimpleTimer::OnDestroy() {
    if (auto* hub = GameEvents::instance; hub && HasStarted())
        hub->onMovementStart.Unsubscribe<&SimpleTimer::OnMovementStart>(this);
}
