#pragma once
// A coin on the street. It moves with the front street layer (not with the run flag), so it stops
// the moment the ground stops, and returns to the pool past its left bound or when picked up.
#include "platform/Component.h"

class Coin : public engine::Component {
public:
    static constexpr float CamBound = -250;
    float MOVE_SPEED = 20;

    void OnUpdate() override;
};
