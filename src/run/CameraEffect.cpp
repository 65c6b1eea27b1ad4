/*
 * Jolts the camera's local position at random for a set time, one routine per call, unless reduced
 * motion is on.
 */
#include "run/CameraEffect.h"

#include "meta/UIHandler.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {
// The camera's resting place; a shake never reads where the camera stood before it.
constexpr engine::Vec3 kOrigin{0, 0, -10};
}  // namespace

void CameraEffect::Shake(float duration, float magnitude) {
    if (UIHandler::ReduceMotion())
        return;
    StartRoutine(StartShake(duration, magnitude));
}

engine::Routine CameraEffect::StartShake(float duration, float magnitude) {
    float elapsed = 0;
    while (elapsed < duration) {
        const float x = scene().random().Range(-0.5f, 0.5f);
        const float y = scene().random().Range(-0.5f, 0.5f);
        // Offsets start from the fixed resting place, not the current position, so a magnitude of
        // 4 moves each axis by at most 2 units.
        transform().SetLocalPosition({x * magnitude, y * magnitude, kOrigin.z});
        elapsed += Time().deltaTime();
        co_await engine::NextFrame();
    }
    transform().SetLocalPosition(kOrigin);
}
