// The menu's purchases, the shop stand's pop-up and the settings toggles, in the authored scene and
// through the real frame loop: every control is pressed with a pointer tap (or a key) where a player
// would press it, and the hub, the labels, the sounds and the settings store are read back.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bargain/BargainWindow.h"
#include "meta/EnergyUI.h"
#include "meta/MenuWindowScript.h"
#include "meta/ShopWindow.h"
#include "meta/SimpleTimer.h"
#include "meta/SoundFrame.h"
#include "meta/ZarbopPopUp.h"
#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/DataDirectory.h"
#include "platform/FrameClock.h"
#include "platform/ParticleSystem.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/TempDir.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "run/CameraEffect.h"
#include "run/SwitchLevel.h"
#include "scene/GameState.h"
#include "scene/GameWorld.h"

namespace {

using gameworld::GameWorld;

engine::Vec2 Screen(const engine::GameObject& o) {
    const engine::Vec3 p = o.transform().Position();
    return {p.x + 640, 360 - p.y};
}

engine::GameObject& Named(GameWorld& w, const std::string& name) {
    engine::GameObject* o = w.Find(name);
    if (!o)
        ADD_FAILURE() << "no active object " << name;
    static engine::GameObject* none = nullptr;
    return o ? *o : *none;
}

void Tap(GameWorld& w, const std::string& name) {
    const engine::Vec2 at = Screen(Named(w, name));
    w.scene.input().Tap(at.x, at.y);
    w.Frames(1);
}

std::string Text(GameWorld& w, const std::string& name) {
    return Named(w, name).GetComponent<engine::Text>()->text;
}

nlohmann::json State() {
    nlohmann::json dump;
    authored::WriteGameState(dump);
    return dump;
}

// The menu's prices as the scene data sets them.
struct MenuPrices {
    float level2, level3, badge, attempt, second;
};
MenuPrices ScenePrices() {
    const nlohmann::json t = nlohmann::json::parse(
        testing_support::ReadWholeFile(gameworld::SourceContent() + "/data/tuning.json"))["MenuWindowScript"];
    return {t["priceLevel"][1].get<float>(), t["priceLevel"][2].get<float>(), t["BadgePrice"].get<float>(),
            t["BuyPriceTp"].get<float>(), t["EnergyPriceTp"].get<float>()};
}
std::string PriceText(float price) {
    return MenuWindowScript::PriceText(price);
}

// A returning player on the street with the menu rolled in and settled.
struct MenuFixture {
    GameWorld w;
    MenuWindowScript* menu = nullptr;
    explicit MenuFixture(float money, uint64_t seed = 1) : w(seed) {
        EXPECT_TRUE(w.built);
        w.Frames(2);
        menu = w.assets().menuWinScript;
        w.hub().SetMoney(money);
        Open();
    }
    void Open() {
        w.SwipeLeft();
        w.Seconds(0.7);
        EXPECT_TRUE(menu->IsSettled());
    }
    float Money() const { return w.hub().Money(); }
    bool Punching() { return w.scene.tweens().ActiveCount(menu->MoneyObj->gameObject()) > 0; }
};

TEST(MenuScene, TheLabelsShowTheScenePricesAndTheOpenLevels) {
    MenuFixture f(1);
    const nlohmann::json m = State()["menu"];
    EXPECT_TRUE(m["shown"]);
    const MenuPrices p = ScenePrices();
    EXPECT_EQ(m["levelLabels"],
              nlohmann::json::array({"Уровень 1", PriceText(p.level2), PriceText(p.level3)}));
    EXPECT_EQ(m["lockShown"], nlohmann::json::array({false, true, true}));
    EXPECT_EQ(m["badgePrice"], PriceText(p.badge));
    EXPECT_EQ(m["attemptPrice"], PriceText(p.attempt));
    EXPECT_EQ(m["secondsPrice"], PriceText(p.second));
    EXPECT_EQ(m["attempts"], "3/4");
    EXPECT_EQ(m["seconds"], "20");
    EXPECT_EQ(Text(f.w, "MenuMoneyText"), "$ 1.00");

    // A change of language relabels level 1 and every open level with the new word.
    f.w.ui().lockedLevels[2] = true;
    f.w.scene.services().localization.SetLanguage("en");
    f.w.Frames(1);
    EXPECT_EQ(State()["menu"]["levelLabels"],
              nlohmann::json::array({"Level 1", PriceText(p.level2), "Level 3"}));
    EXPECT_FALSE(State()["menu"]["lockShown"][2]);
}

// Each purchase: money equal to its price is refused (nothing changes, the money display shakes);
// a cent more pays it, with the Buy sound, and leaves that cent.
TEST(MenuScene, EveryPurchaseNeedsMoreThanItsPrice) {
    struct Case {
        const char* button;
        float price;
        std::function<bool(GameWorld&)> bought;
    };
    const MenuPrices p = ScenePrices();
    const std::vector<Case> cases = {
        {"BuyBadgeButton", p.badge,
         [](GameWorld& w) {
             return w.hub().Badge() == 1;
         }},
        {"BuyAttemptsButton", p.attempt,
         [](GameWorld& w) {
             return w.assets().bargWindow->MaxAttempts == 4;
         }},
        {"BuySecondsButton", p.second,
         [](GameWorld& w) {
             return w.hub().timer->timeRemaining == 21;
         }},
        {"LevelCard1", p.level2,
         [](GameWorld& w) {
             return w.ui().lockedLevels[1];
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MenuFixture f(c.price);
        Tap(f.w, c.button);
        EXPECT_FLOAT_EQ(f.Money(), c.price);
        EXPECT_FALSE(c.bought(f.w));
        EXPECT_TRUE(f.Punching());
        EXPECT_EQ(f.w.Plays("Buy"), 0);

        f.w.Seconds(1.2);  // the shake is over
        f.w.hub().SetMoney(c.price + 0.01f);
        Tap(f.w, c.button);
        EXPECT_TRUE(c.bought(f.w));
        EXPECT_FLOAT_EQ(f.Money(), 0.01f);
        EXPECT_EQ(f.w.Plays("Buy"), 1);
        EXPECT_FALSE(f.Punching());
        f.w.Frames(1);
        EXPECT_EQ(Text(f.w, "MenuMoneyText"), "$ 0.01");
    }
}

TEST(MenuScene, BadgePricesRunBaseTwiceSixAndTwentyFourTimes) {
    MenuFixture f(1000);
    std::vector<std::string> shown{Text(f.w, "BuyBadgePrice")};
    float spent = 0;
    for (int k = 0; k < 3; ++k) {
        spent += f.menu->BadgePrice;
        Tap(f.w, "BuyBadgeButton");
        shown.push_back(Text(f.w, "BuyBadgePrice"));
    }
    const float base = ScenePrices().badge;
    EXPECT_EQ(shown, (std::vector<std::string>{PriceText(base), PriceText(2 * base), PriceText(6 * base),
                                               PriceText(24 * base)}));
    EXPECT_EQ(f.w.hub().Badge(), 3);
    EXPECT_FLOAT_EQ(f.Money(), 1000 - spent);
    EXPECT_FLOAT_EQ(spent, base * (1 + 2 + 6));
}

TEST(MenuScene, TheFourthAttemptIsSoldOnceAndTheSixthSecondNever) {
    MenuFixture f(1000);
    Tap(f.w, "BuyAttemptsButton");
    EXPECT_EQ(Text(f.w, "BuyAttemptsValue"), "4/4");
    EXPECT_EQ(Text(f.w, "BuyAttemptsPrice"), "-");
    const float afterOne = f.Money();
    Tap(f.w, "BuyAttemptsButton");  // bought already: no sound, no shake, no charge
    EXPECT_FLOAT_EQ(f.Money(), afterOne);
    EXPECT_EQ(f.w.Plays("Buy"), 1);
    EXPECT_FALSE(f.Punching());

    std::vector<std::string> prices{Text(f.w, "BuySecondsPrice")};
    for (int k = 0; k < 6; ++k) {
        Tap(f.w, "BuySecondsButton");
        prices.push_back(Text(f.w, "BuySecondsPrice"));
    }
    const float e = ScenePrices().second;
    EXPECT_EQ(prices,
              (std::vector<std::string>{PriceText(e), PriceText(e), PriceText(2 * e), PriceText(3 * e),
                                        PriceText(4 * e), PriceText(5 * e), PriceText(5 * e)}));
    EXPECT_EQ(f.w.hub().timer->timeRemaining, 25);
    EXPECT_EQ(Text(f.w, "BuySecondsValue"), "25");
    EXPECT_FLOAT_EQ(f.Money(), afterOne - e * (1 + 1 + 2 + 3 + 4));
    EXPECT_EQ(f.w.Plays("Buy"), 6);
    EXPECT_FALSE(f.Punching());

    // Closed and opened again, the spent-out purchase says so.
    Tap(f.w, "CloseButton");
    f.w.Seconds(0.7);
    f.Open();
    EXPECT_EQ(Text(f.w, "BuySecondsPrice"), "-");
}

TEST(MenuScene, ASavedFourthAttemptShowsFourOfFourAndADash) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.assets().bargWindow->MaxAttempts = 4;  // as the save restores it, before the menu starts
    w.Frames(2);
    w.SwipeLeft();
    w.Seconds(0.7);
    EXPECT_EQ(Text(w, "BuyAttemptsValue"), "4/4");
    EXPECT_EQ(Text(w, "BuyAttemptsPrice"), "-");
}

TEST(MenuScene, BuyingALevelOpensItAndASecondTapPlaysIt) {
    MenuFixture f(100);
    Tap(f.w, "LevelCard1");
    EXPECT_TRUE(f.w.ui().lockedLevels[1]);
    EXPECT_EQ(f.w.hub().currentLevel, 0) << "buying does not switch";
    EXPECT_EQ(Text(f.w, "LevelLabel1"), "Уровень 2");
    EXPECT_FALSE(State()["menu"]["lockShown"][1]);
    const MenuPrices p = ScenePrices();
    EXPECT_FLOAT_EQ(f.Money(), 100 - p.level2);

    Tap(f.w, "LevelCard1");
    EXPECT_EQ(f.w.hub().currentLevel, 1);
    EXPECT_FLOAT_EQ(f.Money(), 100 - p.level2) << "an open level costs nothing";
    // The street is dressed for downtown and the route carries that level's points.
    const SwitchLevel& street = *f.w.hub().lvlSwitch;
    EXPECT_FALSE(street.level1->ActiveSelf());
    EXPECT_TRUE(street.level2->ActiveSelf());
    EXPECT_EQ(f.w.route().dots[1]->gameObject().tag, "ShitStormDot");
    EXPECT_EQ(f.w.route().dots[0]->gameObject().tag, "ShopDot");
    EXPECT_TRUE(f.w.Find("LevelCurrent1"));
    EXPECT_FALSE(f.w.Find("LevelCurrent0"));

    // The level being played: nothing at all.
    const int buys = f.w.Plays("Buy");
    Tap(f.w, "LevelCard1");
    EXPECT_EQ(f.w.hub().currentLevel, 1);
    EXPECT_EQ(f.w.Plays("Buy"), buys);
    // A locked level that cannot be paid shakes the money and stays locked.
    ASSERT_LE(f.Money(), p.level3);
    Tap(f.w, "LevelCard2");
    EXPECT_FALSE(f.w.ui().lockedLevels[2]);
    EXPECT_TRUE(f.Punching());
}

// Taps while the window slides in or out do nothing; the window never sticks half way.
TEST(MenuScene, ControlsWaitUntilTheWindowHasSettled) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    w.hub().SetMoney(100);
    w.SwipeLeft();
    w.Seconds(0.2);
    ASSERT_FALSE(w.assets().menuWinScript->IsSettled());
    Tap(w, "BuyBadgeButton");
    Tap(w, "CloseButton");
    EXPECT_EQ(w.hub().Badge(), 0);
    EXPECT_TRUE(w.hub().blockInput) << "the close pressed during the slide was ignored";
    w.Seconds(0.5);
    EXPECT_TRUE(State()["windows"]["menu"]);

    Tap(w, "CloseButton");
    w.Seconds(0.1);
    const nlohmann::json leaving = State()["menu"];
    EXPECT_FALSE(leaving["settled"]);
    // A left swipe during the roll-out brings it back in, and it settles there.
    w.SwipeLeft();
    w.Seconds(0.7);
    EXPECT_TRUE(State()["windows"]["menu"]);
    EXPECT_TRUE(w.assets().menuWinScript->IsSettled());
    EXPECT_TRUE(w.hub().blockInput);
}

// Several purchases in one frame are judged one after another on the money left by the last.
TEST(MenuScene, PurchasesInOneFrameEachSeeTheMoneyOfTheirMoment) {
    const MenuPrices p = ScenePrices();
    const float left = std::min(p.badge, p.second);
    MenuFixture f(p.attempt + left);
    for (const char* button : {"BuyAttemptsButton", "BuyBadgeButton", "BuySecondsButton"}) {
        const engine::Vec2 at = Screen(Named(f.w, button));
        f.w.scene.input().Tap(at.x, at.y);
    }
    f.w.Frames(1);
    // The money pays the attempt; what it leaves is at most the badge's price and the second's, so
    // both are then refused.
    EXPECT_EQ(f.w.assets().bargWindow->MaxAttempts, 4);
    EXPECT_EQ(f.w.hub().Badge(), 0);
    EXPECT_EQ(f.w.hub().timer->timeRemaining, 20);
    EXPECT_FLOAT_EQ(f.Money(), left);
    EXPECT_TRUE(f.Punching());
    // A second refusal during the shake ends the first one: the display comes to rest where it was.
    f.w.Seconds(1.2);
    const engine::Vec3 rest = Named(f.w, "MenuMoney").transform().LocalPosition();
    Tap(f.w, "BuyBadgeButton");
    f.w.Seconds(0.1);
    Tap(f.w, "BuyBadgeButton");
    f.w.Seconds(1.5);
    EXPECT_FALSE(f.Punching());
    EXPECT_EQ(Named(f.w, "MenuMoney").transform().LocalPosition(), rest);
    // Taps during the shake are judged too, and money never goes below zero.
    f.w.hub().SetMoney(p.badge + 0.01f);
    Tap(f.w, "BuyBadgeButton");
    Tap(f.w, "BuyBadgeButton");
    EXPECT_EQ(f.w.hub().Badge(), 1);
    EXPECT_FLOAT_EQ(f.Money(), 0.01f);
}

TEST(MenuScene, TheSettingsRowSavesSwitchesMotionAndLanguage) {
    MenuFixture f(1);
    engine::SettingsStore& settings = f.w.scene.services().settings;
    Tap(f.w, "ReduceMotionButton");
    EXPECT_TRUE(f.w.ui().reduceMotion);
    EXPECT_EQ(settings.GetInt("reduce_motion", -1), 1);
    EXPECT_TRUE(f.w.Find("ReduceMotionMark"));

    // With less motion there is no camera shake and no hit flash, and the confetti is lighter.
    CameraEffect& camera = *f.w.assets().camera;
    camera.Shake(1, 5);
    f.w.Frames(5);
    EXPECT_EQ(camera.transform().LocalPosition(), (engine::Vec3{0, 0, -10}));
    f.w.ui().HitEffect();
    f.w.Frames(5);
    EXPECT_EQ(f.w.ui().HitMaterial()->GetFloat(engine::MaterialParam::kAlpha), 0);

    Tap(f.w, "LanguageButton");
    EXPECT_EQ(f.w.scene.services().localization.language(), "en");
    EXPECT_EQ(settings.GetInt("language", -1), 1);
    EXPECT_EQ(Text(f.w, "LevelLabel0"), "Level 1");
    EXPECT_EQ(Text(f.w, "SaveLabel"), "Save");
    Tap(f.w, "LanguageButton");
    EXPECT_EQ(f.w.scene.services().localization.language(), "ru");
    EXPECT_EQ(settings.GetInt("language", -1), 0);

    Tap(f.w, "ReduceMotionButton");
    EXPECT_FALSE(f.w.ui().reduceMotion);
    EXPECT_EQ(settings.GetInt("reduce_motion", -1), 0);
    EXPECT_FALSE(f.w.Find("ReduceMotionMark"));
    camera.Shake(1, 5);
    f.w.Frames(5);
    EXPECT_NE(camera.transform().LocalPosition(), (engine::Vec3{0, 0, -10}));
}

// The Save button says what came of the press, near itself, for about a second: no data folder to
// write to is a failure, a folder is a save.
TEST(MenuScene, TheSaveButtonSaysWhetherItSaved) {
    MenuFixture f(1);
    Tap(f.w, "SaveButton");
    ASSERT_NE(f.w.Find("SaveToast"), nullptr);
    EXPECT_EQ(Text(f.w, "SaveToastText"), "Не удалось сохранить");
    f.w.Seconds(1.4);
    EXPECT_EQ(f.w.Find("SaveToast"), nullptr) << "gone after a second";

    testing_support::TempDir dir;
    engine::DataDirectoryOptions where;
    where.overridePath = dir / "data";
    f.w.scene.services().UseDataDirectory(engine::DataDirectory::Open(where));
    f.w.scene.services().localization.SetLanguage("en");
    Tap(f.w, "SaveButton");
    EXPECT_EQ(Text(f.w, "SaveToastText"), "Saved");
    EXPECT_TRUE(std::filesystem::exists(dir / "data/player.dat"));
    f.w.Seconds(0.6);
    Tap(f.w, "SaveButton");  // a second press keeps it up for another second
    f.w.Seconds(0.9);
    EXPECT_NE(f.w.Find("SaveToast"), nullptr);
    f.w.Seconds(0.5);
    EXPECT_EQ(f.w.Find("SaveToast"), nullptr);
}

// --- the shop ---

struct ShopFixture {
    GameWorld w;
    explicit ShopFixture(float money, uint64_t seed = 1) : w(seed) {
        EXPECT_TRUE(w.built);
        w.Frames(2);
        w.hub().SetMoney(money);
    }
    // The stand placed right on the hero (on a run: the hero meets things only then), so the contact
    // opens the shop on the next frame.
    ShopWindow* Meet() {
        if (!w.hub().movement) {
            w.SwipeRight();
            w.Seconds(0.3);
        }
        engine::GameObject& stand = *w.route().ShopNpc;
        const engine::Vec3 hero = w.hero().transform().Position();
        stand.SetActive(true);  // (its walker places it on enabling)
        stand.transform().SetPosition({hero.x, hero.y, 0});
        w.Seconds(0.5);
        return Open();
    }
    ShopWindow* Open() {
        ShopWindow* found = nullptr;
        w.scene.ForEachObject([&](engine::GameObject& o) {
            if (auto* s = o.GetComponent<ShopWindow>(); s && o.ActiveInHierarchy() && !s->IsClosed())
                found = s;
        });
        return found;
    }
    void Leave() {
        w.route().ShopNpc->SetActive(false);
        Tap(w, "ShopLeaveButton");
        w.Seconds(0.6);
    }
};

TEST(ShopScene, MeetingTheStandFreezesTheStreetAndEachVisitDrawsPrices) {
    std::vector<std::pair<float, float>> prices;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        ShopFixture f(100, seed);
        // Two visits on one run: each opening is a fresh copy with prices of its own.
        for (int visit = 0; visit < 2; ++visit) {
            ShopWindow* shop = f.Meet();
            ASSERT_NE(shop, nullptr) << "seed " << seed << ", visit " << visit;
            EXPECT_TRUE(f.w.hub().freeze);
            const nlohmann::json s = State()["shop"];
            EXPECT_TRUE(s["open"]);
            EXPECT_EQ(s["energyPriceText"], MenuWindowScript::PriceText(shop->EnergyPrice));
            EXPECT_EQ(s["badgePriceText"], MenuWindowScript::PriceText(shop->BadgePrice));
            for (float price : {shop->EnergyPrice, shop->BadgePrice}) {
                EXPECT_GE(price, 1);
                EXPECT_LE(price, 5);
                EXPECT_EQ(price, std::floor(price));
            }
            prices.emplace_back(shop->EnergyPrice, shop->BadgePrice);
            f.Leave();
            EXPECT_FALSE(f.w.hub().freeze);
            EXPECT_FALSE(State()["shop"]["open"]);
            EXPECT_EQ(f.w.CountActive("ShopPopup"), 0) << "the pop-up is gone half a second after closing";
        }
    }
    bool differ = false;
    for (const auto& p : prices)
        differ = differ || p != prices.front();
    EXPECT_TRUE(differ) << "eight visits, eight draws";
}

