// The menu window. It waits off screen to the left and rolls in over the dimmed street on a left swipe
// while the hero stands; its close button rolls it back. It reads as a shop window:
//   - the player's money at the top left (the HUD's own label lies under the dimmed screen);
//   - three level cards in a row, each a small picture of its street with a label strip (the level's
//     name once open, its price while locked), a padlock overlay while locked and a tick on the level
//     being played;
//   - under the cards a shop shelf (an awning edge, a back panel and a wooden board) with the three
//     purchases standing on it, each its name and what it stands at now, a green button with its
//     price, and a line saying what it does: a badge, the fourth bargaining attempt ("3→4") and one
//     more second per energy bolt;
//   - a settings row: save now, less motion, and the language.
// Controls act only while the window stands still where it rolled in to, so a tap during a slide does
// nothing.
#include <string>

#include "core/GameAssets.h"
#include "meta/MenuWindowScript.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/UiWindow.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr engine::Color kInk{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
constexpr engine::Color kLockShade{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0.55f};
// Off screen to the left: the window is 900 wide and the canvas 1280.
constexpr engine::Vec2 kParked{-1300, 0};
constexpr float kColumn = 260;  // x of the left and right columns from the window's centre
constexpr float kCardsY = 85;
constexpr float kShelfY = -80;  // the shelf's art is 860 x 180: its awning edge just under the cards
constexpr float kCaptionY = -34;
constexpr float kBuyY = -86;
constexpr float kAboutY = -136;
constexpr float kSettingsY = -222;
constexpr engine::Vec2 kBuySize{240, 76};
constexpr engine::Vec2 kSettingSize{250, 70};

engine::Text& Label(engine::GameObject& o) {
    return *o.GetComponent<engine::Text>();
}

engine::Text& WhiteLabel(engine::GameObject& o, bool bold = true) {
    engine::Text& t = Label(o);
    t.bold = bold;
    t.outline = true;
    t.outlineColor = kInk;
    return t;
}

void NotATarget(engine::GameObject& o) {
    if (auto* image = o.GetComponent<engine::Image>())
        image->raycastTarget = false;
}

// A pressable control of the menu: its picture shifts down while held, and its action runs only once
// the window has settled.
template <class F>
engine::GameObject& MenuButton(SceneBuild& b, MenuWindowScript& menu, std::string name,
                               const std::string& file, engine::Vec2 position, engine::Transform* parent,
                               engine::Vec2 size, F action) {
    // The picture presses down; the hit area (the returned object) stays where it is.
    const Pressable made = PressableImage(b, std::move(name), file, position, parent, size);
    made.button->onClick.Add([m = &menu, a = std::move(action)] {
        if (m->IsSettled())
            a();
    });
    return *made.object;
}

void BuildMoney(SceneBuild& b, MenuWindowScript& menu, engine::Transform* window) {
    engine::GameObject& panel = UiImage(b, "MenuMoney", "hud/money_panel.svg", {-300, 190}, window);
    NotATarget(panel);
    NotATarget(UiImage(b, "MenuMoneyCoin", "hud/money_coin.svg", {-82, 0}, &panel.transform()));
    engine::Text& text = WhiteLabel(
        UiLabel(b.scene, "MenuMoneyText", "", "$ 0.00", {28, 0}, {156, 44}, 28, &panel.transform()));
    text.alignment = engine::TextAnchor::MiddleLeft;
    menu.moneyText = &text;
    menu.MoneyObj = &panel.transform();
}

