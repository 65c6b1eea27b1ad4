/*
 * Keeps the set of open SDL controllers in step with what is plugged in and sends rumbles to them.
 * The start-up scan and device-added events both end in Open, which refuses duplicates. The set
 * owns its handles and closes them on a removed event or in CloseAll. Vibrate asks the set first
 * and turns to the fallback only when no controller took the rumble.
 */
#include "platform/sdl/Controllers.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace engine::sdl {

void ControllerSet::OpenAttached() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            Open(i);
}

void ControllerSet::Open(int deviceIndex) {
    // A device index shifts as devices come and go, so duplicates are found by instance id, which
    // lasts as long as the connection.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* p : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id)
            return;  // already open (added events repeat the attached ones at start)
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("Cannot open the game controller: ") + SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("Game controller: ") + (name ? name : "unnamed") +
              (SDL_GameControllerHasRumble(pad) ? " (rumbles)" : ""));
    pads_.push_back(pad);
}

bool ControllerSet::HandleDeviceEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        Open(event.cdevice.which);
        return true;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // In a removed event `which` is an instance id, not the device index an added event
        // carries.
        const auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == event.cdevice.which;
        });
        if (it != pads_.end()) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
        }
        return true;
    }
    return false;
}

void ControllerSet::CloseAll() {
    for (SDL_GameController* p : pads_)
        SDL_GameControllerClose(p);
    pads_.clear();
}

bool ControllerSet::Rumble(int milliseconds) {
    bool any = false;
    // No early exit: one success gives true, but the others must rumble too.
    for (SDL_GameController* p : pads_)
        if (SDL_GameControllerHasRumble(p) &&
            SDL_GameControllerRumble(p, 0xA000, 0xE000, static_cast<Uint32>(milliseconds)) == 0)
            any = true;
    return any;
}

void ControllerVibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0)
        return;
    if (pads_ && pads_->Rumble(milliseconds))
        return;
    fallback_->Vibrate(milliseconds);
}

}  // namespace engine::sdl
