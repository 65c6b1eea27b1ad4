#pragma once
// Dresses the street for a level: shows that level's back and front layers, tints the ground and
// colours the city background materials, with a short camera shake.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class GameObject;
class Material;
class SpriteRenderer;
}  // namespace engine

class SwitchLevel : public engine::Component {
public:
    engine::SpriteRenderer* ground = nullptr;
    engine::SpriteRenderer* ground2 = nullptr;
    engine::GameObject* level1 = nullptr;
    engine::GameObject* level2 = nullptr;
    engine::GameObject* level3 = nullptr;
    engine::GameObject* Frontlevel1 = nullptr;
    engine::GameObject* Frontlevel11 = nullptr;
    engine::GameObject* Frontlevel2 = nullptr;
    engine::GameObject* Frontlevel22 = nullptr;
    engine::GameObject* Frontlevel13 = nullptr;
    engine::GameObject* Frontlevel23 = nullptr;
    engine::Material* cityBack = nullptr;
    engine::Material* cityGradient = nullptr;
    // The level palette; entries 1 to 8 are read (entry 0 is not).
    std::vector<engine::Color> colors;

    // Applies the hub's current level; any value outside 0..2 changes nothing.
    void lvlSwitcher();
    void SwitchToFirst();
    void SwitchToSecond();
    void SwitchToThird();

    void OnStart() override;

private:
    // A missing entry is logged and reads white, so a short palette cannot read past its end.
    engine::Color Palette(int index) const;
};
