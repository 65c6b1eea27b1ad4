// The first launch's tutorial end to end, as a new player meets it: the real scene from data/ and
// assets/, a fresh data folder (or the one a previous launch left), the real frame loop at 1/60 s, a
// seeded random source, and fingers on the input system: swipes across the street, the offer carried
// into the deal slot, a stroke on the cents wheel, taps on the buttons. The hero is steered into the
// lane of the next pedestrian, as a player who wants to haggle would.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bargain/BargainWindow.h"
#include "bargain/DeployItems.h"
#include "bargain/Item.h"
#include "bargain/ItemData.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "e2e/support/E2eGame.h"
#include "e2e/support/GameProcess.h"
#include "meta/Tutorial.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TempDir.h"
#include "platform/Text.h"
#include "run/CoinSpawner.h"
#include "run/NpcController.h"
#include "run/Spawner.h"
#include "run/ZarboController.h"

namespace {

using e2e::Json;
using e2e::QuietLog;
using e2e::Screen;

// One launch of the game on `dataDir`, with a new player's fingers and a steer towards the traders.
class Game : public e2e::Game {
public:
    explicit Game(const std::string& dataDir, uint64_t seed = 1, const char* lang = "ru")
        : e2e::Game(dataDir, seed, lang) {
        beforeFrame = [this] {
            if (steer)
                Steer();
        };
        afterFrame = [this] {
            if (watch)
                watch();
        };
    }

    // --- fingers (canvas units from the top left, whole units as a replay carries them) ---
    // Each goes to the input system for the next frame and, while `record` is set, into it as the
    // replay line that delivers the same input in that frame.
    void Down(float x, float y) { Finger("press", x, y); }
    void MoveTo(float x, float y) { Finger("move", x, y); }
    void Up(float x, float y) { Finger("release", x, y); }
    void TapAt(float x, float y) { Finger("tap", x, y); }
    void SwipeBy(float dx, float dy) { Finger("swipe", dx, dy); }
    std::vector<std::string>* record = nullptr;

    void Drag(engine::Vec2 from, engine::Vec2 to) {
        Down(from.x, from.y);
        MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
        Up(to.x, to.y);
        Frames(1);
    }
    void SwipeRight() { Drag({400, 520}, {700, 520}); }
    void SwipeLeft() { Drag({700, 520}, {400, 520}); }
    void SwipeUp() { Drag({640, 560}, {640, 460}); }
    void SwipeDown() { Drag({640, 460}, {640, 560}); }
    void Tap(engine::Vec2 p) {
        TapAt(p.x, p.y);
        Frames(1);
    }
    // A finger that picks something up and lets it go elsewhere, over a few frames; the first move
    // goes sideways.
    void Carry(engine::Vec2 from, engine::Vec2 to) {
        Down(from.x, from.y);
        Frames(1);
        const engine::Vec2 at = from + engine::Vec2{-40, 0};
        MoveTo(at.x, at.y);
        Frames(1);
        for (int i = 1; i <= 8; ++i) {
            const engine::Vec2 p = at + (to - at) * (static_cast<float>(i) / 8);
            MoveTo(p.x, p.y);
            Frames(1);
        }
        Up(to.x, to.y);
        Frames(2);
    }
    // A short stroke up a digit drum, held still before it lets go.
    void Stroke(engine::Vec2 drum) {
        Down(drum.x, drum.y + 40);
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            MoveTo(drum.x, drum.y + 40 - 12.0f * static_cast<float>(i));
            Frames(1);
        }
        Frames(2);
        Up(drum.x, drum.y - 8);
        Frames(2);
    }

    // --- what the test reads ---
    Json Tut() const { return Dump()["tutorial"]; }
    Tutorial& tutorial() const { return *dynamic_cast<Tutorial*>(hub().tutorial); }
    ItemData& pen() const { return *hub().AllStaticItems[0]; }
    engine::Transform& Pointer() const { return *assets().cursorParent; }
    bool PointerShown() const { return Pointer().gameObject().ActiveInHierarchy(); }
    std::string Hint() const { return Tut()["pointer"]["animation"]; }
    engine::Vec2 Place() const { return Pointer().LocalPosition().xy(); }
    bool MenuIn() const { return Dump()["windows"]["menu"]; }
    int CountTagged(const std::string& part) const {
        int n = 0;
        scene.ForEachObject([&](engine::GameObject& o) {
            if (o.ActiveInHierarchy() && !o.IsDestroyPending() && o.tag.find(part) != std::string::npos)
                ++n;
        });
        return n;
    }
    // The item lying in the trader's slot.
    const Item* Offer() const {
        const Item* found = nullptr;
        scene.ForEachObject([&](engine::GameObject& o) {
            const auto* item = o.GetComponent<Item>();
            if (item && o.ActiveInHierarchy() && !item->IsItemPlayers && !found)
                found = item;
        });
        return found;
    }

