/*
 * Fits the fixed canvas into a drawable by scaling and centring it, then converts points both ways
 * using the fields that Fit filled, so a conversion is only right for the sizes last given to Fit.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight, int windowWidth, int windowHeight) {
    Letterbox box;
    box.outputWidth = std::max(1, outputWidth);
    box.outputHeight = std::max(1, outputHeight);
    box.windowWidth = std::max(1, windowWidth);
    box.windowHeight = std::max(1, windowHeight);
    // An output of 1920 x 1200 gives factors 1.5 and 1.667, so scale is 1.5, the picture 1920 x
    // 1080 and viewY 60.
    box.scale = std::min(box.outputWidth / kCanvasWidth, box.outputHeight / kCanvasHeight);
    // Whole pixels for the picture, so the bars have crisp edges; the picture never exceeds the output.
    box.viewWidth = std::min(box.outputWidth, static_cast<int>(std::lround(kCanvasWidth * box.scale)));
    box.viewHeight = std::min(box.outputHeight, static_cast<int>(std::lround(kCanvasHeight * box.scale)));
    box.viewWidth = std::max(1, box.viewWidth);
    box.viewHeight = std::max(1, box.viewHeight);
    box.viewX = (box.outputWidth - box.viewWidth) / 2;
    box.viewY = (box.outputHeight - box.viewHeight) / 2;
    return box;
}

Vec2 Letterbox::WindowToCanvas(float windowX, float windowY) const {
    const float px = windowX * (static_cast<float>(outputWidth) / windowWidth);
    const float py = windowY * (static_cast<float>(outputHeight) / windowHeight);
    // Divides by the rounded picture size instead of using scale, so that the picture's far edges
    // map to 1280 and 720 and CanvasToOutput is the exact reverse mapping.
    return {(px - viewX) * (kCanvasWidth / viewWidth), (py - viewY) * (kCanvasHeight / viewHeight)};
}

Vec2 Letterbox::NormalizedToCanvas(float nx, float ny) const {
    return WindowToCanvas(nx * windowWidth, ny * windowHeight);
}

Vec2 Letterbox::CanvasToOutput(float canvasX, float canvasY) const {
    return {viewX + canvasX * (viewWidth / kCanvasWidth), viewY + canvasY * (viewHeight / kCanvasHeight)};
}

}  // namespace engine::sdl
