#pragma once
// Base of everything a canvas draws (images and text labels). A graphic that is active, enabled and a
// raycast target catches pointer input inside its RectTransform; the alpha of its colour does not
// matter for that (a fully transparent overlay still catches the pointer).
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void SetAlpha(float a) { color.a = a; }
    // The alpha the back end draws with: the colour's alpha times the canvas groups above.
    float DrawnAlpha() const;

    // The RectTransform on the same object; nullptr (and the graphic is neither drawn nor hit) without.
    RectTransform* rectTransform() const;
    // The outermost canvas above the graphic, nullptr when it is not on a canvas.
    Canvas* canvas() const;

protected:
    Graphic() = default;

private:
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace engine
