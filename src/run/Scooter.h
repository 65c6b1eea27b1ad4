#pragma once
// A scooter (or the special storm's obstacle). It rides left at fullSpeed while the hero runs and 25
// slower otherwise, and returns to the pool once past the left bound. It hears about run starts and
// stops only while out on the street.
#include "run/StreetActor.h"

namespace engine {
class Animator;
}

class Scooter : public StreetActor {
public:
    float fullSpeed = 60;
    engine::Animator* anim = nullptr;  // may be empty

    void OnStart() override;
    void OnDestroy() override;

protected:
    float RunSpeed() const override { return fullSpeed; }
    float IdleSpeed() const override { return fullSpeed - 25; }

private:
    void OnMovementStart();
    void OnMovementStop();
    void BargStart();
    void BargEnd();
    void SetStop(bool value);
};
