#pragma once
// A scooter (or the special storm's obstacle). It rides left at fullSpeed while the hero runs and 25
// slower otherwise, and returns to the pool once past the left bound. It hears about run starts and
// stops only while out on the street.
#include "platform/Component.h"

namespace engine {
class Animator;
}

class Scooter : public engine::Component {
public:
    float fullSpeed = 60;
    engine::Animator* anim = nullptr;  // may be empty

    float Speed() const { return speed; }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnMovementStart();
    void OnMovementStop();
    void BargStart();
    void BargEnd();
    void ActiveMovement();
    void ActiveMovementStop();
    void SetStop(bool value);

    float speed = 0;
    bool onStreet = false;  // subscribed to the run start and stop
};
