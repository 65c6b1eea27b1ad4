#pragma once
// The authored scene. BuildGameScene reads data/ and assets/ below the content folder, builds every
// object of the street and its screens and wires the references the components expect. The same
// scene serves the window and the headless runs.
//
// It is built by area, one file each, in this order (later areas wire into earlier ones; the windows'
// order on the canvas is their drawing order, above the dimming overlay):
//   SceneBuilder.cpp the core: the hub, the asset registry and the save restore, before anything else
//   Sounds.cpp    the sound table and the street tune
//   Street.cpp    the camera, the sky, the far city, the front layers and the ground of the three levels
//   Hero.cpp      the hero, his colliders, material and animator
//   Traffic.cpp   the pool and its templates (pedestrians, scooters, cones, coins), the spawners, the
//                 stands
//   Route.cpp     the route bar, its points, the marker, the progress line, the finish star and confetti
//   Hud.cpp       the main canvas: money, energy, badge, pause, the hit flash and the dimming overlay
//   Popups.cpp    the not-enough-energy pop-up template
//   Menu.cpp      the menu window
//   Bargain.cpp   the bargain window: the player's items, the deal slot, the price bar, the digit wheels
//   WinWindow.cpp the deal result window
//   Inventory.cpp the inventory window and its icon
//   Shop.cpp      the shop stand's pop-up template
//   Settings.cpp  the sound, music, vibration and trader-word toggles on the HUD
//   Wheel.cpp     the prize-wheel window and its data
//   Ads.cpp       the rewarded video's adapter and the sponsor break on a canvas above every other
//   Tutorial.cpp  the first launch's tutorial and its pointer, last, so it is drawn over every window
// The input bindings (swipes, the pause keys) come after every area, in SceneBuilder.cpp.
//
// Layout (world units): the camera shows about 199 x 112 around the origin; actors enter at x = 104
// and leave before x = -130; the hero's body stands at (-60, -14) on lane 0 with his feet ten units
// lower, on the line where the coins of that lane lie; lanes are ten units apart.
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "scene/GameConfig.h"
#include "scene/SceneContent.h"
#include "scene/SceneData.h"
#include "scene/WheelData.h"

class GameEvents;
class GameAssets;
class UIHandler;
class EnergyUI;
class SimpleTimer;
class CameraEffect;
class SwitchLevel;
class ParalaxFrontCity;
class ZarboController;
class ObjectPooler;
class Spawner;
class CoinSpawner;
class moveGPS;
class PathLine;
class MenuWindowScript;
class PauseButton;
class SoundFrame;

namespace engine {
class Button;
class Canvas;
class GameObject;
struct Sprite;
class Transform;
class ParticleSystem;
}  // namespace engine

namespace authored {

// Builds the game into the scene (inside the caller's build scope, if any). Returns false after one
// error line in the log when the data or the assets cannot be used; the scene must not be run then.
bool BuildGameScene(engine::Scene& scene, const GameConfig& config);

// What the areas share while the scene is being built: the data, the assets, and the objects built so
// far for later areas to wire into.
struct SceneBuild {
    engine::Scene& scene;
    const SceneData& data;
    SceneContent& content;
    std::string error;      // the first problem found while building; the build fails when it is set
    std::string assetsDir;  // where the sprite files lie
    bool mute = false;      // --mute: no sound for this run

    // A sprite the manifests must list; a missing one is remembered as the build's error.
    const engine::Sprite* Sprite(const std::string& file);
    void Fail(const std::string& message) {
        if (error.empty())
            error = message;
    }

