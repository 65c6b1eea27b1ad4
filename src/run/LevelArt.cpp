#include "run/LevelArt.h"

#include "core/GameEvents.h"
#include "platform/SpriteRenderer.h"

void LevelArt::Follow() {
    const GameEvents* hub = GameEvents::instance;
    if (!hub || !renderer || hub->currentLevel == shown)
        return;
    const int level = hub->currentLevel;
    if (level < 0 || level >= static_cast<int>(sprites.size()))
        return;  // not a level: the picture stays as it is, as the level switch leaves its layers
    shown = level;
    renderer->sprite = sprites[static_cast<size_t>(level)];
}
