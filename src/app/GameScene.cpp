/*
 * Builds the scene first and registers its fields with the state dump only when the build
 * succeeded.
 */
#include "app/GameScene.h"

#include "scene/GameState.h"
#include "scene/SceneBuilder.h"

namespace app {

bool SetUpGameScene(engine::Scene& scene, const GameConfig& config, StateDump& dump) {
    if (!authored::BuildGameScene(scene, config))
        return false;
    dump.AddFields([](nlohmann::json& j) { authored::WriteGameState(j); });
    return true;
}

}  // namespace app
