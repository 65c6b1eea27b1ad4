#pragma once
// The one place where the game's scene plugs into the app, for the headless runs and the window alike.
#include <functional>

#include "app/GameConfig.h"
#include "app/StateDump.h"
#include "platform/Scene.h"

namespace app {

// Builds the scene and registers the game's own fields of the state dump. False when the scene
// cannot be built (the reason is logged); the app then stops with exit status 1.
using SceneSetup = std::function<bool(engine::Scene&, const GameConfig&, StateDump&)>;

// The game's set-up (GameScene.cpp).
bool SetUpGameScene(engine::Scene& scene, const GameConfig& config, StateDump& dump);

}  // namespace app
