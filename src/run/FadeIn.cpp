/*
 * Listens to the hub's fade events and tweens a canvas group's alpha over one second, to 0.5 for
 * onFadeIn and to 0 for onFadeOut.
 */
#include "run/FadeIn.h"

#include "core/GameEvents.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace {
constexpr float kDimmedAlpha = 0.5f;
constexpr float kFadeSeconds = 1;
}  // namespace

void FadeIn::OnStart() {
    if (auto* hub = GameEvents::instance) {
        hub->onFadeIn.Subscribe<&FadeIn::TransitionFadeIn>(this);
        hub->onFadeOut.Subscribe<&FadeIn::TransitionFade>(this);
    }
}

void FadeIn::OnDestroy() {
    // Subscribing happens in OnStart, so a component destroyed before it started has nothing to
    // remove.
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onFadeIn.Unsubscribe<&FadeIn::TransitionFadeIn>(this);
        hub->onFadeOut.Unsubscribe<&FadeIn::TransitionFade>(this);
    }
}

void FadeIn::TransitionFadeIn() {
    FadeTo(kDimmedAlpha);
}

void FadeIn::TransitionFade() {
    FadeTo(0);
}

void FadeIn::FadeTo(float alpha) {
    if (!CanvAlpha)
        return;
    // The lambdas capture this local pointer, not the component, so later tween steps never read
    // CanvAlpha again.
    engine::CanvasGroup* group = CanvAlpha;
    scene().tweens().To(
        group->gameObject(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
        kFadeSeconds);
}
