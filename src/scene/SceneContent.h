#pragma once
// The scene's shared assets: sprites (named by their file below assets/), materials and sound clips.
// Renderers, images, animators and the sound table point into it, so it lives on an object of the
// scene and goes away with it; nothing in it moves once built (maps and deques keep their addresses).
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Sprite.h"

namespace authored {

class SceneContent : public engine::Component {
public:
    static constexpr const char* kObjectName = "SceneContent";

    // Null for a name the manifests do not list.
    const engine::Sprite* Find(std::string_view file) const {
        const auto it = sprites.find(file);
        return it == sprites.end() ? nullptr : &it->second;
    }

    engine::Material& AddMaterial(std::string name, std::string shader) {
        return materials.emplace_back(std::move(name), std::move(shader));
    }

    std::map<std::string, engine::Sprite, std::less<>> sprites;
    std::deque<engine::Material> materials;
    std::vector<engine::AudioClip> effects;  // the sound table's clips, in the order of the enumeration
    engine::AudioClip music;
};

}  // namespace authored
