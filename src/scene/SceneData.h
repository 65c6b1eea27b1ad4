#pragma once
// The scene's authored values, read from data/*.json (and the sprite sizes from assets/*.json).
//
// Every key is required and typed: a missing key or a value of the wrong type stops the load with one
// message that names the file and the key ("data/tuning.json: missing key \"Spawner.range\""), so a
// designer's typo is found before the first frame instead of surfacing as a strange run. Keys are
// written as dotted paths with array indices ("levels[1].dots[3].tag").
#include <string>
#include <string_view>
#include <vector>

#include "platform/Easing.h"
#include "platform/Math.h"

namespace authored {

// A trigger box relative to its object's origin, in world units.
struct BoxData {
    engine::Vec2 size;
    engine::Vec2 offset;
};

// A scrolling scenery layer made of two tiles side by side, each wrapping by its own bound.
struct LayerData {
    float MOVE_SPEED = 0;
    float CamBound[2] = {0, 0};  // of the first and the second tile
    float y = 0;                 // world y of the tiles' pivot
};

struct CityData {
    float MOVE_SPEED = 0;
    float CamBound = 0;
    float teleportX = 0;  // where a tile that left the screen comes back in
    float y = 0;
};

struct Tuning {
    // GameEvents
    int energy = 0;  // a fresh game's energy
    int EnergyTimeRestore = 0;
    // SimpleTimer
    int timeRemaining = 0;
    // UIHandler
    engine::Ease curveAnim = engine::kDefaultEase;
    int curLang = 0;
    std::vector<bool> lockedLevels;
    // moveGPS
    float routeSpeed = 0;  // MOVE_SPEED of the marker

    // The hero: his body stands on lane 0 at `position`, his sprite's feet `feetDrop` lower.
    engine::Vec2 heroPosition;
    float feetDrop = 0;
    BoxData heroBody, heroFeet;
    float heroRunFps = 0, heroFallFps = 0, heroGetUpFps = 0, heroLyingSeconds = 0;

    // Spawner
    std::vector<int> range;
    float npcSpawnTimer = 0;
    float ScooterSpawnTimer = 0;
    // CoinSpawner and Coin
    float coinSpawnTimer = 0;
    float coinSpeed = 0;
    // Scooter templates
    float scooterFullSpeed = 0;
    float incosatFullSpeed = 0;
    // Pool: copies made in advance
    int poolPedestrian = 0, poolScooter = 0, poolIncosat = 0, poolCoin = 0;
    // Colliders of the street actors
    BoxData pedestrianBox, scooterBox, incosatBox, coinBox, standBox;
    // Animation rates
    float walkFps = 0, scooterFps = 0, incosatFps = 0, coinFps = 0;

    // Scenery
    LayerData ground, front;
    CityData city;

    // MenuWindowScript: dollars; the badge price is the base, multiplied as badges are bought
    std::vector<float> priceLevel;  // one per level
    float BadgePrice = 0;
    float EnergyPriceTp = 0;
    float BuyPriceTp = 0;

    // ZarbopPopUp
    engine::Color popupBackground;
    // PMbutton
    float closeLightDis = 0, closeLightDisY = 0;
};

// One route point's look and event on one level.
struct DotData {
    std::string tag;
    engine::Color color;
};

struct FixedDotData {
    float x = 0;
    std::string tag;
    engine::Color color;
};

struct RouteData {
    float y = 0;                      // the bar's height on screen, world units
    std::vector<float> points;        // initial x of the movable points (they are spread anew every run)
    std::vector<FixedDotData> fixed;  // the last two points: the bound of the spreading, then the end
    engine::Vec2 lineRest;            // the progress line's resting place (off screen)
    engine::Vec2 lineRun;             // its place during a run
    float starX = 0;
};

struct LevelData {
    std::string name;
    std::vector<DotData> dots;  // one per movable route point
};

struct Levels {
    std::vector<engine::Color> palette;  // SwitchLevel's colours; entries 1 to 8 are read
    RouteData route;
    std::vector<LevelData> levels;  // three
};

struct StringEntry {
    std::string key;
    std::string ru;
    std::string en;
};

// A sprite as the manifests describe it: native size in pixels and the pivot with y down.
struct SpriteInfo {
    std::string file;
    engine::Vec2 size;
    engine::Vec2 pivotDown;
};

struct SceneData {
    Tuning tuning;
    Levels levels;
    std::vector<StringEntry> strings;
    float pxPerUnit = 0;  // world sprites
    std::vector<SpriteInfo> worldSprites;
    std::vector<SpriteInfo> uiSprites;
};

// The route tags the game knows; a point tagged otherwise would silently do nothing, so data that
// names another tag is refused.
bool IsRouteTag(std::string_view tag);

// The keys of data/strings.json the scene's labels use; each needs both languages.
const std::vector<std::string>& RequiredStringKeys();

// Parsers for one file's text each; `file` names it in messages (e.g. "data/tuning.json"). They return
// false with the message in `error`.
bool ParseTuning(std::string_view text, const std::string& file, Tuning& out, std::string& error);
bool ParseLevels(std::string_view text, const std::string& file, Levels& out, std::string& error);
bool ParseStrings(std::string_view text, const std::string& file, std::vector<StringEntry>& out,
                  std::string& error);
bool ParseManifest(std::string_view text, const std::string& file, std::vector<SpriteInfo>& out,
                   float* pxPerUnit, std::string& error);

// Reads data/tuning.json, data/levels.json, data/strings.json, assets/world_manifest.json and
// assets/ui_manifest.json below contentDir. On failure `error` holds one line naming the file and,
// for a bad value, the key.
bool LoadSceneData(const std::string& contentDir, SceneData& out, std::string& error);

}  // namespace authored
