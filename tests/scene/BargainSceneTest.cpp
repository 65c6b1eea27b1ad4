// The authored bargain, result and inventory windows and their data: what the scene wires, where it
// puts things (the tutorial's hints, nothing overlapping, the zones never seen), the catalogue's
// content and its validation, and the windows driven through the input system as a player would.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bargain/BargainSlot.h"
#include "bargain/BargainWindow.h"
#include "bargain/DeployItems.h"
#include "bargain/InventoryWindow.h"
#include "bargain/Item.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/WinWindowControl.h"
#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/RecyclingList.h"
#include "platform/TempDir.h"
#include "platform/Text.h"
#include "run/ObjectPooler.h"
#include "run/Spawner.h"
#include "scene/BargainState.h"
#include "scene/CatalogueData.h"
#include "scene/GameWorld.h"

namespace {

using gameworld::GameWorld;
using Json = nlohmann::json;

using testing_support::ReadWholeFile;

Json Shipped(const std::string& file) {
    return Json::parse(ReadWholeFile(gameworld::SourceContent() + "/" + file));
}

// Queue coordinates (canvas units from the top left) of an interface object's centre.
engine::Vec2 Screen(const engine::GameObject& o) {
    const engine::Vec3 p = o.transform().Position();
    return {p.x + 640, 360 - p.y};
}

engine::GameObject& Named(GameWorld& w, const std::string& name) {
    engine::GameObject* o = w.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
}

using gameworld::AnyNamed;

// The world box of an interface object's rectangle (canvas units).
engine::Rect Box(const engine::GameObject& o) {
    engine::Vec3 c[4];
    o.GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Stands the bargain window where it rolls in to, as its slide ends.
void WindowIn(GameWorld& w) {
    w.assets().bargWindow->transform().SetPosition(w.ui().target->Position());
}

// A finger that picks something up at `from` and lets it go at `to`, first moving sideways.
void Carry(GameWorld& w, engine::Vec2 from, engine::Vec2 to) {
    engine::InputSystem& input = w.scene.input();
    input.PointerDown(from.x, from.y);
    w.Frames(1);
    input.PointerMove(from.x + 40, from.y);
    w.Frames(1);
    for (int i = 1; i <= 4; ++i) {
        input.PointerMove(from.x + 40 + (to.x - from.x - 40) * i / 4, from.y + (to.y - from.y) * i / 4);
        w.Frames(1);
    }
    input.PointerUp(to.x, to.y);
    w.Frames(1);
}

void Tap(GameWorld& w, const engine::GameObject& o) {
    const engine::Vec2 p = Screen(o);
    w.scene.input().Tap(p.x, p.y);
    w.Frames(1);
}

// Opens a bargain as a touched trader does, and waits for the window.
void OpenBargain(GameWorld& w) {
    w.hub().BargainStart();
    w.Seconds(0.5);
    ASSERT_EQ(w.assets().bargWindow->transform().Position(), w.ui().target->Position());
}

TEST(BargainScene, WiresTheWindowsIntoTheHubTheRegistryAndThePool) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    EXPECT_FALSE(w.log.AnyContains("cannot be built"));
    w.Frames(2);
    GameEvents& hub = w.hub();
    GameAssets& a = w.assets();
    ASSERT_NE(a.bargWindow, nullptr);
    ASSERT_NE(a.winWindow, nullptr);
    BargainWindow& barg = *a.bargWindow;

    // The deal slot, the list and the canvas the drags need.
    ASSERT_NE(hub.slot, nullptr);
    EXPECT_EQ(hub.slot->gameObject().name, "DealSlot");
    EXPECT_NE(hub.slot->gameObject().GetComponent<BargainSlot>(), nullptr);
    EXPECT_TRUE(hub.slot->gameObject().GetComponent<engine::Image>()->raycastTarget) << "it catches the drop";
    ASSERT_NE(hub.scRect, nullptr);
    EXPECT_TRUE(static_cast<bool>(hub.scRect->cellTemplate));
    EXPECT_EQ(hub.scRect->dataSource != nullptr, true);
    EXPECT_EQ(hub.canv, w.ui().MainCanvas());

    // The scene data of the window, and one easing for every window.
    EXPECT_EQ(barg.zoneRanges, (std::vector<float>{0.3f, 1.0f, 3.0f, 0.8f, 3.0f, 8.0f}));
    EXPECT_EQ(barg.MaxAttempts, 3);
    EXPECT_FLOAT_EQ(barg.traderMoneyMin, 31);
    EXPECT_FLOAT_EQ(barg.traderMoneyMax, 40);
    EXPECT_EQ(barg.curveAnim, w.ui().curveAnim);
    EXPECT_EQ(a.winWindow->curveAnim, w.ui().curveAnim);
    EXPECT_EQ(a.winWindow->winWindow, &a.winWindow->transform()) << "the panel moves as one on both paths";
    ASSERT_NE(barg.AddButton, nullptr);
    EXPECT_FALSE(barg.AddButton->ActiveSelf());
    EXPECT_FALSE(Named(w, "BargainWindow").GetComponent<DeployItems>()->suggestButt->ActiveSelf());
    auto* drop = a.bargWindow->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->clip.name, "Click");