void BuildLevelCards(SceneBuild& b, MenuWindowScript& menu, engine::Transform* window) {
    const Tuning& t = b.data.tuning;
    for (int level = 0; level < 3; ++level) {
        const std::string n = std::to_string(level);
        const engine::Vec2 at{kColumn * static_cast<float>(level - 1), kCardsY};
        engine::GameObject& card = MenuButton(b, menu, "LevelCard" + n, "ui/level_card_" + n + ".svg", at,
                                              window, {0, 0}, [m = &menu, level] { m->LevelIcon(level); });
        // The card's label strip runs from 98 to 129 px of its 140: centred 43.5 below the middle.
        const std::string price = MenuWindowScript::PriceText(t.priceLevel[static_cast<size_t>(level)]);
        engine::Text& label = WhiteLabel(
            UiLabel(b.scene, "LevelLabel" + n, "", price, {0, -43.5f}, {200, 30}, 22, &card.transform()));
        menu.levelprice.push_back(&label);

        // The padlock covers the picture above the strip.
        engine::RectTransform& lock =
            engine::CreateUiObject(b.scene, "LevelLock" + n, &card.transform(), {204, 86});
        lock.SetAnchoredPosition({0, 17});
        auto& shade = lock.gameObject().AddComponent<engine::Image>(&engine::Sprite::White());
        shade.color = kLockShade;
        shade.raycastTarget = false;
        NotATarget(UiImage(b, "LockIcon" + n, "ui/lock.svg", {0, 0}, &lock.transform()));
        menu.lockScreens.push_back(&lock.gameObject());
        if (level == 0)
            lock.gameObject().SetActive(false);  // the first street is never sold

        engine::GameObject& mark =
            UiImage(b, "LevelCurrent" + n, "ui/check.svg", {92, 52}, &card.transform());
        NotATarget(mark);
        mark.SetActive(level == 0);
        menu.currentMarks.push_back(&mark);
    }
}

// One purchase column on the shelf: its name with what it stands at now on one line (the value may
// be empty), the buy button with an icon and the price label, and the line saying what it does.
// Returns the price label and hands back the value label.
template <class F>
engine::Text& BuildPurchase(SceneBuild& b, MenuWindowScript& menu, int column, const std::string& name,
                            const std::string& captionKey, engine::Text** value, engine::Transform* window,
                            F buy, const std::string& icon, const std::string& iconText) {
    const float x = kColumn * static_cast<float>(column - 1);
    engine::Text& caption =
        Label(UiLabel(b.scene, name + "Caption", captionKey, "", {x - 25, kCaptionY}, {200, 30}, 18, window));
    caption.color = kInk;
    caption.bold = true;
    caption.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text& v =
        Label(UiLabel(b.scene, name + "Value", "", "", {x + 100, kCaptionY}, {50, 30}, 24, window));
    v.bold = true;
    v.color = kInk;
    v.alignment = engine::TextAnchor::MiddleRight;
    engine::Text& about = Label(
        UiLabel(b.scene, name + "About", captionKey + ".about", "", {x, kAboutY}, {250, 22}, 15, window));
    about.color = kInk;
    if (value)
        *value = &v;

    engine::GameObject& button = MenuButton(b, menu, name + "Button", "ui/button_green.svg", {x, kBuyY},
                                            window, kBuySize, std::move(buy));
    // The face is the upper part of the button (its lip below): labels centre 5 above the middle.
    if (!icon.empty())
        NotATarget(UiImage(b, name + "Icon", icon, {-72, 5}, &button.transform()));
    else
        WhiteLabel(
            UiLabel(b.scene, name + "Icon", "", iconText, {-66, 5}, {90, 50}, 26, &button.transform()));
    engine::Text& price =
        WhiteLabel(UiLabel(b.scene, name + "Price", "", "", {32, 5}, {130, 50}, 32, &button.transform()));
    return price;
}