    // Moves the hero towards the lane of the nearest pedestrian ahead of him.
    void Steer() {
        if (!e2e::CanChangeLane(*this))
            return;
        const engine::Box2D body = e2e::HeroBody(*this);
        float nearest = std::numeric_limits<float>::infinity();
        float targetY = 0;
        scene.ForEachObject([&](engine::GameObject& o) {
            if (!o.ActiveInHierarchy() || o.tag.rfind("NPC", 0) != 0 || !o.GetComponent<NpcController>())
                return;
            const auto* c = o.GetComponent<engine::Collider2D>();
            if (!c)
                return;
            const engine::Box2D box = c->WorldBox();
            if (box.max.x > body.min.x && box.min.x < nearest) {
                nearest = box.min.x;
                targetY = (box.min.y + box.max.y) / 2;
            }
        });
        if (!std::isfinite(nearest))
            return;
        if (targetY > body.max.y)
            SwipeBy(0, -120);  // screen directions: up
        else if (targetY < body.min.y)
            SwipeBy(0, 120);
    }
    void Finger(const char* kind, float x, float y) {
        const e2e::Touch touch{kind, std::round(x), std::round(y)};
        e2e::Deliver(scene.input(), touch);
        if (record)
            record->push_back(e2e::ReplayLine(FrameCount() + 1, touch));
    }

    bool steer = false;
    std::function<void()> watch;  // runs after every frame
};

// The names of the pointer's pictures a player can see now: active, and not faded out.
std::vector<std::string> Visible(const Game& g) {
    std::vector<std::string> seen;
    std::function<void(const engine::Transform&)> walk = [&](const engine::Transform& t) {
        const engine::GameObject& o = t.gameObject();
        if (!o.ActiveInHierarchy())
            return;
        if (const auto* image = o.GetComponent<engine::Image>(); image && image->color.a > 0)
            seen.push_back(o.name);
        for (const engine::Transform* c : t.Children())
            walk(*c);
    };
    walk(g.Pointer());
    return seen;
}
using Names = std::vector<std::string>;

void ExpectPlace(const Game& g, engine::Vec2 place, const char* hint) {
    EXPECT_EQ(g.Place(), place) << hint;
    EXPECT_EQ(g.Hint(), hint);
}

std::vector<float> Range(const ItemData& d) {
    return {d.minPrice, d.maxPrice};
}
const std::vector<float> kTutorialRange{0.005f, 0.01f};
const std::vector<float> kAfterRange{0.05f, 1.0f};

// From a fresh launch: one second, the run, a lane change, steering until a trader is met.
void UpToTheBargain(Game& g) {
    g.Seconds(1.1);
    ASSERT_TRUE(g.PointerShown());
    g.SwipeRight();
    g.SwipeUp();
    g.steer = true;
    ASSERT_TRUE(g.RunUntil([&] { return g.BargainIn(); }, 80)) << "no trader met";
    g.steer = false;
}

// Carries the trader's offer into the deal slot.
void DropTheOffer(Game& g) {
    const Item* offer = g.Offer();
    ASSERT_NE(offer, nullptr);
    g.Carry(Screen(offer->transform()), Screen(*g.hub().slot));
    ASSERT_NE(g.hub().ItemOnBargain, nullptr) << "the offer did not land in the deal slot";
}

// Ends the bargain as a player would after the check: the result's button if a deal came, otherwise
// the close button.
void LeaveTheBargain(Game& g) {
    g.Seconds(3);  // the pointer runs along the bar
    if (g.InView(*g.assets().winWindow->winWindow))
        g.Tap(Screen(g.Named("TakeButton").transform()));
    else
        g.Tap(Screen(g.Named("BargainClose").transform()));
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().freeze; }, g.Now() + 5)) << "the street stays frozen";
}

// What a finger finds at a hint's place (canvas units from the centre, plus an offset): the object
// hit, or one of its ancestors.
bool Under(Game& g, engine::Vec2 offset, const engine::GameObject& wanted) {
    const engine::Vec2 at = g.Place() + offset;
    const engine::GameObject* hit = g.scene.input().Raycast(at.x + 640, 360 - at.y).gameObject;
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
        if (&t->gameObject() == &wanted)
            return true;
    return false;
}

class TutorialCourse : public ::testing::TestWithParam<const char*> {};

