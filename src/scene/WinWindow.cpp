// The deal result window. It waits below the screen and slides up when a price lands in a zone (or
// when the prize wheel stops): a header ribbon, the prize turning in a golden shine (a coin for money,
// the bought item in its slot, the wheel piece's icon), the energy bolt of a bonus deal, the line that
// says what was gained, and the button that ends the bargain. Confetti falls once it has arrived.
#include <string>

#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/UIHandler.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/UiWindow.h"
#include "scene/BargainParts.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr engine::Vec2 kWindowSize{620, 470};
constexpr engine::Vec2 kParked{0, -800};  // below the screen: the window slides up into view
constexpr engine::Vec2 kPrize{0, 42};
constexpr engine::Color kShine{1.0f, 0.88f, 0.45f, 1};
// The confetti draws from its own generator: a fixed seed keeps the scene's draws (and so the street)
// the same whether or not a deal was ever won.
constexpr uint64_t kConfettiSeed = 0x5eedc0ffeeULL;

engine::ParticleSystem& Confetti(SceneBuild& b, engine::Transform* window) {
    engine::RectTransform& at = engine::CreateUiObject(b.scene, "WinConfetti", window, {0, 0});
    // Above the top of the screen once the window is in: the pieces rain down over everything.
    at.SetAnchoredPosition({0, 420});
    auto& fx = at.gameObject().AddComponent<engine::ParticleSystem>(220);
    fx.seed = kConfettiSeed;
    fx.shape = engine::ParticleSystem::Shape::Line;
    fx.shapeSize = {1400, 0};
    fx.burstCount = 80;
    fx.emissionRate = 50;
    fx.duration = 1.5f;
    fx.lifetime = {2.8f, 3.8f};
    fx.startSpeed = {60, 200};
    fx.startAngle = {250, 290};
    fx.startSize = {16, 26};
    fx.startRotation = {0, 360};
    fx.spin = {-240, 240};
    fx.gravity = {0, -300};
    fx.drag = 0.2f;
    ConfettiLook(b, fx);
    return fx;
}

}  // namespace

void BuildWinWindow(SceneBuild& b) {
    BargainContent(b);  // the texts
    if (!b.canvas || !b.hub || !b.assets || !b.ui) {
        b.Fail("the result window needs the canvas, the hub, the registry and the HUD built first");
        return;
    }
    engine::GameObject& window =
        UiImage(b, "WinWindow", "ui/panel_medium.svg", kParked, &b.canvas->transform(), kWindowSize);
    engine::Transform* w = &window.transform();
    auto& control = window.AddComponent<WinWindowControl>();
    window.AddComponent<engine::UiWindow>();
    control.winWindow = w;  // the window moves as one, on the deal path and the wheel's alike
    control.curveAnim = b.ui->curveAnim;
    b.assets->winWindow = &control;

    // The shine turns behind the prize; its colour's alpha says whether it shows at all.
    engine::GameObject& shine = UiImage(b, "Shine", "ui/shine.svg", kPrize, w, {320, 320});
    auto* shineImage = shine.GetComponent<engine::Image>();
    shineImage->color = kShine;
    shineImage->raycastTarget = false;
    control.shine = &shine.transform();
    control.shineColor = shineImage;

    // The header ribbon sits on the top edge, over the shine.
    engine::GameObject& ribbon =
        UiImage(b, "Header", "ui/header_ribbon.svg", {0, kWindowSize.y * 0.5f - 6}, w, {420, 80});
    ribbon.GetComponent<engine::Image>()->raycastTarget = false;
    auto* header = UiLabel(b.scene, "HeaderText", "", TextOf(b, "win.header"), {0, 10}, {340, 46}, 34,
                           &ribbon.transform())
                       .GetComponent<engine::Text>();
    header->bold = true;
    header->outline = true;
    header->outlineColor = kInk;
    control.header = header;

    // A sale and the wheel show a picture; a purchase shows the item itself in the slot.
    engine::GameObject& picture = UiImage(b, "WinMoneyPic", "hud/money_coin.svg", kPrize, w, {132, 132});
    auto* pictureImage = picture.GetComponent<engine::Image>();
    pictureImage->raycastTarget = false;
    pictureImage->preserveAspect = true;
    control.winmoneyPic = &picture;
    control.winmoneyImg = pictureImage;
    engine::RectTransform& slot = engine::CreateUiObject(b.scene, "WinSlot", w, {120, 120});
    slot.SetAnchoredPosition(kPrize);
    control.winSlot = &slot;

    engine::GameObject& energy =
        UiImage(b, "WinEnergyIcon", "hud/energy_on.svg", {kPrize.x + 92, kPrize.y + 62}, w, {64, 64});
    energy.GetComponent<engine::Image>()->raycastTarget = false;
    energy.SetActive(false);  // shown for a bonus deal
    control.EnergyIcon = &energy;

    engine::Text& gained = Caption(b, "MoneyOrName", "", "", {0, -98}, {kWindowSize.x - 80, 56}, 38, w);
    control.MoneyOrName = &gained;

    PressButton take = MakeButton(b, "TakeButton", "ui/button_green.svg", {0, -174}, {260, 84}, "", 30, w);
    auto* caption = UiLabel(b.scene, "Label", "", TextOf(b, "win.take"), {0, 5}, {236, 58}, 32,
                            &take.picture->transform())
                        .GetComponent<engine::Text>();
    caption->bold = true;
    caption->outline = true;
    caption->outlineColor = kInk;
    control.ok = caption;
    take.button->onClick.Add([hub = b.hub] { hub->BargainStop(); });
    take.button->isMainButton = true;

    control.confetti = &Confetti(b, w);
}

}  // namespace authored
