#pragma once
// What pedestrians and scooters share: walking left at the run's pace or the idle pace, hearing
// about run starts and stops only while out on the street, and going back to the pool past the left
// bound. The two differ only in their speeds and in how they show a freeze and a bargain.
#include "platform/Component.h"

class StreetActor : public engine::Component {
public:
    float Speed() const { return speed; }

    // The subclass may do its own enabling first (the pedestrians' animation offset), then call these.
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

protected:
    virtual float RunSpeed() const = 0;   // while the hero runs
    virtual float IdleSpeed() const = 0;  // otherwise

    float speed = 0;

private:
    void ActiveMovement();
    void ActiveMovementStop();

    bool onStreet = false;  // subscribed to the run start and stop
};
