#pragma once
// Shows the current level's picture on a renderer whose object is shared by the three levels (the
// street's ground: the level switch tints it but leaves its picture alone). It follows the hub's
// current level, so a level chosen in the menu or restored from the save shows at once.
#include <array>

#include "platform/Component.h"

namespace engine {
struct Sprite;
class SpriteRenderer;
}  // namespace engine

class LevelArt : public engine::Component {
public:
    engine::SpriteRenderer* renderer = nullptr;
    std::array<const engine::Sprite*, 3> sprites{};

    void OnStart() override { Follow(); }
    void OnLateUpdate() override { Follow(); }

private:
    void Follow();
    int shown = -1;
};