// With badges in hand the badge is dearer: the draw is multiplied by the count plus one.
TEST(ShopScene, TheBadgePriceCountsTheBadgesInHand) {
    ShopFixture f(100);
    f.w.hub().SetBadge(2);
    ShopWindow* shop = f.Meet();
    ASSERT_NE(shop, nullptr);
    const float draw = shop->BadgePrice / 3;
    EXPECT_EQ(draw, std::floor(draw));
    EXPECT_GE(draw, 1);
    EXPECT_LE(draw, 5);
}

TEST(ShopScene, TheRefillTakesItsPriceEvenFromAFullGauge) {
    ShopFixture f(20);
    ShopWindow* shop = f.Meet();
    ASSERT_NE(shop, nullptr);
    f.w.ui().energyUI->RefillFullEnrgy();  // the unit the run took, back
    ASSERT_EQ(f.w.hub().energy, 4);
    const float price = shop->EnergyPrice;
    Tap(f.w, "EnergyBuyButton");
    EXPECT_EQ(f.w.hub().energy, 4);
    EXPECT_FLOAT_EQ(f.w.hub().Money(), 20 - price);
    EXPECT_EQ(f.w.Plays("Buy"), 1);

    // From an empty gauge it fills all four.
    f.w.hub().energy = 0;
    Tap(f.w, "EnergyBuyButton");
    EXPECT_EQ(f.w.hub().energy, 4);
    EXPECT_FLOAT_EQ(f.w.hub().Money(), 20 - 2 * price);
}

