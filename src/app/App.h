#pragma once
// Start-up shared by the headless runs and the window, and the headless run as a whole.
#include <cstdint>

#include "app/CommandLine.h"
#include "app/GameConfig.h"
#include "app/GameScene.h"
#include "platform/Scene.h"

namespace app {

// The seed a run without --seed gets: fixed for headless runs, so they repeat; from the clock for
// play in the window.
inline constexpr uint64_t kHeadlessSeed = 1;
uint64_t ClockSeed();

// The options as the game sees them: the seed and the content folder get their defaults (the
// content is the source tree's data/ and assets/ unless --content names another folder); dataDir
// is --data-dir, or empty for the per-user folder, until PrepareScene resolves it.
GameConfig MakeGameConfig(const CommandLine& options);

// Opens the data directory (config.dataDir or the per-user one) into the scene's services and sends
// the log to haggle-street.log there, sets the language and seeds the scene's random source. Sets
// config.dataDir to the directory in use (empty when none could be found).
void PrepareScene(engine::Scene& scene, GameConfig& config);

// --headless: reads the replay, sets up the scene, runs it for --until seconds and writes the state
// dump. Returns the exit status: 0, 1 when the scene cannot be set up or the dump not written, 2 for
// an unusable replay file, --content folder or dump folder (nothing is run then). Messages go to stderr; with
// `--dump-state -` standard output carries the dump and nothing else.
int RunHeadlessGame(const CommandLine& options, const SceneSetup& setup = SetUpGameScene);

}  // namespace app