TEST_P(TutorialCourse, TheUsualCourseOfTheFirstGame) {
    QuietLog quiet;
    testing_support::TempDir dir;
    Game g(dir / "data", 1, GetParam());
    ASSERT_TRUE(g.built);
    int scootersSeen = 0, coinsSeen = 0;
    bool bargainOver = false;
    g.watch = [&] {
        if (!bargainOver) {
            scootersSeen += g.CountTagged("Scooter");
            coinsSeen += g.CountTagged("Coin");
        }
    };

    // 1. An empty street; after one second the first hint, and the progress line is hidden.
    g.Seconds(0.9);
    EXPECT_FALSE(g.PointerShown());
    g.Seconds(0.2);
    ASSERT_TRUE(g.PointerShown());
    EXPECT_EQ(g.Hint(), "Swipe");
    EXPECT_FALSE(g.assets().RoadLine->ActiveSelf());
    EXPECT_TRUE(g.hub().IsPlayerBroke);
    g.Seconds(3);
    EXPECT_EQ(g.CountTagged("NPC"), 0);

    // 2. A run: the lane hint, and the pen becomes cheap.
    g.SwipeRight();
    g.Frames(1);
    EXPECT_TRUE(g.hub().movement);
    EXPECT_EQ(g.hub().energy, 3);
    EXPECT_EQ(g.Hint(), "Lanes");
    EXPECT_EQ(Range(g.pen()), kTutorialRange);
    g.Seconds(4);
    EXPECT_EQ(g.CountTagged("NPC"), 0) << "no traffic before the lane change";

    // 3. A lane change: the figure is hidden and pedestrians come, without scooters.
    g.SwipeUp();
    EXPECT_FALSE(g.assets().cursor->ActiveSelf());
    EXPECT_TRUE(g.PointerShown());
    g.steer = true;
    ASSERT_TRUE(g.RunUntil([&] { return g.BargainIn(); }, 80)) << "no trader met";
    g.steer = false;
    EXPECT_GT(g.log.Count("THIRD"), 0);

    // 4. The bargain: the pointer at the trader's offer, which is the pen.
    ExpectPlace(g, {465, 18}, "Drag");
    EXPECT_EQ(g.Pointer().LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(g.assets().cursor->ActiveSelf());
    ASSERT_NE(g.Offer(), nullptr);
    EXPECT_EQ(g.Offer()->data, &g.pen());
    EXPECT_TRUE(Under(g, {0, 0}, g.Offer()->gameObject())) << "the drag starts on the offer";
    EXPECT_TRUE(Under(g, {-516, 174}, g.hub().slot->gameObject())) << "and ends on the deal slot";

    // 5. The drop: the wheels' hint, and the bar ends at 0.09.
    DropTheOffer(g);
    ExpectPlace(g, {-51, -93}, "Turn");
    EXPECT_FLOAT_EQ(g.window().maxPrice, 0.09f);
    EXPECT_TRUE(Under(g, {80, 0}, g.window().cents->gameObject())) << "the stroke runs on the cents drum";

    // 6. A stroke on the cents wheel: the suggest button's hint.
    g.Stroke(Screen(g.window().cents->transform()));
    ExpectPlace(g, {133, -266}, "Click");
    EXPECT_TRUE(Under(g, {0, 0}, *g.offers().suggestButt));
    EXPECT_EQ(Visible(g), (Names{"PointerHand", "TapRing"}));

    // 7. The price check ends the tutorial's bargain part.
    g.Tap(Screen(g.offers().suggestButt->transform()));
    bargainOver = true;
    EXPECT_FALSE(g.hub().IsPlayerBroke);
    EXPECT_TRUE(g.tutorial().coinSpawn->enabled());
    EXPECT_FALSE(g.tutorial().peoplesSpawn->disableScooter);
    EXPECT_TRUE(g.assets().RoadLine->ActiveSelf());
    EXPECT_FALSE(g.assets().cursor->ActiveSelf());
    g.Frames(1);
    EXPECT_EQ(Visible(g), Names{}) << "nothing of the pointer over the rest of the bargain";
    EXPECT_EQ(Range(g.pen()), kAfterRange);
    EXPECT_EQ(g.Tut()["step"], "bargainEnded");
    LeaveTheBargain(g);
    EXPECT_EQ(scootersSeen, 0);
    EXPECT_EQ(coinsSeen, 0);

    // 8. The end of the run: the menu hint; a left swipe opens the menu and removes it for good.
    g.steer = false;
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().movement; }, g.Now() + 120));
    g.Frames(1);
    ExpectPlace(g, {-140, 190}, "First");
    EXPECT_TRUE(g.tutorial().cursorChild->ActiveSelf());
    g.Seconds(0.5);
    EXPECT_EQ(Visible(g), (Names{"MenuArrow", "MenuHand"}));
    EXPECT_TRUE(g.Tut()["swipeToMenu"]);
    EXPECT_GT(g.log.Count("MenuSug"), 0);
    g.Seconds(2);
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().blockInput && !g.hub().freeze; }, g.Now() + 10));
    g.SwipeLeft();
    g.Frames(2);
    EXPECT_FALSE(g.PointerShown());
    EXPECT_FALSE(g.Tut()["swipeToMenu"]);
    g.Seconds(1);
    EXPECT_TRUE(g.MenuIn());
    EXPECT_EQ(Range(g.pen()), kAfterRange);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TutorialCourse, ::testing::Values("ru", "en"));

// The state dump carries the tutorial, step by step.
TEST(TutorialPlay, TheStateDumpFollowsTheTutorial) {
    QuietLog quiet;
    testing_support::TempDir dir;
    Game g(dir / "data");
    ASSERT_TRUE(g.built);
    g.Frames(1);
    Json t = g.Tut();
    EXPECT_EQ(t["enabled"], true);
    EXPECT_EQ(t["step"], "bargainPending");
    EXPECT_EQ(t["IsPlayerBroke"], true);
    EXPECT_EQ(t["pointer"]["shown"], false);
    g.Seconds(1.1);
    g.SwipeRight();
    g.Frames(1);
    t = g.Tut();
    EXPECT_EQ(t["pointer"]["shown"], true);
    EXPECT_EQ(t["pointer"]["animation"], "Lanes");
    EXPECT_EQ(t["pointer"]["figure"], true);
    EXPECT_EQ(t["pointer"]["menuHint"], false);
    EXPECT_EQ(t["penRange"], Json::array({0.005, 0.01}));
    EXPECT_EQ(t["swipeToMenu"], false);
}