TEST(ShopScene, PurchasesAtTheirPriceAreRefusedAndTheBadgePriceGrows) {
    ShopFixture f(0);
    ShopWindow* shop = f.Meet();
    ASSERT_NE(shop, nullptr);
    f.w.hub().SetMoney(shop->EnergyPrice);
    f.w.hub().energy = 1;
    Tap(f.w, "EnergyBuyButton");
    EXPECT_EQ(f.w.hub().energy, 1);
    EXPECT_FLOAT_EQ(f.w.hub().Money(), shop->EnergyPrice);
    EXPECT_GT(f.w.scene.tweens().ActiveCount(f.w.assets().MoneyObj->gameObject()), 0);

    f.w.hub().SetMoney(shop->BadgePrice);
    Tap(f.w, "BadgeBuyButton");
    EXPECT_EQ(f.w.hub().Badge(), 0);
    const float first = shop->BadgePrice;
    f.w.hub().SetMoney(100);
    Tap(f.w, "BadgeBuyButton");
    EXPECT_EQ(f.w.hub().Badge(), 1);
    EXPECT_FLOAT_EQ(shop->BadgePrice, first * 2);
    EXPECT_EQ(Text(f.w, "BadgePrice"), MenuWindowScript::PriceText(first * 2));
    EXPECT_FLOAT_EQ(f.w.hub().Money(), 100 - first);
    EXPECT_EQ(f.w.Plays("Buy"), 1);
}

