/*
 * Slides a settings toggle between its rest place and a hidden one above it, and keeps its value,
 * its marker, the stored setting and the thing it controls in step. At start the value goes from
 * the store to the marker and the target. On a tap ToggleUi has to run before the matching Switch
 * method, since it only flips the marker and `sound`, and the Switch method then applies and
 * stores that value. Four hub events drive the rolls, while OnLateUpdate works out fading and
 * touch from the current position alone, whichever roll is under way.
 */
#include "meta/SoundFrame.h"

#include <algorithm>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/UIHandler.h"
#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/Wired.h"

int SoundFrame::DefaultState(const std::string& key) {
    return key == kVibrateKey ? 0 : 1;
}

int SoundFrame::StoredState(const engine::Component& anyInScene, const std::string& key) {
    const int fallback = DefaultState(key);
    const engine::SettingsStore& store = anyInScene.scene().services().settings;
    if (!store.HasKey(key))
        return fallback;
    const int v = store.GetInt(key, fallback);
    // A stored 2 under "vibrate_on" falls through to the warning and reads as 0; under the other
    // keys it reads as 1. The store itself is not corrected.
    if (v == 0 || v == 1)
        return v;
    engine::Log::Warning("Setting \"" + key + "\" is " + std::to_string(v) + " (expected 0 or 1); using " +
                         std::to_string(fallback));
    return fallback;
}

void SoundFrame::OnStart() {
    sound = StoredState(*this, prefStr);
    // Overrides the value before the marker and ApplyToTarget use it, so both follow the mute
    // while the store keeps the player's choice.
    if (mutedForThisRun && prefStr == kSoundKey)
        sound = 0;
    if (squer)
        squer->SetActive(sound != 1);
    // The rest place is wherever the toggle stands now, so this has to come before any roll moves
    // it. A rest y of 200 gives a hidden y of 250.
    const engine::Vec3 p = transform().Position();
    EndPos = {p.x, p.y};
    StartPos = {p.x, p.y + kHideDistance};
    ApplyToTarget();

    // Without the hub the toggle stays where it is.
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    hub->onMovementStart.Subscribe<&SoundFrame::RollOut>(this);
    hub->onMovementStop.Subscribe<&SoundFrame::RollIn>(this);
    hub->onPause.Subscribe<&SoundFrame::RolInUnscaled>(this);
    hub->onUnPause.Subscribe<&SoundFrame::RolOutUnscaled>(this);
}

// Applies the value without storing it, unlike the Switch methods; that is what lets a muted start
// leave the setting untouched.
void SoundFrame::ApplyToTarget() {
    if (prefStr == kSoundKey) {
        engine::AudioListener::SetVolume(scene(), static_cast<float>(sound));
    } else if (prefStr == kMusicKey) {
        if (GameAssets::i && GameAssets::i->Music)
            GameAssets::i->Music->SetVolume(static_cast<float>(sound));
    } else if (prefStr == kVibrateKey) {
        if (UIHandler::instance)
            UIHandler::instance->Vibrate = sound == 1;
    } else if (prefStr == kReactionKey) {
        // Nothing to apply: the bubble reads the stored value whenever it would show.
    } else {
        engine::Log::Warning("SoundFrame: unknown setting \"" + prefStr + "\"; the toggle controls nothing");
    }
}

void SoundFrame::OnLateUpdate() {
    // Before OnStart has run EndPos is still unset, and the distance would be measured from the
    // wrong place.
    if (!fade || !HasStarted())
        return;
    // Runs from 0 at rest to 1 when hidden: 20 units up gives 0.4 and an alpha of 0.6. On a pause
    // the toggle sits 15 units below rest, which gives -0.3, so the alpha of 1.3 is clamped to 1.
    const float up = (transform().Position().y - EndPos.y) / kHideDistance;
    fade->alpha = std::clamp(1.0f - up, 0.0f, 1.0f);
    // Put away, it takes no press: a finger beside the pause control must not end on it unseen.
    fade->blocksRaycasts = IsOut();
}

bool SoundFrame::IsOut() const {
    // The dividing line is 25 units above rest; the pause place lies below rest and so counts as
    // out.
    return transform().Position().y < EndPos.y + kHideDistance * 0.5f;
}

void SoundFrame::ToggleUi() {
    // The new value comes from the marker, not from `sound`: a visible marker means off, so this
    // tap turns the setting on and hides it.
    const bool markerShown = squer && squer->ActiveInHierarchy();
    sound = markerShown ? 1 : 0;
    if (squer)
        squer->SetActive(!markerShown);
}

void SoundFrame::SwitchSound() {
    engine::AudioListener::SetVolume(scene(), static_cast<float>(sound));
    scene().services().settings.SetInt(kSoundKey, sound);
}

void SoundFrame::SwitchMusic() {
    if (engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") &&
        engine::Wired(GameAssets::i->Music, "GameAssets.Music", "scene/Sounds.cpp"))
        GameAssets::i->Music->SetVolume(static_cast<float>(sound));
    // Stored even when there is no music source to adjust, so the choice is there for the next
    // start to apply.
    scene().services().settings.SetInt(kMusicKey, sound);
}

void SoundFrame::SwitchVibrate() {
    if (UIHandler::instance)
        UIHandler::instance->Vibrate = sound == 1;
    scene().services().settings.SetInt(kVibrateKey, sound);
}

void SoundFrame::SwitchReaction() {
    scene().services().settings.SetInt(kReactionKey, sound);
}

// The latest roll decides where the toggle goes: a run that starts while it still drops in from a
// pause, or a pause during its slide, must not leave two rolls pulling it two ways.
void SoundFrame::StopRoll() {
    scene().tweens().KillAll(gameObject());
}

void SoundFrame::RollOut() {
    // The old roll ends even when there is no UIHandler to begin another; the toggle then stays
    // where it was stopped.
    StopRoll();
    if (UIHandler::instance)
        UIHandler::instance->RolOut(&transform(), engine::Vec3(StartPos.x, StartPos.y, 0), kRollTime);
}

void SoundFrame::RollIn() {
    StopRoll();
    if (UIHandler::instance)
        UIHandler::instance->RolInCustom(EndPos, &transform(), kRollTime);
}

void SoundFrame::RolInUnscaled() {
    StopRoll();
    // Aims 15 units below rest: a rest y of 200 ends at 185. RollIn later brings it back to the
    // rest place itself.
    if (UIHandler::instance)
        UIHandler::instance->RolInUnscaled({EndPos.x, EndPos.y - kPauseDrop}, &transform(), kRollTime);
}

void SoundFrame::RolOutUnscaled() {
    StopRoll();
    if (UIHandler::instance)
        UIHandler::instance->RolOutUnscaled(&transform(), engine::Vec3(StartPos.x, StartPos.y, 0), kRollTime);
}

void SoundFrame::OnDestroy() {
    // The subscriptions are made in OnStart and hold this object's pointer, so a toggle that
    // started has to leave the hub before it goes.
    if (auto* hub = GameEvents::instance; hub && HasStarted()) {
        hub->onMovementStart.Unsubscribe<&SoundFrame::RollOut>(this);
        hub->onMovementStop.Unsubscribe<&SoundFrame::RollIn>(this);
        hub->onPause.Unsubscribe<&SoundFrame::RolInUnscaled>(this);
        hub->onUnPause.Unsubscribe<&SoundFrame::RolOutUnscaled>(this);
    }
}
