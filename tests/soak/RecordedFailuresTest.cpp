// Faults the soak bot found, kept as the lives it recorded (failures/<name>/: start.json,
// life.replay and data/) and run again with every check, beside a short test of each fault's cause.
// A recorded life is random play: once the game changes elsewhere it may no longer walk into its
// fault, so the SoakFaults tests below are what pins each cause; the lives stay as long runs of
// play that must keep every rule.
//
//   paused-popup-dim     the game paused while the not-enough-energy pop-up was closing: its dim
//                        stayed, still catching every press, over the pause control
//   paused-swipe-popup   a forward swipe without energy during a pause opened that pop-up, which
//                        cannot grow while the game stands still, behind an invisible dim that caught
//                        every press, the pause control's included
//   paused-bargain-slide paused while the bargain window slid in: it stood still half-way over the
//                        pause control, its close button off screen
//   (SoakFaults.TheWheelShownAgainWhileLeavingComesIn) the hero touched the wheel stand again right
//                        after leaving it; the roll-out still under way parked the window off screen
//                        while the world waited for it (seed 47)
//   (SoakFaults.ABargainRightAfterTheLastComesIn) a bargain began while the last one's window was
//                        still sliding out; that slide parked the new bargain's window off screen
//                        (seed 216)
//   (SoakFaults.AHeroSlidingIntoATraderWhileTheInventoryIsOpenStartsNoBargain) the inventory opened
//                        during a lane change; the hero slid on into a trader and a bargain opened
//                        under the inventory, whose closing let the street run under the bargain
//                        window (seed 2016, the bot seeking stands)
//   (SoakFaults.TheGameClosedInTheMiddleOfAPullShutsDownCleanly) the game closed while a copy of an
//                        item was pulled out of the list: the scene tore the copy down first, and the
//                        cell's OnDisable then read the freed copy (seed 2004, under the sanitizers)
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bargain/BargainWindow.h"
#include "bargain/DragTestNew.h"
#include "bargain/ItemData.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/PauseButton.h"
#include "meta/RoulleteWindow.h"
#include "meta/UIHandler.h"
#include "meta/ZarbopPopUp.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/RecyclingList.h"
#include "platform/Transform.h"
#include "run/ObjectPooler.h"
#include "scene/GameWorld.h"
#include "tools/soak/Soak.h"

