#pragma once
// The world camera: orthographic, looking down -z from its transform's position. orthographicSize is
// half the visible height in world units; the width follows the 1280 x 720 aspect, so the default
// shows about 199 x 112 units.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 56;
    float aspect = 1280.0f / 720.0f;
    Color backgroundColor = Color::Black();

    Vec2 ViewSize() const { return {2 * orthographicSize * aspect, 2 * orthographicSize}; }
    // Size of the picture in window pixels (canvas size times the input system's screen scale).
    float PixelWidth() const;
    float PixelHeight() const;

    // Screen points are window pixels with the origin at the bottom left, y up.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;  // z is 0
};

}  // namespace engine