// Quitting during the tutorial: the next launch has none, and the street is as the scene sets it.
TEST(TutorialPlay, TheSecondLaunchHasNoTutorial) {
    QuietLog quiet;
    testing_support::TempDir dir;
    float authoredMin = 0, authoredMax = 0;
    {
        Game first(dir / "data");
        ASSERT_TRUE(first.built);
        authoredMin = first.pen().minPrice;
        authoredMax = first.pen().maxPrice;
        first.Seconds(1.5);
        first.SwipeRight();  // the pen is cheap now, in this launch only
        first.Seconds(1);
        EXPECT_TRUE(first.tutorial().enabled());
    }
    Game second(dir / "data");
    ASSERT_TRUE(second.built);
    second.Frames(1);
    EXPECT_FALSE(second.tutorial().enabled());
    EXPECT_FALSE(second.hub().IsPlayerBroke);
    EXPECT_EQ(second.Tut()["enabled"], false);
    EXPECT_TRUE(second.tutorial().peoplesSpawn->enabled());
    EXPECT_TRUE(second.tutorial().coinSpawn->enabled());
    EXPECT_FALSE(second.tutorial().peoplesSpawn->disableScooter);
    EXPECT_FALSE(second.log.Contains("First Time Opening"));
    EXPECT_EQ(Range(second.pen()), (std::vector<float>{authoredMin, authoredMax}));
    second.Seconds(2);
    second.SwipeRight();
    second.Seconds(10);
    EXPECT_FALSE(second.PointerShown());
    EXPECT_TRUE(second.assets().RoadLine->ActiveSelf());
    EXPECT_GT(second.CountTagged("NPC") + second.CountTagged("Scooter"), 0) << "the traffic comes at once";
}

// A lane change before the first run starts the pedestrians and hides the figure.
TEST(TutorialPlay, ALaneChangeBeforeTheFirstRun) {
    QuietLog quiet;
    testing_support::TempDir dir;
    Game g(dir / "data");
    ASSERT_TRUE(g.built);
    g.Seconds(0.5);
    g.SwipeUp();
    EXPECT_TRUE(g.tutorial().peoplesSpawn->enabled());
    EXPECT_TRUE(g.tutorial().peoplesSpawn->disableScooter);
    g.Seconds(1);
    EXPECT_TRUE(g.PointerShown());
    EXPECT_FALSE(g.assets().cursor->ActiveSelf());
    int scooters = 0;
    g.watch = [&] {
        scooters += g.CountTagged("Scooter");
    };
    ASSERT_TRUE(g.RunUntil([&] { return g.CountTagged("NPC") > 0; }, 30));
    g.SwipeRight();
    g.Seconds(1);
    EXPECT_EQ(g.Hint(), "Lanes");
    EXPECT_FALSE(g.assets().cursor->ActiveSelf()) << "the run start does not bring the figure back";
    EXPECT_EQ(scooters, 0);
}

// The menu opened before the first run covers the street: the pointer fades out over it and comes
// back when the menu has gone.
TEST(TutorialPlay, ThePointerStaysOffTheMenu) {
    QuietLog quiet;
    testing_support::TempDir dir;
    Game g(dir / "data");
    ASSERT_TRUE(g.built);
    g.Seconds(0.3);
    g.SwipeLeft();
    g.Seconds(1.5);
    ASSERT_TRUE(g.MenuIn());
    EXPECT_TRUE(g.PointerShown());
    EXPECT_EQ(Visible(g), Names{});
    EXPECT_TRUE(g.tutorial().enabled()) << "the left swipe before any menu hint leaves the tutorial be";
    g.Tap(Screen(g.Named("CloseButton").transform()));
    g.Seconds(1.5);
    ASSERT_FALSE(g.MenuIn());
    g.Seconds(0.5);
    EXPECT_EQ(g.Hint(), "Swipe");
    EXPECT_FALSE(Visible(g).empty());
}

// The menu hint stays until a left swipe, into later runs; over a later bargain it hides, and it
// shows again once the bargain is over.
TEST(TutorialPlay, TheMenuHintHidesWhileALaterBargainIsOpen) {
    QuietLog quiet;
    testing_support::TempDir dir;
    Game g(dir / "data");
    ASSERT_TRUE(g.built);
    UpToTheBargain(g);
    DropTheOffer(g);
    g.Stroke(Screen(g.window().cents->transform()));
    g.Tap(Screen(g.offers().suggestButt->transform()));
    LeaveTheBargain(g);
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().movement; }, g.Now() + 120));
    g.Seconds(0.5);
    ASSERT_EQ(g.Hint(), "First");
    EXPECT_FALSE(Visible(g).empty());
    // No left swipe: runs again (whenever the hero stands ready) until he meets a trader, with the
    // menu hint still on.
    g.steer = true;
    const bool met = g.RunUntil(
        [&] {
            const GameEvents& h = g.hub();
            if (!h.movement && h.energy > 0 && !h.freeze && !h.blockInput && !g.hero().HitByAScooter)
                g.SwipeRight();
            return g.BargainIn();
        },
        g.Now() + 400);
    g.steer = false;
    ASSERT_TRUE(met) << "no trader met";
    EXPECT_TRUE(g.tutorial().SwipeToMenu());
    EXPECT_EQ(Visible(g), Names{}) << "the menu hint is not drawn over the bargain window";
    g.Tap(Screen(g.Named("BargainClose").transform()));
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().freeze; }, g.Now() + 5));
    g.Seconds(0.5);
    EXPECT_FALSE(Visible(g).empty());
}