    // The wheels were built when the window started: 0 to 99, endless, both at 0.
    for (ScrollMechanic* wheel : {barg.dollars, barg.cents}) {
        ASSERT_NE(wheel, nullptr);
        EXPECT_TRUE(wheel->IsInitialized());
        EXPECT_EQ(wheel->CountTotal(), 100);
        EXPECT_EQ(wheel->GetCurrentValue(), 0);
        EXPECT_FLOAT_EQ(wheel->Middle(), 117);
    }
    EXPECT_FLOAT_EQ(barg.GetBarWidthPercent(), 6.4f);

    // The pool hands out item views that can be shown, grabbed and blocked.
    engine::GameObject* view = ObjectPooler::SharedInstance->GetPooledObject("Item");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->tag, "Item");
    auto* item = view->GetComponent<Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->image, view->GetComponent<engine::Image>());
    EXPECT_NE(view->GetComponent<engine::CanvasGroup>(), nullptr);
    item->Init(hub.AllStaticItems[4], false);
    EXPECT_EQ(view->GetComponent<engine::RectTransform>()->SizeDelta(), (engine::Vec2{96, 96}));

    // The result window starts with the success texts of the language.
    EXPECT_EQ(a.winWindow->header->text, "Успех!");
    EXPECT_EQ(a.winWindow->ok->text, "Взять");
}

TEST(BargainScene, TheCatalogueIsTheArtsItemsInThreeLevelBlocksOfRisingPrice) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    const std::vector<ItemData*>& items = w.hub().AllStaticItems;
    ASSERT_EQ(items.size(), 33u);
    const Json art = Shipped("data/items_art.json");
    ASSERT_EQ(art.size(), 33u);
    for (size_t i = 0; i < items.size(); ++i) {
        const ItemData& d = *items[i];
        EXPECT_EQ(d.index, static_cast<int>(i));
        EXPECT_EQ(d.sprite, art[i]["icon"]);
        EXPECT_EQ(d.name, art[i]["en"]);
        EXPECT_EQ(d.ItemName, art[i]["ru"]);
        EXPECT_EQ(d.MainSprite().name, d.sprite);
        EXPECT_EQ(d.MainSprite().size, (engine::Vec2{96, 96}));
        EXPECT_EQ(d.count, 1);
        EXPECT_GT(d.minPrice, 0);
        EXPECT_LT(d.minPrice, d.maxPrice);
    }
    // Each level's everyday goods cost more than the last level's, and a trader of the level carries
    // enough to buy any of them at the top of its band (his purse is $1 to $40 times the level + 1).
    for (int level = 0; level < 3; ++level) {
        float cheapest = 1e9f, dearest = 0;
        for (int k = 0; k < 10; ++k) {
            const ItemData& d = *items[static_cast<size_t>(11 * level + k)];
            cheapest = std::min(cheapest, d.minPrice);
            dearest = std::max(dearest, d.maxPrice);
        }
        EXPECT_LE(dearest, 40.0f * static_cast<float>(level + 1)) << level;
        const ItemData& rare = *items[static_cast<size_t>(11 * level + 10)];
        EXPECT_GT(rare.minPrice, cheapest) << "the rare eleventh is worth more";
        if (level > 0) {
            EXPECT_GT(items[static_cast<size_t>(11 * level)]->minPrice,
                      items[static_cast<size_t>(11 * level - 11)]->maxPrice);
        }
    }
    // The tutorial's item is the cheap pen, and coins of a few cents can buy it.
    EXPECT_EQ(items[0]->name, "Pen");
    EXPECT_LE(items[0]->minPrice, 0.1f);
}