namespace {

constexpr float kPauseX = 44, kPauseY = 45;  // the pause control, canvas units from the top left

std::string Folder(const char* name) {
    return std::string(HS_SOURCE_DIR) + "/tests/soak/failures/" + name;
}

class RecordedFailure : public testing::TestWithParam<const char*> {};

TEST_P(RecordedFailure, RunsAgainWithEveryRuleHolding) {
    const soak::ReproduceResult r = soak::Reproduce(Folder(GetParam()));
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.failure.has_value()) << r.failure->invariant << ": " << r.failure->detail;
    EXPECT_GT(r.frames, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Soak, RecordedFailure,
                         testing::Values("paused-popup-dim", "paused-swipe-popup", "paused-bargain-slide"));

bool Paused(gameworld::GameWorld& w) {
    return w.scene.clock().timeScale() == 0;
}

engine::GameObject* PopupBackground(gameworld::GameWorld& w) {
    return w.Find(ZarbopPopUp::kBackgroundName);
}

TEST(SoakFaults, APausedStreetIgnoresSwipes) {
    gameworld::GameWorld w;
    ASSERT_TRUE(w.built);
    w.Seconds(0.5);
    w.hub().energy = 0;
    w.scene.input().Tap(kPauseX, kPauseY);
    w.Frames(2);
    ASSERT_TRUE(Paused(w));
    w.SwipeRight();
    w.Frames(10);
    EXPECT_FALSE(w.hub().notEnougfEnerg);
    EXPECT_EQ(PopupBackground(w), nullptr);
    // Unpaused, the same swipe opens the pop-up as before.
    w.scene.input().Tap(kPauseX, kPauseY);
    w.Frames(2);
    ASSERT_FALSE(Paused(w));
    w.SwipeRight();
    w.Frames(2);
    EXPECT_TRUE(w.hub().notEnougfEnerg);

    // With energy, a paused swipe spends none and starts no run.
    gameworld::GameWorld v;
    v.Seconds(0.5);
    const int energy = v.hub().energy;
    v.scene.input().Tap(kPauseX, kPauseY);
    v.Frames(2);
    v.SwipeRight();
    v.Frames(10);
    EXPECT_EQ(v.hub().energy, energy);
    EXPECT_FALSE(v.hub().movement);
}

TEST(SoakFaults, APopUpClosingDuringAPauseLeavesThePauseControlReachable) {
    gameworld::GameWorld w;
    ASSERT_TRUE(w.built);
    w.Seconds(0.5);
    w.hub().energy = 0;
    w.SwipeRight();
    w.Seconds(1.0);
    ASSERT_NE(PopupBackground(w), nullptr);
    // While the pop-up is open its dim owns the screen.
    EXPECT_EQ(w.scene.input().Raycast(kPauseX, kPauseY).gameObject, PopupBackground(w));
    w.scene.input().Key(engine::InputSystem::KeyCode::Enter);  // its button: closing starts
    w.Frames(6);
    w.scene.input().Tap(kPauseX, kPauseY);
    w.Frames(2);
    ASSERT_TRUE(Paused(w));
    w.Seconds(2.0);
    ASSERT_NE(PopupBackground(w), nullptr);  // the pause holds the closing pop-up where it is
    w.scene.input().Tap(kPauseX, kPauseY);
    w.Frames(2);
    EXPECT_FALSE(Paused(w));
    w.Seconds(1.0);
    EXPECT_EQ(PopupBackground(w), nullptr);
    EXPECT_FALSE(w.hub().notEnougfEnerg);
}

TEST(SoakFaults, APausedGameKeepsItsPauseControlOnTop) {
    gameworld::GameWorld w;
    ASSERT_TRUE(w.built);
    w.Seconds(0.5);
    engine::GameObject* control = w.Find("PauseButton");
    ASSERT_NE(control, nullptr);
    engine::Transform* home = control->transform().Parent();
    const engine::Vec3 where = control->transform().Position();
    w.hub().BargainStart();
    // Paused as soon as the window, on its way in, lies over the pause control.
    int frames = 0;
    while (frames < 30 && w.scene.input().Raycast(kPauseX, kPauseY).gameObject == control) {
        w.Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 30) << "the window never reached the pause control";
    control->GetComponent<PauseButton>()->TouchPauseIc();
    w.Seconds(1.0);
    ASSERT_TRUE(Paused(w));
    // The window stands still where the pause caught it; the pause control is still the top-most.
    EXPECT_EQ(w.scene.input().Raycast(kPauseX, kPauseY).gameObject, control);
    w.scene.input().Tap(kPauseX, kPauseY);
    w.Frames(2);
    EXPECT_FALSE(Paused(w));
    EXPECT_EQ(control->transform().Parent(), home);
    EXPECT_LT((control->transform().Position() - where).Magnitude(), 1e-3f);
    // Back in its place, the arriving window covers it as before.
    w.Seconds(1.0);
    EXPECT_NE(w.scene.input().Raycast(kPauseX, kPauseY).gameObject, control);
}

TEST(SoakFaults, TheWheelShownAgainWhileLeavingComesIn) {
    gameworld::GameWorld w;
    ASSERT_TRUE(w.built);
    w.Seconds(0.5);
    RoulleteWindow* wheel = w.assets().rouletteWind;
    ASSERT_NE(wheel, nullptr);
    const auto inView = [&] {
        return (wheel->transform().Position() - w.ui().target->Position()).Magnitude() < 1.0f;
    };
    w.hub().freeze = true;
    wheel->Appear();
    w.Seconds(1.0);
    ASSERT_TRUE(inView());
    wheel->Disappear();  // leave: the window rolls out for a second and the world runs again
    w.Frames(3);
    ASSERT_FALSE(w.hub().freeze);
    w.hub().freeze = true;  // the stand is touched again, as the hero's contact does
    wheel->Appear();
    w.Seconds(2.0);
    EXPECT_TRUE(wheel->Shown());
    EXPECT_TRUE(inView());
}

TEST(SoakFaults, ABargainRightAfterTheLastComesIn) {
    gameworld::GameWorld w;
    ASSERT_TRUE(w.built);
    w.Seconds(0.5);
    BargainWindow* window = w.assets().bargWindow;
    ASSERT_NE(window, nullptr);
    const auto inView = [&] {
        return (window->transform().Position() - w.ui().target->Position()).Magnitude() < 1.0f;
    };
    w.hub().BargainStart();
    w.Seconds(1.0);
    ASSERT_TRUE(inView());
    w.hub().BargainStop();  // closed without a deal: the window slides out for half a second
    w.Frames(5);
    w.hub().BargainStart();  // the next trader
    w.Seconds(1.5);
    EXPECT_TRUE(w.hub().freeze);
    EXPECT_TRUE(inView());
}

// Gives the player two of the first item, then pulls a copy of it out of the bargain list and holds
// it there, the finger down.
DragTestNew& PullAndHold(gameworld::GameWorld& w) {
    GameEvents& hub = w.hub();
    ItemData* item = hub.AllStaticItems[0];
    hub.PlayerItems.Set(item->index, 2);
    item->count = 2;
    hub.inventoryItems.push_back(item);
    hub.BargainStart();
    w.Seconds(1.0);
    engine::GameObject* cell = w.hub().scRect->CellForRow(0);
    EXPECT_NE(cell, nullptr);
    const engine::Vec3 p = cell->transform().Position();
    const float x = p.x + 640, y = 360 - p.y;
    w.scene.input().PointerDown(x, y);
    w.Frames(1);
    w.scene.input().PointerMove(x + 40, y);
    w.Frames(1);
    w.scene.input().PointerMove(x + 80, y);
    w.Frames(1);
    return *cell->GetComponent<DragTestNew>();
}

// The scene tears children down before their parents, last child first: the copy, floating on the
// top canvas, goes before the list it came from. Under the sanitizers (as CI runs the tests) the cell
// that let go of it at its own teardown read freed memory.
TEST(SoakFaults, TheGameClosedInTheMiddleOfAPullShutsDownCleanly) {
    {
        auto w = std::make_unique<gameworld::GameWorld>();
        ASSERT_TRUE(w->built);
        w->Seconds(0.5);
        const DragTestNew& drag = PullAndHold(*w);
        ASSERT_TRUE(drag.IsPulling());
        ASSERT_TRUE(drag.ItemToSpawn);
        w.reset();  // the player closes the game, the finger still down
    }
    // The same at any moment: a pulled copy that is gone leaves the cell nothing to put back.
    gameworld::GameWorld w;
    w.Seconds(0.5);
    DragTestNew& drag = PullAndHold(w);
    engine::GameObject* copy = drag.ItemToSpawn.Get();
    ASSERT_NE(copy, nullptr);
    w.scene.Destroy(*copy);
    w.Frames(1);
    EXPECT_FALSE(drag.ItemToSpawn);
    drag.gameObject().SetActive(false);
    EXPECT_FALSE(drag.IsPulling());
    drag.gameObject().SetActive(true);
    w.scene.input().PointerUp(700, 300);
    w.Frames(2);
    EXPECT_FALSE(drag.IsPulling());
    EXPECT_TRUE(w.hub().freeze) << "the bargain goes on";
}

// A lane change's tween runs on while a window freezes the street: the hero must meet nobody then.
TEST(SoakFaults, AHeroSlidingIntoATraderWhileTheInventoryIsOpenStartsNoBargain) {
    gameworld::GameWorld w;
    ASSERT_TRUE(w.built);
    w.Seconds(0.5);
    GameEvents& hub = w.hub();
    ItemData* item = hub.AllStaticItems[0];
    hub.PlayerItems.Set(item->index, 1);
    item->count = 1;
    hub.inventoryItems.push_back(item);
    w.SwipeRight();
    w.Seconds(0.5);
    ASSERT_TRUE(hub.movement);
    w.SwipeDown();
    w.Seconds(0.5);
    ASSERT_EQ(w.hero().Zone(), -1);
    // A trader in the lane above, level with the hero.
    engine::GameObject* trader = ObjectPooler::SharedInstance->GetPooledObject("NPC00");
    ASSERT_NE(trader, nullptr);
    trader->SetActive(true);
    const engine::Vec3 hero = w.hero().transform().Position();
    trader->transform().SetPosition({hero.x, hero.y + 10, 0});
    w.SwipeUp();  // the hero starts moving up into him...
    w.Frames(1);
    engine::GameObject* icon = nullptr;
    w.scene.ForEachObject([&](engine::GameObject& o) {
        if (o.name == "InventoryIcon")
            icon = &o;
    });
    ASSERT_NE(icon, nullptr);
    icon->SetActive(true);  // as a start that finds items in the save shows it
    const engine::Vec3 at = icon->transform().Position();
    w.scene.input().Tap(at.x + 640, 360 - at.y);  // ...and the inventory opens while he moves
    w.Seconds(1.0);
    ASSERT_TRUE(hub.freeze);
    ASSERT_EQ(w.hero().Zone(), 0);
    BargainWindow* window = w.assets().bargWindow;
    const auto bargainInView = [&] {
        return (window->transform().Position() - w.ui().target->Position()).Magnitude() < 1.0f;
    };
    EXPECT_FALSE(bargainInView()) << "a bargain opened under the inventory";
    EXPECT_TRUE(w.log.Contains("ZarboController: contact with NPC00 ignored: the world is frozen"));
    // Closed, the inventory lets the run go on, with no bargain window over it.
    w.scene.input().Key(engine::InputSystem::KeyCode::Escape);
    w.Seconds(1.0);
    EXPECT_FALSE(hub.freeze);
    EXPECT_TRUE(hub.movement);
    EXPECT_FALSE(bargainInView());
}

}  // namespace
