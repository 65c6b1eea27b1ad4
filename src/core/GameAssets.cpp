#include "core/GameAssets.h"

GameAssets* GameAssets::i = nullptr;

void GameAssets::OnCreate() {
    i = this;
}

void GameAssets::OnDestroy() {
    // The shared sound object lives in this scene; its handle must not outlive it.
    SoundManager::Forget(&scene());
    if (i == this)
        i = nullptr;
}