TEST(BargainScene, TheHintPlacesPointAtTheOfferTheWheelsAndTheSuggestButton) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(1);
    WindowIn(w);
    BargainWindow& barg = *w.assets().bargWindow;
    engine::GameObject& slot = Named(w, "TraderSlot");
    EXPECT_EQ(slot.transform().Position(), (engine::Vec3{465, 18, 0}));
    const engine::Vec3 wheels =
        (barg.dollars->transform().Position() + barg.cents->transform().Position()) * 0.5f;
    EXPECT_EQ(wheels, (engine::Vec3{-51, -93, 0}));
    engine::GameObject& suggest = *Named(w, "BargainWindow").GetComponent<DeployItems>()->suggestButt;
    EXPECT_EQ(suggest.transform().Position(), (engine::Vec3{133, -266, 0}));

    // A finger on each place reaches what the hint shows.
    suggest.SetActive(true);
    const engine::InputSystem& input = w.scene.input();
    EXPECT_EQ(input.Raycast(465 + 640, 360 - 18).gameObject, &slot);
    EXPECT_EQ(input.Raycast(640 + 133, 360 + 266).gameObject, &suggest);
    const engine::GameObject* onWheel = input.Raycast(640 - 51 - 80, 360 + 93).gameObject;
    EXPECT_EQ(onWheel, &barg.dollars->gameObject());
}

// The window is in: its parts lie on the screen and on the panel, and none covers another.
TEST(BargainScene, NothingOnTheWindowsOverlapsAndEverythingIsOnScreen) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(1);
    WindowIn(w);
    // Both buttons that come and go, shown, and the trader's bubble.
    Named(w, "BargainWindow").GetComponent<DeployItems>()->suggestButt->SetActive(true);
    AnyNamed(w, "TraderReaction")->SetActive(true);
    AnyNamed(w, "TraderHint")->SetActive(true);  // shown while the offer lies in the slot
    w.assets().bargWindow->AddButton->SetActive(true);
    const engine::Rect screen{-640, -360, 1280, 720};
    auto inside = [](const engine::Rect& outer, const engine::Rect& r) {
        return r.xMin() >= outer.xMin() && r.xMax() <= outer.xMax() && r.yMin() >= outer.yMin() &&
               r.yMax() <= outer.yMax();
    };
    const std::vector<std::string> parts = {
        "PlayerCaption",   "PlayerItemsBack", "PlayerMoney",  "TraderCaption",  "TraderMoney",
        "TraderSlot",      "TraderHint",      "DealSlot",     "Deal",           "PriceBar",
        "Dollars",         "Cents",           "Currency",     "SuggestButton",  "ExtraAttemptButton",
        "AttemptsCaption", "Attempts",        "BargainClose", "TraderReaction", "BarMinPrice",
        "BarMaxPrice"};
    const engine::Rect panel = Box(Named(w, "BargainWindow"));
    EXPECT_TRUE(inside(screen, panel));
    for (size_t i = 0; i < parts.size(); ++i) {
        const engine::Rect a = Box(Named(w, parts[i]));
        EXPECT_TRUE(inside(panel, a)) << parts[i];
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(a, Box(Named(w, parts[j])))) << parts[i] << " and " << parts[j];
    }
    // The pointer stands above the bar and clear of the deal slot wherever it runs.
    engine::GameObject& pointer = w.assets().bargWindow->pointer->gameObject();
    const engine::Rect deal = Box(Named(w, "DealSlot"));
    for (float x : {-320.0f, -51.0f, 320.0f}) {
        pointer.transform().SetLocalPosition({x, pointer.transform().LocalPosition().y, 0});
        EXPECT_FALSE(Overlap(Box(pointer), deal)) << x;
    }

    // The result window in view: its ribbon, prize, line and button in order from the top.
    WinWindowControl& result = *w.assets().winWindow;
    result.transform().SetPosition(w.ui().target->Position());
    const engine::Rect win = Box(result.gameObject());
    EXPECT_TRUE(inside(screen, win));
    const engine::Rect prize = Box(*result.winmoneyPic);
    const engine::Rect line = Box(result.MoneyOrName->gameObject());
    const engine::Rect take = Box(Named(w, "TakeButton"));
    EXPECT_FALSE(Overlap(prize, line));
    EXPECT_FALSE(Overlap(line, take));
    EXPECT_TRUE(inside(win, take));
    EXPECT_TRUE(inside(win, line));
}

TEST(BargainScene, TheZonesAreOnTheBarButNeverSeen) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(1);
    OpenBargain(w);
    BargainWindow& barg = *w.assets().bargWindow;
    Carry(w, Screen(Named(w, "TraderSlot")), Screen(Named(w, "DealSlot")));
    ASSERT_NE(w.hub().ItemOnBargain, nullptr);
    for (engine::RectTransform* zone : {barg.ZoneOne, barg.ZoneTwo}) {
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->transform().Parent(), &barg.bar->transform());
        EXPECT_GT(zone->rect().width, 0) << "placed on the bar";
        const auto* image = zone->gameObject().GetComponent<engine::Image>();
        EXPECT_EQ(image->DrawnAlpha(), 0);
        EXPECT_FALSE(image->raycastTarget);
    }
}

