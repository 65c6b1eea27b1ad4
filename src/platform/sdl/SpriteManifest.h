#pragma once
// The two art manifests of assets/ (world_manifest.json, ui_manifest.json): native size, pivot and
// 9-slice border of every SVG. The renderer needs the borders (a Sprite carries none); the demo scene
// and tools build Sprites from the sizes and pivots.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Sprite.h"
#include "platform/sdl/NineSlice.h"

namespace engine::sdl {

struct SpriteInfo {
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};  // engine convention: (0, 0) is the bottom left
    Border border;
};

class SpriteManifest {
public:
    // The world camera's scale on the reference canvas: pixels of a sprite per world unit.
    static constexpr float kWorldPixelsPerUnit = 6.4f;

    // Reads both manifests from the assets folder. A missing or broken manifest is logged and leaves
    // its sprites out (they draw unsliced); false when either could not be read.
    bool Load(const std::string& assetsDir);

    const SpriteInfo* Find(std::string_view file) const;
    // Allocation-free lookup for per-frame use.
    const SpriteInfo* Find(const std::string& file) const;
    // Every file the manifests describe.
    std::vector<std::string> Files() const;
    size_t size() const { return entries_.size(); }

    // A Sprite for a listed file (world sprites get kWorldPixelsPerUnit, UI sprites 1). An unlisted file
    // gives a 1 x 1 sprite with a log line.
    Sprite MakeSprite(const std::string& file, float pixelsPerUnit = 1) const;

private:
    bool LoadFile(const std::string& path, bool worldPivots);
    std::unordered_map<std::string, SpriteInfo> entries_;
};

}  // namespace engine::sdl
