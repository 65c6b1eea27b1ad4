#pragma once
// A sprite in the world, drawn by the world camera. Renderers are drawn in sortingOrder, then in scene
// order (depth first in sibling order); later ones are on top.
#include <memory>

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // The material drawn with; may be shared with other renderers (nullptr: the plain sprite shader).
    Material* sharedMaterial = nullptr;

    SpriteRenderer() = default;
    explicit SpriteRenderer(const Sprite* s, int order = 0) : sprite(s), sortingOrder(order) {}

    // This renderer's own material: on first use a copy of the shared one (or an empty material) is
    // made, owned by the renderer and drawn from then on, so changes no longer reach other renderers.
    Material& material();

private:
    std::unique_ptr<Material> own_;
};

}  // namespace engine
