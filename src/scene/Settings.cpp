// The settings toggles on the HUD: four round buttons the size of the pause control, in a row under
// the money display: all sound (a speaker), the music (a note), vibration (a shaking phone) and the
// trader's word after a missed price (a speech bubble). Each
// shows its "off" picture over the "on" one while its setting is off. For a run they slide up behind
// the money display (drawn over them), fading out on the way since the display is see-through; they
// come back when it stops and
// drop in a little lower on a pause. A tap acts only while a toggle is out (not tucked away behind the
// money); the keyboard's M, N and V (a controller's X, Y and Back) switch them at any time.
#include <optional>
#include <string>
#include <string_view>

#include "bargain/TraderReaction.h"
#include "core/GameAssets.h"
#include "meta/SoundFrame.h"
#include "meta/UIHandler.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/ObjectRef.h"
#include "platform/RectTransform.h"
#include "run/PMbutton.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr float kSize = 56;    // the pause control's size
constexpr float kFirstX = 44;  // in line with the pause control
constexpr float kStep = 84;    // a finger target of 44 points apiece on a phone 390 points tall
constexpr float kY = 162;      // just under the money display, which covers them once they slide up 50

struct ToggleArt {
    const char* name;
    const char* key;  // in the settings store
    const char* on;
    const char* off;
    void (SoundFrame::*apply)();
    std::optional<engine::InputSystem::KeyCode> shortcut;  // none for the reaction toggle
};

static_assert(std::string_view(SoundFrame::kReactionKey) == TraderReaction::kSettingKey,
              "the reaction toggle stores the key the trader's bubble reads");

}  // namespace

void BuildSettings(SceneBuild& b) {
    const ToggleArt toggles[] = {
        {"SoundToggle", SoundFrame::kSoundKey, "hud/sound_on.svg", "hud/sound_off.svg",
         &SoundFrame::SwitchSound, engine::InputSystem::KeyCode::M},
        {"MusicToggle", SoundFrame::kMusicKey, "hud/music_on.svg", "hud/music_off.svg",
         &SoundFrame::SwitchMusic, engine::InputSystem::KeyCode::N},
        {"VibrateToggle", SoundFrame::kVibrateKey, "hud/vibration_on.svg", "hud/vibration_off.svg",
         &SoundFrame::SwitchVibrate, engine::InputSystem::KeyCode::V},
        {"ReactionToggle", SoundFrame::kReactionKey, "hud/reaction_on.svg", "hud/reaction_off.svg",
         &SoundFrame::SwitchReaction, std::nullopt},
    };
    engine::Transform* hud = b.ui ? &b.ui->transform() : &b.canvas->transform();
    for (size_t k = 0; k < std::size(toggles); ++k) {
        const ToggleArt& art = toggles[k];
        engine::RectTransform& rect = engine::CreateUiObject(b.scene, art.name, hud, {kSize, kSize});
        rect.SetAnchoredPosition(FromTopLeft(kFirstX + kStep * static_cast<float>(k), kY));
        if (b.assets->MoneyObj)  // drawn under the money display
            rect.transform().SetSiblingIndex(b.assets->MoneyObj->GetSiblingIndex());
        engine::GameObject& control = rect.gameObject();
        // An invisible face catches the pointer whichever picture shows.
        control.AddComponent<engine::Image>().color = engine::Color::Clear();
        auto& button = control.AddComponent<engine::Button>();
        auto& toggle = control.AddComponent<SoundFrame>();
        toggle.prefStr = art.key;
        toggle.mutedForThisRun = b.mute && toggle.prefStr == SoundFrame::kSoundKey;
        toggle.fade = &control.AddComponent<engine::CanvasGroup>();

        engine::RectTransform& picture =
            engine::CreateUiObject(b.scene, "Picture", &control.transform(), {kSize, kSize});
        auto& press = picture.gameObject().AddComponent<PMbutton>();
        press.closeLightDis = b.data.tuning.closeLightDis;
        press.closeLightDisY = b.data.tuning.closeLightDisY;
        UiImage(b, std::string(art.name) + "On", art.on, {0, 0}, &picture.transform())
            .GetComponent<engine::Image>()
            ->raycastTarget = false;
        engine::GameObject& off =
            UiImage(b, std::string(art.name) + "Off", art.off, {0, 0}, &picture.transform());
        off.GetComponent<engine::Image>()->raycastTarget = false;
        toggle.squer = &off;

        button.onClick.Add([t = &toggle, apply = art.apply] {
            if (!t->IsOut())
                return;
            t->ToggleUi();
            (t->*apply)();
        });
        button.onPointerDown.Add([m = &press] { m->MD(); });
        button.onPointerUp.Add([m = &press] { m->MU(); });
        b.toggles.push_back(&toggle);

        if (!art.shortcut)
            continue;
        b.scene.input().SetKeyAction(*art.shortcut,
                                     [ref = engine::Ref<SoundFrame>(&toggle), apply = art.apply] {
                                         if (SoundFrame* t = ref.Get()) {
                                             t->ToggleUi();
                                             (t->*apply)();
                                         }
                                     });
    }
}

}  // namespace authored