TEST(ShopScene, MovingOnDuringARunLetsTheHeroRunAgain) {
    ShopFixture f(5);
    ShopWindow* shop = f.Meet();
    ASSERT_TRUE(f.w.hub().movement);
    ASSERT_NE(shop, nullptr);
    const nlohmann::json frozen = State();
    EXPECT_TRUE(frozen["freeze"]);
    EXPECT_FALSE(frozen["hero"]["running"]);
    const double marker = frozen["route"]["markerX"];
    f.w.Seconds(1);
    EXPECT_EQ(State()["route"]["markerX"], marker) << "the route stands still while the shop is open";

    f.w.route().ShopNpc->SetActive(false);
    Tap(f.w, "ShopLeaveButton");
    Tap(f.w, "ShopLeaveButton");  // a second press while it shrinks away changes nothing
    EXPECT_FALSE(f.w.hub().freeze);
    EXPECT_FALSE(f.w.hub().blockInput);
    f.w.Seconds(0.6);
    const nlohmann::json after = State();
    EXPECT_TRUE(after["hero"]["running"]);
    EXPECT_GT(after["route"]["markerX"].get<double>(), marker);
    EXPECT_EQ(f.w.CountActive("ShopPopup"), 0);
    EXPECT_EQ(f.w.CountActive(ZarbopPopUp::kBackgroundName), 0);
}

