#pragma once
// What the bargain, result and inventory windows share while they are built: their data (catalogue,
// tuning, texts, loaded once per scene) and the few pieces they are all made of (captions, buttons
// that press down, the money chip).
#include <string>

#include "platform/Math.h"
#include "scene/CatalogueData.h"
#include "scene/SceneBuilder.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace authored {

inline constexpr engine::Color kInk{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
inline constexpr engine::Color kGold{0xff / 255.0f, 0xc6 / 255.0f, 0x2e / 255.0f, 1};

// The catalogue store of this scene: made on first use, which reads data/catalogue.json,
// data/bargain.json and data/strings_bargain.json, fills the hub's catalogue and adds the texts to
// the string tables. A file that cannot be used fails the build (SceneBuild::Fail) and leaves the
// store empty.
CatalogueStore& BargainContent(SceneBuild& b);

// A label in ink for the light panels: the text of a string key (following the language), or a
// fixed text when the key is empty.
engine::Text& Caption(SceneBuild& b, std::string name, const std::string& key, const std::string& text,
                      engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Transform* parent,
                      bool bold = true);

// A button that presses down (PressableImage): its picture (stretched to `size`), a white outlined
// caption centred on the face above the lip, and the pressed look on the picture.
struct PressButton {
    engine::GameObject* object = nullptr;  // the hit area, with the Button
    engine::Button* button = nullptr;
    engine::GameObject* picture = nullptr;  // what presses down; captions go under it
    engine::Text* label = nullptr;
};
PressButton MakeButton(SceneBuild& b, std::string name, const std::string& file, engine::Vec2 position,
                       engine::Vec2 size, const std::string& key, float fontSize, engine::Transform* parent);

// The dark chip with a coin and a white "$ 0.00" label that the HUD shows the money in.
engine::Text& MoneyChip(SceneBuild& b, std::string name, engine::Vec2 position, float width,
                        engine::Transform* parent);

// The text of a string key in the language active while the scene is built.
std::string TextOf(SceneBuild& b, const std::string& key);

}  // namespace authored
