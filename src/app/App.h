#pragma once
// Start-up shared by the headless runs and the window, and the headless run as a whole.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/CommandLine.h"
#include "app/GameConfig.h"
#include "app/GameScene.h"
#include "app/Replay.h"
#include "platform/Scene.h"

namespace app {

// The seed a run without --seed gets: fixed for headless runs, so they repeat; from the clock for
// play in the window.
inline constexpr uint64_t kHeadlessSeed = 1;
uint64_t ClockSeed();

// The options as the game sees them: the seed and the content folder get their defaults (the
// content is found by FindContentDir unless --content names a folder); dataDir is --data-dir, or
// empty for the per-user folder, until PrepareScene resolves it.
GameConfig MakeGameConfig(const CommandLine& options);

// Where an installed game keeps its data/ and assets/, relative to the folder of its executable: the
// install puts the binary in <prefix>/bin and the content in <prefix>/share/haggle-street.
inline constexpr const char* kInstalledContent = "../share/haggle-street";

// The folder holding the game's data/ and assets/: beside the executable as installed (see
// kInstalledContent), else the source tree the game was built from, which a build run from its build
// tree uses. A folder counts when it holds data/tuning.json. When neither does, the installed place
// is returned, so that the error the scene gives names where an installed game looks.
std::string FindContentDir(const std::filesystem::path& executable,
                           const std::string& sourceTree = HS_SOURCE_DIR);

// This process's executable (from /proc/self/exe); empty when it cannot be told.
std::filesystem::path ExecutablePath();

// Opens the data directory (config.dataDir or the per-user one) into the scene's services and sends
// the log to haggle-street.log there, sets the language and seeds the scene's random source. Sets
// config.dataDir to the directory in use (empty when none could be found).
void PrepareScene(engine::Scene& scene, GameConfig& config);

// The start of every game, headless, in the window, in the soak bot and in the end-to-end tests:
// PrepareScene, then `beforeBuild` (what the caller installs once the services are open: the window
// its sound and vibration, a soak life its clock), then `setup` in one build scope. Returns false,
// after "The game scene could not be set up; stopping" in the log, when the scene cannot be set up;
// it must not be run then.
bool StartGame(engine::Scene& scene, GameConfig& config, StateDump& dump,
               const SceneSetup& setup = SetUpGameScene,
               const std::function<void(engine::Scene&)>& beforeBuild = {});

// --replay: reads the file named by the options into `replay` (left empty without --replay). Returns
// false, after printing why on stderr, when the file cannot be used; nothing should be started then.
bool LoadReplayOption(const CommandLine& options, ReplayPlayer& replay);

// --headless: reads the replay, sets up the scene, runs it for --until seconds and writes the state
// dump. Returns the exit status: 0, 1 when the scene cannot be set up or the dump not written, 2 for
// an unusable replay file, --content folder or dump folder (nothing is run then). Messages go to stderr; with
// `--dump-state -` standard output carries the dump and nothing else.
int RunHeadlessGame(const CommandLine& options, const SceneSetup& setup = SetUpGameScene);

}  // namespace app
