/*
 * Plays clips from the GameAssets table through one audio source, created by the first PlaySound
 * in a scene and reused by later calls. The three statics describe that one source, so they are
 * set together and cleared together.
 */
#include "core/SoundManager.h"

#include <string>

#include "core/GameAssets.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Wired.h"

engine::ObjectRef SoundManager::oneShotAudioSource;
engine::AudioSource* SoundManager::audioSource = nullptr;
const engine::Scene* SoundManager::sourceScene = nullptr;

void SoundManager::Forget(const engine::Scene* scene) {
    // Ignoring other scenes keeps the teardown of an old scene from dropping a newer scene's
    // source.
    if (sourceScene != scene)
        return;
    oneShotAudioSource.Reset();
    audioSource = nullptr;
    sourceScene = nullptr;
}

// GameAssets::i must be set; PlaySound checks it first. Sound::Buy is 8, so it needs a table of at
// least 9 entries, and a shorter one gives null.
const engine::AudioClip* SoundManager::GetClip(Sound sound) {
    // By position, not by the entries' own sound field: the table lists the enumeration in order.
    const auto index = static_cast<size_t>(sound);
    const auto& table = GameAssets::i->ClipArr;
    if (index >= table.size())
        return nullptr;
    return table[index].audioClip;
}

void SoundManager::PlaySound(Sound sound) {
    GameAssets* assets = GameAssets::i;
    if (!engine::Wired(assets, "GameAssets.i", "scene/SceneBuilder.cpp"))
        return;
    engine::Scene& scene = assets->scene();
    if (sourceScene != &scene)
        Forget(sourceScene);
    if (!oneShotAudioSource || !audioSource) {
        engine::GameObject& holder = scene.CreateObject("Sound");
        audioSource = &holder.AddComponent<engine::AudioSource>();
        oneShotAudioSource = holder.Ref();
        sourceScene = &scene;
    }
    const engine::AudioClip* clip = GetClip(sound);
    if (!clip || clip->Empty()) {
        engine::Log::Warning("SoundManager: no clip for sound " + std::to_string(static_cast<int>(sound)) +
                             " in the sound table, nothing played");
        return;
    }
    audioSource->PlayOneShot(*clip, 1.0f);
}
