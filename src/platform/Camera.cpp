/*
 * Converts between world points and window pixels through a fraction of the visible area, 0.5
 * being the camera's own position; the two directions undo each other in x and y, while depth is
 * dropped.
 */
#include "platform/Camera.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace engine {

float Camera::PixelWidth() const {
    return Canvas::kReferenceResolution.x * scene().input().ScreenScale();
}

float Camera::PixelHeight() const {
    return Canvas::kReferenceResolution.y * scene().input().ScreenScale();
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 view = ViewSize();
    const Vec3 eye = transform().Position();
    // At the default size, a point 28 units above the eye gives v = 28 / 112 + 0.5 = 0.75.
    const float u = (world.x - eye.x) / view.x + 0.5f;
    const float v = (world.y - eye.y) / view.y + 0.5f;
    return {u * PixelWidth(), v * PixelHeight()};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec2 view = ViewSize();
    const Vec3 eye = transform().Position();
    return {eye.x + (screen.x / PixelWidth() - 0.5f) * view.x,
            eye.y + (screen.y / PixelHeight() - 0.5f) * view.y, 0};
}

}  // namespace engine
