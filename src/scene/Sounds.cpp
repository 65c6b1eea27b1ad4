// The sound table and the street tune. The sounds are synthesised once per process (the same
// parameters give the same samples every time) and shared by every scene built afterwards.
#include "core/GameAssets.h"
#include "core/SoundManager.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/audio/SoundSynth.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

const std::vector<engine::AudioClip>& Effects() {
    static const std::vector<engine::AudioClip> effects = engine::synth::MakeEffects();
    return effects;
}

const engine::AudioClip& StreetTune() {
    static const engine::AudioClip tune = engine::synth::MakeMusicLoop();
    return tune;
}

}  // namespace

void BuildSounds(SceneBuild& b) {
    // One entry per value of the enumeration, in its order: playback looks the clip up by position.
    b.content.effects = Effects();
    b.assets->ClipArr.clear();
    for (size_t k = 0; k < b.content.effects.size(); ++k)
        b.assets->ClipArr.push_back({static_cast<Sound>(k), &b.content.effects[k]});
    if (b.assets->ClipArr.size() != static_cast<size_t>(engine::synth::kEffectCount))
        b.Fail("the sound table has " + std::to_string(b.assets->ClipArr.size()) + " entries instead of " +
               std::to_string(engine::synth::kEffectCount));

    b.content.music = StreetTune();
    engine::GameObject& music = b.scene.CreateObject("Music");
    auto& source = music.AddComponent<engine::AudioSource>();
    source.clip = b.content.music;
    source.loop = true;
    source.playOnAwake = true;
    b.assets->Music = &source;
}

}  // namespace authored
