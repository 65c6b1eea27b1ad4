#include "meta/ZarbopPopUp.h"

#include "core/GameEvents.h"
#include "platform/Animator.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace {
constexpr const char* kMainCanvasName = "Canvas";
constexpr const char* kOpenState = "Open";
constexpr const char* kCloseState = "Close";

void FadeGroup(engine::Scene& scene, engine::GameObject& owner, engine::CanvasGroup& group, float to,
               float duration) {
    engine::CanvasGroup* g = &group;
    scene.tweens().To(
        owner, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration);
}
}  // namespace

engine::GameObject* ZarbopPopUp::CreateFromTemplate(engine::Scene& scene, const engine::Template& popup,
                                                    engine::Canvas* canvas) {
    // The caller logs: it knows what the window was for and what it has to put back.
    if (!popup)
        return nullptr;
    if (!canvas)
        engine::Log::Warning("ZarbopPopUp: no canvas for the pop-up \"" + popup.name +
                             "\"; it opens at the top");
    // Parented keeping the template's local placement and anchoring, not its world position.
    engine::GameObject& window = scene.Instantiate(popup, canvas ? &canvas->transform() : nullptr);
    window.SetActive(true);
    // The pop-up's own opening animation grows it from nothing.
    window.transform().SetLocalScale({0, 0, 0});
    return &window;
}

void ZarbopPopUp::Open() {
    AddBackground();
}

void ZarbopPopUp::AddBackground() {
    engine::Scene& s = scene();
    engine::GameObject& background = s.CreateObject(kBackgroundName);
    m_background = background.Ref();
    auto& rect = background.AddComponent<engine::RectTransform>();
    // The group carries the fade, so the colour keeps its own alpha: fully faded in, the dim is
    // exactly backgroundColor.
    auto& group = background.AddComponent<engine::CanvasGroup>();
    auto& image = background.AddComponent<engine::Image>(&engine::Sprite::White());
    image.color = backgroundColor;
    group.alpha = 0;
    FadeGroup(s, background, group, 1.0f, kFadeInTime);

    background.transform().SetLocalScale({1, 1, 1});
    engine::GameObject* canvas = s.Find(kMainCanvasName);
    if (!canvas) {
        engine::Log::Warning("ZarbopPopUp: no object named \"Canvas\"; the background stays at the top");
        return;
    }
    if (auto* canvasRect = canvas->GetComponent<engine::RectTransform>())
        rect.SetSizeDelta(canvasRect->rect().size());
    background.transform().SetParent(&canvas->transform(), false);
    // Takes the pop-up's place among its siblings, so it is drawn right under it and the pop-up moves
    // one place up.
    background.transform().SetSiblingIndex(transform().GetSiblingIndex());
}

void ZarbopPopUp::RemoveBackground() {
    engine::GameObject* background = m_background.Get();
    if (!background || !background->GetComponent<engine::Image>())
        return;
    if (auto* group = background->GetComponent<engine::CanvasGroup>()) {
        // A closing pop-up no longer owns the screen. The fade and the wait before it goes stand
        // still during a pause, and a dim that still caught every press would then cover the pause
        // control itself, leaving a touch player no way back.
        group->blocksRaycasts = false;
        FadeGroup(scene(), *background, *group, 0.0f, kFadeOutTime);
    }
}

void ZarbopPopUp::PlayCloseAnimation() {
    // While the opening is still in a transition there is no closing animation; the pop-up goes
    // after the same delay all the same.
    auto* animator = gameObject().GetComponent<engine::Animator>();
    if (animator && animator->CurrentStateName() == kOpenState)
        animator->Play(kCloseState);
}

void ZarbopPopUp::Close() {
    PlayCloseAnimation();
    RemoveBackground();
    StartRoutine(DestroyPopup());
}

void ZarbopPopUp::CloseCustom() {
    PlayCloseAnimation();
    RemoveBackground();
    StartRoutine(DestroyPopupCustom());
}

engine::Routine ZarbopPopUp::DestroyPopup() {
    co_await engine::Wait(kDestroyDelay);
    scene().Destroy(m_background.Get());
    scene().Destroy(gameObject());
}

engine::Routine ZarbopPopUp::DestroyPopupCustom() {
    co_await engine::Wait(kDestroyDelay);
    scene().Destroy(m_background.Get());
    scene().Destroy(gameObject());
    if (GameEvents::instance)
        GameEvents::instance->notEnougfEnerg = false;
}