    GameEvents* hub = nullptr;
    GameAssets* assets = nullptr;
    // Street.cpp
    engine::GameObject* cameraObject = nullptr;
    CameraEffect* camera = nullptr;
    SwitchLevel* levels = nullptr;
    ParalaxFrontCity* ground = nullptr;
    // Hero.cpp
    ZarboController* hero = nullptr;
    // Traffic.cpp
    ObjectPooler* pool = nullptr;
    Spawner* spawner = nullptr;
    CoinSpawner* coinSpawner = nullptr;
    engine::GameObject* shopStand = nullptr;
    engine::GameObject* wheelStand = nullptr;
    // Route.cpp
    moveGPS* route = nullptr;
    PathLine* line = nullptr;
    // Hud.cpp
    engine::Canvas* canvas = nullptr;
    UIHandler* ui = nullptr;
    EnergyUI* gauge = nullptr;
    SimpleTimer* timer = nullptr;
    PauseButton* pause = nullptr;
    engine::GameObject* dim = nullptr;
    // Menu.cpp
    MenuWindowScript* menu = nullptr;
    // Bargain.cpp, WinWindow.cpp, Inventory.cpp, Shop.cpp: nothing here; what later code needs of
    // them is published in GameAssets (bargWindow, winWindow, shopWind)
    // Settings.cpp
    std::vector<SoundFrame*> toggles;
    // Wheel.cpp: the wheel's data (read once; Ads.cpp takes the video settings from it) and the seed
    // the wheel's own generator starts from
    WheelData wheelData;
    uint64_t seed = 1;
};

// The areas, in build order.
void BuildSounds(SceneBuild& b);
void BuildStreet(SceneBuild& b);
void BuildHero(SceneBuild& b);
void BuildTraffic(SceneBuild& b);
void BuildRoute(SceneBuild& b);
void BuildHud(SceneBuild& b);
// The ring around the keyboard and controller focus, on a canvas above every other.
void BuildFocusRing(SceneBuild& b);
void BuildPopups(SceneBuild& b);
void BuildMenu(SceneBuild& b);
void BuildBargain(SceneBuild& b);
void BuildWinWindow(SceneBuild& b);
void BuildInventory(SceneBuild& b);
void BuildShop(SceneBuild& b);
void BuildSettings(SceneBuild& b);
void BuildWheel(SceneBuild& b);
void BuildAds(SceneBuild& b);
void BuildSaveNotice(SceneBuild& b);
void BuildTutorial(SceneBuild& b);

// The wheel's data of this scene, read on first use (data/wheel.json); a file that cannot be used fails
// the build and gives empty data.
const WheelData& WheelContent(SceneBuild& b);

// Helpers the areas share (SceneBuilder.cpp).
// The shapes and accent colours every confetti of the game uses (the finish and a won deal).
void ConfettiLook(SceneBuild& b, engine::ParticleSystem& fx);
engine::GameObject& WorldObject(SceneBuild& b, std::string name, engine::Vec3 position,
                                engine::Transform* parent = nullptr);
// A world sprite on its own object, drawn at the given sorting order.
engine::GameObject& WorldSprite(SceneBuild& b, std::string name, const std::string& file,
                                engine::Vec3 position, int sortingOrder, engine::Transform* parent = nullptr);
// A canvas object showing an interface sprite at its native size (or the given size), centred at
// `position` (canvas units from the parent's centre, y up). The sprite must be one the build checked
// (SceneBuild::Sprite) when this runs inside a template's recipe.
engine::GameObject& UiImage(engine::Scene& scene, const SceneContent& content, std::string name,
                            const std::string& file, engine::Vec2 position, engine::Transform* parent,
                            engine::Vec2 size = {0, 0});
engine::GameObject& UiImage(SceneBuild& b, std::string name, const std::string& file, engine::Vec2 position,
                            engine::Transform* parent, engine::Vec2 size = {0, 0});
// A button that presses down. The object at `position` catches the pointer with a clear face of the
// drawn size and carries the Button; the sprite is drawn by its child "Picture", which carries the
// pressed look (PMbutton, shifted by `press`). The pressed picture moves, the hit area never does,
// so a tap on a button's top edge lands whether or not it is the second tap of a double press.
// Captions belong under the picture, so that they go down with it.
struct Pressable {
    engine::GameObject* object = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* picture = nullptr;
};
Pressable PressableImage(engine::Scene& scene, const SceneContent& content, std::string name,
                         const std::string& file, engine::Vec2 position, engine::Transform* parent,
                         engine::Vec2 size, engine::Vec2 press);
Pressable PressableImage(SceneBuild& b, std::string name, const std::string& file, engine::Vec2 position,
                         engine::Transform* parent, engine::Vec2 size = {0, 0});
// A label whose text follows the language (a key of data/strings.json), or a fixed text when the key
// is empty.
engine::GameObject& UiLabel(engine::Scene& scene, std::string name, const std::string& key,
                            const std::string& text, engine::Vec2 position, engine::Vec2 size, float fontSize,
                            engine::Transform* parent);
// The grow-in ("Open") and shrink-away ("Close") animator states every pop-up template uses (Popups.cpp).
void AddOpenClose(engine::GameObject& root, const std::string& frame);
// Canvas position of a point given in reference pixels from the top left (as the art is laid out).
engine::Vec2 FromTopLeft(float x, float y);

}  // namespace authored
