#pragma once
// A scenery layer that scrolls left during a run and, once past its bound, jumps back to a fixed point.
#include "platform/Component.h"

namespace engine {
class Transform;
}

class ParalaxAlternative : public engine::Component {
public:
    engine::Transform* teleportPoint = nullptr;
    float CamBound = -300;
    float MOVE_SPEED = 20;
    bool movement = false;  // true while a run is under way

    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void OnMovementStart();
    void OnMovementStop();
};
