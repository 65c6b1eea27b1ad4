#pragma once
// Game controllers (SDL_GameController API) and the vibration that rumbles them.
//
// The window loop opens controllers as they are plugged in and closes them as they go; the vibration
// service in the scene's services shares the set, so a rumble goes to every controller that has a
// motor. With none (or none that rumbles) a request is one log line, as on the desktop without
// vibration.
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/Vibration.h"

namespace engine::sdl {

class ControllerSet {
public:
    ControllerSet() = default;
    ~ControllerSet() { CloseAll(); }
    ControllerSet(const ControllerSet&) = delete;
    ControllerSet& operator=(const ControllerSet&) = delete;

    // Opens every controller already attached (the SDL game-controller subsystem must be up).
    void OpenAttached();
    // Device added / removed events; true when the event was one of those.
    bool HandleDeviceEvent(const SDL_Event& event);
    void CloseAll();

    int count() const { return static_cast<int>(pads_.size()); }
    // Rumbles every controller that can; false when none could.
    bool Rumble(int milliseconds);

private:
    void Open(int deviceIndex);
    std::vector<SDL_GameController*> pads_;
};

// Rumbles the controllers; with none that can, the device's own vibration (`fallback`) serves.
class ControllerVibration final : public Vibration {
public:
    ControllerVibration(std::shared_ptr<ControllerSet> pads, std::unique_ptr<Vibration> fallback)
        : pads_(std::move(pads)), fallback_(std::move(fallback)) {}
    void Vibrate(int milliseconds) override;
    const std::shared_ptr<ControllerSet>& pads() const { return pads_; }

private:
    std::shared_ptr<ControllerSet> pads_;
    std::unique_ptr<Vibration> fallback_;
};

}  // namespace engine::sdl