// A bargain of the tutorial: the trader offers the pen and the bar ends at 9 cents.
TEST(BargainScene, ADragOfTheOfferIntoTheDealStartsAPurchase) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(1);
    w.hub().IsPlayerBroke = true;
    OpenBargain(w);
    Json dump;
    authored::WriteBargainState(dump);
    EXPECT_EQ(dump["windows"]["bargain"], true);
    EXPECT_EQ(dump["bargain"]["offer"]["index"], 0);
    EXPECT_EQ(dump["bargain"]["labels"]["attempts"], "3/3");
    EXPECT_EQ(dump["bargain"]["labels"]["ZarbopMoney"], "$ 0.01");
    EXPECT_EQ(w.Plays("Transition"), 1);

    Carry(w, Screen(Named(w, "TraderSlot")), Screen(Named(w, "DealSlot")));
    dump = Json();
    authored::WriteBargainState(dump);
    EXPECT_EQ(dump["bargain"]["item"]["index"], 0);
    EXPECT_EQ(dump["bargain"]["deal"], "Купить");
    EXPECT_EQ(dump["bargain"]["maxPrice"], 0.09);
    EXPECT_EQ(dump["bargain"]["suggest"], true);
    EXPECT_EQ(w.Plays("Pop"), 1);
    EXPECT_EQ(w.Plays("Click"), 1) << "the drop sound";
    EXPECT_TRUE(w.log.Contains("drop Item"));
    // Dragging is blocked now: the view in the slot is no pointer target.
    ASSERT_NE(w.hub().ItemOnBargain, nullptr);
    engine::GameObject& onTheDeal = w.hub().ItemOnBargain->gameObject();
    EXPECT_FALSE(onTheDeal.GetComponent<engine::Image>()->raycastTarget);

    EXPECT_EQ(dump["bargain"]["barEnds"], Json::array({"$ 0.00", "$ 0.09"}));
    EXPECT_EQ(dump["bargain"]["reaction"]["kind"], "none");

    // $0.00 is on the bar and in no zone: an attempt is spent, and the trader says it is too cheap.
    Tap(w, Named(w, "SuggestButton"));
    w.Seconds(1.2);
    EXPECT_EQ(w.assets().bargWindow->attempts, 2);
    EXPECT_TRUE(w.log.Contains("Default case"));
    dump = Json();
    authored::WriteBargainState(dump);
    const Json& reaction = dump["bargain"]["reaction"];
    EXPECT_EQ(reaction["kind"], "tooLow");
    EXPECT_EQ(reaction["shown"], true);
    EXPECT_TRUE(reaction["zone"] == "one" || reaction["zone"] == "two") << reaction;
    EXPECT_EQ(reaction["serial"], 1);
    EXPECT_TRUE(reaction["words"] == "Слишком дёшево!" || reaction["words"] == "Дешевато…") << reaction;

    // The close button ends the bargain without a deal.
    Tap(w, Named(w, "BargainClose"));
    w.Seconds(0.6);
    dump = Json();
    authored::WriteBargainState(dump);
    EXPECT_EQ(dump["windows"]["bargain"], false);
    EXPECT_EQ(dump["windows"]["result"], false);
    EXPECT_EQ(dump["bargain"]["suggest"], false);
    EXPECT_FALSE(w.hub().freeze);
    EXPECT_FALSE(w.hub().blockInput);
    EXPECT_FALSE(onTheDeal.ActiveSelf()) << "back to the pool";
    EXPECT_EQ(w.hub().ItemOnBargain, nullptr) << "and forgotten by the hub";
}

