#pragma once
// A pedestrian (every one is a trader). It walks left, faster while the hero runs, and returns to the
// pool once past the left bound. It hears about run starts and stops only while out on the street.
#include "platform/Component.h"

namespace engine {
class Animator;
}

class NpcController : public engine::Component {
public:
    engine::Animator* anim = nullptr;

    float Speed() const { return speed; }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnMovementStop();
    void OnMovementStart();
    void BargStart();
    void BargEnd();
    void ActiveMovement();
    void ActiveMovementStop();
    void SetStop(bool value);

    float speed = 25;
    bool onStreet = false;  // subscribed to the run start and stop
};