// A run that ends before any bargain shows the menu hint; the bargain after it still gets its hints.
TEST(TutorialPlay, ARunThatEndsBeforeTheBargain) {
    QuietLog quiet;
    testing_support::TempDir dir;
    Game g(dir / "data");
    ASSERT_TRUE(g.built);
    g.Seconds(1.1);
    g.SwipeRight();
    // No lane change: the street stays empty and the run lasts until its energy is spent.
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().movement; }, 120));
    g.Frames(1);
    ExpectPlace(g, {-140, 190}, "First");
    EXPECT_TRUE(g.tutorial().cursorChild->ActiveSelf());
    EXPECT_TRUE(g.hub().IsPlayerBroke) << "the bargain is still pending";
    EXPECT_EQ(g.Tut()["step"], "bargainPending");

    // Pedestrians, a unit of energy back, and a run into a trader.
    g.SwipeUp();
    ASSERT_TRUE(g.RunUntil([&] { return g.hub().energy > 0; }, g.Now() + 200));
    g.SwipeRight();
    ASSERT_TRUE(g.hub().movement);
    g.steer = true;
    ASSERT_TRUE(g.RunUntil([&] { return g.BargainIn(); }, g.Now() + 80)) << "no trader met";
    g.steer = false;
    ExpectPlace(g, {465, 18}, "Drag");
    EXPECT_TRUE(g.assets().cursor->ActiveSelf());
    DropTheOffer(g);
    ExpectPlace(g, {-51, -93}, "Turn");
}

// The bargain closed without a price check: its end finishes the tutorial's bargain part, and the pen
// does not keep the tutorial's range whatever the order the window's end and the bargain's end are
// heard in.
TEST(TutorialPlay, ABargainThatEndsWithoutAPriceCheck) {
    QuietLog quiet;
    struct Case {
        bool drop;  // the pen lies in the deal slot when the bargain ends
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.drop ? "closed with the pen on the deal" : "closed with nothing on the deal");
        testing_support::TempDir dir;
        Game g(dir / "data");
        ASSERT_TRUE(g.built);
        UpToTheBargain(g);
        if (c.drop)
            DropTheOffer(g);
        g.Tap(Screen(g.Named("BargainClose").transform()));
        ASSERT_TRUE(g.RunUntil([&] { return !g.hub().freeze; }, g.Now() + 5)) << "the street stays frozen";
        g.Seconds(1);
        EXPECT_FALSE(g.hub().IsPlayerBroke);
        EXPECT_EQ(g.Tut()["step"], "bargainEnded");
        EXPECT_EQ(Range(g.pen()), kAfterRange);
        EXPECT_TRUE(g.tutorial().coinSpawn->enabled());
        EXPECT_FALSE(g.tutorial().peoplesSpawn->disableScooter);
        EXPECT_TRUE(g.assets().RoadLine->ActiveSelf());
        // The next run keeps the lasting range.
        g.SwipeRight();
        g.Seconds(1);
        EXPECT_EQ(Range(g.pen()), kAfterRange);
    }
}

// Both orders of the two ends, heard by the tutorial directly: the window's end (onUnBlockDrag) before
// the bargain's end, and after it.
// A price above the player's cent is refused without spending an attempt; the tutorial's bargain
// goes on, with the wheels' hint back and a note that says why, until a price he can pay.
TEST(TutorialPlay, ARefusedPriceBringsTheWheelsHintBackWithTheReason) {
    for (const char* lang : {"ru", "en"}) {
        SCOPED_TRACE(lang);
        QuietLog quiet;
        testing_support::TempDir dir;
        Game g(dir / "data", 1, lang);
        ASSERT_TRUE(g.built);
        UpToTheBargain(g);
        DropTheOffer(g);
        // A stroke down the cents wheel: $0.99.
        const engine::Vec2 cents = Screen(g.window().cents->transform());
        g.Down(cents.x, cents.y - 28);
        g.Frames(1);
        for (int i = 1; i <= 4; ++i) {
            g.MoveTo(cents.x, cents.y - 28 + 14.0f * static_cast<float>(i));
            g.Frames(1);
        }
        g.Frames(3);
        g.Up(cents.x, cents.y + 28);
        g.Frames(30);
        ASSERT_FLOAT_EQ(g.window().DialledPrice(), 0.99f);
        ExpectPlace(g, {133, -266}, "Click");

        g.Tap(Screen(g.offers().suggestButt->transform()));
        g.Frames(2);
        EXPECT_EQ(g.window().attempts, 3) << "nothing spent";
        EXPECT_TRUE(g.hub().IsPlayerBroke);
        EXPECT_EQ(g.Tut()["step"], "bargainPending");
        ExpectPlace(g, {-51, -93}, "Turn");
        EXPECT_TRUE(g.assets().cursor->ActiveSelf()) << "the hand is back on the wheels";
        ASSERT_TRUE(g.tutorial().NoteShown());
        const std::string note = g.tutorial().note->text;
        EXPECT_EQ(note, std::string(lang) == "en" ? "Not enough money:\nyou have $\u00a00.01"
                                                  : "Не хватает денег:\nу тебя $\u00a00.01");

        // Two strokes up: $0.00, then $0.01; the note goes with the first turn.
        g.Stroke(cents);
        EXPECT_FALSE(g.tutorial().NoteShown());
        ExpectPlace(g, {133, -266}, "Click");
        g.Frames(30);  // the drum settles on its entry
        g.Stroke(cents);
        g.Frames(30);
        ASSERT_FLOAT_EQ(g.window().DialledPrice(), 0.01f);
        g.Tap(Screen(g.offers().suggestButt->transform()));
        EXPECT_EQ(g.Tut()["step"], "bargainEnded");
        ASSERT_TRUE(g.RunUntil([&] { return g.ResultIn(); }, g.Now() + 3)) << "the cent buys the pen";
        EXPECT_EQ(g.window().attempts, 2);
    }
}

