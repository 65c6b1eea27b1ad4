// The heads-up display on the main canvas ("Canvas", 1280 x 720): the pause control at the top left
// and the badge at the top right, beside the route bar; below them the money ("$ 0.00" after a coin)
// and the energy gauge (the circle shows what is left of the unit being spent, then four bolts).
// Over the street lies the hit flash, and over the display the overlay that dims it behind windows.
#include <string>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/EnergyUI.h"
#include "meta/PauseButton.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/FocusRing.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/UiWindow.h"
#include "run/FadeIn.h"
#include "run/PMbutton.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr engine::Color kInk{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
constexpr int kHitFlashOrder = 1000;  // over everything the camera draws
constexpr engine::Color kPausedShade{0, 0, 0, 0.45f};

// A full-canvas rectangle under `parent`.
engine::RectTransform& FullScreen(SceneBuild& b, std::string name, engine::Transform* parent) {
    engine::RectTransform& rect = engine::CreateUiObject(b.scene, std::move(name), parent, {0, 0});
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return rect;
}

void BuildPause(SceneBuild& b, engine::Transform* hud) {
    engine::RectTransform& rect = engine::CreateUiObject(b.scene, "PauseButton", hud, {56, 56});
    rect.SetAnchoredPosition(FromTopLeft(44, 45));
    engine::GameObject& control = rect.gameObject();
    // An invisible face catches the pointer whichever icon shows.
    control.AddComponent<engine::Image>().color = engine::Color::Clear();
    auto& button = control.AddComponent<engine::Button>();
    auto& pause = control.AddComponent<PauseButton>();
    b.pause = &pause;

    engine::RectTransform& picture =
        engine::CreateUiObject(b.scene, "Picture", &control.transform(), {56, 56});
    auto& press = picture.gameObject().AddComponent<PMbutton>();
    press.closeLightDis = b.data.tuning.closeLightDis;
    press.closeLightDisY = b.data.tuning.closeLightDisY;
    engine::GameObject& stop = UiImage(b, "IconStop", "hud/pause.svg", {0, 0}, &picture.transform());
    engine::GameObject& play = UiImage(b, "IconPlay", "hud/play.svg", {0, 0}, &picture.transform());
    for (engine::GameObject* icon : {&stop, &play})
        icon->GetComponent<engine::Image>()->raycastTarget = false;
    play.SetActive(false);  // the game starts running
    pause.IconStop = &stop;
    pause.IconPlay = &play;

    button.onClick.Add([p = &pause] { p->TouchPauseIc(); });
    button.onPointerDown.Add([m = &press] { m->MD(); });
    button.onPointerUp.Add([m = &press] { m->MU(); });
}

// While the game stands paused the screen dims under "Paused": the pause control puts it over
// every window of the canvas and itself above it, the way back. It never catches the pointer (a
// press on the paused street is nothing); being the top-most open window, it takes Escape, Enter
// and Space, which go on.
void BuildPausedOverlay(SceneBuild& b) {
    engine::RectTransform& rect = FullScreen(b, "PausedOverlay", &b.canvas->transform());
    auto& shade = rect.gameObject().AddComponent<engine::Image>(&engine::Sprite::White());
    shade.color = kPausedShade;
    shade.raycastTarget = false;
    auto& window = rect.gameObject().AddComponent<engine::UiWindow>();
    // The shade itself is no control to see: the keys' focus starts on the way back, the pause
    // control drawn over it.
    if (b.pause)
        window.focusStart = &b.pause->gameObject();
    auto& resume = rect.gameObject().AddComponent<engine::Button>();
    resume.isMainButton = true;
    resume.isCloseButton = true;
    if (b.pause)
        resume.onClick.Add([p = b.pause] { p->TouchPauseIc(); });
    auto* word = UiLabel(b.scene, "PausedText", "hud.paused", "", {0, 40}, {600, 110}, 84, &rect.transform())
                     .GetComponent<engine::Text>();
    word->bold = true;
    word->outline = true;
    word->outlineColor = kInk;
    rect.gameObject().SetActive(false);  // the game starts running
    if (b.pause)
        b.pause->PausedOverlay = &rect.gameObject();
}

void BuildBadge(SceneBuild& b, engine::Transform* hud) {
    engine::RectTransform& rect = engine::CreateUiObject(b.scene, "Badge", hud, {110, 48});
    rect.SetAnchoredPosition(FromTopLeft(1180, 45));
    UiImage(b, "BadgeIcon", "hud/badge.svg", {-30, 0}, &rect.transform())
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    engine::GameObject& count =
        UiLabel(b.scene, "BadgeCount", "", "0", {24, 0}, {60, 44}, 28, &rect.transform());
    auto* label = count.GetComponent<engine::Text>();
    label->bold = true;
    label->outline = true;
    label->outlineColor = kInk;
    label->alignment = engine::TextAnchor::MiddleLeft;
    b.assets->badgeObject = &rect.gameObject();
    b.assets->badgeNum = label;
    rect.gameObject().SetActive(false);  // a fresh game holds no badge
}

