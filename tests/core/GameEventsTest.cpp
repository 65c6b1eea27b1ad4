/*
 * Exercises the hub in small simulated worlds: money rounding and its label, the badge, level
 * changes, event raises, first and later launches, and what a swipe sets off. A test builds a
 * HubWorld or a richer world derived from it, sets what must precede start-up, steps a frame so
 * that the start-up code has run, then calls the hub directly. Results are read back from the
 * hub's fields, label texts, captured log lines, recorded sounds and listener counts. Set-up order
 * matters: a value written before the first frame still passes through the hub's start, one
 * written after it does not.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/HubWorld.h"
#include "meta/MenuWindowScript.h"
#include "run/CameraEffect.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"

using testworld::HubWorld;
using testworld::Listener;

namespace {

// --- money ---

struct MoneyCase {
    float amount;
    // Compared with plain equality, so the rule has to give exactly the float nearest to the
    // two-decimal number.
    float stored;
    const char* label;
};

TEST(GameEventsMoney, WholeCentsHalvesToEvenNeverNegative) {
    const MoneyCase cases[] = {
        {0.125f, 0.12f, "$ 0.12"},  // 12.5 cents: the even neighbour is 12
        {0.375f, 0.38f, "$ 0.38"},  // 37.5 cents: the even neighbour is 38
        {0.625f, 0.62f, "$ 0.62"},    {0.875f, 0.88f, "$ 0.88"},
        {1.005f, 1.0f, "$ 1.00"},      // the float product is exactly 100.5
        {2.675f, 2.68f, "$ 2.68"},     // 267.5 in single precision
        {12.345f, 12.34f, "$ 12.34"},  // 1234.5
        {0.015f, 0.02f, "$ 0.02"},    {3.14159f, 3.14f, "$ 3.14"},
        {0.005f, 0.0f, "$ 0.00"},  // half a cent rounds to 0, which is not above 0
        {0.0049f, 0.0f, "$ 0.00"},    {-0.004f, 0.0f, "$ 0.00"},
        {-3.0f, 0.0f, "$ 0.00"},      {250.0f, 250.0f, "$ 250.00"},
    };
    HubWorld w;
    // The start lifts an empty purse to one cent, so it has to be over before the rows that expect
    // 0 are written.
    w.Frames(1);
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.amount);
        // The rule is checked alone first, then through the setter, so a failure tells whether the
        // rounding or the way SetMoney applies it is at fault.
        EXPECT_EQ(GameEvents::ApplyMoneyRule(c.amount), c.stored);
        w.hub->SetMoney(c.amount);
        EXPECT_EQ(w.hub->Money(), c.stored);
        EXPECT_EQ(w.moneyLabel->text, c.label);
    }
}

TEST(GameEventsMoney, EveryWriteRefreshesTheLabelEvenWithAnUnchangedAmount) {
    HubWorld w;
    w.Frames(1);
    w.hub->SetMoney(1.5f);
    // Overwrites the label behind the hub's back. A setter that returned early on an equal amount
    // would leave this word standing.
    w.moneyLabel->text = "stale";
    w.hub->SetMoney(1.5f);
    EXPECT_EQ(w.moneyLabel->text, "$ 1.50");
}

// --- badge and level ---

TEST(GameEventsBadge, ZeroHidesPositiveShowsCountNegativeOnlyStores) {
    engine::Text* badgeNum = nullptr;
    engine::GameObject* badgeIcon = nullptr;
    // The callback runs inside the HubWorld constructor, when w is not finished yet, so objects
    // are reached through h and handed out through the captured pointers.
    HubWorld w([&](HubWorld& h) {
        badgeIcon = &h.scene.CreateObject("Badge");
        badgeNum = &h.scene.CreateObject("BadgeNum").AddComponent<engine::Text>();
        h.assets->badgeObject = badgeIcon;
        h.assets->badgeNum = badgeNum;
    });
    w.Frames(1);

    w.hub->SetBadge(3);
    EXPECT_TRUE(badgeIcon->ActiveSelf());
    EXPECT_EQ(badgeNum->text, "3");

    // A negative count is stored but touches neither icon nor text, so both still show what the 3
    // left.
    w.hub->SetBadge(-1);
    EXPECT_EQ(w.hub->Badge(), -1);
    EXPECT_TRUE(badgeIcon->ActiveSelf());
    EXPECT_EQ(badgeNum->text, "3");

    // Zero only hides the icon; the text under it keeps the old 3.
    w.hub->SetBadge(0);
    EXPECT_EQ(w.hub->Badge(), 0);
    EXPECT_FALSE(badgeIcon->ActiveSelf());
    EXPECT_EQ(badgeNum->text, "3");
}

// A route of four points: two that levels retag and the two fixed last ones.
struct RouteWorld : HubWorld {
    moveGPS* gps = nullptr;
    // The same pointers that gps->dots holds, in route order, so tests can read tags and positions
    // without asking the marker.
    std::vector<engine::Transform*> points;
    RouteWorld() {
        // The scope opened by the HubWorld constructor ended with it, so the objects added here
        // need one of their own.
        engine::Scene::BuildScope build(scene);
        gps = &scene.CreateObject("Marker").AddComponent<moveGPS>();
        const char* tags[] = {"ShitStormDot", "ShopDot", "RouletteDot", "WinDot"};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& p = scene.CreateObject("Point" + std::to_string(i));
            p.tag = tags[i];
            // Puts the points at x = 10, 20, 30 and 40, so a reshuffled point shows as a changed
            // x.
            p.transform().SetPosition({10.0f + 10.0f * static_cast<float>(i), 0, 0});
            points.push_back(&p.transform());
        }
        gps->dots = points;
        // One entry per level, with a colour and tag for the first two points only. Entry 0
        // repeats the tags given above, while entry 1 differs in both, so loading it is visible.
        gps->dotsPerLevel = {
            DotsSpawns{{{engine::Color::White(), "ShitStormDot"}, {engine::Color::White(), "ShopDot"}}},
            DotsSpawns{{{engine::Color::Black(), "SstSpecialDot"}, {engine::Color::Black(), "RouletteDot"}}},
        };
        hub->Gps = gps;
    }
};

TEST(GameEventsLevel, EqualLevelDoesNotReloadThePointsADifferentOneDoes) {
    RouteWorld w;
    w.Frames(1);
    // No level entry holds this tag, so any reload of the points would overwrite it.
    w.points[0]->gameObject().tag = "Untouched";

    w.hub->SetLevelChange(0);  // already the level in play
    EXPECT_EQ(w.points[0]->gameObject().tag, "Untouched");

    // Entry 1 is now applied: point 0 becomes SstSpecialDot and point 1 goes from ShopDot to
    // RouletteDot.
    w.hub->SetLevelChange(1);
    EXPECT_EQ(w.hub->LevelChange(), 1);
    EXPECT_EQ(w.points[0]->gameObject().tag, "SstSpecialDot");
    EXPECT_EQ(w.points[1]->gameObject().tag, "RouletteDot");
    EXPECT_EQ(w.points[3]->gameObject().tag, "WinDot");  // the fixed points keep theirs
}

// --- raises ---

TEST(GameEventsRaise, FreezeAndUnFreezeLeaveTheFlagBargainStartAndStopSetIt) {
    HubWorld w;
    w.Frames(1);
    // Shared by all six listeners, so it records the order across different events, which separate
    // counters could not show.
    std::vector<std::string> journal;
    Listener freeze{&journal, "freeze"}, unfreeze{&journal, "unfreeze"}, start{&journal, "bargainStart"},
        stop{&journal, "bargainStop"}, fadeIn{&journal, "fadeIn"}, fadeOut{&journal, "fadeOut"};
    w.hub->onFreeze.Subscribe<&Listener::Hit>(&freeze);
    w.hub->onUnFreeze.Subscribe<&Listener::Hit>(&unfreeze);
    w.hub->onBargainStart.Subscribe<&Listener::Hit>(&start);
    w.hub->onBargainStop.Subscribe<&Listener::Hit>(&stop);
    w.hub->onFadeIn.Subscribe<&Listener::Hit>(&fadeIn);
    w.hub->onFadeOut.Subscribe<&Listener::Hit>(&fadeOut);

    w.hub->Freeze();
    EXPECT_FALSE(w.hub->freeze);
    // Set by hand, because Freeze left it false; otherwise an UnFreeze that cleared the flag would
    // go unnoticed.
    w.hub->freeze = true;
    w.hub->UnFreeze();
    EXPECT_TRUE(w.hub->freeze);
    // Back to false, or the check after BargainStart would pass without that call having set
    // anything.
    w.hub->freeze = false;

    w.hub->BargainStart();
    EXPECT_TRUE(w.hub->freeze);
    w.hub->BargainStop();
    EXPECT_FALSE(w.hub->freeze);
    // Freeze and UnFreeze raise one event each. The bargain calls raise two, their own first and
    // then the fade, in for the start and out for the stop.
    EXPECT_EQ(journal, (std::vector<std::string>{"freeze", "unfreeze", "bargainStart", "fadeIn",
                                                 "bargainStop", "fadeOut"}));
}

// Unsubscribes itself and its partner in the middle of a raise.
struct Quitter {
    GameEvents* hub = nullptr;
    Listener* partner = nullptr;
    int count = 0;
    void Hit() {
        ++count;
        hub->onPause.Unsubscribe<&Quitter::Hit>(this);
        hub->onPause.Unsubscribe<&Listener::Hit>(partner);
    }
};

TEST(GameEventsRaise, ARaiseKeepsTheListItStartedWith) {
    HubWorld w;
    w.Frames(1);
    Listener after;
    Quitter quitter{w.hub, &after};
    w.hub->onPause.Subscribe<&Quitter::Hit>(&quitter);
    w.hub->onPause.Subscribe<&Listener::Hit>(&after);

    // The quitter subscribed first, so it runs first and empties the list while the raise is still
    // under way.
    w.hub->Pause();
    EXPECT_EQ(quitter.count, 1);
    EXPECT_EQ(after.count, 1);  // removed during the raise, still called by it
    // This raise begins with the emptied list, so neither count moves.
    w.hub->Pause();
    EXPECT_EQ(quitter.count, 1);
    EXPECT_EQ(after.count, 1);
    EXPECT_EQ(w.hub->onPause.Count(), 0u);
}

// --- start-up ---

TEST(GameEventsStartUp, FirstLaunchLogsWritesTheFlagGivesACentAndEnablesTheTutorial) {
    engine::Component* tutorial = nullptr;
    HubWorld w([&](HubWorld& h) {
        // HubWorld writes 0 under this key before it runs the callback; deleting it is what makes
        // this a first launch.
        h.scene.services().settings.DeleteKey("FIRSTTIME");
        tutorial = &h.scene.CreateObject("Tutorial").AddComponent<engine::Animator>();  // any component
        // Disabled here so that finding it enabled later can only come from the launch.
        tutorial->SetEnabled(false);
        h.hub->tutorial = tutorial;
    });
    w.Frames(1);
    EXPECT_TRUE(w.log.Contains("First Time Opening"));
    // A missing key would return the default 1, so reading 0 proves that the flag was written.
    EXPECT_EQ(w.scene.services().settings.GetInt("FIRSTTIME", 1), 0);
    EXPECT_EQ(w.hub->Money(), 0.01f);
    EXPECT_EQ(w.moneyLabel->text, "$ 0.01");
    EXPECT_TRUE(tutorial->enabled());
}

// A first launch that finds a save (settings.txt lost) keeps the saved money; the cent is only for a
// fresh install or an empty purse. The rest of the first launch stays.
TEST(GameEventsStartUp, FirstLaunchAfterARestoredSaveKeepsItsMoney) {
    struct Case {
        bool restored;
        float before;
        float after;
    };
    // A restored 10 stays, a restored 0 is lifted to a cent, and a 10 that no save accounts for is
    // replaced by the cent.
    for (Case c : {Case{true, 10.0f, 10.0f}, Case{true, 0.0f, 0.01f}, Case{false, 10.0f, 0.01f}}) {
        SCOPED_TRACE(testing::Message() << c.restored << " " << c.before);
        HubWorld w([&](HubWorld& h) {
            h.scene.services().settings.DeleteKey("FIRSTTIME");
            h.hub->SetMoney(c.before);
            h.hub->saveRestored = c.restored;
        });
        w.Frames(1);
        EXPECT_TRUE(w.log.Contains("First Time Opening"));
        EXPECT_EQ(w.scene.services().settings.GetInt("FIRSTTIME", 1), 0);
        EXPECT_EQ(w.hub->Money(), c.after);
    }
}

TEST(GameEventsStartUp, FirstLaunchWithoutATutorialGoesOn) {
    HubWorld w([](HubWorld& h) { h.scene.services().settings.DeleteKey("FIRSTTIME"); });
    w.Frames(1);
    EXPECT_TRUE(w.log.Contains("First Time Opening"));
    // The missing reference is reported with the place to wire it, and the start still goes on to
    // give the cent.
    EXPECT_TRUE(w.log.Contains("GameEvents.tutorial is not wired; set it in scene/Tutorial.cpp"));
    EXPECT_EQ(w.hub->Money(), 0.01f);
}

TEST(GameEventsStartUp, LaterLaunchFloorsOnlyAnEmptyPurse) {
    struct Case {
        float before;
        float after;
    };
    // HubWorld leaves FIRSTTIME at 0, so both rows are later launches: 0 becomes 0.01 and 3.5
    // passes unchanged.
    for (Case c : {Case{0.0f, 0.01f}, Case{3.5f, 3.5f}}) {
        SCOPED_TRACE(c.before);
        HubWorld w;
        w.hub->SetMoney(c.before);  // what a restore before the hub's start would leave
        w.Frames(1);
        EXPECT_FALSE(w.log.Contains("First Time Opening"));
        EXPECT_EQ(w.hub->Money(), c.after);
    }
}

// --- swipes ---

// The hub with the route, the hero, the camera and the menu.
struct SwipeWorld : RouteWorld {
    ZarboController* hero = nullptr;
    CameraEffect* camera = nullptr;
    MenuWindowScript* menu = nullptr;
    Listener runStarts, laneMoves;
    SwipeWorld() {
        engine::Scene::BuildScope build(scene);
        hero = &scene.CreateObject("Zarbo").AddComponent<ZarboController>();
        camera = &scene.CreateObject("Camera").AddComponent<CameraEffect>();
        // The camera's resting place, which the shake test compares against.
        camera->transform().SetLocalPosition({0, 0, -10});
        engine::GameObject& menuObj = scene.CreateObject("Menu", &canvas->transform());
        menuObj.transform().SetPosition({2000, 0, 0});
        menu = &menuObj.AddComponent<MenuWindowScript>();
        assets->zarbo = hero;
        assets->camera = camera;
        assets->menuWinScript = menu;
        // The hub opens its no-energy notice from this template; the name lets CountObjects find
        // the opened windows.
        assets->settings = testworld::PopupTemplate("NoEnergy");
    }
    // Call it after any set-up that must precede the first frame, such as the energy or a cleared
    // asset. Listeners are attached and sounds cleared only afterwards, so start-up raises and
    // sounds do not count.
    void Start() {
        Frames(1);
        hub->onMovementStart.Subscribe<&Listener::Hit>(&runStarts);
        hub->onZarbopMove.Subscribe<&Listener::Hit>(&laneMoves);
        audio->ClearStarts();
    }
};

TEST(GameEventsSwipe, ClassificationTable) {
    struct Case {
        engine::Vec2 v;
        Swipe dir;
        // Whether onZarbopMove is raised: the vertical directions raise it, the horizontal ones do
        // not.
        bool laneMove;
    };
    // A swipe is vertical when |y| is at least |x|; then y above 0 is up and the rest is down.
    // Otherwise the sign of x decides. So {-2, 2}, 2 against 2, is up, and {4, -1}, 4 against 1,
    // is right.
    const Case cases[] = {
        {{5, 5}, Swipe::Up, true},       // equal magnitudes are vertical
        {{0, 0}, Swipe::Down, true},     // no movement at all reads as down
        {{-3, 1}, Swipe::Left, false},   // more across than up
        {{1, -3}, Swipe::Down, true},    // more down than across
        {{-2, 2}, Swipe::Up, true},      // a diagonal up and to the left
        {{4, -1}, Swipe::Right, false},  // more across than down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v.x) + ", " + std::to_string(c.v.y));
        SwipeWorld w;
        w.Start();
        w.hub->movement = true;  // keep the right swipe from starting anything
        // Starts the field at a direction other than the expected one, so a handler that did not
        // write it would fail the row.
        w.hub->swipeDirNormalized = c.dir == Swipe::Left ? Swipe::Right : Swipe::Left;
        w.hub->HandleFingerTap(c.v);
        EXPECT_EQ(w.hub->swipeDirNormalized, c.dir);
        EXPECT_EQ(w.laneMoves.count, c.laneMove ? 1 : 0);  // raised also without a run
    }
}

TEST(GameEventsSwipe, BlockedInputDropsTheSwipeWithoutATrace) {
    SwipeWorld w;
    w.Start();
    w.hub->blockInput = true;
    // Neither gesture below gives left, the first being right and the second up, so processing
    // either would change the value.
    w.hub->swipeDirNormalized = Swipe::Left;
    w.hub->HandleFingerTap({100, 0});
    w.hub->HandleFingerTap({0, 100});
    EXPECT_EQ(w.hub->swipeDirNormalized, Swipe::Left);
    EXPECT_EQ(w.laneMoves.count, 0);
    EXPECT_EQ(w.hub->energy, 4);
    EXPECT_TRUE(w.audio->Starts().empty());
}

TEST(GameEventsSwipe, RightSwipeSpendsAUnitShakesVibratesSoundsAndStartsTheRun) {
    SwipeWorld w;
    w.ui->Vibrate = true;
    w.Start();
    std::vector<float> xsAtRaise;
    // Notes every point's x at the moment the run start is raised, which tells whether the
    // reshuffle came before or after. It holds pointers because a local struct cannot use the
    // test's own variables.
    struct Snapshot {
        std::vector<engine::Transform*>* points;
        std::vector<float>* out;
        void Hit() {
            for (auto* p : *points)
                out->push_back(p->Position().x);
        }
    } snap{&w.points, &xsAtRaise};
    w.hub->onMovementStart.Subscribe<&Snapshot::Hit>(&snap);
    std::vector<float> before;
    for (auto* p : w.points)
        before.push_back(p->Position().x);

    // 120 across against 10 up is a right swipe. Energy goes from 4 to 3, and the fourth icon,
    // index 3, goes out without waiting for a frame.
    w.hub->HandleFingerTap({120, 10});
    EXPECT_EQ(w.hub->energy, 3);
    EXPECT_FALSE(w.icons[3]->ActiveSelf());
    EXPECT_TRUE(w.log.Contains("VIBRATE"));
    EXPECT_EQ(w.scene.services().loggingVibration().count(), 1);
    EXPECT_EQ(w.scene.services().loggingVibration().lastMilliseconds(), 100);
    // An assertion rather than an expectation, since the next line indexes the list.
    ASSERT_EQ(w.audio->Starts().size(), 1u);
    EXPECT_EQ(w.audio->Starts()[0].clip, "Run");
    EXPECT_EQ(w.runStarts.count, 1);
    EXPECT_TRUE(w.hub->movement);
    EXPECT_TRUE(w.hub->timerActive);
    // The listeners saw the points where they were; the reshuffle came after them.
    EXPECT_EQ(xsAtRaise, before);
    EXPECT_NE(w.points[0]->Position().x, before[0]);
    EXPECT_EQ(w.points[3]->Position().x, before[3]);  // the finish never moves
    w.Frames(1);
    EXPECT_NE(w.camera->transform().LocalPosition(), engine::Vec3(0, 0, -10));  // shaking
    // Half a second is 30 frames, enough for the shake to end and put the camera back exactly
    // where it was.
    w.Seconds(0.5);
    EXPECT_EQ(w.camera->transform().LocalPosition(), engine::Vec3(0, 0, -10));
}

TEST(GameEventsSwipe, RightSwipeWithoutVibrationDoesNotVibrate) {
    SwipeWorld w;
    w.Start();
    w.hub->HandleFingerTap({120, 0});
    EXPECT_FALSE(w.log.Contains("VIBRATE"));
    EXPECT_EQ(w.scene.services().loggingVibration().count(), 0);
}

TEST(GameEventsSwipe, RightSwipeDuringARunDoesNothing) {
    SwipeWorld w;
    w.Start();
    w.hub->HandleFingerTap({120, 0});
    // Forgets the first swipe's Run sound, so an empty list afterwards means the second made none.
    w.audio->ClearStarts();
    w.hub->HandleFingerTap({120, 0});
    EXPECT_EQ(w.hub->energy, 3);
    EXPECT_EQ(w.runStarts.count, 1);
    EXPECT_TRUE(w.audio->Starts().empty());
}

TEST(GameEventsSwipe, RightSwipeWithoutEnergyOpensTheNoticeOnceAndBlocksBothSides) {
    SwipeWorld w;
    // Set before the first frame; HubWorld's slow EnergyTimeRestore keeps a unit from coming back
    // during the test.
    w.hub->energy = 0;
    w.Start();
    w.hub->HandleFingerTap({120, 0});
    ASSERT_EQ(w.audio->Starts().size(), 1u);
    EXPECT_EQ(w.audio->Starts()[0].clip, "Button");
    EXPECT_TRUE(w.hub->notEnougfEnerg);
    EXPECT_EQ(w.CountObjects("NoEnergy"), 1);
    EXPECT_EQ(w.runStarts.count, 0);

    // While the notice's flag is up, a right swipe opens no second window and a left swipe no
    // menu. The sound count staying at 1 covers both.
    w.hub->HandleFingerTap({120, 0});
    w.hub->HandleFingerTap({-120, 0});
    EXPECT_EQ(w.audio->Starts().size(), 1u);
    EXPECT_EQ(w.CountObjects("NoEnergy"), 1);
    EXPECT_FALSE(w.hub->blockInput);  // the menu did not appear
    EXPECT_EQ(w.hub->energy, 0);
}

// A notice that never opened has no button to clear its flag: swipes must keep working.
TEST(GameEventsSwipe, ANoticeThatCannotOpenDoesNotBlockTheSwipes) {
    SwipeWorld w;
    // An empty template leaves the hub nothing to open.
    w.assets->settings = engine::Template{};
    w.hub->energy = 0;
    w.Start();
    w.hub->HandleFingerTap({120, 0});
    EXPECT_FALSE(w.hub->notEnougfEnerg);
    EXPECT_EQ(w.CountObjects("NoEnergy"), 0);
    EXPECT_EQ(w.log.Count("The not-enough-energy notice did not open; swipes go on working"), 1);
    // A left swipe is the probe here: opening the menu sets blockInput, which a leftover flag
    // would have prevented.
    w.hub->HandleFingerTap({-120, 0});
    EXPECT_TRUE(w.hub->blockInput) << "the menu appeared";
}

TEST(GameEventsSwipe, RightSwipeWhileTheHeroIsDownSpendsAUnitAndStartsNoRun) {
    SwipeWorld w;
    w.Start();
    // Being down stops the run but neither the spending nor the sound: energy still falls to 3 and
    // Run is heard.
    w.hero->HitByAScooter = true;
    w.hub->HandleFingerTap({120, 0});
    EXPECT_EQ(w.hub->energy, 3);
    ASSERT_EQ(w.audio->Starts().size(), 1u);
    EXPECT_EQ(w.audio->Starts()[0].clip, "Run");
    EXPECT_EQ(w.runStarts.count, 0);
    EXPECT_FALSE(w.hub->movement);
    EXPECT_FALSE(w.hub->timerActive);
}

TEST(GameEventsSwipe, LeftSwipeOpensTheMenuOutsideARunOnly) {
    {
        SwipeWorld w;
        w.Start();
        w.hub->HandleFingerTap({-120, 0});
        EXPECT_TRUE(w.hub->blockInput);
        ASSERT_EQ(w.audio->Starts().size(), 1u);
        EXPECT_EQ(w.audio->Starts()[0].clip, "Transition");
    }
    {
        // A fresh world, because the menu opened in the first one left its input blocked.
        SwipeWorld w;
        w.Start();
        w.hub->movement = true;
        w.hub->HandleFingerTap({-120, 0});
        EXPECT_FALSE(w.hub->blockInput);
        EXPECT_TRUE(w.audio->Starts().empty());
    }
}

TEST(GameEventsSwipe, LeftSwipeWithoutAMenuLogsAndDoesNothing) {
    SwipeWorld w;
    // The swipe finds the menu through the assets, so clearing this field is enough to take it
    // away.
    w.assets->menuWinScript = nullptr;
    w.Start();
    w.hub->HandleFingerTap({-120, 0});
    EXPECT_TRUE(w.log.Contains("GameAssets.menuWinScript is not wired; set it in scene/Menu.cpp"));
    EXPECT_FALSE(w.hub->blockInput);
}

TEST(GameEventsSwipe, AfterFallStartRaisesWithoutGuardsOrReshuffle) {
    SwipeWorld w;
    w.Start();
    // A hero who is down would stop a right swipe from starting a run. AfterFallStart raises the
    // start regardless, and the first point keeps its x.
    w.hero->HitByAScooter = true;
    w.hub->swipeDirNormalized = Swipe::Left;
    const float x0 = w.points[0]->Position().x;
    w.hub->AfterFallStart();
    EXPECT_EQ(w.runStarts.count, 1);
    EXPECT_EQ(w.points[0]->Position().x, x0);
}

}  // namespace
