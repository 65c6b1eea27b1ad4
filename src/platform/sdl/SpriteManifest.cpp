/*
 * Reads two JSON sprite lists into one map keyed by file name, then answers lookups and builds
 * Sprites from it. Load sends each list through LoadFile, which skips unusable entries and fills
 * the map. Find, Files and MakeSprite only read that map, so before Load they find nothing.
 */
#include "platform/sdl/SpriteManifest.h"

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace engine::sdl {

bool SpriteManifest::Load(const std::string& assetsDir) {
    // Both results are stored before they are combined, so a failed world list does not stop the
    // UI list from loading.
    const bool world = LoadFile(assetsDir + "/world_manifest.json", true);
    const bool ui = LoadFile(assetsDir + "/ui_manifest.json", false);
    return world && ui;
}

bool SpriteManifest::LoadFile(const std::string& path, bool worldPivots) {
    const ReadResult read = AtomicFile::ReadFile(path);
    if (!read) {
        Log::Warning("Art manifest not found: " + path);
        return false;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json doc = nlohmann::json::parse(read.bytes->begin(), read.bytes->end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
        Log::Warning("Art manifest is not readable JSON with a \"sprites\" list: " + path);
        return false;
    }
    for (const auto& s : doc["sprites"]) {
        if (!s.is_object() || !s.contains("file") || !s["file"].is_string())
            continue;
        SpriteInfo info;
        // Falls back per element: a size of [64] becomes 64 x 1.
        auto number = [](const nlohmann::json& a, size_t i, float fallback) {
            return a.is_array() && a.size() > i && a[i].is_number() ? a[i].get<float>() : fallback;
        };
        if (s.contains("size")) {
            info.size = {number(s["size"], 0, 1), number(s["size"], 1, 1)};
        }
        if (s.contains("pivot")) {
            // The manifests measure the pivot from the top; the engine from the bottom.
            const float px = number(s["pivot"], 0, 0.5f);
            const float py = number(s["pivot"], 1, 0.5f);
            // Only world pivots are flipped: a y of 0.2 is stored as 0.8, while a UI pivot keeps
            // its 0.2.
            info.pivot = worldPivots ? Vec2{px, 1 - py} : Vec2{px, py};
        }
        if (s.contains("border")) {
            const auto& b = s["border"];
            info.border = {number(b, 0, 0), number(b, 1, 0), number(b, 2, 0), number(b, 3, 0)};
        }
        // A name listed twice keeps its last entry, so the UI list wins over the world list.
        entries_[s["file"].get<std::string>()] = info;
    }
    return true;
}

const SpriteInfo* SpriteManifest::Find(std::string_view file) const {
    return Find(std::string(file));
}

std::vector<std::string> SpriteManifest::Files() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [file, info] : entries_)
        out.push_back(file);
    return out;
}

// The pointer goes into the map's own node, so later insertions do not move it.
const SpriteInfo* SpriteManifest::Find(const std::string& file) const {
    const auto it = entries_.find(file);
    return it == entries_.end() ? nullptr : &it->second;
}

Sprite SpriteManifest::MakeSprite(const std::string& file, float pixelsPerUnit) const {
    Sprite s;
    s.name = file;
    s.pixelsPerUnit = pixelsPerUnit;
    if (const SpriteInfo* info = Find(file)) {
        s.size = info->size;
        s.pivot = info->pivot;
    } else {
        Log::Warning("Sprite not in the art manifests: " + file);
    }
    return s;
}

}  // namespace engine::sdl