engine::Text& BuildMoney(SceneBuild& b, engine::Transform* hud) {
    engine::GameObject& panel = UiImage(b, "Money", "hud/money_panel.svg", FromTopLeft(126, 110), hud);
    panel.GetComponent<engine::Image>()->raycastTarget = false;
    UiImage(b, "MoneyCoin", "hud/money_coin.svg", {-82, 0}, &panel.transform())
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    // Right of the coin, white with the ink outline like every label on the street.
    engine::GameObject& text =
        UiLabel(b.scene, "MoneyText", "", "$ 0.00", {28, 0}, {156, 44}, 28, &panel.transform());
    auto* label = text.GetComponent<engine::Text>();
    label->bold = true;
    label->outline = true;
    label->outlineColor = kInk;
    label->alignment = engine::TextAnchor::MiddleLeft;
    b.assets->MoneyObj = &panel.transform();
    return *label;
}

void BuildEnergy(SceneBuild& b, engine::Transform* hud, EnergyUI& gauge, SimpleTimer& timer) {
    engine::RectTransform& rect = engine::CreateUiObject(b.scene, "Energy", hud, {260, 56});
    rect.SetAnchoredPosition(FromTopLeft(1150, 110));
    engine::GameObject& circle =
        UiImage(b, "EnergyCircle", "hud/energy_circle.svg", {-106, 0}, &rect.transform());
    auto* fill = circle.GetComponent<engine::Image>();
    fill->raycastTarget = false;
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Radial360;
    fill->fillOrigin = engine::Image::Radial360Top;
    fill->fillClockwise = true;
    fill->SetFillAmount(0);  // no unit is being spent before a run
    timer.Circle = fill;
    for (int i = 0; i < EnergyUI::kMaxEnergy; ++i) {
        const engine::Vec2 at{-52.0f + 48.0f * static_cast<float>(i), 0};
        UiImage(b, "EnergySlot" + std::to_string(i), "hud/energy_off.svg", at, &rect.transform())
            .GetComponent<engine::Image>()
            ->raycastTarget = false;
        engine::GameObject& icon =
            UiImage(b, "EnergyIcon" + std::to_string(i), "hud/energy_on.svg", at, &rect.transform());
        icon.GetComponent<engine::Image>()->raycastTarget = false;
        gauge.energyIcons.push_back(&icon);
    }
}

// The hit flash covers the camera's picture and moves with it when it shakes.
engine::SpriteRenderer& BuildHitFlash(SceneBuild& b) {
    engine::GameObject& flash = WorldSprite(b, "HitFlash", "fx/hit_flash.svg", {0, 0, 10}, kHitFlashOrder,
                                            &b.cameraObject->transform());
    engine::Material& material = b.content.AddMaterial("HitFlash", "HitFlash");
    material.SetFloat(engine::MaterialParam::kAlpha, 0);
    auto* renderer = flash.GetComponent<engine::SpriteRenderer>();
    renderer->sharedMaterial = &material;
    return *renderer;
}

}  // namespace

void BuildHud(SceneBuild& b) {
    const Tuning& t = b.data.tuning;

    engine::Canvas& canvas = engine::CreateCanvas(b.scene, "Canvas");
    b.canvas = &canvas;
    b.hub->canv = &canvas;

    engine::RectTransform& hud = FullScreen(b, "HUD", &canvas.transform());
    auto& ui = hud.gameObject().AddComponent<UIHandler>();
    auto& gauge = hud.gameObject().AddComponent<EnergyUI>();
    auto& timer = hud.gameObject().AddComponent<SimpleTimer>();
    b.ui = &ui;
    b.gauge = &gauge;
    b.timer = &timer;
    b.hub->uiHandler = &ui;
    b.hub->timer = &timer;
    timer.timeRemaining = t.timeRemaining;

    BuildPause(b, &hud.transform());
    BuildPausedOverlay(b);
    BuildBadge(b, &hud.transform());
    ui.moneyText = &BuildMoney(b, &hud.transform());
    BuildEnergy(b, &hud.transform(), gauge, timer);
    ui.energyUI = &gauge;
    ui.hitScreen = &BuildHitFlash(b);

    engine::RectTransform& target =
        engine::CreateUiObject(b.scene, "RollTarget", &canvas.transform(), {0, 0});
    target.SetAnchoredPosition({0, 0});
    ui.target = &target.transform();
    ui.curveAnim = t.curveAnim;
    ui.curLang = t.curLang;
    ui.lockedLevels = t.lockedLevels;
    ui.local.Bind(b.scene.services().localization, engine::Localization::kLanguageCodeKey);

    // Dims everything below the windows; it never catches the pointer, so swipes pass through it.
    engine::RectTransform& dim = FullScreen(b, "Dim", &canvas.transform());
    auto& group = dim.gameObject().AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    group.interactable = false;
    auto& shade = dim.gameObject().AddComponent<engine::Image>(&engine::Sprite::White());
    shade.color = engine::Color::Black();
    shade.raycastTarget = false;
    dim.gameObject().AddComponent<FadeIn>().CanvAlpha = &group;
    b.dim = &dim.gameObject();
}

void BuildFocusRing(SceneBuild& b) {
    // Above the sponsor break's canvas too: the focus shows over whatever it lies on.
    constexpr int kFocusCanvasOrder = 1000;
    engine::Canvas& canvas = engine::CreateCanvas(b.scene, "FocusCanvas", kFocusCanvasOrder);
    engine::GameObject& ring = UiImage(b, "FocusRing", "ui/focus_ring.svg", {0, 0}, &canvas.transform());
    ring.GetComponent<engine::Image>()->raycastTarget = false;
    ring.GetComponent<engine::Image>()->color = {1, 1, 1, 0};  // nothing focused yet
    ring.AddComponent<engine::FocusRing>();
}

}  // namespace authored
