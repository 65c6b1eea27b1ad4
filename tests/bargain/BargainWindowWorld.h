#pragma once
// A bargain scene for the tests of the bargain window and the result window: the hub world of the core
// tests (hub, registry with its sound table, HUD with the energy gauge and a roll-in target at the
// origin) plus the bargain window with a 400-unit price bar, its pointer, two zones, three labels,
// the extra-attempt button and two real digit wheels; the result window with its labels, pictures,
// shine, confetti and purchase slot; a small catalogue and item views to lay on the deal. Fixed frame
// time and a seeded random (from the hub world).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bargain/AutoSizeLayout.h"
#include "bargain/BargainWindow.h"
#include "bargain/Item.h"
#include "bargain/ItemData.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/WinWindowControl.h"
#include "core/HubWorld.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "run/ZarboController.h"

// Places the zones on exact prices, which the random draws of a bargain never give.
struct BargainWindowProbe {
    static void SetZones(BargainWindow& w, float oneX, float dOne, float twoX, float dTwo) {
        w.oneXZone = oneX;
        w.ZoneDOne = dOne;
        w.twoXZone = twoX;
        w.ZoneDTwo = dTwo;
    }
};

namespace bargainworld {

inline constexpr float kBarWidth = 400;
inline constexpr engine::Vec3 kWindowParked{0, 1000, 0};
inline constexpr engine::Vec3 kResultParked{0, -1000, 0};
inline constexpr float kEntryHeight = 27;

struct BargainWorld {
    std::deque<ItemData> catalogue;  // outlives the scene: the hub points into it
    engine::Sprite backSprite{"ui/coin.svg", {64, 64}};
    engine::Sprite prizeSprite{"ui/prize.svg", {64, 64}};

    BargainWindow* window = nullptr;
    engine::RectTransform* bar = nullptr;
    engine::Transform* pointer = nullptr;
    engine::RectTransform* zoneOne = nullptr;
    engine::RectTransform* zoneTwo = nullptr;
    engine::Text* npcMoney = nullptr;
    engine::Text* playerMoney = nullptr;
    engine::Text* attemptsText = nullptr;
    engine::GameObject* addButton = nullptr;
    ScrollMechanic* dollars = nullptr;
    ScrollMechanic* cents = nullptr;

    WinWindowControl* result = nullptr;
    engine::Text* header = nullptr;
    engine::Text* ok = nullptr;
    engine::GameObject* moneyPic = nullptr;
    engine::Text* moneyOrName = nullptr;
    engine::Transform* shine = nullptr;
    engine::Image* shineImage = nullptr;
    engine::Image* prizeImage = nullptr;
    engine::GameObject* energyIcon = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::RectTransform* winSlot = nullptr;
    ZarboController* hero = nullptr;

    engine::Transform* viewParent = nullptr;  // where the test's item views lie before a deal

    // Last, so that the pointers above are set by the build rather than reset after it, and the scene
    // goes before the catalogue and the sprites it points into.
    testworld::HubWorld hub;

    // withHero adds the hero, whose own bargain-end handler also sends him running.
    explicit BargainWorld(bool withHero = false, const std::function<void(BargainWorld&)>& wire = {})
        : hub([this, withHero, &wire](testworld::HubWorld& h) { Build(h, withHero, wire); }) {
        hub.Frames(1);
    }

    engine::Scene& scene() { return hub.scene; }
    GameEvents& events() { return *hub.hub; }
    void Frames(int n) { hub.Frames(n); }
    void Seconds(double s) { hub.Seconds(s); }

    ItemData& AddCatalogueItem(std::string name, std::string russian, float minPrice, float maxPrice,
                               int count) {
        catalogue.push_back(ItemData{});
        ItemData& d = catalogue.back();
        d.name = std::move(name);
        d.ItemName = std::move(russian);
        d.minPrice = minPrice;
        d.maxPrice = maxPrice;
        d.count = count;
        d.index = static_cast<int>(events().AllStaticItems.size());
        events().AllStaticItems.push_back(&d);
        return d;
    }

