// The shop stand's pop-up: a small stall under a striped awning with two offers side by side, a full
// energy refill (a bolt) and a badge (a shield), each with its price on a green buy button, and a blue
// button to move on. It is a template: the hero's contact with the stand opens a fresh copy (with
// fresh prices) over the frozen, dimmed street; moving on lets the street go and the hero run again.
#include <string>

#include "core/GameAssets.h"
#include "meta/ShopWindow.h"
#include "meta/ZarbopPopUp.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/UiWindow.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr engine::Color kInk{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
constexpr float kOfferX = 150;
constexpr float kIconY = 92;
constexpr float kCaptionY = 30;
constexpr float kBuyY = -40;
constexpr float kLeaveY = -145;

struct Press {
    engine::Vec2 shift;
};

// A buy or leave button; the press moves its picture (with the caption on it), never its hit area.
template <class F>
Pressable PopupButton(engine::Scene& s, const SceneContent& content, Press press, std::string name,
                      const std::string& file, engine::Vec2 at, engine::Transform* parent, engine::Vec2 size,
                      F action) {
    Pressable out = PressableImage(s, content, std::move(name), file, at, parent, size, press.shift);
    out.button->onClick.Add(std::move(action));
    return out;
}

engine::Text& WhiteLabel(engine::GameObject& o) {
    auto* t = o.GetComponent<engine::Text>();
    t->bold = true;
    t->outline = true;
    t->outlineColor = kInk;
    return *t;
}

}  // namespace

void BuildShop(SceneBuild& b) {
    for (const char* file : {"ui/panel_medium.svg", "ui/shop_icon.svg", "hud/energy_on.svg", "hud/badge.svg",
                             "ui/button_green.svg", "ui/button_blue.svg"})
        b.Sprite(file);
    const SceneContent* content = &b.content;
    const engine::Color dim = b.data.tuning.popupBackground;
    const Press press{{b.data.tuning.closeLightDis, b.data.tuning.closeLightDisY}};

    b.assets->shopWind = engine::Template{
        "ShopPopup", [=](engine::Scene& s) -> engine::GameObject& {
            engine::RectTransform& rect = engine::CreateUiObject(s, "ShopPopup", nullptr, {640, 420});
            engine::GameObject& root = rect.gameObject();
            root.AddComponent<engine::UiWindow>();
            auto& popup = root.AddComponent<ZarbopPopUp>();
            popup.backgroundColor = dim;
            auto& shop = root.AddComponent<ShopWindow>();
            engine::Transform* w = &root.transform();

            UiImage(s, *content, "Panel", "ui/panel_medium.svg", {0, 0}, w);
            UiImage(s, *content, "Awning", "ui/shop_icon.svg", {-250, 170}, w)
                .GetComponent<engine::Image>()
                ->raycastTarget = false;
            auto& title = *UiLabel(s, "Title", "shop.title", "", {0, 172}, {360, 50}, 34, w)
                               .GetComponent<engine::Text>();
            title.bold = true;
            title.color = kInk;

            struct Offer {
                const char* name;
                const char* icon;
                const char* caption;
                float x;
            };
            const Offer offers[] = {{"Energy", "hud/energy_on.svg", "shop.energy", -kOfferX},
                                    {"Badge", "hud/badge.svg", "shop.badge", kOfferX}};
            for (const Offer& o : offers) {
                UiImage(s, *content, std::string(o.name) + "Icon", o.icon, {o.x, kIconY}, w, {88, 88})
                    .GetComponent<engine::Image>()
                    ->raycastTarget = false;
                UiLabel(s, std::string(o.name) + "Caption", o.caption, "", {o.x, kCaptionY}, {260, 34}, 24, w)
                    .GetComponent<engine::Text>()
                    ->color = kInk;
            }
            const Pressable energy =
                PopupButton(s, *content, press, "EnergyBuyButton", "ui/button_green.svg", {-kOfferX, kBuyY},
                            w, {220, 84}, [p = &shop] { p->TryToRefillEnergy(); });
            shop.EnergyPriceTxt = &WhiteLabel(
                UiLabel(s, "EnergyPrice", "", "", {0, 5}, {200, 56}, 34, &energy.picture->transform()));
            const Pressable badge =
                PopupButton(s, *content, press, "BadgeBuyButton", "ui/button_green.svg", {kOfferX, kBuyY}, w,
                            {220, 84}, [p = &shop] { p->TryToToBuyBadge(); });
            shop.BadgePriceTxt = &WhiteLabel(
                UiLabel(s, "BadgePrice", "", "", {0, 5}, {200, 56}, 34, &badge.picture->transform()));

            // Moving on lets the street go first, then the pop-up closes itself; once pressed, a second
            // press while it shrinks away does nothing.
            const Pressable leave = PopupButton(s, *content, press, "ShopLeaveButton", "ui/button_blue.svg",
                                                {0, kLeaveY}, w, {260, 84}, [sh = &shop, p = &popup] {
                                                    if (sh->IsClosed())
                                                        return;
                                                    sh->Close();
                                                    p->Close();
                                                });
            // Moving on is both what Enter and what Escape do here: the offers are the player's choice.
            leave.button->isMainButton = true;
            leave.button->isCloseButton = true;
            WhiteLabel(
                UiLabel(s, "Label", "shop.leave", "", {0, 5}, {240, 60}, 30, &leave.picture->transform()));

            AddOpenClose(root, "ui/shop_icon.svg");
            return root;
        }};
}

}  // namespace authored
