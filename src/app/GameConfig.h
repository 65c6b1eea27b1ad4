#pragma once
// The start-up settings as the app names them; the struct is the scene's (scene/GameConfig.h), since
// the scene builder reads it and the scene sits below the app.
#include "scene/GameConfig.h"

namespace app {
using GameConfig = authored::GameConfig;
}  // namespace app
