#pragma once
// Shakes the camera it sits on. Every shake ends with the camera back at its resting place
// (0, 0, -10), whatever it was before, so overlapping shakes can never leave it off-centre.
#include "platform/Component.h"
#include "platform/Routine.h"

class CameraEffect : public engine::Component {
public:
    // Starts one shake routine per call; several may run at once.
    void Shake(float duration, float magnitude);
    engine::Routine StartShake(float duration, float magnitude);
};
