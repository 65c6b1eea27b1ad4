#include "platform/Graphic.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace engine {

float Graphic::DrawnAlpha() const {
    return color.a * CanvasGroup::EffectiveAlpha(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    // Components are never removed from a live object, so the first lookup that succeeds stays valid.
    if (!rect_)
        rect_ = gameObject().GetComponent<RectTransform>();
    return rect_;
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>())
            found = c;
    return found;
}

}  // namespace engine