// The keys go to the shop while it is the top-most window: Escape (or Enter) moves on.
TEST(ShopScene, EscapeMovesOn) {
    ShopFixture f(5);
    ASSERT_NE(f.Meet(), nullptr);
    f.w.route().ShopNpc->SetActive(false);
    f.w.scene.input().Key("escape");
    f.w.Frames(1);
    EXPECT_FALSE(f.w.hub().freeze);
    EXPECT_FALSE(State()["shop"]["open"]);
    f.w.Seconds(0.6);
    EXPECT_EQ(f.w.CountActive("ShopPopup"), 0);
    EXPECT_TRUE(f.w.hub().movement);
}

// --- the settings toggles ---

TEST(SettingsScene, AFreshInstallPlaysAndEveryMarkerSaysSo) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    const nlohmann::json s = State();
    EXPECT_EQ(s["toggles"]["sound_on"]["sound"], 1);
    EXPECT_FALSE(s["toggles"]["sound_on"]["marker"]);
    EXPECT_EQ(s["toggles"]["music_on"]["sound"], 1);
    EXPECT_FALSE(s["toggles"]["music_on"]["marker"]);
    EXPECT_EQ(s["toggles"]["vibrate_on"]["sound"], 0);
    EXPECT_TRUE(s["toggles"]["vibrate_on"]["marker"]);
    EXPECT_EQ(s["volumes"]["listener"], 1);
    EXPECT_EQ(s["volumes"]["music"], 1);
    EXPECT_FALSE(w.ui().Vibrate);
}