void BuildSettingsRow(SceneBuild& b, MenuWindowScript& menu, engine::Transform* window) {
    engine::GameObject& save = MenuButton(b, menu, "SaveButton", "ui/button_blue.svg", {-kColumn, kSettingsY},
                                          window, kSettingSize, [m = &menu] { m->Save(); });
    WhiteLabel(UiLabel(b.scene, "SaveLabel", "menu.save", "", {0, 4}, {230, 50}, 24, &save.transform()));
    // The toast: a small dark chip just above the button, for a second after a press.
    engine::GameObject& toast =
        UiImage(b, "SaveToast", "hud/money_panel.svg", {-kColumn, kSettingsY + 54}, window, {256, 40});
    NotATarget(toast);
    engine::Text& toastText =
        WhiteLabel(UiLabel(b.scene, "SaveToastText", "", "", {0, 0}, {240, 34}, 18, &toast.transform()));
    toast.SetActive(false);
    menu.saveToast = &toastText;
    menu.saveToastBox = &toast;

    engine::GameObject& motion =
        MenuButton(b, menu, "ReduceMotionButton", "ui/button_orange.svg", {0, kSettingsY}, window,
                   kSettingSize, [m = &menu] { m->SwitchReduceMotion(); });
    engine::RectTransform& box =
        engine::CreateUiObject(b.scene, "ReduceMotionBox", &motion.transform(), {34, 34});
    box.SetAnchoredPosition({-95, 4});
    auto& boxFace = box.gameObject().AddComponent<engine::Image>(&engine::Sprite::White());
    boxFace.color = {1, 1, 1, 0.85f};
    boxFace.raycastTarget = false;
    engine::GameObject& tick =
        UiImage(b, "ReduceMotionMark", "ui/check.svg", {0, 0}, &box.transform(), {40, 40});
    NotATarget(tick);
    tick.SetActive(false);
    menu.reduceMotionMark = &tick;
    WhiteLabel(UiLabel(b.scene, "ReduceMotionLabel", "menu.reduceMotion", "", {18, 4}, {190, 50}, 20,
                       &motion.transform()));

    engine::GameObject& lang =
        MenuButton(b, menu, "LanguageButton", "ui/button_orange.svg", {kColumn, kSettingsY}, window,
                   kSettingSize, [m = &menu] { m->SwitchLanguage(); });
    WhiteLabel(
        UiLabel(b.scene, "LanguageLabel", "menu.language", "", {0, 4}, {230, 50}, 22, &lang.transform()));
}

}  // namespace

void BuildMenu(SceneBuild& b) {
    const Tuning& t = b.data.tuning;
    engine::GameObject& menu = UiImage(b, "Menu", "ui/panel_large.svg", kParked, &b.canvas->transform());
    auto& script = menu.AddComponent<MenuWindowScript>();
    menu.AddComponent<engine::UiWindow>();
    b.menu = &script;
    b.assets->menuWinScript = &script;
    script.priceLevel = t.priceLevel;
    script.BadgePrice = t.BadgePrice;
    script.EnergyPriceTp = t.EnergyPriceTp;
    script.BuyPriceTp = t.BuyPriceTp;
    script.localized.Bind(b.scene.services().localization, "menu.level");
    engine::Transform* window = &menu.transform();

    engine::GameObject& ribbon = UiImage(b, "Header", "ui/header_ribbon.svg", {0, 262}, window);
    NotATarget(ribbon);
    WhiteLabel(UiLabel(b.scene, "Title", "menu.title", "", {0, 4}, {440, 60}, 38, &ribbon.transform()));

    const Pressable close = PressableImage(b, "CloseButton", "ui/button_round_close.svg", {410, 240}, window);
    close.button->onClick.Add([m = &script] {
        if (m->IsSettled())
            m->Disappear();
    });
    close.button->isCloseButton = true;

    BuildMoney(b, script, window);
    BuildLevelCards(b, script, window);
    // No main button here: a keyboard player starts on the first level card.
    for (engine::Transform* c : window->Children())
        if (c->gameObject().name == "LevelCard0")
            menu.GetComponent<engine::UiWindow>()->focusStart = &c->gameObject();
    NotATarget(UiImage(b, "MenuShelf", "ui/menu_shelf.svg", {0, kShelfY}, window));

    script.ButtonPriceBadge = &BuildPurchase(
        b, script, 0, "BuyBadge", "menu.badge", nullptr, window, [m = &script] { m->TryToToBuyBadge(); },
        "hud/badge.svg", "");
    script.ButtonPriceBuy = &BuildPurchase(
        b, script, 1, "BuyAttempts", "menu.attempts", &script.AttempsCount, window,
        [m = &script] { m->TryToToBuyAttempts(); }, "", "3→4");
    script.ButtonPriceEnergy = &BuildPurchase(
        b, script, 2, "BuySeconds", "menu.seconds", &script.secondsCount, window,
        [m = &script] { m->TryToToBuyTimer(); }, "ui/clock.svg", "");
    // What the bargain window starts with, until the menu's start-up reads the real count.
    script.AttempsCount->text = "3/4";
    script.ButtonPriceBuy->text = MenuWindowScript::PriceText(t.BuyPriceTp);

    BuildSettingsRow(b, script, window);
}

}  // namespace authored
