// The shop and prize-wheel stands on the street, and the moment after a window that froze the street
// closes, in the authored scene through the real frame loop: where a stand walks, who meets it, that
// a closed window does not open again from the same stand, and that the hero is not knocked down by a
// scooter the window hid.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bargain/WinWindowControl.h"
#include "meta/RoulleteWindow.h"
#include "platform/GameObject.h"
#include "run/ObjectPooler.h"
#include "run/Spawner.h"
#include "scene/GameWorld.h"

namespace {

using gameworld::GameWorld;

enum class Stand { Shop, Wheel };

const char* Name(Stand s) {
    return s == Stand::Shop ? "shop" : "wheel";
}

engine::Vec2 Screen(const engine::GameObject& o) {
    const engine::Vec3 p = o.transform().Position();
    return {p.x + 640, 360 - p.y};
}

// A run on a quiet street: no traffic but what a test puts there, and a route that fires no point of
// its own (a storm or a stand of the route's choosing would change what is being measured).
struct Street : GameWorld {
    Street() {
        Frames(2);
        route().peoplesSpawn->SetEnabled(false);
        SwipeRight();
        Seconds(1.5);  // past the run start's protection
        route().movement = false;
    }
    engine::GameObject& StandObject(Stand s) const {
        return *(s == Stand::Shop ? route().ShopNpc : route().RouletteNpc);
    }
    float LaneY(int lane) const {
        return static_cast<float>(route().peoplesSpawn->range[static_cast<size_t>(lane)] - 4);
    }
    // As the route places a stand: at the right edge, in one of the spawner's lanes.
    void Place(Stand s, int lane, float x = 104) {
        engine::GameObject& stand = StandObject(s);
        stand.transform().SetPosition({x, LaneY(lane), 0});
        stand.SetActive(true);
    }
    void ToLane(int lane) {
        while (hero().Zone() > -lane) {
            SwipeDown();
            Seconds(0.3);
        }
    }
    void TapNamed(const std::string& name) {
        engine::GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        const engine::Vec2 at = Screen(*o);
        scene.input().Tap(at.x, at.y);
        Frames(1);
    }
    // Frames until the world freezes (a window opened), at most `seconds`.
    bool UntilFrozen(double seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60); ++k) {
            if (hub().freeze)
                return true;
            Frames(1);
        }
        return hub().freeze;
    }
};

TEST(StandScene, AStandKeepsTheLaneItWasPlacedInAndIsMetThereOnly) {
    struct Case {
        Stand stand;
        int standLane;
        int heroLane;
    };
    std::vector<Case> cases;
    for (Stand s : {Stand::Shop, Stand::Wheel})
        for (int lane = 0; lane < 3; ++lane)
            for (int hero = 0; hero < 3; ++hero)
                cases.push_back({s, lane, hero});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.stand)) + " in lane " + std::to_string(c.standLane) +
                     ", hero in lane " + std::to_string(c.heroLane));
        Street w;
        ASSERT_TRUE(w.built);
        w.ToLane(c.heroLane);
        ASSERT_EQ(w.hero().Zone(), -c.heroLane);
        w.Place(c.stand, c.standLane);
        engine::GameObject& stand = w.StandObject(c.stand);
        const float heroX = w.hero().transform().Position().x;
        float lowest = 1e9f, highest = -1e9f;
        bool met = false;
        while (!met && stand.ActiveInHierarchy() && stand.transform().Position().x > heroX - 20) {
            w.Frames(1);
            lowest = std::min(lowest, stand.transform().Position().y);
            highest = std::max(highest, stand.transform().Position().y);
            met = w.hub().freeze;
        }
        EXPECT_FLOAT_EQ(lowest, w.LaneY(c.standLane)) << "the body never leaves its lane";
        EXPECT_FLOAT_EQ(highest, w.LaneY(c.standLane));
        EXPECT_EQ(met, c.standLane == c.heroLane);
    }
}