// Stored values are applied at start; 0 and 1 keep their meaning, anything else takes the default
// with one log line.
TEST(SettingsScene, StoredValuesApplyAtStartAndBadOnesTakeTheDefault) {
    struct Case {
        int sound, music, vibrate;
        float listener, musicVolume;
        bool vibrates;
        int warnings;
    };
    const Case cases[] = {
        {0, 1, 1, 0, 1, true, 0},
        {1, 0, 0, 1, 0, false, 0},
        {7, -1, 2, 1, 1, false, 3},
    };
    for (const Case& c : cases) {
        GameWorld w;
        ASSERT_TRUE(w.built);
        engine::SettingsStore& store = w.scene.services().settings;
        store.SetInt("sound_on", c.sound);
        store.SetInt("music_on", c.music);
        store.SetInt("vibrate_on", c.vibrate);
        w.log.Clear();
        w.Frames(2);
        EXPECT_FLOAT_EQ(engine::AudioListener::Volume(w.scene), c.listener);
        EXPECT_FLOAT_EQ(w.assets().Music->volume(), c.musicVolume);
        EXPECT_EQ(w.ui().Vibrate, c.vibrates);
        const nlohmann::json t = State()["toggles"];
        EXPECT_EQ(t["sound_on"]["marker"], c.listener == 0);
        EXPECT_EQ(t["music_on"]["marker"], c.musicVolume == 0);
        EXPECT_EQ(t["vibrate_on"]["marker"], !c.vibrates);
        int warnings = 0;
        for (const std::string& line : w.log.Lines())
            warnings += line.find("(expected 0 or 1)") != std::string::npos;
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST(SettingsScene, TwoTapsRestoreTheStoredValueAndTheVolume) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    engine::SettingsStore& store = w.scene.services().settings;
    Tap(w, "MusicToggle");
    EXPECT_EQ(store.GetInt("music_on", -1), 0);
    EXPECT_FLOAT_EQ(w.assets().Music->volume(), 0);
    EXPECT_TRUE(State()["toggles"]["music_on"]["marker"]);
    Tap(w, "MusicToggle");
    EXPECT_EQ(store.GetInt("music_on", -1), 1);
    EXPECT_FLOAT_EQ(w.assets().Music->volume(), 1);
    EXPECT_FALSE(State()["toggles"]["music_on"]["marker"]);

    // Sound off silences the music as well, whatever the music toggle says.
    Tap(w, "SoundToggle");
    EXPECT_EQ(store.GetInt("sound_on", -1), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(w.scene), 0);
    EXPECT_FLOAT_EQ(w.assets().Music->volume(), 1);
    EXPECT_EQ(w.audio->MasterVolume(), 0);

    // The keyboard presses the same toggles: M the sound, N the music, V vibration.
    w.scene.input().Key("m");
    w.Frames(1);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(w.scene), 1);
    w.scene.input().Key("v");
    w.Frames(1);
    EXPECT_TRUE(w.ui().Vibrate);
    EXPECT_EQ(store.GetInt("vibrate_on", -1), 1);
    w.scene.input().Key("n");
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.assets().Music->volume(), 0);
}

