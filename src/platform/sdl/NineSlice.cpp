/*
 * Decides whether a bordered sprite needs slicing and cuts it into a 3 x 3 grid, row by row from
 * the top left. Four cut lines per axis are worked out twice, in texels for the source and as
 * fractions of the rectangle for the target. Each patch is the cell between neighbouring lines.
 */
#include "platform/sdl/NineSlice.h"

#include <algorithm>

namespace engine::sdl {

bool WantsNineSlice(const Border& border, Vec2 nativeSize, Vec2 rectSize) {
    if (border.IsZero())
        return false;
    constexpr float kSlack = 0.5f;  // a rect a rounding error larger is still the native picture
    return rectSize.x > nativeSize.x + kSlack || rectSize.y > nativeSize.y + kSlack;
}

int SliceNine(const Border& border, Vec2 nativeSize, Vec2 rectSize, Vec2 textureSize, Patch (&out)[9]) {
    // Written as a negated test so that NaN sizes are turned away too.
    if (!(nativeSize.x > 0 && nativeSize.y > 0 && rectSize.x > 0 && rectSize.y > 0))
        return 0;
    const float texPerNativeX = textureSize.x / nativeSize.x;
    const float texPerNativeY = textureSize.y / nativeSize.y;

    const float srcX[4] = {0, border.left * texPerNativeX, textureSize.x - border.right * texPerNativeX,
                           textureSize.x};
    const float srcY[4] = {0, border.top * texPerNativeY, textureSize.y - border.bottom * texPerNativeY,
                           textureSize.y};

    const float sumX = border.left + border.right;
    const float sumY = border.top + border.bottom;
    // Borders of 30 and 30 on a rectangle 40 wide give a factor of 40 / 60, so each becomes 20
    // wide and nothing is left between them.
    const float shrinkX = sumX > rectSize.x ? rectSize.x / sumX : 1.0f;
    const float shrinkY = sumY > rectSize.y ? rectSize.y / sumY : 1.0f;
    const float dstX[4] = {0, border.left * shrinkX / rectSize.x, 1 - border.right * shrinkX / rectSize.x, 1};
    const float dstY[4] = {0, border.top * shrinkY / rectSize.y, 1 - border.bottom * shrinkY / rectSize.y, 1};

    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Patch p;
            p.srcX = srcX[col];
            p.srcY = srcY[row];
            p.srcW = srcX[col + 1] - srcX[col];
            p.srcH = srcY[row + 1] - srcY[row];
            p.u0 = dstX[col];
            p.u1 = dstX[col + 1];
            p.v0 = dstY[row];
            p.v1 = dstY[row + 1];
            if (p.srcW <= 0 || p.srcH <= 0 || p.u1 - p.u0 <= 0 || p.v1 - p.v0 <= 0)
                continue;
            out[n++] = p;
        }
    }
    return n;
}

}  // namespace engine::sdl
