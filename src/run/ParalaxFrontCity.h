#pragma once
// A scenery layer that scrolls left during a run and, once past its bound, moves forward by its own
// length (twice its sprite's width, minus a small overlap) so that two copies tile the street.
#include "platform/Component.h"

namespace engine {
class Transform;
}

class ParalaxFrontCity : public engine::Component {
public:
    float CamBound = -300;
    float MOVE_SPEED = 20;
    engine::Transform* trans = nullptr;  // its sprite renderer gives the layer's width
    // True while a run is under way; the coins read the ground layer's flag to know the street moves.
    bool movement = false;

    float Length() const { return length; }

    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void OnMovementStart();
    void OnMovementStop();

    float length = 0;
};
