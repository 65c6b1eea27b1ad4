#include "app/GameScene.h"

namespace app {

bool SetUpGameScene(engine::Scene& scene, const GameConfig& config, StateDump& dump) {
    // TODO(scene): the authored scene is not built yet, so the game runs an empty scene and the dump
    // holds the generic fields only. When src/scene provides
    //     bool BuildGameScene(engine::Scene&, const GameConfig&);
    // this is where it is called, followed by the game's dump fields (money, energy, badge,
    // currentLevel, the flags, the inventory, the hero, the route, the open windows):
    //     if (!BuildGameScene(scene, config))
    //         return false;
    //     dump.AddFields([](nlohmann::json& j) { ... });
    (void)scene;
    (void)config;
    (void)dump;
    return true;
}

}  // namespace app
