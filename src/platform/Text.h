#pragma once
// A text label on a canvas. The back end lays the text out inside the RectTransform with the named
// font (DejaVu, which covers the Cyrillic texts), the size in canvas units and the alignment.
#include <string>
#include <utility>

#include "platform/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    static constexpr const char* kDefaultFont = "DejaVuSans";

    std::string text;
    float fontSize = 24;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool outline = false;
    Color outlineColor = Color::Black();
    std::string font = kDefaultFont;

    Text() = default;
    explicit Text(std::string t, float size = 24) : text(std::move(t)), fontSize(size) {}
};

}  // namespace engine