// A trader met during a lane change: the world freezes, but the hero's slide into the next lane goes
// on and his feet can still take a coin lying there. The money the deal is paid from has grown, and
// the window must say so, not the amount it had when it opened.
TEST(BargainScene, ACoinTakenAfterTheWindowOpenedShowsInItsMoney) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    w.route().peoplesSpawn->SetEnabled(false);
    w.SwipeRight();
    w.Seconds(1.5);
    w.route().movement = false;
    ASSERT_TRUE(w.hub().movement) << "a run is under way";
    ASSERT_EQ(w.hero().Zone(), 0);

    w.SwipeDown();
    w.Frames(1);
    w.hub().BargainStart();
    engine::GameObject* coin = ObjectPooler::SharedInstance->GetPooledObject("Coin");
    ASSERT_NE(coin, nullptr);
    const float lane = static_cast<float>(w.route().peoplesSpawn->range[1]);
    coin->transform().SetPosition({w.hero().transform().Position().x, lane - 14, 0});
    coin->SetActive(true);
    const float before = w.hub().Money();
    w.Seconds(0.5);
    ASSERT_EQ(w.hero().Zone(), -1) << "the slide went on";
    ASSERT_GT(w.hub().Money(), before) << "the coin was taken";
    ASSERT_EQ(w.assets().bargWindow->transform().Position(), w.ui().target->Position());
    EXPECT_EQ(w.assets().bargWindow->ZarbopMoney->text, UIHandler::MoneyText(w.hub().Money()));
}

// Played from the keys: the offer goes in, and every attempt is spent on a price below every zone.
// The last one brings up the extra attempt, the one thing left to press: the focus goes there, so
// that Enter takes it instead of the suggest button, which can do nothing more.
TEST(BargainScene, OnceTheAttemptsAreSpentTheFocusGoesToTheExtraAttempt) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(1);
    OpenBargain(w);
    BargainWindow& barg = *w.assets().bargWindow;
    engine::InputSystem& input = w.scene.input();
    input.Key("down");  // shows the focus, on the trader's offer: nothing lies below it
    w.Frames(1);
    input.Key("enter");
    w.Frames(2);
    ASSERT_NE(w.hub().ItemOnBargain, nullptr);
    ASSERT_EQ(barg.DialledPrice(), 0) << "below every zone";
    engine::GameObject& suggest = Named(w, "SuggestButton");
    for (int attempt = 0; attempt < barg.MaxAttempts; ++attempt) {
        ASSERT_EQ(input.focus().Focused(), &suggest) << "attempt " << attempt;
        input.Key("enter");
        w.Seconds(1.5);
    }
    ASSERT_EQ(barg.attempts, 0);
    engine::GameObject& extra = Named(w, "ExtraAttemptButton");
    ASSERT_TRUE(extra.ActiveInHierarchy());
    EXPECT_EQ(input.focus().Focused(), &extra);
    input.Key("enter");
    w.Seconds(3);
    EXPECT_FALSE(extra.ActiveInHierarchy()) << "taken";
}