    // An item view as the pool hands it out: a rectangle with an Item.
    Item& MakeView(ItemData& data, bool players) {
        engine::RectTransform& r = engine::CreateUiObject(scene(), "ItemView", viewParent, {48, 48});
        Item& item = r.gameObject().AddComponent<Item>();
        item.data = &data;
        item.IsItemPlayers = players;
        return item;
    }

    // What the deal slot does on a drop: the side, the bar's span, the zones, the item on the bargain.
    void Drop(Item& view, float barMax, float barMin = 0) {
        window->isItPlayers = view.IsItemPlayers;
        window->maxPrice = barMax;
        window->minPrice = barMin;
        window->DeployZones(view.data->maxPrice, view.data->minPrice);
        events().ItemOnBargain = view.gameObject().GetComponent<engine::RectTransform>();
    }

    // Turns a wheel the way a finger leaves it: its column stops with the entry of `value` on the
    // centre line; the drum names that entry on its next frame.
    static void Turn(ScrollMechanic& wheel, int value) {
        engine::RectTransform* column = wheel.contentTarget;
        column->SetAnchoredPosition(
            {column->AnchoredPosition().x, kEntryHeight * static_cast<float>(wheel.PadCount() + value)});
    }
    void Dial(int dollarValue, int centValue) {
        Turn(*dollars, dollarValue);
        Turn(*cents, centValue);
        Frames(1);
        ASSERT_EQ(dollars->GetCurrentValue(), dollarValue);
        ASSERT_EQ(cents->GetCurrentValue(), centValue);
    }

    // Bar-local x of a price, for the bar's current span.
    float BarX(float price) const {
        const engine::Rect r = bar->rect();
        return r.xMin() + (price - window->minPrice) / (window->maxPrice - window->minPrice) * r.width;
    }

    bool WindowAtTarget() const { return window->transform().Position() == hub.rollTarget->Position(); }
    bool ResultAtTarget() const { return result->transform().Position() == hub.rollTarget->Position(); }

private:
    static engine::Template EntryTemplate() {
        return engine::Template{
            "Entry", [](engine::Scene& s) -> engine::GameObject& {
                engine::RectTransform& r = engine::CreateUiObject(s, "Entry", nullptr, {60, kEntryHeight});
                r.SetAnchors({0.5f, 1}, {0.5f, 1});
                engine::RectTransform& label =
                    engine::CreateUiObject(s, "Label", &r.transform(), {60, kEntryHeight});
                label.gameObject().AddComponent<engine::Text>();
                return r.gameObject();
            }};
    }

    static ScrollMechanic* MakeWheel(engine::Scene& s, const std::string& name, engine::Transform* parent) {
        // Three entries tall, so the centre line runs through the middle one.
        engine::RectTransform& drum = engine::CreateUiObject(s, name, parent, {60, 3 * kEntryHeight});
        ScrollMechanic& wheel = drum.gameObject().AddComponent<ScrollMechanic>();
        engine::RectTransform& column =
            engine::CreateUiObject(s, name + "Column", &drum.transform(), {60, 0});
        column.SetAnchors({0.5f, 1}, {0.5f, 1});
        column.SetPivot({0.5f, 1});
        column.SetAnchoredPosition({0, 0});
        wheel.contentTarget = &column;
        wheel.contentSize = &column.gameObject().AddComponent<AutoSizeLayout>();
        wheel.templateValues = EntryTemplate();
        wheel.heightTemplate = kEntryHeight;
        return &wheel;
    }

    static engine::Text* Label(engine::Scene& s, const std::string& name, engine::Transform* parent) {
        return &engine::CreateUiObject(s, name, parent).gameObject().AddComponent<engine::Text>();
    }

