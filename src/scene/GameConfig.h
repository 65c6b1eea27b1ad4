#pragma once
// What the game scene needs to know about this start of the game. The app fills it in from the
// command line (app::MakeGameConfig) and knows it as app::GameConfig; it lives here, below the app,
// because the scene builder reads it.
#include <cstdint>
#include <string>

namespace authored {

struct GameConfig {
    std::string dataDir;     // the per-user data directory actually in use; empty when there is none
    std::string contentDir;  // the folder holding data/ and assets/
    uint64_t seed = 1;       // seeds the engine's random source (and whatever else the scene seeds)
    std::string lang;        // "ru", "en", or empty when --lang was not given
    bool mute = false;
    bool headless = false;
    // The sponsor break's behaviour ("ready", "unavailable", "fail", "skip"); empty: the local service
    // ready in the window, the headless fake without one.
    std::string video;
};

}  // namespace authored