void PressPause(GameWorld& w) {
    w.scene.input().Key("p");
    w.Frames(1);
}

engine::Vec2 Pos(const char* key) {
    const nlohmann::json p = State()["toggles"][key]["position"];
    return {p[0].get<float>(), p[1].get<float>()};
}

TEST(SettingsScene, TogglesLeaveForARunDropOnAPauseAndStayHiddenAfterIt) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    w.Frames(2);
    const engine::Vec2 rest = Pos("music_on");
    const engine::Vec2 hidden{rest.x, rest.y + SoundFrame::kHideDistance};
    const engine::Vec2 paused{rest.x, rest.y - SoundFrame::kPauseDrop};
    // Hidden means tucked away behind the money display, which is drawn over the toggles.
    const engine::GameObject& money = w.assets().MoneyObj->gameObject();
    EXPECT_LT(Named(w, "MusicToggle").transform().GetSiblingIndex(), money.transform().GetSiblingIndex());
    EXPECT_LE(hidden.y + 28, money.transform().Position().y + 26 + 2);
    EXPECT_GE(hidden.y - 28, money.transform().Position().y - 26 - 4);

    w.SwipeRight();
    w.Seconds(1.2);
    ASSERT_TRUE(w.hub().movement);
    EXPECT_EQ(Pos("music_on"), hidden);
    EXPECT_EQ(Named(w, "MusicToggle").GetComponent<engine::CanvasGroup>()->alpha, 0) << "faded out";
    // Tucked away, a tap on it does nothing; the keyboard still switches it.
    Tap(w, "MusicToggle");
    EXPECT_EQ(State()["toggles"]["music_on"]["sound"], 1);
    w.scene.input().Key("n");
    w.Frames(1);
    EXPECT_EQ(State()["toggles"]["music_on"]["sound"], 0);

    // A pause during the run brings them down on unscaled time; resuming sends them up again.
    PressPause(w);
    ASSERT_EQ(w.scene.clock().timeScale(), 0);
    w.Seconds(1.2);
    EXPECT_EQ(Pos("music_on"), paused);
    EXPECT_EQ(Pos("sound_on").y, paused.y);
    EXPECT_EQ(Named(w, "MusicToggle").GetComponent<engine::CanvasGroup>()->alpha, 1);
    Tap(w, "MusicToggle");  // out again on the pause: a tap counts
    EXPECT_EQ(State()["toggles"]["music_on"]["sound"], 1);
    PressPause(w);
    w.Seconds(1.2);
    EXPECT_EQ(Pos("music_on"), hidden);

    // The run ends: back to rest.
    w.hub().timer->ResetTimer();
    w.Seconds(1.2);
    ASSERT_FALSE(w.hub().movement);
    EXPECT_EQ(Pos("music_on"), rest);

    // A pause taken while standing, then resumed: hidden until the next run ends.
    PressPause(w);
    w.Seconds(1.2);
    PressPause(w);
    w.Seconds(1.2);
    EXPECT_EQ(Pos("vibrate_on"), (engine::Vec2{Pos("vibrate_on").x, rest.y + SoundFrame::kHideDistance}));
    w.SwipeRight();
    w.Seconds(1);
    w.hub().timer->ResetTimer();
    w.Seconds(1.2);
    EXPECT_EQ(Pos("vibrate_on").y, rest.y);
}

}  // namespace
