#pragma once
// The gentle up-and-down of a stand's picture. Only the picture sways, a little either side of where it
// hangs: the stand's body, the part the hero meets, stays in the lane the route placed it in. The sway
// stands still with the world.
#include "platform/Component.h"
#include "platform/Tween.h"

class StandSway : public engine::Component {
public:
    float amplitude = 1.5f;  // world units either side of the picture's place
    float halfPeriod = 0.6f;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    float restY = 0;
    bool hasRest = false;
    engine::TweenHandle sway;
};
