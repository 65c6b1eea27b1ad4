#pragma once
// The game's scene as the headless benchmarks time it: built from the source tree as
// `haggle-street --headless` builds it, with fixed 60 fps frames and a fixed seed, so that two runs
// time the same frames. Install the audio device the benchmark wants before building.
#include "app/GameConfig.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "scene/SceneBuilder.h"

namespace bench {

constexpr double kFrame = 1.0 / 60;

// False when the scene could not be built (the reason is in the log). The log's console level is
// lowered to errors: the game's information lines would otherwise be timed too.
inline bool BuildHeadlessGame(engine::Scene& scene, bool firstLaunch = false) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    scene.clock().SetFixedDelta(kFrame);
    scene.random().Seed(7);
    scene.services().settings.SetInt("FIRSTTIME", firstLaunch ? 1 : 0);
    app::GameConfig config;
    config.contentDir = HS_SOURCE_DIR;
    config.headless = true;
    return authored::BuildGameScene(scene, config);
}

}  // namespace bench
