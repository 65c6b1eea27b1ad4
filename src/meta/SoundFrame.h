#pragma once
// One settings toggle on the HUD (all sound, the music, vibration or the trader's word on a missed
// price). It shows its off-marker exactly
// while its setting is off and remembers the choice in the settings store under prefStr. It slides up
// out of the way for a run, comes back when the run stops, and drops in on a pause (on unscaled time,
// since a pause stops game time).
//
// At start it reads its stored value and applies it to what it controls, so the marker and what the
// player hears agree from the first frame: an absent "sound_on" or "music_on" means on (a fresh
// install plays its sound) and so does an absent "reaction_on", an absent "vibrate_on" means off; a stored
// value other than 0 or 1 takes that default, with one log line.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

class SoundFrame : public engine::Component {
private:
    engine::Vec2 StartPos;  // hidden, 50 units above the rest position
    engine::Vec2 EndPos;    // the rest position, where the toggle starts

public:
    engine::GameObject* squer = nullptr;  // the off-marker
    std::string prefStr;                  // "sound_on", "music_on", "vibrate_on" or "reaction_on"
    int sound = 0;                        // 1 on, 0 off

    // For --mute: the sound toggle starts off for this run without storing it, so the marker says
    // what the player hears; a tap turns the sound on again (and stores that).
    bool mutedForThisRun = false;
    // When set, the toggle fades out as it slides up to its hidden place, so that a toggle tucked
    // away under a see-through part of the HUD does not show through it.
    engine::CanvasGroup* fade = nullptr;

    static constexpr const char* kSoundKey = "sound_on";
    static constexpr const char* kMusicKey = "music_on";
    static constexpr const char* kVibrateKey = "vibrate_on";
    // Read by the trader's speech bubble each time it would show (TraderReaction::kSettingKey).
    static constexpr const char* kReactionKey = "reaction_on";
    static constexpr float kHideDistance = 50;
    static constexpr float kPauseDrop = 15;
    static constexpr float kRollTime = 1;

    void ToggleUi();
    void SwitchSound();
    void SwitchMusic();
    void SwitchVibrate();
    void SwitchReaction();

    void RollOut();
    void RollIn();
    void RolInUnscaled();
    void RolOutUnscaled();

    // Nearer its rest (or pause) place than its hidden one: only then does a tap on it count.
    bool IsOut() const;
    engine::Vec2 RestPosition() const { return EndPos; }
    engine::Vec2 HiddenPosition() const { return StartPos; }

    // The stored value of `key` as a toggle reads it: 0 or 1, the key's default when absent or not
    // 0 or 1 (the latter with a log line).
    static int StoredState(const engine::Component& anyInScene, const std::string& key);
    static int DefaultState(const std::string& key);

    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void ApplyToTarget();
    void StopRoll();
};
