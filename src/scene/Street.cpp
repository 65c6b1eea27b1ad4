// The street: the world camera, and per level the sky, the far city, the front layer (fences and
// trees, shop fronts, neon signs) and the ground with its three lanes. The layers scroll left while the
// hero runs: the far city slowly, the front layer faster, the ground at the pace of the coins lying on
// it. Two tiles per layer take turns, each wrapping round once it has left the screen. The far city's
// tiles come back a hair less than their width behind each other, so no sky shows between them.
#include <string>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/SpriteRenderer.h"
#include "run/CameraEffect.h"
#include "run/LevelArt.h"
#include "run/ParalaxAlternative.h"
#include "run/ParalaxFrontCity.h"
#include "run/SwitchLevel.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr int kSkyOrder = -100;
constexpr int kCityOrder = -90;
constexpr int kFrontOrder = -80;
constexpr int kGroundOrder = -70;
// Where the camera rests; its shake always brings it back here.
constexpr engine::Vec3 kCameraRest{0, 0, -10};

std::string LevelFile(int level, const char* part) {
    return "levels/level_" + std::to_string(level) + "_" + part + ".svg";
}

// Two tiles of one strip. ParalaxFrontCity wraps a tile by twice its width less 10 units, so the two
// tiles take turns: the second starts right after the first; when the first wraps it lands 10 units
// into the second's end, and when the second wraps it lands right after the first again. The strips'
// slabs repeat every 64 px (10 units), so that overlap keeps them in step. Each tile wraps at its own
// bound, where the other one has just come to cover the whole picture: the first at -200 (the second
// then spans [-100, 100]), the second at -190 (the first then lies 10 units under its end). The second
// starts a hair early, so that the rounding of long runs never opens a crack where they meet.
constexpr float kHair = 0.05f;

ParalaxFrontCity& StripTile(SceneBuild& b, std::string name, const std::string& file, const LayerData& layer,
                            int tile, int order) {
    const engine::Sprite* sprite = b.Sprite(file);
    const float width = sprite->WorldSize().x;
    engine::GameObject& o =
        WorldSprite(b, std::move(name), file, {tile * (width - kHair), layer.y, 0}, order);
    auto& scroll = o.AddComponent<ParalaxFrontCity>();
    scroll.trans = &o.transform();
    scroll.MOVE_SPEED = layer.MOVE_SPEED;
    scroll.CamBound = layer.CamBound[tile];
    return scroll;
}

}  // namespace

void BuildStreet(SceneBuild& b) {
    const Tuning& t = b.data.tuning;

    engine::GameObject& cam = WorldObject(b, "Main Camera", kCameraRest);
    cam.AddComponent<engine::Camera>();
    b.camera = &cam.AddComponent<CameraEffect>();
    b.cameraObject = &cam;
    b.assets->camera = b.camera;

    // The city background and the sky are coloured at run time by the level switch.
    engine::Material& cityBack = b.content.AddMaterial("CityBack", "CityBack");
    cityBack.SetColor(engine::MaterialParam::kColor, engine::Color::White());
    engine::Material& cityGradient = b.content.AddMaterial("CityGradient", "CityGradient");
    cityGradient.SetColor(engine::MaterialParam::kGradTopLeftCol, engine::Color::White());
    cityGradient.SetColor(engine::MaterialParam::kGradBotLeftCol, engine::Color::White());

    engine::GameObject& teleport = WorldObject(b, "CityTeleport", {t.city.teleportX, t.city.y, 0});

    engine::GameObject& switcher = b.scene.CreateObject("LevelSwitch");
    auto& levels = switcher.AddComponent<SwitchLevel>();
    b.levels = &levels;
    b.hub->lvlSwitch = &levels;
    levels.cityBack = &cityBack;
    levels.cityGradient = &cityGradient;
    levels.colors = b.data.levels.palette;

    engine::GameObject** back[3] = {&levels.level1, &levels.level2, &levels.level3};
    engine::GameObject** front[3][2] = {{&levels.Frontlevel1, &levels.Frontlevel11},
                                        {&levels.Frontlevel2, &levels.Frontlevel22},
                                        {&levels.Frontlevel13, &levels.Frontlevel23}};
    const char* frontNames[3][2] = {
        {"Frontlevel1", "Frontlevel11"}, {"Frontlevel2", "Frontlevel22"}, {"Frontlevel13", "Frontlevel23"}};

    for (int level = 0; level < 3; ++level) {
        engine::GameObject& layer = WorldObject(b, "level" + std::to_string(level + 1), {0, 0, 0});
        *back[level] = &layer;
        engine::GameObject& sky =
            WorldSprite(b, "Sky", LevelFile(level, "sky"), {0, 0, 0}, kSkyOrder, &layer.transform());
        sky.GetComponent<engine::SpriteRenderer>()->sharedMaterial = &cityGradient;
        for (int tile = 0; tile < 2; ++tile) {
            engine::GameObject& city =
                WorldSprite(b, tile == 0 ? "City" : "City2", LevelFile(level, "city"),
                            {tile * t.city.teleportX, t.city.y, 0}, kCityOrder, &layer.transform());
            city.GetComponent<engine::SpriteRenderer>()->sharedMaterial = &cityBack;
            auto& scroll = city.AddComponent<ParalaxAlternative>();
            scroll.teleportPoint = &teleport.transform();
            scroll.CamBound = t.city.CamBound;
            scroll.MOVE_SPEED = t.city.MOVE_SPEED;
        }
        for (int tile = 0; tile < 2; ++tile)
            *front[level][tile] =
                &StripTile(b, frontNames[level][tile], LevelFile(level, "front"), t.front, tile, kFrontOrder)
                     .gameObject();
    }

    // The ground is shared by the levels: the switch tints it, and its picture follows the level.
    engine::SpriteRenderer** grounds[2] = {&levels.ground, &levels.ground2};
    for (int tile = 0; tile < 2; ++tile) {
        ParalaxFrontCity& scroll = StripTile(b, tile == 0 ? "Ground" : "Ground2", LevelFile(0, "ground"),
                                             t.ground, tile, kGroundOrder);
        auto* renderer = scroll.gameObject().GetComponent<engine::SpriteRenderer>();
        *grounds[tile] = renderer;
        auto& art = scroll.gameObject().AddComponent<LevelArt>();
        art.renderer = renderer;
        for (int level = 0; level < 3; ++level)
            art.sprites[static_cast<size_t>(level)] = b.Sprite(LevelFile(level, "ground"));
        if (tile == 0) {
            b.ground = &scroll;
            b.hub->paralaxGround = &scroll;  // the coins move while this layer moves
        }
    }
}

}  // namespace authored