TEST(BargainScene, TheInventoryIconHidesForAnEmptyStartAndOpensTheListOtherwise) {
    {
        GameWorld w;
        ASSERT_TRUE(w.built);
        w.Frames(1);
        engine::GameObject* icon = AnyNamed(w, "InventoryIcon");
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->ActiveSelf()) << "nothing owned: no icon for this launch";
    }
    GameWorld w;
    ASSERT_TRUE(w.built);
    // Owned before anything starts, as a restored save leaves it.
    GameEvents& hub = w.hub();
    for (int k : {5, 13}) {
        hub.PlayerItems.Add(k, k == 5 ? 3 : 1);
        hub.AllStaticItems[static_cast<size_t>(k)]->count = k == 5 ? 3 : 1;
        hub.inventoryItems.push_back(hub.AllStaticItems[static_cast<size_t>(k)]);
    }
    w.Frames(1);
    engine::GameObject& icon = Named(w, "InventoryIcon");
    ASSERT_TRUE(icon.ActiveInHierarchy());
    EXPECT_EQ(Screen(icon), (engine::Vec2{1222, 664})) << "at the bottom right";
    Tap(w, icon);
    w.Seconds(1.1);
    engine::GameObject& window = Named(w, "InventoryWindow");
    EXPECT_EQ(window.transform().Position(), w.ui().target->Position());
    EXPECT_TRUE(hub.freeze);
    Json dump;
    authored::WriteBargainState(dump);
    EXPECT_EQ(dump["windows"]["inventory"], true);
    engine::RecyclingList& list = *window.GetComponentInChildren<engine::RecyclingList>();
    ASSERT_EQ(list.ItemCount(), 2);
    std::vector<std::string> rows;
    for (int r = 0; r < 2; ++r) {
        engine::GameObject* cell = list.CellForRow(r);
        ASSERT_NE(cell, nullptr);
        rows.push_back(cell->transform().Children()[1]->gameObject().GetComponent<engine::Text>()->text +
                       " " +
                       cell->transform().Children()[3]->gameObject().GetComponent<engine::Text>()->text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Уточка 3", "Шляпа 1"}));

    Tap(w, Named(w, "InventoryClose"));
    w.Seconds(1.1);
    EXPECT_FALSE(hub.freeze);
    EXPECT_EQ(window.transform().Position().x, 1320);

    // From the keys: Shift+Tab from nothing reaches the last control of the street, the icon; the
    // focus then starts on the list's one control, the way back, which Enter presses.
    engine::InputSystem& input = w.scene.input();
    input.Key("shift+tab");
    w.Frames(1);
    ASSERT_EQ(input.focus().Focused(), &icon);
    input.Key("enter");
    w.Seconds(1.1);
    EXPECT_EQ(window.transform().Position(), w.ui().target->Position());
    EXPECT_EQ(input.focus().Focused(), &Named(w, "InventoryClose"));
    input.Key("enter");
    w.Seconds(1.1);
    EXPECT_FALSE(hub.freeze);
}

// --- the data files ---

struct BrokenFile {
    const char* file;
    const char* pointer;  // into the shipped file; the value below replaces it (null: taken away)
    Json value;
    const char* message;  // the start of the one error line
};

Json Broken(const BrokenFile& c) {
    Json j = Shipped(c.file);
    const Json::json_pointer at(c.pointer);
    if (c.value.is_null() && j[at.parent_pointer()].is_array())
        j[at.parent_pointer()].erase(std::stoul(at.back()));
    else if (c.value.is_null())
        j[at.parent_pointer()].erase(at.back());
    else
        j[at] = c.value;
    return j;
}

bool Parse(const std::string& file, const std::string& text, std::string& error) {
    if (file == "data/catalogue.json") {
        std::vector<authored::CatalogueEntry> out;
        return authored::ParseCatalogue(text, file, out, error);
    }
    if (file == "data/bargain.json") {
        authored::BargainTuning out;
        return authored::ParseBargainTuning(text, file, out, error);
    }
    std::vector<authored::BargainStrings> out;
    return authored::ParseBargainStrings(text, file, out, error);
}

const std::vector<BrokenFile>& BrokenFiles() {
    static const std::vector<BrokenFile> cases = {
        {"data/catalogue.json", "/items/32", nullptr,
         "data/catalogue.json: \"items\" must have at least 33 entries, three level blocks of 11 (found 32)"},
        {"data/catalogue.json", "/items/3/minPrice", 2.5,
         "data/catalogue.json: \"items[3]\" (Cup): minPrice 2.5 is above maxPrice 2"},
        {"data/catalogue.json", "/items/20/maxPrice", nullptr,
         "data/catalogue.json: missing key \"items[20].maxPrice\""},
        {"data/catalogue.json", "/items/7/minPrice", "cheap",
         "data/catalogue.json: \"items[7].minPrice\" must be a number, not the text \"cheap\""},
        {"data/catalogue.json", "/items/4/minPrice", -1,
         "data/catalogue.json: \"items[4]\" (Apple): minPrice -1 must not be below 0"},
        {"data/catalogue.json", "/items/12/index", 13,
         "data/catalogue.json: \"items[12]\" (Sneaker): index 13 must be its place in the list, 12"},
        {"data/catalogue.json", "/items/12/level", 0,
         "data/catalogue.json: \"items[12]\" (Sneaker): level 0 must be 1, the block of its index"},
        {"data/catalogue.json", "/items/0/name", "",
         "data/catalogue.json: \"items[0].name\" must not be empty"},
        {"data/catalogue.json", "/items/0/count", 0,
         "data/catalogue.json: \"items[0]\" (Pen): count 0 must be at least 1"},
        {"data/catalogue.json", "/items", Json::object(),
         "data/catalogue.json: \"items\" must be an array, not an object"},
        {"data/bargain.json", "/BargainWindow/zoneRanges/5", nullptr,
         "data/bargain.json: \"BargainWindow.zoneRanges\" must hold the smallest width of each of the 3 "
         "levels, "
         "then the largest: 6 numbers (found 5)"},
        {"data/bargain.json", "/BargainWindow/zoneRanges/1", 4.0,
         "data/bargain.json: \"BargainWindow.zoneRanges[1]\" (the smallest width on level 1, 4) is above the "
         "largest, 3"},
        {"data/bargain.json", "/BargainWindow/zoneRanges/0", 0,
         "data/bargain.json: \"BargainWindow.zoneRanges[0]\" must be above 0"},
        {"data/bargain.json", "/BargainWindow/MaxAttempts", 0,
         "data/bargain.json: \"BargainWindow.MaxAttempts\" must be at least 1"},
        {"data/bargain.json", "/BargainWindow/traderMoney", nullptr,
         "data/bargain.json: missing key \"BargainWindow.traderMoney\""},
        {"data/bargain.json", "/BargainWindow/traderMoney", Json::array({40}),
         "data/bargain.json: \"BargainWindow.traderMoney\" must hold the least and the most money a trader "
         "has on level 1 (found 1 numbers)"},
        {"data/bargain.json", "/BargainWindow/traderMoney", Json::array({40, 31}),
         "data/bargain.json: \"BargainWindow.traderMoney\" must run from above 0 up to at least its start "
         "(found 40 to 31)"},
        {"data/bargain.json", "/BargainWindow/traderMoney/0", 0,
         "data/bargain.json: \"BargainWindow.traderMoney\" must run from above 0"},
        {"data/bargain.json", "/BargainWindow/traderMoney/1", "rich",
         "data/bargain.json: \"BargainWindow.traderMoney[1]\" must be a number, not the text \"rich\""},
        {"data/bargain.json", "/pool/Item", 2.5, "data/bargain.json: \"pool.Item\" must be a whole number"},
        {"data/strings_bargain.json", "/win.take/en", nullptr,
         "data/strings_bargain.json: missing key \"win.take.en\""},
        {"data/strings_bargain.json", "/bargain.title", nullptr,
         "data/strings_bargain.json: missing key \"bargain.title\""},
    };
    return cases;
}

TEST(BargainData, TheShippedFilesParse) {
    for (const char* file : {"data/catalogue.json", "data/bargain.json", "data/strings_bargain.json"}) {
        std::string error;
        EXPECT_TRUE(Parse(file, Shipped(file).dump(), error)) << error;
    }
    authored::BargainData data;
    std::string error;
    ASSERT_TRUE(authored::LoadBargainData(gameworld::SourceContent(), data, error)) << error;
    EXPECT_EQ(data.catalogue.size(), 33u);
    EXPECT_EQ(data.strings.size(), authored::BargainStringKeys().size());
}

TEST(BargainData, AFileTheGameCannotTradeWithIsNamedWithItsEntry) {
    for (const BrokenFile& c : BrokenFiles()) {
        std::string error;
        EXPECT_FALSE(Parse(c.file, Broken(c).dump(), error)) << c.pointer;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "expected: " << c.message << "\n     got: " << error;
    }
    std::string error;
    for (const char* text : {"{\"items\": [", "{\"items\": [1E9999]}"}) {
        error.clear();
        EXPECT_FALSE(Parse("data/catalogue.json", text, error)) << text;
        EXPECT_EQ(error.rfind("data/catalogue.json: not valid JSON", 0), 0u) << error;
    }
}

// A zone starts at most at the item's maxPrice: a trader with less money than that may have both zones
// beyond what he can pay, and the sale is lost whatever the price. On its own level every item is
// within the least money a trader has there (the level-1 range times the level's number).
TEST(BargainData, EverySaleOnItsOwnLevelCanBeWon) {
    struct Case {
        int item;
        double maxPrice;
        double traderMin;
        const char* message;  // null: accepted
    };
    const Case cases[] = {
        {10, 15, 31, nullptr},
        {10, 31, 31, nullptr},
        {10, 31.01, 31,
         "data/catalogue.json: \"items[10]\" (Golden Egg): maxPrice 31.01 on level 0 is above the least "
         "money a "
         "trader has there, 31 (BargainWindow.traderMoney[0] of data/bargain.json times 1)"},
        {21, 62, 31, nullptr},
        {21, 63, 31,
         "data/catalogue.json: \"items[21]\" (Gold Cup): maxPrice 63 on level 1 is above the least money a "
         "trader has there, 62"},
        {32, 91, 31, nullptr},
        {32, 91, 30,
         "data/catalogue.json: \"items[32]\" (Crown): maxPrice 91 on level 2 is above the least money"},
        // The range the game had before: a notebook could not always be sold.
        {10, 15, 1,
         "data/catalogue.json: \"items[2]\" (Notebook): maxPrice 1.5 on level 0 is above the least money a "
         "trader has there, 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " at " + std::to_string(c.maxPrice));
        Json catalogue = Shipped("data/catalogue.json");
        catalogue["items"][static_cast<size_t>(c.item)]["maxPrice"] = c.maxPrice;
        Json bargain = Shipped("data/bargain.json");
        bargain["BargainWindow"]["traderMoney"][0] = c.traderMin;
        std::vector<authored::CatalogueEntry> entries;
        authored::BargainTuning tuning;
        std::string error;
        ASSERT_TRUE(authored::ParseCatalogue(catalogue.dump(), "data/catalogue.json", entries, error))
            << error;
        ASSERT_TRUE(authored::ParseBargainTuning(bargain.dump(), "data/bargain.json", tuning, error))
            << error;
        const bool ok = authored::CheckSalesWinnable(entries, tuning, "data/catalogue.json", error);
        if (!c.message) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "expected: " << c.message << "\n     got: " << error;
    }
}

// Both zones start at most at the item's maxPrice and may be as wide as the level's largest width; the
// wheels dial at most 99.99, so the item's band must leave the whole of both zones below that.
TEST(BargainData, EveryZoneOfEveryItemLiesWithinWhatTheWheelsDial) {
    struct Case {
        int item;
        double maxPrice;
        const char* message;  // null: the catalogue is accepted
    };
    const Case cases[] = {
        {32, 120,
         "data/catalogue.json: \"items[32]\" (Crown): maxPrice 120 with zones up to 8 wide on level 2 "
         "reaches 128, above 99.99, the highest price the wheels dial"},
        {32, 92,
         "data/catalogue.json: \"items[32]\" (Crown): maxPrice 92 with zones up to 8 wide on level 2 "
         "reaches 100, above 99.99"},
        {32, 91.99, nullptr},
        {5, 99.7,
         "data/catalogue.json: \"items[5]\" (Duck): maxPrice 99.7 with zones up to 0.8 wide on level 0 "
         "reaches 100.5"},
        {5, 99.19, nullptr},
    };
    authored::BargainTuning tuning;
    std::string error;
    ASSERT_TRUE(
        authored::ParseBargainTuning(Shipped("data/bargain.json").dump(), "data/bargain.json", tuning, error))
        << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxPrice);
        Json catalogue = Shipped("data/catalogue.json");
        catalogue["items"][static_cast<size_t>(c.item)]["maxPrice"] = c.maxPrice;
        std::vector<authored::CatalogueEntry> entries;
        error.clear();
        ASSERT_TRUE(authored::ParseCatalogue(catalogue.dump(), "data/catalogue.json", entries, error))
            << error;
        error.clear();
        const bool ok = authored::CheckZonesDialable(entries, tuning, "data/catalogue.json", error);
        if (!c.message) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "expected: " << c.message << "\n     got: " << error;
    }

    // The loader checks it: a copy of the content with the crown's old band does not load.
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    fs::copy(gameworld::SourceContent() + "/data", dir / "data", fs::copy_options::recursive);
    Json catalogue = Shipped("data/catalogue.json");
    catalogue["items"][32]["minPrice"] = 80;
    catalogue["items"][32]["maxPrice"] = 120;
    std::ofstream(dir / "data/catalogue.json") << catalogue.dump(2);
    authored::BargainData data;
    error.clear();
    EXPECT_FALSE(authored::LoadBargainData(dir.path(), data, error));
    EXPECT_EQ(error.rfind("data/catalogue.json: \"items[32]\" (Crown): maxPrice 120", 0), 0u) << error;
}