TEST(TutorialPlay, BothOrdersOfTheWindowsEndAndTheBargainsEnd) {
    QuietLog quiet;
    for (const bool unblockFirst : {true, false}) {
        SCOPED_TRACE(unblockFirst ? "window's end first" : "bargain's end first");
        testing_support::TempDir dir;
        Game g(dir / "data");
        ASSERT_TRUE(g.built);
        g.Seconds(1.1);
        g.SwipeRight();
        ASSERT_EQ(Range(g.pen()), kTutorialRange);
        Tutorial& t = g.tutorial();
        // The hub's raise of the window's end; the bargain's end calls EndTutorial (onBargainStop).
        if (unblockFirst) {
            g.hub().UnBlockDrag();
            t.EndTutorial();
        } else {
            t.EndTutorial();
            g.hub().UnBlockDrag();
        }
        EXPECT_EQ(Range(g.pen()), kAfterRange);
        EXPECT_FALSE(g.hub().IsPlayerBroke);
        // Only the menu hint is left listening.
        EXPECT_FALSE(g.hub().onBargainStop.IsSubscribed<&Tutorial::EndTutorial>(&t));
        EXPECT_FALSE(g.hub().onUnBlockDrag.IsSubscribed<&Tutorial::UnBlockDrag>(&t));
        EXPECT_FALSE(g.hub().onMovementStart.IsSubscribed<&Tutorial::FirstMovement>(&t));
        EXPECT_TRUE(g.hub().onMovementStop.IsSubscribed<&Tutorial::MenuSug>(&t));
    }
}

// A left swipe while the not-enough-energy notice is open leaves the menu hint; one after it removes it.
TEST(TutorialPlay, ALeftSwipeWhileTheNoEnergyNoticeIsOpen) {
    QuietLog quiet;
    testing_support::TempDir dir;
    Game g(dir / "data");
    ASSERT_TRUE(g.built);
    g.Seconds(1.1);
    g.SwipeRight();
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().movement; }, 120));
    g.Seconds(1);
    ASSERT_EQ(g.hub().energy, 0);
    ASSERT_TRUE(g.Tut()["swipeToMenu"]);
    g.SwipeRight();  // no energy: the notice
    g.Seconds(1);
    ASSERT_TRUE(g.hub().notEnougfEnerg);
    g.SwipeLeft();
    g.Seconds(0.5);
    EXPECT_TRUE(g.PointerShown());
    EXPECT_TRUE(g.Tut()["swipeToMenu"]);
    // The notice's button, then a left swipe once it is gone.
    g.Tap({495, 510});
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().notEnougfEnerg && !g.hub().blockInput; }, g.Now() + 3));
    g.Seconds(0.6);
    EXPECT_TRUE(g.PointerShown()) << "closing the notice is no left swipe";
    g.SwipeLeft();
    g.Frames(2);
    EXPECT_FALSE(g.PointerShown());
}

// A left swipe during the run is the last swipe when it ends: the menu hint goes on the next frame.
TEST(TutorialPlay, ALeftSwipeDuringTheRunTakesTheMenuHintAwayAtItsEnd) {
    QuietLog quiet;
    testing_support::TempDir dir;
    Game g(dir / "data");
    ASSERT_TRUE(g.built);
    g.Seconds(1.1);
    g.SwipeRight();
    g.Seconds(2);
    g.SwipeLeft();  // the menu refuses during a run
    EXPECT_FALSE(g.MenuIn());
    bool hinted = false;
    g.watch = [&] {
        hinted = hinted || g.tutorial().SwipeToMenu();
    };
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().movement; }, 120));
    g.Frames(2);
    EXPECT_TRUE(hinted);
    EXPECT_GT(g.log.Count("MenuSug"), 0);
    EXPECT_FALSE(g.PointerShown());
    EXPECT_FALSE(g.Tut()["swipeToMenu"]);
}