// However the window closes, the stand the hero is still standing in does not open it again, also when
// he steps out of its lane and back while it passes.
TEST(StandScene, AWindowClosedIsNotOpenedAgainByTheSameStand) {
    struct Case {
        const char* name;
        Stand stand;
        void (*close)(Street&);
    };
    const Case cases[] = {
        {"shop, move on", Stand::Shop,
         [](Street& w) {
             w.TapNamed("ShopLeaveButton");
         }},
        {"shop, escape", Stand::Shop,
         [](Street& w) {
             w.scene.input().Key("escape");
         }},
        {"wheel, leave", Stand::Wheel,
         [](Street& w) {
             w.TapNamed("LeaveButton");
         }},
        {"wheel, escape", Stand::Wheel,
         [](Street& w) {
             w.scene.input().Key("escape");
         }},
        {"wheel, spin and take", Stand::Wheel,
         [](Street& w) {
             w.TapNamed("SpinButton");
             w.Seconds(9.5);
             w.TapNamed("TakeButton");
         }},
    };
    for (const Case& c : cases) {
        for (int lane = 0; lane < 3; ++lane) {
            SCOPED_TRACE(std::string(c.name) + ", lane " + std::to_string(lane));
            Street w;
            ASSERT_TRUE(w.built);
            w.ToLane(lane);
            w.Place(c.stand, lane);
            ASSERT_TRUE(w.UntilFrozen(5)) << "the hero met the stand";
            w.Seconds(1.2);  // the window has settled
            c.close(w);
            w.Frames(1);
            ASSERT_FALSE(w.hub().freeze) << "the window closed";
            int reopened = 0;
            bool wasFrozen = false;
            // The player steps out of the lane and back while the stand is still beside him.
            if (lane < 2) {
                w.SwipeDown();
                w.Seconds(0.25);
                w.SwipeUp();
            } else {
                w.SwipeUp();
                w.Seconds(0.25);
                w.SwipeDown();
            }
            for (int k = 0; k < 4 * 60; ++k) {
                w.Frames(1);
                const bool frozen = w.hub().freeze;
                reopened += frozen && !wasFrozen ? 1 : 0;
                wasFrozen = frozen;
            }
            EXPECT_EQ(reopened, 0);
        }
    }
}

// After a window that froze the street closes, the hero has the second of protection a run starts
// with, counted from the moment the street runs again, however soon after its opening the window
// was closed. A scooter that reaches him after that second knocks him down as usual.
TEST(StandScene, TheHeroHasASecondToReactAfterAWindowCloses) {
    struct Case {
        const char* name;
        double openFor;     // seconds the window stays open
        double reachAfter;  // seconds after the close at which the scooter reaches the hero
        bool knockedDown;
    };
    const Case cases[] = {
        {"shop closed at once", 0.4, 0.8, false},    {"shop closed later", 2.0, 0.8, false},
        {"wheel closed at once", 0.6, 0.8, false},   {"wheel closed later", 2.0, 0.8, false},
        {"bargain closed at once", 0.6, 0.8, false}, {"shop, a scooter past the second", 0.4, 1.4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Street w;
        ASSERT_TRUE(w.built);
        const std::string name = c.name;
        if (name.rfind("bargain", 0) == 0) {
            w.hub().BargainStart();
        } else {
            w.Place(name.rfind("shop", 0) == 0 ? Stand::Shop : Stand::Wheel, 0,
                    w.hero().transform().Position().x + 8);
            ASSERT_TRUE(w.UntilFrozen(2));
        }
        w.Seconds(c.openFor);
        if (name.rfind("bargain", 0) == 0)
            w.TapNamed("BargainClose");
        else
            w.scene.input().Key("escape");
        w.Frames(1);
        ASSERT_FALSE(w.hub().freeze) << "the window closed";
        // The stand is taken off, so that nothing but the scooter is in the way.
        w.route().ShopNpc->SetActive(false);
        w.route().RouletteNpc->SetActive(false);

        engine::GameObject* scooter = ObjectPooler::SharedInstance->GetPooledObject("Scooter");
        ASSERT_NE(scooter, nullptr);
        const engine::Vec3 hero = w.hero().transform().Position();
        // Ridden at the run's pace of 60; the bodies touch when their centres are 6.5 apart.
        scooter->transform().SetPosition(
            {hero.x + 6.5f + 60 * static_cast<float>(c.reachAfter) + 1, hero.y, 0});
        scooter->SetActive(true);
        w.Seconds(c.reachAfter + 0.3);
        EXPECT_EQ(w.hero().HitByAScooter || !w.hub().movement, c.knockedDown);
        if (!c.knockedDown) {
            EXPECT_LT(scooter->transform().Position().x, hero.x - 6) << "the scooter went past the hero";
        }
    }
}

}  // namespace
