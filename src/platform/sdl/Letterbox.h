#pragma once
// Where the 1280 x 720 canvas lands in a window of any size, and the way back for the pointer.
//
// The canvas keeps its aspect: it is scaled by the largest factor that fits the window's drawable
// area and centred, and the rest becomes bars. Two sizes matter because of high-DPI screens: the
// drawable output (pixels, what the renderer draws into) and the window (points, what mouse and
// touch events report). Every pointer coordinate the game sees goes through WindowToCanvas, so that
// drawing and hit testing can never disagree about where a thing is.
#include "platform/Math.h"

namespace engine::sdl {

struct Letterbox {
    static constexpr float kCanvasWidth = 1280;
    static constexpr float kCanvasHeight = 720;

    int outputWidth = 1280, outputHeight = 720;  // drawable pixels
    int windowWidth = 1280, windowHeight = 720;  // window points
    float scale = 1;                             // output pixels per canvas unit
    int viewX = 0, viewY = 0;                    // top-left of the canvas picture, output pixels
    int viewWidth = 1280, viewHeight = 720;      // size of the canvas picture, output pixels

    // Degenerate sizes (a minimised window reports 0) are treated as 1 x 1.
    static Letterbox Fit(int outputWidth, int outputHeight, int windowWidth, int windowHeight);
    static Letterbox Fit(int width, int height) { return Fit(width, height, width, height); }

    // A window point (points, origin top left) in canvas units (origin top left, y down), as the input
    // queue takes them. Points on the bars map outside 0..1280 x 0..720; they are not clamped, so a
    // drag that leaves the picture keeps moving.
    Vec2 WindowToCanvas(float windowX, float windowY) const;
    // A touch position normalised to the window (0..1 on both axes) in canvas units.
    Vec2 NormalizedToCanvas(float nx, float ny) const;
    // Canvas units (origin top left) to output pixels.
    Vec2 CanvasToOutput(float canvasX, float canvasY) const;

    bool operator==(const Letterbox&) const = default;
};

}  // namespace engine::sdl
