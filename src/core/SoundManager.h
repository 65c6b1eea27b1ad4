#pragma once
// Plays the game's sound effects through one shared audio source, created on first use.
#include "platform/Audio.h"
#include "platform/ObjectRef.h"

namespace engine {
class Scene;
}

class SoundManager {
public:
    enum class Sound {
        Button = 0,
        Click = 1,
        Pop = 2,
        Run = 3,
        Bump = 4,
        Transition = 5,
        MoneyGet = 6,
        YouWin = 7,
        Buy = 8,
        YouWinFinal = 9,
    };
    static void PlaySound(Sound sound);

private:
    friend class GameAssets;
    static const engine::AudioClip* GetClip(Sound sound);
    // The registry's scene is going away: a handle into it must not be resolved again.
    static void Forget(const engine::Scene* scene);

    static engine::ObjectRef oneShotAudioSource;
    static engine::AudioSource* audioSource;
    static const engine::Scene* sourceScene;  // the scene oneShotAudioSource lives in
};

using Sound = SoundManager::Sound;
