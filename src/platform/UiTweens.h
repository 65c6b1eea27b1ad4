#pragma once
// Fades and material tweens on top of the tween module's float tween. Each starts from the value the
// property has when the tween starts (its first step), runs on game time with the default easing, and
// returns the handle for chaining (SetEase, OnComplete, SetUpdate, ...). The tween belongs to the
// faded component's object: it dies with it and KillAll on that object stops it.
#include <string_view>

#include "platform/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Material;
class SpriteRenderer;

TweenHandle FadeCanvasGroup(CanvasGroup& group, float to, float duration);
// The alpha of the graphic's colour (an image or a text label).
TweenHandle FadeGraphic(Graphic& graphic, float to, float duration);
TweenHandle FadeImage(Image& image, float to, float duration);
// A named float of a material. The material is not an object, so the caller names the object the
// tween belongs to; the material must live at least as long as that object.
TweenHandle TweenMaterialFloat(GameObject& target, Material& material, std::string_view parameter, float to,
                               float duration);
// A named float of the renderer's own material instance (SpriteRenderer::material()).
TweenHandle TweenMaterialFloat(SpriteRenderer& renderer, std::string_view parameter, float to,
                               float duration);

}  // namespace engine
