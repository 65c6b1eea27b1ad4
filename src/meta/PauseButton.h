#pragma once
// The pause control: stands the whole game still through the time scale and swaps its two icons.
#include "platform/Component.h"

namespace engine {
class GameObject;
}

class PauseButton : public engine::Component {
public:
    static bool gameIsPaused;                // shared by every pause control
    engine::GameObject* IconPlay = nullptr;  // shown while paused
    engine::GameObject* IconStop = nullptr;  // shown while running
    // Shown while paused: the screen dims under the word "Paused", so a still game never looks stuck.
    engine::GameObject* PausedOverlay = nullptr;

    // Bound to the control.
    void TouchPauseIc();

    void OnCreate() override;

private:
    void PauseGame();
};