// A designer's broken copy of the content: the game refuses to start, with one error line.
TEST(BargainData, ABrokenFileStopsTheBuildWithOneErrorLine) {
    namespace fs = std::filesystem;
    for (size_t k : {0u, 1u, 10u, 15u}) {
        const BrokenFile& c = BrokenFiles()[k];
        testing_support::TempDir dir;
        fs::copy(gameworld::SourceContent() + "/data", dir / "data", fs::copy_options::recursive);
        fs::copy(gameworld::SourceContent() + "/assets", dir / "assets", fs::copy_options::recursive);
        std::ofstream(dir / c.file) << Broken(c).dump(2);
        GameWorld w(1, dir.path());
        EXPECT_FALSE(w.built) << c.pointer;
        int lines = 0;
        for (const std::string& line : w.log.Lines())
            lines += line.find("cannot be built") != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(w.log.AnyContains(std::string("The scene cannot be built: ") + c.message)) << c.message;
    }
    // A missing file is named too.
    testing_support::TempDir dir;
    fs::copy(gameworld::SourceContent() + "/data", dir / "data", fs::copy_options::recursive);
    fs::copy(gameworld::SourceContent() + "/assets", dir / "assets", fs::copy_options::recursive);
    fs::remove(dir / "data/catalogue.json");
    GameWorld w(1, dir.path());
    EXPECT_FALSE(w.built);
    EXPECT_TRUE(w.log.AnyContains("The scene cannot be built: data/catalogue.json: cannot be read"));
}

}  // namespace
