#pragma once
// A pedestrian (every one is a trader). It walks left, faster while the hero runs, and returns to the
// pool once past the left bound. It hears about run starts and stops only while out on the street.
#include "run/StreetActor.h"

namespace engine {
class Animator;
}

class NpcController : public StreetActor {
public:
    engine::Animator* anim = nullptr;

    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    float RunSpeed() const override { return 50; }
    float IdleSpeed() const override { return 25; }

private:
    void OnMovementStop();
    void OnMovementStart();
    void BargStart();
    void BargEnd();
    void SetStop(bool value);
};
