#pragma once
// A picture on a canvas: a sprite stretched over the RectTransform, tinted by the colour. A filled
// image shows only the part given by fillAmount, cut horizontally, vertically or as a clock sweep.
#include "platform/Graphic.h"
#include "platform/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Radial360Bottom = 0, Radial360Right = 1, Radial360Top = 2, Radial360Left = 3 };

    const Sprite* sprite = nullptr;  // nullptr draws a plain rectangle in the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // letterbox the sprite inside the rectangle instead of stretching it

    Image() = default;
    explicit Image(const Sprite* s) : sprite(s) {}

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

    // Gives the rectangle the sprite's size in pixels (one pixel is one canvas unit); the anchors are
    // collapsed onto anchorMin first so that the size is not stretched by the parent. Without a sprite
    // or a RectTransform nothing changes.
    void SetNativeSize();

private:
    float fillAmount_ = 1;
};

}  // namespace engine
