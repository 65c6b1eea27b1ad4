#pragma once
// The pause control: stands the whole game still through the time scale and swaps its two icons.
#include "platform/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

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
    // While paused this control is the way back to the game: a window that stands still half-way in
    // (or came up in the same frame) may lie over its place, so for the pause it is drawn, and hit,
    // above everything on its canvas, and afterwards it goes back to its place on the display.
    void Raise(bool paused);

    engine::Transform* homeParent_ = nullptr;
    int homeIndex_ = 0;
};
