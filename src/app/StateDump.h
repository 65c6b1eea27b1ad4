#pragma once
// The state dump: one JSON object describing the scene at the end of a run. Tests, bug reports and
// benchmarks read it, so fields are added but never renamed.
//
// The generic part is written here:
//   time          game time (scaled) in seconds
//   unscaledTime  unscaled time in seconds
//   frame         frames run
//   objects       every object active in the scene, depth first in sibling order:
//                 {"name": ..., "tag": ..., "position": [x, y, z]} (world position)
// The game adds its own fields (money, energy, the hero, the route, the open windows, ...) through
// AddFields, which the game scene's set-up calls (see GameScene.cpp).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

class StateDump {
public:
    using Fields = std::function<void(nlohmann::json&)>;

    // Field writers run in the order they were added, after the generic fields, on the whole object.
    void AddFields(Fields fields) { fields_.push_back(std::move(fields)); }
    size_t FieldWriterCount() const { return fields_.size(); }

    // A writer that fails (nlohmann reports misuse by throwing) is logged and skipped; the rest of
    // the dump is still written.
    nlohmann::json Build(const engine::Scene& scene) const;

private:
    std::vector<Fields> fields_;
};

// Pretty-printed with a final newline; text that is not valid UTF-8 is replaced, never thrown on.
std::string DumpText(const nlohmann::json& dump);

// Writes the text to the path ("-" is standard output), replacing a file atomically. Returns false
// with the reason in `error`.
bool WriteDump(const std::string& path, std::string_view text, std::string& error);

}  // namespace app
