#pragma once
// Cutting a bordered sprite into up to nine patches, so a panel stretched past its native size keeps
// its corners: corners stay at their native size, edges stretch along one axis, the centre both ways.
// When the rectangle is too small for two borders side by side, both borders shrink by the same
// factor (as the common engine does), so the patches never overlap.
#include "platform/Math.h"

namespace engine::sdl {

// Border widths in native pixels of the sprite: left, top, right, bottom (top measured from the top).
struct Border {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool IsZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

struct Patch {
    float srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // texels of the rasterised texture
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;          // place in the rectangle, 0..1 from the top left
};

// Whether a sprite with this border should be sliced for a rectangle of this size (canvas units).
bool WantsNineSlice(const Border& border, Vec2 nativeSize, Vec2 rectSize);

// Fills `out` and returns how many patches there are (empty ones are left out). textureSize is the
// rasterised texture in texels; the native size maps onto it as a whole.
int SliceNine(const Border& border, Vec2 nativeSize, Vec2 rectSize, Vec2 textureSize, Patch (&out)[9]);

}  // namespace engine::sdl