    void Build(testworld::HubWorld& h, bool withHero, const std::function<void(BargainWorld&)>& wire) {
        engine::Scene& s = h.scene;
        engine::Transform* canvas = &h.canvas->transform();

        // --- the bargain window ---
        engine::RectTransform& win = engine::CreateUiObject(s, "BargainWindow", canvas, {900, 500});
        win.transform().SetPosition(kWindowParked);
        window = &win.gameObject().AddComponent<BargainWindow>();
        bar = &engine::CreateUiObject(s, "Bar", &win.transform(), {kBarWidth, 20});
        pointer = &engine::CreateUiObject(s, "Pointer", &bar->transform(), {8, 30}).transform();
        pointer->SetLocalPosition({-kBarWidth / 2, 0, 0});
        zoneOne = &engine::CreateUiObject(s, "ZoneOne", &bar->transform(), {10, 20});
        zoneOne->transform().SetLocalPosition({0, 3, 0});
        zoneTwo = &engine::CreateUiObject(s, "ZoneTwo", &bar->transform(), {10, 20});
        zoneTwo->transform().SetLocalPosition({0, -3, 0});
        npcMoney = Label(s, "NPCmoney", &win.transform());
        playerMoney = Label(s, "ZarbopMoney", &win.transform());
        attemptsText = Label(s, "Attempts", &win.transform());
        addButton = &engine::CreateUiObject(s, "AddButton", &win.transform()).gameObject();
        addButton->SetActive(false);
        dollars = MakeWheel(s, "Dollars", &win.transform());
        cents = MakeWheel(s, "Cents", &win.transform());
        viewParent = &engine::CreateUiObject(s, "DealSlot", &win.transform(), {60, 60}).transform();

        window->zoneRanges = {0.2f, 0.3f, 0.4f, 0.5f, 0.8f, 1.1f};
        window->pointer = pointer;
        window->ZoneOne = zoneOne;
        window->ZoneTwo = zoneTwo;
        window->bar = bar;
        window->NPCmoney = npcMoney;
        window->ZarbopMoney = playerMoney;
        window->attemptsText = attemptsText;
        window->MaxAttempts = 3;
        window->curveAnim = engine::Ease::OutCubic;
        window->dollars = dollars;
        window->cents = cents;
        window->AddButton = addButton;

        // --- the result window ---
        engine::RectTransform& res = engine::CreateUiObject(s, "WinWindow", canvas, {600, 400});
        res.transform().SetPosition(kResultParked);
        result = &res.gameObject().AddComponent<WinWindowControl>();
        header = Label(s, "Header", &res.transform());
        header->text = "Scene header";
        ok = Label(s, "Ok", &res.transform());
        ok->text = "Scene button";
        moneyPic = &engine::CreateUiObject(s, "WinMoneyPic", &res.transform()).gameObject();
        prizeImage = &moneyPic->AddComponent<engine::Image>(&backSprite);
        moneyOrName = Label(s, "MoneyOrName", &res.transform());
        engine::RectTransform& shineRect = engine::CreateUiObject(s, "Shine", &res.transform(), {300, 300});
        shine = &shineRect.transform();
        shineImage = &shineRect.gameObject().AddComponent<engine::Image>();
        shineImage->color = engine::Color(1, 0.9f, 0.2f, 1);
        energyIcon = &engine::CreateUiObject(s, "EnergyIcon", &res.transform()).gameObject();
        energyIcon->SetActive(false);
        confetti = &s.CreateObject("Confetti", &res.transform()).AddComponent<engine::ParticleSystem>(64);
        confetti->burstCount = 20;
        confetti->lifetime = {2, 2};
        confetti->duration = 0.5f;
        winSlot = &engine::CreateUiObject(s, "WinSlot", &res.transform(), {80, 80});
        winSlot->transform().SetLocalPosition({50, 60, 0});

        result->header = header;
        result->ok = ok;
        result->winWindow = &res.transform();
        result->winmoneyPic = moneyPic;
        result->MoneyOrName = moneyOrName;
        result->shine = shine;
        result->shineColor = shineImage;
        result->winmoneyImg = prizeImage;
        result->EnergyIcon = energyIcon;
        result->curveAnim = engine::Ease::InOutSine;
        result->confetti = confetti;
        result->winSlot = winSlot;

        if (withHero) {
            hero = &s.CreateObject("Zarbo").AddComponent<ZarboController>();
            h.assets->zarbo = hero;
        }
        h.assets->bargWindow = window;
        h.assets->winWindow = result;
        if (wire)
            wire(*this);
    }
};

}  // namespace bargainworld
