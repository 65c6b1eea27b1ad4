// The pop-up that tells the player his energy has run out. It is a template: every forward swipe
// without energy opens a fresh copy on the main canvas (over a dimmed background), which grows from
// nothing, and its button closes it again; swipes work again once it is gone. It says when the next
// unit comes back, counting down.
#include <string>

#include "core/GameAssets.h"
#include "meta/NextEnergyLabel.h"
#include "meta/PlayAddButton.h"
#include "meta/ZarbopPopUp.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/UiWindow.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr engine::Color kInk{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
constexpr float kGrowSeconds = 0.35f;
constexpr float kShrinkSeconds = 0.25f;  // the pop-up is destroyed half a second after closing starts

void SetScale(engine::Transform* t, float v) {
    t->SetLocalScale({v, v, 1});
}

}  // namespace

// "Open" grows the window from nothing, "Close" shrinks it away; each state's first moment starts the
// tween, so the animator decides when.
void AddOpenClose(engine::GameObject& root, const std::string& frame) {
    engine::Transform* t = &root.transform();
    engine::AnimationClip open({frame}, 1.0f / kGrowSeconds, false);
    open.AddEvent(0, [t] {
        t->gameObject()
            .scene()
            .tweens()
            .To(t->gameObject(), 0.0f, 1.0f, kGrowSeconds, [t](float v) { SetScale(t, v); })
            .SetEase(engine::Ease::OutBack);
    });
    engine::AnimationClip close({frame}, 1.0f / kShrinkSeconds, false);
    close.AddEvent(0, [t] {
        engine::TweenSystem& tweens = t->gameObject().scene().tweens();
        tweens.KillAll(t->gameObject());
        tweens
            .To(
                t->gameObject(), [t] { return t->LocalScale().x; }, [t](float v) { SetScale(t, v); }, 0.0f,
                kShrinkSeconds)
            .SetEase(engine::Ease::InBack);
    });
    root.AddComponent<engine::Animator>()
        .AddState("Open", std::move(open))
        .AddState("Close", std::move(close))
        .SetDefault("Open");
}

void BuildPopups(SceneBuild& b) {
    for (const char* file :
         {"ui/panel_medium.svg", "ui/popup_energy.svg", "ui/button_green.svg", "ui/button_blue.svg"})
        b.Sprite(file);
    const SceneContent* content = &b.content;
    const engine::Color dim = b.data.tuning.popupBackground;
    const engine::Vec2 press{b.data.tuning.closeLightDis, b.data.tuning.closeLightDisY};

    b.assets->settings = engine::Template{
        "NoEnergyPopup", [=](engine::Scene& s) -> engine::GameObject& {
            engine::RectTransform& rect = engine::CreateUiObject(s, "NoEnergyPopup", nullptr, {640, 420});
            engine::GameObject& root = rect.gameObject();
            auto& popup = root.AddComponent<ZarbopPopUp>();
            root.AddComponent<engine::UiWindow>();
            popup.backgroundColor = dim;

            UiImage(s, *content, "Panel", "ui/panel_medium.svg", {0, 0}, &root.transform());
            UiImage(s, *content, "Picture", "ui/popup_energy.svg", {0, 100}, &root.transform())
                .GetComponent<engine::Image>()
                ->raycastTarget = false;
            auto* title =
                UiLabel(s, "Title", "popup.noEnergy.title", "", {0, -10}, {580, 52}, 36, &root.transform())
                    .GetComponent<engine::Text>();
            title->bold = true;
            title->color = kInk;
            UiLabel(s, "Hint", "popup.noEnergy.hint", "", {0, -46}, {580, 30}, 22, &root.transform())
                .GetComponent<engine::Text>()
                ->color = kInk;
            auto* next = UiLabel(s, "NextEnergy", "", "", {0, -76}, {580, 30}, 24, &root.transform())
                             .GetComponent<engine::Text>();
            next->color = kInk;
            next->bold = true;
            auto& countdown = root.AddComponent<NextEnergyLabel>();
            countdown.label = next;
            countdown.patternKey = "popup.noEnergy.next";

            const Pressable ok = PressableImage(s, *content, "CloseButton", "ui/button_green.svg",
                                                {-145, -142}, &root.transform(), {260, 84}, press);
            ok.button->onClick.Add([p = &popup] { p->CloseCustom(); });
            // Its button both confirms and closes it: Enter and Escape alike.
            ok.button->isMainButton = true;
            ok.button->isCloseButton = true;
            // The button's face is its upper part (the lip below it): the label centres on the face.
            auto* label =
                UiLabel(s, "Label", "popup.noEnergy.ok", "", {0, 5}, {240, 60}, 30, &ok.picture->transform())
                    .GetComponent<engine::Text>();
            label->bold = true;
            label->outline = true;
            label->outlineColor = kInk;

            // A rewarded video fills the gauge; the button says so when no video can be had.
            const Pressable watch = PressableImage(s, *content, "WatchVideoButton", "ui/button_blue.svg",
                                                   {145, -142}, &root.transform(), {260, 84}, press);
            auto& watchButton = *watch.button;
            auto* watchLabel =
                UiLabel(s, "Label", "video.watch", "", {0, 5}, {240, 60}, 24, &watch.picture->transform())
                    .GetComponent<engine::Text>();
            watchLabel->bold = true;
            watchLabel->outline = true;
            watchLabel->outlineColor = kInk;
            auto& play = watch.object->AddComponent<PlayAddButton>();
            play.ButtText = watchLabel;
            play.notice = &popup;
            watchButton.onClick.Add([p = &play] { p->PlayAddButt(); });

            AddOpenClose(root, "ui/popup_energy.svg");
            return root;
        }};
}

}  // namespace authored
