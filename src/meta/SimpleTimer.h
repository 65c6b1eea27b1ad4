#pragma once
// The energy timer: one endless routine that drains a unit every timeRemaining seconds of a run
// (with the circle showing what is left of the unit being spent) and regenerates one unit every
// EnergyTimeRestore idle seconds. All its waits are game time, so a pause or a frozen world holds it.
#include "core/StartOrder.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace engine {
class Image;
}

class SimpleTimer : public engine::Component {
public:
    engine::Image* Circle = nullptr;  // fill 0..1: what is left of the unit being spent
    engine::RoutineHandle timer;
    int timeRemaining = 20;  // seconds one unit lasts on a run

    // Ends the run: energy -1 becomes 0, the circle empties, onMovementStop is raised.
    void ResetTimer();
    // Takes the unit whose time is up; the unit taken at 0 ends the run.
    void DepleteEnergy();
    // Whole idle seconds until the next unit is regenerated, counting the second under way as a
    // whole one (what a countdown shows); negative when no unit ever comes (a restore time of 0 or
    // less). Idle time stands still during a run, so this does too.
    int SecondsToNextUnit() const;

    // Before the hero, so that "movement" is already set when he decides to show his run.
    int StartOrder() const override { return StartOrder::EnergyTimer; }
    void OnStart() override;
    void OnDestroy() override;

private:
    int idleSeconds = 0;  // of the routine: runs do not reset it, only a regenerated unit

    void OnMovementStart();
    engine::Routine StartTimer();
    void SetFill(float amount);
    float Fill() const;
};
