/*
 * Pairs a getter and a setter for one property of a component or material and hands both to the
 * scene's float tween, with the owning object as its target. Values change only as the tween
 * system steps. The lambdas hold raw pointers, so whatever they point at must live as long as the
 * tween does.
 */
#include "platform/UiTweens.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/SpriteRenderer.h"

namespace engine {

TweenHandle FadeCanvasGroup(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;
    return group.scene().tweens().To(
        group.gameObject(), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration);
}

TweenHandle FadeGraphic(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return graphic.scene().tweens().To(
        graphic.gameObject(), [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration);
}

TweenHandle FadeImage(Image& image, float to, float duration) {
    // An Image passes as its Graphic, so both fades drive the same alpha; two running at once
    // would overwrite each other.
    return FadeGraphic(image, to, duration);
}

TweenHandle TweenMaterialFloat(GameObject& target, Material& material, std::string_view parameter, float to,
                               float duration) {
    // Resolved to an index once, so the steps neither search nor allocate.
    Material* m = &material;
    const int index = material.FloatIndex(parameter);
    return target.scene().tweens().To(
        target, [m, index] { return m->GetFloatAt(index); }, [m, index](float v) { m->SetFloatAt(index, v); },
        to, duration);
}

TweenHandle TweenMaterialFloat(SpriteRenderer& renderer, std::string_view parameter, float to,
                               float duration) {
    return TweenMaterialFloat(renderer.gameObject(), renderer.material(), parameter, to, duration);
}

}  // namespace engine
