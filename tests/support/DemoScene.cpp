/*
 * Fills an engine scene in one pass, from back to front: world sprites, then the HUD canvas, then
 * the optional window canvas. World and Ui turn an art file into a Sprite kept in this object's
 * deque, and the sprite, Place and Label helpers hang such pictures and texts on new objects. The
 * parts a test wants to change or read are left behind as public pointers. Those pointers, the
 * sprites and the button's click handler tie the scene to this DemoScene, so it has to stay in
 * place for as long as the scene is in use.
 */
#include "support/DemoScene.h"

#include <cmath>
#include <cstdio>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/TrailRenderer.h"
#include "platform/Ui.h"
#include "platform/sdl/SpriteManifest.h"

namespace engine::sdl {

namespace {

constexpr float kGroundTop = -4.6f;  // lane 0's feet (y = -24) sit 124 px below the strip's top

// Moves its object round a small ellipse, so the trail behind the hand has something to follow.
class Orbit : public Component {
public:
    Vec2 centre{0, 0};
    Vec2 radius{60, 30};
    float speed = 3;
    // The angle grows by elapsed time, not by frame, so the speed is the same at any frame rate: 3
    // radians a second is a full round in about 2.1 seconds. The position is written outright,
    // which replaces whatever place the object was given before its first update.
    void OnUpdate() override {
        t_ += Time().deltaTime() * speed;
        transform().SetLocalPosition(
            {centre.x + radius.x * std::cos(t_), centre.y + radius.y * std::sin(t_), 0});
    }

private:
    float t_ = 0;
};

// Spins the coins' pictures like their four-frame animation would, by rotating their objects.
class Spin : public Component {
public:
    float degreesPerSecond = 90;
    void OnUpdate() override {
        // Adds to the current rotation and keeps no angle of its own, so a rotation set from
        // elsewhere is carried on from.
        transform().SetLocalRotationZ(transform().LocalRotationZ() + degreesPerSecond * Time().deltaTime());
    }
};

// Both anchors go to one point, so the element keeps its own size when the parent's changes. The
// position is the offset of the pivot from that point: the pause button, with anchor {1, 1} and
// {-44, -90}, has its centre 44 left of and 90 below the canvas's top right corner.
RectTransform& Place(Scene& s, const char* name, Transform* parent, Vec2 size, Vec2 anchor, Vec2 pivot,
                     Vec2 pos) {
    RectTransform& rt = CreateUiObject(s, name, parent, size);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(pos);
    return rt;
}

// Always anchored to the parent's middle, so pos {0, 0} is dead centre.
Text& Label(Scene& s, const char* name, Transform* parent, Vec2 size, Vec2 pos, std::string text,
            float fontSize, bool bold, Color color, bool outline,
            TextAnchor align = TextAnchor::MiddleCenter) {
    RectTransform& rt = Place(s, name, parent, size, {0.5f, 0.5f}, {0.5f, 0.5f}, pos);
    Text& t = rt.gameObject().AddComponent<Text>(std::move(text), fontSize);
    t.bold = bold;
    t.color = color;
    t.outline = outline;
    t.outlineColor = Color{0.17f, 0.13f, 0.2f, 1};
    t.alignment = align;
    // Keeps the text out of pointer hits, so a caption lying over a button doesn't come between
    // the pointer and the button.
    t.raycastTarget = false;
    return t;
}

}  // namespace

// Renderers keep the returned pointer, so the container must not move its elements when it grows;
// a deque's push_back leaves them in place, where a vector's could not be relied on. Each call
// adds an entry, even for a file already loaded, so sprites() can list a picture many times.
const Sprite* DemoScene::World(const SpriteManifest& m, const std::string& file) {
    sprites_.push_back(m.MakeSprite(file, SpriteManifest::kWorldPixelsPerUnit));
    return &sprites_.back();
}

// One pixel per unit, since canvas sizes are given in pixels; otherwise it works as World does and
// shares its deque.
const Sprite* DemoScene::Ui(const SpriteManifest& m, const std::string& file) {
    sprites_.push_back(m.MakeSprite(file, 1));
    return &sprites_.back();
}

void DemoScene::Build(Scene& s, const SpriteManifest& m, const DemoOptions& options) {
    // Lives until Build returns, so every object below is created inside the build scope.
    Scene::BuildScope scope(s);

    // --- the world ---
    GameObject& cam = s.CreateObject("Main Camera");
    cam.transform().SetLocalPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    camera.backgroundColor = Color{0.55f, 0.75f, 0.9f, 1};

    // All world sprites lie at z = 0, in front of the camera at -10, so the order alone decides
    // what covers what: backdrops from -100 to -70, stands 5, coins 8, walkers 10 to 12, the hero
    // 20.
    auto sprite = [&](const char* name, const std::string& file, Vec2 pos, int order) -> SpriteRenderer& {
        GameObject& o = s.CreateObject(name);
        o.transform().SetLocalPosition({pos.x, pos.y, 0});
        return o.AddComponent<SpriteRenderer>(World(m, file), order);
    };

    // The address taken here must survive the next emplace_back, which is why materials_ is a
    // deque too. The sky uses this very material, so a change made through cityBack shows on it.
    materials_.emplace_back("CityBack", "Custom/Back");
    cityBack = &materials_.back();
    cityBack->SetColor(MaterialParam::kColor, Color{1, 0.97f, 0.95f, 1});
    sprite("Sky", "levels/level_0_sky.svg", {0, 0}, -100).sharedMaterial = cityBack;

    materials_.emplace_back("CityGradient", "Custom/Gradient");
    cityGradient = &materials_.back();
    cityGradient->SetColor(MaterialParam::kGradTopLeftCol, Color{1, 1, 1, 1});
    cityGradient->SetColor(MaterialParam::kGradBotLeftCol, Color{1, 0.85f, 0.75f, 1});
    sprite("City", "levels/level_0_city.svg", {0, kGroundTop + 8}, -90).sharedMaterial = cityGradient;
    sprite("Front", "levels/level_0_front.svg", {0, kGroundTop + 2}, -80);
    sprite("Ground", "levels/level_0_ground.svg", {0, kGroundTop}, -70);

    sprite("Shop", "street/shop_stand.svg", {70, -24}, 5);
    sprite("Wheel", "street/wheel_stand.svg", {92, -34}, 5);

    SpriteRenderer& heroRenderer = sprite("Zarbo", "hero/run_2.svg", {-66, -24}, 20);
    hero = &heroRenderer;
    // Unlike the two city materials, this one is reached through its renderer and is not held in
    // materials_.
    heroMaterial = &heroRenderer.material();
    heroMaterial->SetFloat(MaterialParam::kGreyscaleBlend, 0);
    heroMaterial->SetFloat(MaterialParam::kGlitchAmount, 0);

    const int npcs = options.busy ? 36 : 3;
    for (int i = 0; i < npcs; ++i) {
        // Three kinds fill a lane before the next begins, and i % 12 picks the column. Walker 16
        // is kind 1 in column 4, lane 2: x = -30 + 56 + 8 = 34, y = -44. Twelve further on is the
        // same column but the next lane, so the 36 busy walkers all stand in different places.
        const int kind = i % 3;
        const int lane = (i / 3) % 3;
        const std::string file =
            "npc/npc_0_" + std::to_string(kind) + "_walk_" + std::to_string(i % 4) + ".svg";
        const float x = -30.0f + static_cast<float>(i % 12) * 14.0f + static_cast<float>(lane) * 4.0f;
        // A lower lane is nearer to the viewer, so it gets a higher order. The scooter and Incosat
        // below follow the same rule for y = -44 and y = -34.
        SpriteRenderer& r = sprite("NPC00", file, {x, -24.0f - 10.0f * static_cast<float>(lane)}, 10 + lane);
        r.flipX = true;
    }
    sprite("Scooter", "npc/scooter_0.svg", {30, -44}, 12).flipX = true;
    sprite("Incosat", "npc/incosat_1.svg", {-20, -34}, 11);

    const int coins = options.busy ? 48 : 6;
    for (int i = 0; i < coins; ++i) {
        // Rows of 16, one per lane: coin 20 is column 4 of row 1, at x = -14, y = -34. The six
        // plain coins stay in the top row.
        SpriteRenderer& c = sprite(
            "Coin", "street/coin_" + std::to_string(i % 4) + ".svg",
            {-50.0f + static_cast<float>(i % 16) * 9.0f, -24.0f - 10.0f * static_cast<float>((i / 16) % 3)},
            8);
        // Gives speeds from 40 to 89. As 7 and 50 share no factor, no two of the 48 coins get the
        // same one, so they don't turn in step.
        c.gameObject().AddComponent<Spin>().degreesPerSecond = 40.0f + static_cast<float>(i * 7 % 50);
    }

    GameObject& rain = s.CreateObject("CoinRain");
    rain.transform().SetLocalPosition({0, 60, 0});
    // The number follows from the rate and the longest life: 160 a second for 2.5 seconds is 400
    // coins at once, and the plain 20 a second makes at most 50, under 60. Raise it along with
    // either of them.
    coinRain = &rain.AddComponent<ParticleSystem>(options.busy ? 400 : 60);
    coinRain->emissionRate = options.busy ? 160 : 20;
    coinRain->lifetime = {1.5f, 2.5f};
    coinRain->startSpeed = {5, 15};
    // Straight down is 270, so the coins fall within 20 degrees of it.
    coinRain->startAngle = {250, 290};
    coinRain->startSize = {3, 4.5f};
    coinRain->spin = {-180, 180};
    coinRain->gravity = {0, -40};
    coinRain->shape = ParticleSystem::Shape::Box;
    coinRain->shapeSize = {190, 4};
    coinRain->sprites = {"fx/coin_particle.svg"};
    // A fixed seed makes the shower repeat from run to run, so screenshots can be compared.
    coinRain->seed = 7;
    coinRain->playOnEnable = true;

    SpriteRenderer& flash = sprite("HitScreen", "fx/hit_flash.svg", {0, 0}, 1000);
    hitFlash = &flash.material();
    // Drawn over the whole world by its order of 1000, so it has to start fully transparent;
    // raising kAlpha through hitFlash shows it.
    hitFlash->SetFloat(MaterialParam::kAlpha, 0);

    // --- the HUD ---
    Canvas& hud = CreateCanvas(s, "HUD", 0);
    Transform* root = &hud.transform();

    RectTransform& bar = Place(s, "RouteBar", root, {900, 40}, {0.5f, 1}, {0.5f, 1}, {0, -14});
    bar.gameObject().AddComponent<Image>(Ui(m, "route/bar.svg"));
    // Points stand at 90, 220, 350 and so on to 740 from the bar's left end, which puts the marker
    // at 260 between the second and the third.
    for (int i = 0; i < 6; ++i) {
        RectTransform& p = Place(s, "Point", &bar.transform(), {22, 22}, {0, 0.5f}, {0.5f, 0.5f},
                                 {90.0f + static_cast<float>(i) * 130.0f, 0});
        Image& img = p.gameObject().AddComponent<Image>(Ui(m, "route/point.svg"));
        static const Color kColors[3] = {
            {1, 0.31f, 0.29f, 1}, {0.23f, 0.65f, 0.91f, 1}, {1, 0.78f, 0.18f, 1}};
        img.color = kColors[i % 3];
    }
    Place(s, "Marker", &bar.transform(), {26, 26}, {0, 0.5f}, {0.5f, 0.5f}, {260, 0})
        .gameObject()
        .AddComponent<Image>(Ui(m, "route/marker.svg"));
    Place(s, "Finish", &bar.transform(), {40, 40}, {1, 0.5f}, {0.5f, 0.5f}, {-22, 0})
        .gameObject()
        .AddComponent<Image>(Ui(m, "route/finish_star.svg"));

    RectTransform& money = Place(s, "MoneyPanel", root, {250, 56}, {0, 1}, {0, 1}, {18, -66});
    money.gameObject().AddComponent<Image>(Ui(m, "hud/money_panel.svg"));
    Place(s, "Coin", &money.transform(), {36, 36}, {0, 0.5f}, {0.5f, 0.5f}, {32, 0})
        .gameObject()
        .AddComponent<Image>(Ui(m, "hud/money_coin.svg"));
    moneyLabel =
        &Label(s, "Money", &money.transform(), {180, 44}, {24, 0}, "$ 12.50", 28, true, Color::White(), true);

    for (int i = 0; i < 4; ++i) {
        // Icons run from -330 to -186 off the right edge in steps of 48; the gauge takes the fifth
        // step, -138. The first three are lit and the last is off.
        RectTransform& e = Place(s, "Energy", root, {44, 44}, {1, 1}, {0.5f, 0.5f},
                                 {-330.0f + static_cast<float>(i) * 48.0f, -90});
        e.gameObject().AddComponent<Image>(Ui(m, i < 3 ? "hud/energy_on.svg" : "hud/energy_off.svg"));
    }
    RectTransform& gauge =
        Place(s, "EnergyCircle", root, {52, 52}, {1, 1}, {0.5f, 0.5f}, {-330.0f + 4 * 48.0f, -90});
    energyGauge = &gauge.gameObject().AddComponent<Image>(Ui(m, "hud/energy_circle.svg"));
    energyGauge->type = Image::Type::Filled;
    energyGauge->fillMethod = Image::FillMethod::Radial360;
    energyGauge->fillOrigin = Image::Radial360Top;
    // Neither empty nor full, so a picture shows both the radial edge and its start at the top.
    energyGauge->SetFillAmount(0.65f);
    energyGauge->color = Color{1, 0.85f, 0.2f, 1};
    Label(s, "Timer", &gauge.transform(), {80, 24}, {0, -40}, "0:42", 18, true, Color::White(), true);

    Place(s, "Pause", root, {56, 56}, {1, 1}, {0.5f, 0.5f}, {-44, -90})
        .gameObject()
        .AddComponent<Image>(Ui(m, "hud/pause.svg"));
    Place(s, "Badge", root, {44, 44}, {0, 1}, {0.5f, 0.5f}, {300, -94})
        .gameObject()
        .AddComponent<Image>(Ui(m, "hud/badge.svg"));
    Place(s, "Inventory", root, {64, 64}, {0, 0}, {0.5f, 0.5f}, {56, 56})
        .gameObject()
        .AddComponent<Image>(Ui(m, "hud/inventory.svg"));

    if (options.busy) {
        // A text-heavy grid, as the inventory window is: a cell, an icon and a count per item.
        RectTransform& grid = Place(s, "InventoryGrid", root, {1000, 260}, {0.5f, 0}, {0.5f, 0}, {0, 110});
        for (int i = 0; i < 24; ++i) {
            // Two rows of twelve, from -440 to 440. A step of 80 leaves 4 between cells of 76.
            // Cell 13 comes second in the lower row, at {-360, -60}, and reads "x14" and "$
            // 13.99".
            const float x = -440.0f + static_cast<float>(i % 12) * 80.0f;
            const float y = i < 12 ? 60.0f : -60.0f;
            RectTransform& cell =
                Place(s, "Cell", &grid.transform(), {76, 76}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y});
            cell.gameObject().AddComponent<Image>(Ui(m, "ui/item_cell.svg"));
            char icon[32];
            std::snprintf(icon, sizeof icon, "items/item_%02d.svg", i % 33);
            Place(s, "Icon", &cell.transform(), {52, 52}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4})
                .gameObject()
                .AddComponent<Image>(Ui(m, icon));
            char count[16], price[24];
            std::snprintf(count, sizeof count, "x%d", i + 1);
            std::snprintf(price, sizeof price, "$ %d.99", i);
            Label(s, "Count", &cell.transform(), {70, 22}, {14, -26}, count, 16, true, Color::White(), true);
            Label(s, "Price", &cell.transform(), {76, 18}, {0, 30}, price, 13, false,
                  Color{0.17f, 0.13f, 0.2f, 1}, false);
        }
    }

    // --- the window ---
    if (options.window) {
        // When the window is switched off, a new DemoScene keeps null in window, both language
        // labels, mainButton and confetti, so a caller must not use them then. Order 10 puts this
        // canvas above the HUD's 0.
        Canvas& top = CreateCanvas(s, "Windows", 10);
        window = &top.gameObject();
        RectTransform& dim = Place(s, "Dim", &top.transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0});
        // Replaces the point anchor from Place with the canvas's full extent. With stretched
        // anchors the size delta is the difference from the parent's size, so zero covers the
        // screen at any resolution.
        dim.SetAnchors({0, 0}, {1, 1});
        dim.SetSizeDelta({0, 0});
        dim.SetAnchoredPosition({0, 0});
        dim.gameObject().AddComponent<Image>().color = Color{0, 0, 0, 0.5f};

        RectTransform& panel =
            Place(s, "BargainWindow", &top.transform(), {720, 470}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10});
        panel.gameObject().AddComponent<Image>(Ui(m, "ui/panel_medium.svg"));
        RectTransform& ribbon =
            Place(s, "Header", &panel.transform(), {560, 80}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0});
        ribbon.gameObject().AddComponent<Image>(Ui(m, "ui/header_ribbon.svg"));
        Label(s, "Title", &ribbon.transform(), {440, 40}, {0, 10}, "Торг / Haggle", 30, true, Color::White(),
              true);

        russianLabel = &Label(s, "LabelRu", &panel.transform(), {640, 40}, {0, 120},
                              "Предложите цену за ручку", 26, false, Color{0.17f, 0.13f, 0.2f, 1}, false);
        englishLabel = &Label(s, "LabelEn", &panel.transform(), {640, 40}, {0, 80},
                              "Offer a price for the pen", 26, false, Color{0.17f, 0.13f, 0.2f, 1}, false);

        RectTransform& slot =
            Place(s, "TraderSlot", &panel.transform(), {140, 140}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-220, -20});
        slot.gameObject().AddComponent<Image>(Ui(m, "ui/trader_slot.svg"));
        Place(s, "Item", &slot.transform(), {96, 96}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0})
            .gameObject()
            .AddComponent<Image>(Ui(m, "items/item_00.svg"));

        RectTransform& price =
            Place(s, "PriceBar", &panel.transform(), {420, 44}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, -10});
        price.gameObject().AddComponent<Image>(Ui(m, "ui/price_bar.svg"));
        // Measured from the bar's middle, the good zone spans -20 to 100 and the bonus zone 40 to
        // 80, so the bonus lies inside it and must be added after it to be seen. The pointer, 120
        // from the left end of a 420 bar, is at -90, outside both.
        RectTransform& good =
            Place(s, "ZoneGood", &price.transform(), {120, 44}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 0});
        good.gameObject().AddComponent<Image>(Ui(m, "ui/zone_good.svg")).color =
            Color{0.31f, 0.83f, 0.42f, 1};
        RectTransform& bonus =
            Place(s, "ZoneBonus", &price.transform(), {40, 44}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 0});
        bonus.gameObject().AddComponent<Image>(Ui(m, "ui/zone_bonus.svg")).color = Color{1, 0.78f, 0.18f, 1};
        Place(s, "Pointer", &price.transform(), {28, 56}, {0, 0.5f}, {0.5f, 0.5f}, {120, 20})
            .gameObject()
            .AddComponent<Image>(Ui(m, "ui/price_pointer.svg"));
        Label(s, "Attempts", &panel.transform(), {300, 30}, {80, 40}, "Попытки: 3  ·  Tries: 3", 20, true,
              Color{0.17f, 0.13f, 0.2f, 1}, false);

        RectTransform& button =
            Place(s, "Suggest", &panel.transform(), {300, 84}, {0.5f, 0}, {0.5f, 0}, {80, 40});
        button.gameObject().AddComponent<Image>(Ui(m, "ui/button_green.svg"));
        mainButton = &button.gameObject().AddComponent<Button>();
        mainButton->isMainButton = true;
        // Captures this object, not a copy of the counter: moving or destroying the DemoScene
        // while the button can still be pressed would leave the handler with a dangling pointer.
        mainButton->onClick.Add([this] { ++clicks; });
        Label(s, "SuggestLabel", &button.transform(), {260, 40}, {0, 5}, "Предложить", 30, true,
              Color::White(), true);

        RectTransform& close =
            Place(s, "Close", &panel.transform(), {60, 60}, {1, 1}, {0.5f, 0.5f}, {-16, -16});
        close.gameObject().AddComponent<Image>(Ui(m, "ui/button_round_close.svg"));

        GameObject& fx = s.CreateObject("Confetti", &panel.transform());
        fx.transform().SetLocalPosition({0, 200, 0});
        confetti = &fx.AddComponent<ParticleSystem>(options.busy ? 300 : 120);
        // One burst that matches the number given to the constructor, unlike the steady coin rain.
        // Speeds and sizes are larger because they are in canvas units: the fastest piece, shot
        // straight up at 420 against gravity 500, rises about 176.
        confetti->burstCount = options.busy ? 300 : 120;
        confetti->lifetime = {1.5f, 2.5f};
        confetti->startSpeed = {150, 420};
        confetti->startAngle = {30, 150};
        confetti->startSize = {10, 16};
        confetti->startRotation = {0, 360};
        confetti->spin = {-360, 360};
        confetti->gravity = {0, -500};
        confetti->shape = ParticleSystem::Shape::Line;
        confetti->shapeSize = {500, 0};
        confetti->startColors = {
            {1, 0.31f, 0.29f, 1}, {0.31f, 0.83f, 0.42f, 1}, {0.23f, 0.65f, 0.91f, 1}, {1, 0.78f, 0.18f, 1}};
        confetti->sprites = {"fx/confetti_0.svg", "fx/confetti_1.svg", "fx/confetti_2.svg",
                             "fx/confetti_3.svg", "fx/confetti_4.svg"};
        confetti->seed = 3;
        confetti->playOnEnable = true;

        RectTransform& hand =
            Place(s, "Hand", &top.transform(), {64, 64}, {0.5f, 0.5f}, {0.5f, 1}, {300, -200});
        // The hand is drawn over the window, so it is kept from catching the pointer itself.
        hand.gameObject().AddComponent<Image>(Ui(m, "hud/hand_pointer.svg")).raycastTarget = false;
        TrailRenderer& trail = hand.gameObject().AddComponent<TrailRenderer>(64);
        // At the orbit's 3 radians a second, 0.6 seconds of trail covers 1.8 radians, a bit over a
        // quarter of the ellipse, so the tail never meets the hand.
        trail.time = 0.6f;
        trail.width = 14;
        trail.minVertexDistance = 2;
        trail.color = Color{1, 1, 1, 0.8f};
        Orbit& orbit = hand.gameObject().AddComponent<Orbit>();
        // With the default radius the hand circles between x 320 and 440 and y -260 and -200,
        // whatever position Place gave it.
        orbit.centre = {380, -230};
    }
    // The starting value for the handler to count on from: with 5 in the options, the first press
    // makes it 6. It is set with or without the window.
    clicks = options.clicks;
}

}  // namespace engine::sdl
