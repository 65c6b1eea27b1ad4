/*
 * Drives the menu window in a hub world whose canvas holds the window and its three labels. Each
 * window test changes the energy, attempt or run state, steps frames, calls Appear or Disappear,
 * and then reads the labels, the input block, the fade counts and the position. The first frame
 * has to run before Appear, because the window's start position and the restored values are
 * settled by then. The price test needs no world, since it calls a static function.
 */
#include <gtest/gtest.h>

#include "core/HubWorld.h"
#include "meta/MenuWindowScript.h"

using testworld::HubWorld;
using testworld::Listener;

namespace {

struct MenuWorld : HubWorld {
    MenuWindowScript* menu = nullptr;
    engine::Text* attempts = nullptr;
    engine::Text* attemptPrice = nullptr;
    engine::Text* energyPrice = nullptr;
    Listener fadeIns, fadeOuts;
    static constexpr engine::Vec3 kOffScreen{1500, 0, 0};
    MenuWorld() {
        engine::Scene::BuildScope build(scene);
        engine::GameObject& o = scene.CreateObject("Menu", &canvas->transform());
        // Placed before the first frame, because this position becomes startPos, the place
        // Disappear rolls back to.
        o.transform().SetPosition(kOffScreen);
        menu = &o.AddComponent<MenuWindowScript>();
        attempts = &scene.CreateObject("Attempts", &o.transform()).AddComponent<engine::Text>("3/4");
        attemptPrice = &scene.CreateObject("AttemptPrice", &o.transform()).AddComponent<engine::Text>("$5");
        energyPrice = &scene.CreateObject("EnergyPrice", &o.transform()).AddComponent<engine::Text>("$1");
        menu->AttempsCount = attempts;
        menu->ButtonPriceBuy = attemptPrice;
        menu->ButtonPriceEnergy = energyPrice;
        menu->EnergyPriceTp = 1;  // what the label shows until a purchase
        // Appear rolls the window here, so the tests expect the origin once it is in.
        rollTarget->SetPosition({0, 0, 0});
        hub->onFadeIn.Subscribe<&Listener::Hit>(&fadeIns);
        hub->onFadeOut.Subscribe<&Listener::Hit>(&fadeOuts);
    }
    engine::Vec3 Position() const { return menu->transform().Position(); }
};

TEST(MenuWindowScript, AppearRollsInBlocksSwipesAndDisappearGoesBack) {
    MenuWorld w;
    w.menu->attempsCurrent = 3;
    w.menu->timeRemain = 20;
    w.Frames(1);
    EXPECT_EQ(w.menu->startPos, MenuWorld::kOffScreen);

    w.menu->Appear();
    EXPECT_TRUE(w.hub->blockInput);
    EXPECT_EQ(w.fadeIns.count, 1);
    EXPECT_EQ(w.audio->CountStarts("Transition"), 1);
    // Thirty frames let the roll finish, so the position can be compared exactly.
    w.Frames(30);
    EXPECT_EQ(w.Position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(w.attempts->text, "3/4");
    EXPECT_EQ(w.attemptPrice->text, "$5");
    EXPECT_EQ(w.energyPrice->text, "$1");

    w.menu->Disappear();
    EXPECT_FALSE(w.hub->blockInput);
    EXPECT_EQ(w.fadeOuts.count, 1);
    w.Frames(30);
    EXPECT_EQ(w.Position(), MenuWorld::kOffScreen);
}

TEST(MenuWindowScript, AppearMarksTheBoughtAttemptAndTheSecondsLimit) {
    MenuWorld w;
    // With 3 attempts the labels read "3/4" and "$5"; at 4 there is nothing left to buy, and the
    // price becomes a dash.
    w.menu->attempsCurrent = 4;   // from the save
    w.timer->timeRemaining = 25;  // the save restores it before the menu starts
    w.Frames(1);
    w.menu->Appear();
    EXPECT_EQ(w.attempts->text, "4/4");
    EXPECT_EQ(w.attemptPrice->text, "-");
    EXPECT_EQ(w.energyPrice->text, "-");
}

TEST(MenuWindowScript, NeitherMovesDuringARun) {
    MenuWorld w;
    w.Frames(1);
    w.hub->movement = true;
    w.menu->Appear();
    EXPECT_FALSE(w.hub->blockInput);
    EXPECT_EQ(w.fadeIns.count, 0);
    EXPECT_EQ(w.audio->CountStarts("Transition"), 0);

    w.hub->movement = false;
    w.menu->Appear();
    w.Frames(30);
    // The window is fully in when the run begins, so a refused Disappear shows as input still
    // blocked, no fade-out and an unchanged position.
    w.hub->movement = true;
    w.menu->Disappear();
    w.Frames(30);
    EXPECT_TRUE(w.hub->blockInput);
    EXPECT_EQ(w.fadeOuts.count, 0);
    EXPECT_EQ(w.Position(), engine::Vec3(0, 0, 0));
}

}  // namespace

// Prices read as a player writes them: whole dollars without a fraction, cents as few digits as the
// price needs, never in exponent form (the shortest form of 10 is "1e+01").
TEST(MenuWindowScript, PricesAreWrittenInPlainDollarsAndCents) {
    // Covers both sides of the point: 1000 keeps its zeros without a separator, and 0.5 gives
    // "$0.5", not "$0.50".
    const struct {
        float price;
        const char* shown;
    } cases[] = {
        {10, "$10"}, {100, "$100"},  {1000, "$1000"},  {1, "$1"},
        {3, "$3"},   {0.5f, "$0.5"}, {0.01f, "$0.01"}, {1.25f, "$1.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuWindowScript::PriceText(c.price), c.shown) << c.price;
}