// Whatever the player does, the tutorial never holds the street back after its bargain part: random
// swipes, taps anywhere, focus lost and back, at every step.
TEST(TutorialPlay, RandomPlayNeverLeavesTheStreetHeldBack) {
    QuietLog quiet;
    for (uint64_t seed : {3u, 7u, 11u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testing_support::TempDir dir;
        Game g(dir / "data", seed);
        ASSERT_TRUE(g.built);
        engine::Random fingers;
        fingers.Seed(seed * 101);
        int frozenFor = 0, worstFrozen = 0;
        g.watch = [&] {
            const Tutorial& t = g.tutorial();
            if (t.StepReached() == Tutorial::Step::BargainEnded) {
                ASSERT_FALSE(g.hub().IsPlayerBroke);
                ASSERT_FALSE(t.peoplesSpawn->disableScooter);
                ASSERT_TRUE(t.coinSpawn->enabled());
                ASSERT_NE(Range(g.pen()), kTutorialRange);
            }
            frozenFor = g.hub().freeze ? frozenFor + 1 : 0;
            worstFrozen = std::max(worstFrozen, frozenFor);
        };
        for (int k = 0; k < 400; ++k) {
            const int what = fingers.Range(0, 10);
            const engine::Vec2 p{fingers.Range(0.0f, 1280.0f), fingers.Range(0.0f, 720.0f)};
            switch (what) {
                case 0:
                    g.SwipeRight();
                    break;
                case 1:
                    g.SwipeLeft();
                    break;
                case 2:
                    g.SwipeUp();
                    break;
                case 3:
                    g.SwipeDown();
                    break;
                case 4:
                case 5:
                    g.Tap(p);
                    break;
                case 6:
                    g.Carry(p, {fingers.Range(0.0f, 1280.0f), fingers.Range(0.0f, 720.0f)});
                    break;
                case 7:
                    g.scene.SendFocus(false);
                    g.Frames(3);
                    g.scene.SendFocus(true);
                    break;
                default:
                    break;
            }
            g.Frames(fingers.Range(1, 30));
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // Whatever is open, its way out works: the bargain's close, the result's button, the notice's.
        for (const char* exit : {"TakeButton", "BargainClose"})
            if (g.hub().freeze)
                if (engine::GameObject* o = g.scene.Find(exit); o && o->ActiveInHierarchy())
                    g.Tap(Screen(o->transform())), g.Seconds(1);
        g.Seconds(2);
        EXPECT_FALSE(g.hub().freeze) << "worst frozen stretch " << worstFrozen << " frames";
    }
}

// --- a newcomer who only follows the hints ---

// Watches the tutorial's hands as a player watches the screen: a hand pressed on the glass (drawn
// smaller than when it hovers) from one place to another is a stroke to copy, a press that does not
// move is a tap. Only what is in view counts: a hand faded out or hidden shows nothing.
class HintWatcher {
public:
    struct Gesture {
        engine::Vec2 from, to;  // canvas units from the top left
        bool Tap() const { return (to - from).Magnitude() < 8; }
    };

    // The hand in view, if any.
    static const engine::GameObject* Hand(const Game& g) {
        const engine::GameObject* hand = nullptr;
        for (const char* name : {"PointerHand", "MenuHand"}) {
            const engine::GameObject* o = g.scene.Find(name);
            const auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
            if (o && image && image->color.a > 0.5f)
                hand = o;
        }
        return hand;
    }

    // Looks at the hands once (after a frame); returns a gesture once a press has lifted.
    std::optional<Gesture> Look(const Game& g) {
        const engine::GameObject* hand = Hand(g);
        const bool pressed = hand && hand->transform().LocalScale().x < 1;
        std::optional<Gesture> done;
        if (pressed) {
            const engine::Vec2 at = Screen(hand->transform());
            if (!pressing_)
                from_ = at;
            to_ = at;
        } else if (pressing_) {
            done = Gesture{from_, to_};
        }
        pressing_ = pressed;
        return done;
    }
    void Forget() { pressing_ = false; }

private:
    bool pressing_ = false;
    engine::Vec2 from_, to_;
};

// Copies a gesture with a finger: a tap, or a press, a stroke over a few frames, a moment held still
// and the lift.
void Copy(Game& g, const HintWatcher::Gesture& gesture) {
    if (gesture.Tap()) {
        g.Tap(gesture.from);
        return;
    }
    g.Down(gesture.from.x, gesture.from.y);
    g.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        const engine::Vec2 p = gesture.from + (gesture.to - gesture.from) * (static_cast<float>(i) / 10);
        g.MoveTo(p.x, p.y);
        g.Frames(1);
    }
    g.Frames(3);
    g.Up(gesture.to.x, gesture.to.y);
    g.Frames(2);
}

struct NewcomerCase {
    const char* lang;
    uint64_t seed;
};

void PrintTo(const NewcomerCase& c, std::ostream* os) {
    *os << c.lang << " seed " << c.seed;
}

class TutorialNewcomer : public ::testing::TestWithParam<NewcomerCase> {};

// From an empty folder, copying each hint the hand draws, the first launch reaches a deal for the pen,
// the end of the tutorial's bargain, the menu hint and, through it, the menu. Where a window shows no
// hint the newcomer takes the way it shows: the result window's one button, and the close control
// (Escape) of a later bargain, stand or notice he was not shown what to do with.
TEST_P(TutorialNewcomer, FollowingOnlyTheHintsReachesAFirstDealAndTheMenu) {
    const NewcomerCase c = GetParam();
    QuietLog quiet;
    testing_support::TempDir dir;
    Game g(dir / "data", c.seed, c.lang);
    ASSERT_TRUE(g.built);
    g.Frames(1);
    ASSERT_FLOAT_EQ(g.hub().Money(), 0.01f) << "a first launch starts with a cent";
    bool dealt = false, menuHintSeen = false;
    float moneyAtDeal = -1;
    std::vector<std::string> hintsCopied;
    HintWatcher watcher;
    double unhintedSince = -1;
    const double limit = 300;
    while (g.Now() < limit && !g.MenuIn()) {
        g.Frames(1);
        if (g.ResultIn() && !g.scene.tweens().ActiveCount(g.result().gameObject())) {
            if (!dealt)
                moneyAtDeal = g.hub().Money();
            dealt = dealt || g.window().DealStruck();
            g.Seconds(1);
            g.Tap(Screen(g.Named("TakeButton").transform()));
            g.Seconds(1);
            watcher.Forget();
            continue;
        }
        menuHintSeen = menuHintSeen || g.tutorial().SwipeToMenu();
        const bool windowUp = g.hub().freeze || g.hub().blockInput || g.hub().notEnougfEnerg;
        if (windowUp && !HintWatcher::Hand(g)) {
            if (unhintedSince < 0)
                unhintedSince = g.Now();
            if (g.Now() - unhintedSince > 2) {
                g.scene.input().Key(engine::InputSystem::KeyCode::Escape);
                g.Seconds(1);
                unhintedSince = -1;
            }
            continue;
        }
        unhintedSince = -1;
        if (const auto gesture = watcher.Look(g)) {
            if (hintsCopied.size() < 24)
                hintsCopied.push_back(g.Hint());
            Copy(g, *gesture);
            g.Seconds(0.5);  // a look at what the gesture did before the next
            watcher.Forget();
        }
    }
    std::string copied;
    for (const std::string& h : hintsCopied)
        copied += h + " ";
    SCOPED_TRACE("hints copied: " + copied);
    EXPECT_TRUE(dealt) << "no deal";
    EXPECT_EQ(g.hub().PlayerItems[0], 1) << "the pen is the newcomer's";
    EXPECT_FLOAT_EQ(moneyAtDeal, 0) << "the pen cost the newcomer's cent";
    EXPECT_EQ(g.Tut()["step"], "bargainEnded");
    EXPECT_TRUE(menuHintSeen) << "the menu hint never showed";
    EXPECT_TRUE(g.MenuIn()) << "the menu hint did not lead to the menu";
    g.Frames(2);
    EXPECT_FALSE(g.PointerShown()) << "the pointer is gone for good";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TutorialNewcomer,
                         ::testing::Values(NewcomerCase{"ru", 1}, NewcomerCase{"en", 1},
                                           NewcomerCase{"ru", 7}, NewcomerCase{"en", 12}),
                         [](const auto& info) {
                             return std::string(info.param.lang) + "Seed" + std::to_string(info.param.seed);
                         });

// --- the recorded first bargain ---

using e2e::ReplayPath;

constexpr const char* kBargainReplay = "tutorial_bargain.replay";

// Writes tests/e2e/replays/tutorial_bargain.replay: a first launch played as a new player would, up to
// the tutorial's bargain window standing in with the drag hint on it. Run again with
//     HS_RECORD_REPLAYS=1 build/<preset>/tests/e2e_tests --gtest_filter='TutorialRecording.*'
// when the scene moves the traffic, and look up the times in tests/sdl/GameScreenshotsTest.cpp again.
TEST(TutorialRecording, RecordsTheFirstBargain) {
    if (!std::getenv("HS_RECORD_REPLAYS"))
        GTEST_SKIP() << "set HS_RECORD_REPLAYS=1 to record " << kBargainReplay << " again";
    QuietLog quiet;
    testing_support::TempDir dir;
    Game g(dir / "data");
    ASSERT_TRUE(g.built);
    std::vector<std::string> lines;
    g.record = &lines;
    double opened = 0;
    g.watch = [&] {
        if (opened == 0 && g.hub().freeze)
            opened = g.Now();
    };
    UpToTheBargain(g);
    ASSERT_GT(opened, 0);
    std::ofstream out(ReplayPath(kBargainReplay), std::ios::binary);
    char when[160];
    std::snprintf(when, sizeof when, "# The bargain opens at %.3f s; its window is in at %.3f s.\n", opened,
                  g.Now());
    out << "# A first launch: the run, a lane change, and the hero steered into the first trader.\n"
        << "# Recorded by TutorialRecording (see TutorialTest.cpp).\n"
        << when << "# seed 1\n";
    for (const std::string& l : lines)
        out << l << "\n";
    std::printf("recorded %s: %s", kBargainReplay, when);
}

// The binary plays the recorded first bargain to the drag hint on the trader's offer.
TEST(TutorialBinary, PlaysTheRecordedFirstBargainToTheDragHint) {
    testing_support::TempDir dir;
    const auto run = testing_support::RunGame(
        {"--headless", "--data-dir", dir / "data", "--seed", "1", "--replay", ReplayPath(kBargainReplay),
         "--until", "30", "--dump-state", dir / "dump.json"},
        dir);
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(dir / "dump.json");
    const Json d = Json::parse(in);
    EXPECT_EQ(d["freeze"], true) << "the bargain is open";
    EXPECT_EQ(d["tutorial"]["pointer"]["place"], Json::array({465, 18}));
    EXPECT_EQ(d["tutorial"]["pointer"]["animation"], "Drag");
    EXPECT_EQ(d["tutorial"]["IsPlayerBroke"], true);
}

// The game binary from a fresh folder dumps the tutorial; its second launch has none.
TEST(TutorialBinary, DumpsTheTutorialAndTheNextLaunchHasNone) {
    testing_support::TempDir dir;
    const std::string replay = dir / "first.replay";
    std::ofstream(replay) << "# a lane change, then the run\n0.5 swipe 0 -120\n2.0 swipe 300 0\n";
    const auto first =
        testing_support::RunGame({"--headless", "--data-dir", dir / "data", "--seed", "1", "--replay", replay,
                                  "--until", "4", "--dump-state", dir / "first.json"},
                                 dir);
    ASSERT_EQ(first.status, 0) << first.err;
    std::ifstream in1(dir / "first.json");
    const Json a = Json::parse(in1);
    EXPECT_EQ(a["tutorial"]["enabled"], true);
    EXPECT_EQ(a["tutorial"]["IsPlayerBroke"], true);
    EXPECT_EQ(a["tutorial"]["pointer"]["shown"], true);
    EXPECT_EQ(a["tutorial"]["pointer"]["animation"], "Lanes");
    EXPECT_EQ(a["tutorial"]["pointer"]["figure"], false);

    const auto second = testing_support::RunGame({"--headless", "--data-dir", dir / "data", "--seed", "1",
                                                  "--until", "2", "--dump-state", dir / "second.json"},
                                                 dir);
    ASSERT_EQ(second.status, 0) << second.err;
    std::ifstream in2(dir / "second.json");
    const Json b = Json::parse(in2);
    EXPECT_EQ(b["tutorial"]["enabled"], false);
    EXPECT_EQ(b["tutorial"]["IsPlayerBroke"], false);
    EXPECT_EQ(b["tutorial"]["pointer"]["shown"], false);
}

}  // namespace
