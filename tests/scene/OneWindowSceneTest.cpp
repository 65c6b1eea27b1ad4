// One window at a time: a window that holds the screen (the menu, the inventory, the
// not-enough-energy notice, a bargain, the shop, the prize wheel, or the pause) owns the input until
// it closes. Every other window a player can reach from there (the inventory icon, the menu's left
// swipe, the notice's forward swipe without energy) stays closed, and no run starts behind it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bargain/ItemData.h"
#include "platform/FrameClock.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "run/ObjectPooler.h"
#include "run/Spawner.h"
#include "scene/GameState.h"
#include "scene/GameWorld.h"

namespace {

using gameworld::GameWorld;
using Key = engine::InputSystem::KeyCode;

constexpr float kPauseX = 44, kPauseY = 45;  // the pause control, canvas units from the top left

using gameworld::AnyNamed;

// What a second window or a run would change: the open windows, the hub's flags and the energy (a
// window held still by the pause shows only in the freeze it set).
nlohmann::json Screen() {
    nlohmann::json dump;
    authored::WriteGameState(dump);
    nlohmann::json s;
    for (const char* key : {"windows", "energy", "movement", "freeze", "blockInput", "notEnougfEnerg"})
        s[key] = dump[key];
    return s;
}

bool Held(GameWorld& w) {
    const GameEvents& hub = w.hub();
    return hub.freeze || hub.blockInput || hub.notEnougfEnerg || w.scene.clock().timeScale() == 0;
}

void StartRun(GameWorld& w) {
    w.route().peoplesSpawn->SetEnabled(false);  // nobody in the way
    w.SwipeRight();
    w.Seconds(1.0);
    ASSERT_TRUE(w.hub().movement);
}

// The hero walks into a stand, as its route point places it: in his lane, just ahead.
void MeetStand(GameWorld& w, engine::GameObject* stand) {
    StartRun(w);
    ASSERT_NE(stand, nullptr);
    stand->SetActive(true);
    w.scene.tweens().KillAll(*stand, false);  // no bobbing out of his way
    const engine::Vec3 hero = w.hero().transform().Position();
    stand->transform().SetPosition({hero.x + 20, hero.y, 0});
    for (int frame = 0; frame < 600 && !w.hub().freeze; ++frame)
        w.Frames(1);
    ASSERT_TRUE(w.hub().freeze) << "the hero met the stand";
    w.Seconds(1.5);
}

struct Holder {
    const char* name;
    std::function<void(GameWorld&)> open;
};

struct Attempt {
    const char* name;
    std::function<void(GameWorld&)> prepare;  // before the state is read
    std::function<void(GameWorld&)> act;
};

const std::vector<Holder>& Holders() {
    static const std::vector<Holder> holders{
        {"menu",
         [](GameWorld& w) {
             w.scene.input().Key(Key::Left);
         }},
        {"inventory",
         [](GameWorld& w) {
             w.TapOn(*AnyNamed(w, "InventoryIcon"));
         }},
        {"inventory during a run",
         [](GameWorld& w) {
             StartRun(w);
             w.TapOn(*AnyNamed(w, "InventoryIcon"));
         }},
        {"not-enough-energy notice",
         [](GameWorld& w) {
             w.hub().energy = 0;
             w.scene.input().Key(Key::Right);
         }},
        {"pause",
         [](GameWorld& w) {
             w.scene.input().Tap(kPauseX, kPauseY);
         }},
        {"bargain",
         [](GameWorld& w) {
             StartRun(w);
             w.hub().BargainStart();  // what the hero's contact with a trader calls
         }},
        {"shop",
         [](GameWorld& w) {
             MeetStand(w, w.route().ShopNpc);
         }},
        {"prize wheel",
         [](GameWorld& w) {
             MeetStand(w, w.route().RouletteNpc);
         }},
    };
    return holders;
}

const std::vector<Attempt>& Attempts() {
    static const std::vector<Attempt> attempts{
        {"the inventory", [](GameWorld&) {},
         [](GameWorld& w) {
             w.TapOn(*AnyNamed(w, "InventoryIcon"));
         }},
        {"the menu", [](GameWorld&) {},
         [](GameWorld& w) {
             w.scene.input().Key(Key::Left);
         }},
        {"a run", [](GameWorld&) {},
         [](GameWorld& w) {
             w.scene.input().Key(Key::Right);
         }},
        {"a run by a swipe", [](GameWorld&) {},
         [](GameWorld& w) {
             w.SwipeRight();
         }},
        {"the notice", [](GameWorld& w) { w.hub().energy = 0; },
         [](GameWorld& w) {
             w.scene.input().Key(Key::Right);
         }},
    };
    return attempts;
}

class OneWindow : public testing::TestWithParam<size_t> {};

TEST_P(OneWindow, NothingElseOpensAndNoRunStartsUntilItCloses) {
    const Holder& holder = Holders()[GetParam()];
    for (const Attempt& attempt : Attempts()) {
        SCOPED_TRACE(std::string(holder.name) + " holds the screen; " + attempt.name + " is tried");
        GameWorld w;
        ASSERT_TRUE(w.built);
        // Two items owned from the start, as a restored save leaves them, so the icon shows.
        GameEvents& hub = w.hub();
        for (int k : {2, 5}) {
            ItemData* item = hub.AllStaticItems[static_cast<size_t>(k)];
            hub.PlayerItems.Add(k, 1);
            item->count = 1;
            hub.inventoryItems.push_back(item);
        }
        w.Seconds(0.5);
        holder.open(w);
        w.Seconds(1.2);
        ASSERT_TRUE(Held(w)) << "the holder is open";
        attempt.prepare(w);
        const nlohmann::json before = Screen();
        attempt.act(w);
        w.Seconds(1.2);
        EXPECT_EQ(Screen(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(SceneOneWindow, OneWindow, testing::Range<size_t>(0, Holders().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (char c : std::string(Holders()[info.param].name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// Closed, the holder gives the screen back: the next window opens and a run starts.
TEST(SceneOneWindow, TheInventoryClosedLetsTheMenuAndARunThrough) {
    GameWorld w;
    ASSERT_TRUE(w.built);
    GameEvents& hub = w.hub();
    ItemData* item = hub.AllStaticItems[3];
    hub.PlayerItems.Add(3, 1);
    item->count = 1;
    hub.inventoryItems.push_back(item);
    w.Seconds(0.5);
    w.TapOn(*AnyNamed(w, "InventoryIcon"));
    w.Seconds(1.2);
    w.scene.input().Key(Key::Escape);  // its close control
    w.Seconds(1.2);
    EXPECT_FALSE(Held(w));
    w.scene.input().Key(Key::Left);
    w.Seconds(1.0);
    EXPECT_EQ(Screen()["windows"]["menu"], true);
    w.scene.input().Key(Key::Escape);
    w.Seconds(1.0);
    w.scene.input().Key(Key::Right);
    w.Seconds(0.5);
    EXPECT_TRUE(hub.movement);
    EXPECT_EQ(hub.energy, 3);
}

// A pause pressed in the frame the hero meets a stand or a trader holds the meeting: nothing opens
// unseen under the paused street (its dim would catch the presses meant for the pause control), and
// the window comes up once play goes on.
TEST(SceneOneWindow, APausePressedAsTheHeroMeetsAStandHoldsTheStandsWindow) {
    struct Stand {
        const char* name;
        engine::GameObject* (*of)(GameWorld&);
    };
    const Stand stands[] = {
        {"shop",
         [](GameWorld& w) {
             return w.route().ShopNpc;
         }},
        {"prize wheel",
         [](GameWorld& w) {
             return w.route().RouletteNpc;
         }},
        {"trader",
         [](GameWorld& w) {
             // A passer-by of the street's level, as the spawner takes one from the pool.
             return ObjectPooler::SharedInstance->GetPooledObject("NPC0" +
                                                                  std::to_string(w.hub().currentLevel));
         }},
    };
    for (const Stand& s : stands) {
        SCOPED_TRACE(s.name);
        GameWorld w;
        ASSERT_TRUE(w.built);
        w.Seconds(0.5);
        StartRun(w);
        engine::GameObject* stand = s.of(w);
        ASSERT_NE(stand, nullptr);
        const nlohmann::json running = Screen();
        stand->SetActive(true);
        w.scene.tweens().KillAll(*stand, false);
        stand->transform().SetPosition(w.hero().transform().Position());  // met in the next frame
        w.scene.input().Tap(kPauseX, kPauseY);
        w.Frames(1);
        ASSERT_EQ(w.scene.clock().timeScale(), 0) << "the pause took the press";
        w.Seconds(1.5);
        EXPECT_EQ(Screen(), running) << "no window opened under the pause";
        w.scene.input().Tap(kPauseX, kPauseY);
        w.Seconds(1.5);
        EXPECT_EQ(w.scene.clock().timeScale(), 1);
        EXPECT_TRUE(w.hub().freeze) << "the stand's window came up once play went on";
        EXPECT_NE(Screen()["windows"], running["windows"]);
    }
}

}  // namespace
