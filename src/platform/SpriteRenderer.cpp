/*
 * Gives a renderer a private material, copying again whenever sharedMaterial no longer points at
 * its own.
 */
#include "platform/SpriteRenderer.h"

namespace engine {

Material& SpriteRenderer::material() {
    if (!own_ || sharedMaterial != own_.get()) {
        own_ = sharedMaterial ? std::make_unique<Material>(*sharedMaterial) : std::make_unique<Material>();
        sharedMaterial = own_.get();
    }
    return *own_;
}

}  // namespace engine
