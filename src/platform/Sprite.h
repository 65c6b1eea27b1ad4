#pragma once
// A reference to a picture in assets/: the engine never holds pixels, the back end rasterises the SVG
// at the size it is drawn. Sprites are shared assets: images and renderers point at them, and whoever
// builds the scene keeps them alive as long as the scene.
#include <string>

#include "platform/Math.h"

namespace engine {

struct Sprite {
    std::string name;         // path below assets/, e.g. "items/pen.svg"; empty draws a plain rectangle
    Vec2 size{1, 1};          // native size in pixels; on a canvas one pixel is one canvas unit
    Vec2 pivot{0.5f, 0.5f};   // normalised, (0, 0) is the bottom-left corner
    float pixelsPerUnit = 1;  // how many pixels make one world unit when a sprite renderer draws it

    // Size in world units for a sprite renderer.
    Vec2 WorldSize() const { return pixelsPerUnit > 0 ? size / pixelsPerUnit : size; }

    // A plain white rectangle of one pixel: coloured by whoever draws it (dimmed backgrounds, bars).
    static const Sprite& White() {
        static const Sprite white{};
        return white;
    }
};

}  // namespace engine
