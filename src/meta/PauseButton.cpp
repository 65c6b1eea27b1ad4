#include "meta/PauseButton.h"

#include "core/GameEvents.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Wired.h"

bool PauseButton::gameIsPaused = false;

void PauseButton::OnCreate() {
    // A new scene runs at time scale 1, so the shared flag starts over with it.
    gameIsPaused = false;
}

void PauseButton::TouchPauseIc() {
    gameIsPaused = !gameIsPaused;
    PauseGame();
}

void PauseButton::PauseGame() {
    GameEvents* hub = GameEvents::instance;
    if (gameIsPaused) {
        if (engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
            hub->Pause();
        scene().clock().SetTimeScale(0);
        // A paused game is a silent one: the music and any effect still sounding stop being heard.
        engine::AudioListener::Hold(scene(), true);
        // The dimming goes over every window, and the raised control over the dimming.
        if (PausedOverlay) {
            PausedOverlay->SetActive(true);
            PausedOverlay->transform().SetAsLastSibling();
        }
        Raise(true);
        if (IconPlay)
            IconPlay->SetActive(true);
        if (IconStop)
            IconStop->SetActive(false);
    } else {
        if (engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
            hub->UnPause();
        scene().clock().SetTimeScale(1);
        engine::AudioListener::Hold(scene(), false);
        Raise(false);
        if (PausedOverlay)
            PausedOverlay->SetActive(false);
        if (IconPlay)
            IconPlay->SetActive(false);
        if (IconStop)
            IconStop->SetActive(true);
    }
}

void PauseButton::Raise(bool paused) {
    engine::Transform& t = transform();
    if (paused) {
        // A set homeParent_ means the control is already raised; recording again would overwrite
        // its real place.
        if (homeParent_ || !t.Parent())
            return;
        engine::Transform* top = t.Parent();
        while (top->Parent())
            top = top->Parent();
        // Parent and index are noted before SetParent changes them.
        homeParent_ = t.Parent();
        homeIndex_ = t.GetSiblingIndex();
        t.SetParent(top, true);
        t.SetAsLastSibling();
        return;
    }
    if (!homeParent_)
        return;
    // The parent comes back first, because the index counts among that parent's children.
    t.SetParent(homeParent_, true);
    t.SetSiblingIndex(homeIndex_);
    homeParent_ = nullptr;
}
