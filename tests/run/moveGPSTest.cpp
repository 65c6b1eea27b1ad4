/*
 * Tests a marker that travels along a row of tagged points and sets off an event as it reaches
 * each one: scooter storms, a shop or wheel stand, or the finish with its coin rain. BuildRoute
 * lays out marker, points and everything the events reach, and runs the first frame. Tests then
 * start a run, usually step until an arrival appears in the log, and measure time from there.
 * Since the marker covers 3 units a second unless told otherwise, distances in the routes double
 * as delays. The rest covers how the points are shuffled, spread ahead of the marker and retagged
 * for a level.
 */
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "run/CoinSpawner.h"
#include "run/RunWorld.h"
#include "run/Spawner.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"

namespace {

using runtest::Counter;
using runtest::RunWorld;

struct Point {
    float x;
    std::string tag;
    // Marker travel and spreading concern x alone, so a test can use y as a label that stays with
    // the point.
    float y = 0;
};

class MoveGpsTest : public ::testing::Test {
protected:
    RunWorld w;
    moveGPS* gps = nullptr;
    Spawner* spawner = nullptr;
    CoinSpawner* coins = nullptr;
    ZarboController* hero = nullptr;
    engine::GameObject* shop = nullptr;
    engine::GameObject* wheel = nullptr;
    engine::GameObject* star = nullptr;
    engine::GameObject* confetti = nullptr;
    // Creation order. It is kept apart from gps->dots, whose order the component and some tests
    // change, so that an object can still be found by how it was built.
    std::vector<engine::GameObject*> points;

    // The marker, its points in the given order, and what the events reach: the spawners, the hero
    // (coin values), the two stands, the star and the confetti. Everything has started on return.
    void BuildRoute(const std::vector<Point>& pts, float speed = 3, float markerX = 0) {
        w.Build([&] {
            gps = &w.Object("Marker", {markerX, 0, 0}).AddComponent<moveGPS>();
            gps->MOVE_SPEED = speed;
            for (const Point& p : pts) {
                // Numbered by creation order: the first point is Dot0. Order() relies on these
                // names to show how the array was rearranged.
                engine::GameObject& o = w.Object("Dot" + std::to_string(points.size()), {p.x, p.y, 0});
                o.tag = p.tag;
                o.AddComponent<engine::SpriteRenderer>();
                points.push_back(&o);
                gps->dots.push_back(&o.transform());
            }
            spawner = &w.Object("Spawner").AddComponent<Spawner>();
            coins = &w.Object("Coins").AddComponent<CoinSpawner>();
            hero = &w.Object("Hero").AddComponent<ZarboController>();
            w.assets->zarbo = hero;
            shop = &w.Object("ShopStand");
            wheel = &w.Object("RouletteStand");
            star = &w.Object("EndStar");
            confetti = &w.Object("Confetti");
            // Stands, star and confetti start hidden, so that finding one active later proves an
            // event showed it.
            shop->SetActive(false);
            wheel->SetActive(false);
            star->SetActive(false);
            confetti->SetActive(false);
            gps->peoplesSpawn = spawner;
            gps->coinsSpawn = coins;
            gps->ShopNpc = shop;
            gps->RouletteNpc = wheel;
            gps->endPointStar = star;
            gps->starsConfetti = confetti;
            w.hub->Gps = gps;
        });
        w.Frames(1);
    }

    float MarkerX() const { return gps->transform().Position().x; }

    // Steps until the line has been logged `times` times; false when it has not within the limit.
    bool RunUntilLogged(std::string_view line, double maxSeconds, int times = 1) {
        const int limit = static_cast<int>(maxSeconds / runtest::kFrame);
        for (int k = 0; k < limit; ++k) {
            // Looked up before each frame, so a line already in the log returns at once without
            // spending time. The log is cumulative: to wait for a second arrival of the same kind,
            // pass times = 2.
            if (w.log.Count(line) >= times)
                return true;
            w.Frames(1);
        }
        return w.log.Count(line) >= times;
    }

    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (engine::Transform* t : gps->dots)
            names.push_back(t->gameObject().name);
        return names;
    }
};

// --- arrivals ---

TEST_F(MoveGpsTest, UnknownTagOnlyAdvancesTheAim) {
    BuildRoute({{1, "Untagged"}, {2, "ShitStormDot"}, {50, "End"}, {51, "End"}});
    w.StartRun();
    w.Seconds(0.5);  // marker at 1.5: past the first point, short of the second
    EXPECT_EQ(gps->Id(), 1);
    EXPECT_EQ(gps->AimedPoint(), gps->dots[1]);
    EXPECT_EQ(w.log.Count("ShitStormDot"), 0);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 3);

    // 0.8 s in all puts the marker near 2.4, past the second point. The scooter period drops from
    // 3 to 0.5 s, which shows that this point, unlike the untagged one, did something.
    w.Seconds(0.3);
    EXPECT_EQ(gps->Id(), 2);
    EXPECT_EQ(w.log.Count("ShitStormDot"), 1);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 0.5f);
}

TEST_F(MoveGpsTest, FrozenWorldHoldsTheMarkerAndFiresNothing) {
    BuildRoute({{0.5f, "ShopDot"}, {50, "End"}, {51, "End"}});
    w.StartRun();
    // Frozen while the first point is still ahead, so both the position and the arrival have to
    // wait for the thaw.
    w.hub->freeze = true;
    const float x = MarkerX();
    w.Seconds(1);
    EXPECT_FLOAT_EQ(MarkerX(), x);
    EXPECT_EQ(gps->Id(), 0);
    EXPECT_EQ(w.log.Count("Shop"), 0);

    w.hub->freeze = false;
    w.Seconds(0.5);
    EXPECT_GT(MarkerX(), 1.4f);
    EXPECT_EQ(w.log.Count("Shop"), 1);
}

TEST_F(MoveGpsTest, StepLongerThanTheWindowSkipsThePointAndEveryOneAfterIt) {
    // 12 units a second at 60 frames: 0.2 a frame lands on 1.0 and 1.2, around the window
    // (1.02, 1.1); the next window (2.97, 3.05) would catch 3.0 but is never tested.
    BuildRoute({{1.1f, "ShopDot"}, {3.05f, "RouletteDot"}, {50, "End"}, {51, "End"}}, 12);
    w.StartRun();
    w.Seconds(1);
    EXPECT_GT(MarkerX(), 11.0f);
    // The aim moves on when a point is reached and not when it is passed. A missed point therefore
    // stays the aim, and the points behind it are not looked at.
    EXPECT_EQ(gps->Id(), 0);
    EXPECT_EQ(w.log.Count("Shop"), 0);
    EXPECT_EQ(w.log.Count("Roulette"), 0);
    EXPECT_FALSE(shop->ActiveSelf());
    EXPECT_FALSE(wheel->ActiveSelf());
}

struct WindowCase {
    float pointX;
    float markerX;
    bool fires;
};

class MoveGpsWindow : public MoveGpsTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(MoveGpsWindow, ArrivalIsTheStrictWindowJustBeforeThePoint) {
    const WindowCase c = GetParam();
    // No run: the marker stands where it was put, and the aimed point is tested all the same.
    BuildRoute({{c.pointX, "ShopDot"}, {500, "End"}, {501, "End"}}, 3, c.markerX);
    w.Frames(1);
    // Stays at one even if several frames run inside the window, because the arrival moves the aim
    // on to the point at 500.
    EXPECT_EQ(w.log.Count("Shop"), c.fires ? 1 : 0);
    EXPECT_EQ(gps->Id(), c.fires ? 1 : 0);
}

// For a point at 10 the window is 9.92 to 10 with both ends excluded, so 9.95 fires while 10 and
// 9.9 do not. For a point at -5 it is -5.08 to -5: it keeps to the lower side of the point below
// zero too.
INSTANTIATE_TEST_SUITE_P(
    MoveGpsArrival, MoveGpsWindow,
    ::testing::Values(WindowCase{10, 9.95f, true}, WindowCase{10, 10, false}, WindowCase{10, 10.05f, false},
                      WindowCase{10, 9.9f, false},
                      // 9.92f lies just above 9.92: inside the window when 10 - 0.08 is taken in
                      // double, on its edge (and out) when taken in single precision.
                      WindowCase{10, 9.92f, true}, WindowCase{-5, -5.05f, true},
                      WindowCase{-5, -5.1f, false}));

TEST_F(MoveGpsTest, AfterTheLastPointNothingIsTestedUntilTheNextRun) {
    // The last point carries an event and nothing follows it, so the aim runs off the end: Id
    // reaches 4, the number of points, and the aimed point has to become null.
    BuildRoute({{1, "Untagged"}, {2, "Untagged"}, {3, "Untagged"}, {4, "ShopDot"}});
    w.StartRun();
    w.Seconds(2);  // marker at 6, past every point
    EXPECT_EQ(gps->Id(), 4);
    EXPECT_EQ(gps->AimedPoint(), nullptr);
    EXPECT_EQ(w.log.Count("Shop"), 1);
    w.Seconds(1);
    EXPECT_EQ(w.log.Count("Shop"), 1);

    w.StopRun();
    EXPECT_EQ(gps->Id(), 0);
    EXPECT_FALSE(gps->movement);
    // Put back by hand so that the points lie ahead again. In 1.5 s the marker covers 4.5 units,
    // enough to pass the last one at 4 and log the shop a second time.
    gps->transform().SetPosition({0, 0, 0});
    w.StartRun();
    EXPECT_EQ(gps->AimedPoint(), gps->dots[0]);
    w.Seconds(1.5);
    EXPECT_EQ(w.log.Count("Shop"), 2);
}

TEST_F(MoveGpsTest, RunStartAimsAtTheNearestRespreadPointAndShowsTheStar) {
    BuildRoute({{30, "ShopDot"}, {35, "RouletteDot"}, {36, "ShitStormDot"}, {40, "WinDot"}, {45, "End"}});
    w.hub->swipeDirNormalized = Swipe::Right;
    w.hub->MovementStart();
    EXPECT_TRUE(gps->movement);
    EXPECT_TRUE(star->ActiveSelf());
    ASSERT_EQ(gps->AimedPoint(), gps->dots[0]);
    // step = |0 - (40 - 3.5)| / 3
    const float step = 36.5f / 3;
    // The first slot begins one unit ahead of the marker and is one step wide, so it covers 1 to
    // about 13.17. The points were built at 30 and beyond, so a value in this range proves that
    // they were spread anew. Which point is first depends on the shuffle.
    EXPECT_GE(gps->dots[0]->Position().x, 1);
    EXPECT_LE(gps->dots[0]->Position().x, 1 + step);
    EXPECT_EQ(gps->dots[3]->gameObject().tag, "WinDot");
    EXPECT_EQ(gps->dots[4]->gameObject().tag, "End");
}

// --- storms ---

TEST_F(MoveGpsTest, ScooterStormLastsEightSecondsAndRestoresTheSpawner) {
    BuildRoute({{0.5f, "ShitStormDot"}, {500, "End"}, {501, "End"}});
    w.StartRun();
    ASSERT_TRUE(RunUntilLogged("ShitStormDot", 1));
    // The pedestrian countdown is pushed so far out that nobody is due while the storm lasts; it
    // keeps running down, hence the looser bound of 900 further on.
    EXPECT_GT(spawner->npcSpawnTimer, 990);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 0.5f);
    // The countdown under way is shortened along with the period; otherwise the first scooter of
    // the storm could be up to 3 s away.
    EXPECT_LE(spawner->ScooterSpawnTimer, 0.5f);
    EXPECT_EQ(spawner->Scooter, "Scooter");

    w.Seconds(7.9);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 0.5f);
    EXPECT_GT(spawner->npcSpawnTimer, 900);
    // From 7.9 to 8.1 s, across the end of the storm at 8 s.
    w.Seconds(0.2);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 3);
    // The pedestrian countdown restarts from a whole period.
    EXPECT_GT(spawner->npcSpawnTimer, 4.7f);
    EXPECT_LE(spawner->npcSpawnTimer, 5);
    EXPECT_EQ(spawner->Scooter, "Scooter");
}

TEST_F(MoveGpsTest, SpecialStormSwitchesToTheSpecialObstaclesForNineSeconds) {
    BuildRoute({{0.5f, "SstSpecialDot"}, {500, "End"}, {501, "End"}});
    w.StartRun();
    ASSERT_TRUE(RunUntilLogged("SstSpecialDot", 1));
    EXPECT_GT(spawner->npcSpawnTimer, 990);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 1);
    EXPECT_EQ(spawner->Scooter, "Incosat");
    w.Seconds(8.9);
    EXPECT_EQ(spawner->Scooter, "Incosat");
    // From 8.9 to 9.1 s, across the end of this storm at 9 s. The obstacle tag has to come back
    // together with the period.
    w.Seconds(0.2);
    EXPECT_EQ(spawner->Scooter, "Scooter");
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 3);
}

TEST_F(MoveGpsTest, FrozenWorldHoldsTheStormCountdown) {
    BuildRoute({{0.5f, "ShitStormDot"}, {500, "End"}, {501, "End"}});
    w.StartRun();
    ASSERT_TRUE(RunUntilLogged("ShitStormDot", 1));
    w.hub->freeze = true;
    w.Seconds(20);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 0.5f);
    w.hub->freeze = false;
    // One second ran before the freeze was seen and up to one more passes before it is seen lifted.
    w.Seconds(5.5);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 0.5f);
    w.Seconds(3);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 3);
}

struct Checkpoint {
    // Measured from the first arrival, not from the previous checkpoint, so the entries of a case
    // must be in rising order.
    double secondsAfterFirst;
    float scooterPeriod;
    const char* tag;
};
struct OverlapCase {
    const char* name;
    const char* first;
    const char* second;  // fires two seconds after the first
    std::vector<Checkpoint> checks;
};

class MoveGpsOverlap : public MoveGpsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(MoveGpsOverlap, EachStormPutsBackWhatItSawAtItsStart) {
    const OverlapCase& c = GetParam();
    // Six units between the two points at 3 units a second give the two seconds of delay.
    BuildRoute({{0.5f, c.first}, {6.5f, c.second}, {500, "End"}, {501, "End"}});
    w.StartRun();
    ASSERT_TRUE(RunUntilLogged(c.first, 1));
    double elapsed = 0;
    for (const Checkpoint& check : c.checks) {
        // Turns the absolute time into the wait that is left: checkpoints at 1 and 3 s give waits
        // of 1 and 2 s.
        w.Seconds(check.secondsAfterFirst - elapsed);
        elapsed = check.secondsAfterFirst;
        SCOPED_TRACE(testing::Message() << c.name << " at +" << check.secondsAfterFirst << " s");
        EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, check.scooterPeriod);
        EXPECT_EQ(spawner->Scooter, check.tag);
    }
}

// A scooter storm lasts 8 s and a special one 9 s, and the second storm starts at 2 s. The ends
// therefore fall at 8 and 11 s in the first case, 9 and 10 s in the second, 9 and 11 s in the
// third. The checkpoints sit between these moments, half a second clear of the ends.
INSTANTIATE_TEST_SUITE_P(
    MoveGpsStorms, MoveGpsOverlap,
    ::testing::Values(
        // The scooter storm ends first and restores the normal values in the middle of the special
        // storm; the special storm then puts back the scooter storm's half-second period for good.
        OverlapCase{"scooter then special",
                    "ShitStormDot",
                    "SstSpecialDot",
                    {{1, 0.5f, "Scooter"},
                     {3, 1, "Incosat"},
                     {8.5, 3, "Scooter"},
                     {11.5, 0.5f, "Scooter"},
                     {20, 0.5f, "Scooter"}}},
        // A scooter storm always restores "Scooter", also while a special storm still runs.
        OverlapCase{"special then scooter",
                    "SstSpecialDot",
                    "ShitStormDot",
                    {{1, 1, "Incosat"}, {3, 0.5f, "Incosat"}, {9.5, 3, "Scooter"}, {10.5, 1, "Scooter"}}},
        // A special storm started during another one remembers "Incosat" and leaves it behind.
        OverlapCase{"special then special",
                    "SstSpecialDot",
                    "SstSpecialDot",
                    {{3, 1, "Incosat"}, {9.5, 3, "Scooter"}, {11.5, 1, "Incosat"}}}));

// --- stands ---

struct StandCase {
    const char* tag;
    // The text logged on arrival, which differs from the tag: a ShopDot logs "Shop".
    const char* line;
    bool wheel;
};

class MoveGpsStand : public MoveGpsTest, public ::testing::WithParamInterface<StandCase> {};

TEST_P(MoveGpsStand, StandIsPlacedAtTheRightEdgeInALane) {
    const StandCase c = GetParam();
    BuildRoute({{0.5f, c.tag}, {500, "End"}, {501, "End"}});
    engine::GameObject* stand = c.wheel ? wheel : shop;
    w.StartRun();
    ASSERT_TRUE(RunUntilLogged(c.line, 1));
    EXPECT_TRUE(stand->ActiveSelf());
    const engine::Vec3 p = stand->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 104);
    // The lane is drawn at random, so each of the three heights is accepted. The comparison is
    // exact because the stand is placed at one of them and not moved there gradually.
    EXPECT_TRUE(p.y == -14 || p.y == -24 || p.y == -35) << p.y;
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_FALSE((c.wheel ? shop : wheel)->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(MoveGpsStands, MoveGpsStand,
                         ::testing::Values(StandCase{"ShopDot", "Shop", false},
                                           StandCase{"RouletteDot", "Roulette", true}));

// --- shuffling, spreading and level tables ---

TEST_F(MoveGpsTest, SpreadingFollowsTheSlotsAheadOfTheMarker) {
    std::vector<Point> pts;
    // Each point gets its index as y. Spreading rewrites x alone, so at the end y still tells
    // which point landed where.
    for (int i = 0; i < 8; ++i)
        pts.push_back({10 + 0.5f * static_cast<float>(i), "Untagged", static_cast<float>(i)});
    pts.push_back({20, "WinDot", 8});
    pts.push_back({25, "End", 9});
    BuildRoute(pts);
    // Spreading again and again does not drift: the slots come from the marker and the WinDot,
    // which both stay put, and not from where the last round left the points.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        w.scene.random().Seed(seed);
        const std::vector<engine::Transform*> before = gps->dots;
        gps->ChangeDotsDistance();
        ASSERT_EQ(gps->dots, before) << "the slots are already in x order";
        const float step = 1.75f;  // |0 - (20 - 12 * 0.5)| / 8
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 p = gps->dots[static_cast<size_t>(i)]->Position();
            // Slots are 1.75 wide with gaps of 0.5: slot 0 covers 1 to 2.75, slot 1 covers 3.25 to
            // 5, and slot 7 covers 16.75 to 18.5. Because they do not overlap, a point in a later
            // slot has the larger x whatever is drawn, so the array stays sorted.
            const float a = 1 + static_cast<float>(i) * (step + 0.5f);
            EXPECT_GE(p.x, a) << "seed " << seed << " point " << i;
            EXPECT_LE(p.x, a + step) << "seed " << seed << " point " << i;
            EXPECT_FLOAT_EQ(p.z, 0);
        }
        EXPECT_LE(gps->dots[7]->Position().x, 18.5f);
        EXPECT_FLOAT_EQ(gps->dots[8]->Position().x, 20);
        EXPECT_FLOAT_EQ(gps->dots[9]->Position().x, 25);
        EXPECT_EQ(gps->AimedPoint(), gps->dots[0]);
    }
    // The y of each point stays: it still names the point it was given to.
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(gps->dots[static_cast<size_t>(i)]->Position().y, static_cast<float>(i));
}

TEST_F(MoveGpsTest, ThreePointsShuffleToThemselvesAndSpreadIntoOneSlot) {
    // With the last two points fixed, a single one is left to move, so shuffling has nothing to
    // exchange. The marker starts at 2 here, to show that the slot is counted from the marker and
    // not from zero.
    BuildRoute({{5, "ShopDot", 3}, {20, "WinDot"}, {30, "End"}}, 3, 2);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        w.scene.random().Seed(seed);
        const std::vector<std::string> before = Order();
        gps->ChangeDotsSequence();
        EXPECT_EQ(Order(), before);
        gps->ChangeDotsDistance();
        const engine::Vec3 p = gps->dots[0]->Position();
        EXPECT_GE(p.x, 3.0f);   // x0 + 1
        EXPECT_LE(p.x, 18.5f);  // x0 + 1 + |2 - (20 - 2.5)|
        EXPECT_FLOAT_EQ(p.y, 3);
    }
}

TEST_F(MoveGpsTest, ShuffleReachesEveryOrderEvenlyAndKeepsTheLastTwo) {
    BuildRoute({{1, "A"}, {2, "B"}, {3, "C"}, {4, "WinDot"}, {5, "End"}});
    const std::vector<engine::Transform*> original = gps->dots;
    std::map<std::vector<std::string>, int> seen;
    // Three movable points have 6 orders, so 1200 trials give about 200 for each. The bound below
    // is half of that, 100, wide enough for chance but not for an order that is clearly favoured.
    const int trials = 1200;
    for (int t = 0; t < trials; ++t) {
        w.scene.random().Seed(static_cast<uint64_t>(t) + 1);
        // Every trial starts from the same order, so its result depends on its seed and not on the
        // shuffles before it.
        gps->dots = original;
        gps->ChangeDotsSequence();
        EXPECT_EQ(gps->dots[3], original[3]);
        EXPECT_EQ(gps->dots[4], original[4]);
        std::vector<std::string> movable = Order();
        // Drops the two fixed points, checked just above, so that the map counts the orders of the
        // first three.
        movable.resize(3);
        ++seen[movable];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_GT(count, trials / 6 / 2) << order[0] << order[1] << order[2];
}

TEST_F(MoveGpsTest, LevelTableRetagsAndRecoloursAllButTheLastTwoInTheirCurrentOrder) {
    BuildRoute({{1, "X"}, {2, "Y"}, {3, "WinDot"}, {4, "End"}});
    // An odd colour that no table holds, so that a recoloured WinDot would show up at the end.
    points[2]->GetComponent<engine::SpriteRenderer>()->color = {0.1f, 0.2f, 0.3f, 1};
    for (int level = 0; level < 3; ++level) {
        DotsSpawns table;
        // Gives each level its own shade, 0.25, 0.5 and 0.75, so the 0.75 expected below can come
        // from no table but that of level 2. Its second tag differs from the other levels' for the
        // same reason.
        const float shade = 0.25f * static_cast<float>(level + 1);
        table.dotsPerLevel.push_back({{shade, 0, 0, 1}, "ShitStormDot"});
        table.dotsPerLevel.push_back({{0, shade, 0, 1}, level == 2 ? "RouletteDot" : "ShopDot"});
        gps->dotsPerLevel.push_back(table);
    }
    std::swap(gps->dots[0], gps->dots[1]);  // the table follows the array, not the objects
    // The change goes through the hub, which has to reach the marker. After the swap the first
    // table entry belongs to points[1] and the second to points[0].
    w.hub->SetLevelChange(2);
    EXPECT_EQ(points[1]->tag, "ShitStormDot");
    EXPECT_EQ(points[0]->tag, "RouletteDot");
    EXPECT_EQ(points[1]->GetComponent<engine::SpriteRenderer>()->color, (engine::Color{0.75f, 0, 0, 1}));
    EXPECT_EQ(points[0]->GetComponent<engine::SpriteRenderer>()->color, (engine::Color{0, 0.75f, 0, 1}));
    EXPECT_EQ(points[2]->tag, "WinDot");
    EXPECT_EQ(points[3]->tag, "End");
    EXPECT_EQ(points[2]->GetComponent<engine::SpriteRenderer>()->color, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
}

// --- the finish ---

class MoveGpsFinish : public MoveGpsTest {
protected:
    Counter stops;

    void SetUp() override {
        w.AddHud();
        w.AddCamera();
        BuildRoute({{0.5f, "WinDot"}, {500, "End"}, {501, "End"}});
        w.hub->onMovementStop.Subscribe<&Counter::Hit>(&stops);
        w.hub->energy = 1;
        w.StartRun();
        ASSERT_TRUE(w.hub->movement);
        ASSERT_TRUE(star->ActiveSelf());
        // Returns as soon as the finish is logged, so the waits in the tests count from that
        // moment. If an assertion fails here, GoogleTest does not run the test body.
        ASSERT_TRUE(RunUntilLogged("Incrise money price", 1));
    }
};

TEST_F(MoveGpsFinish, FinishStartsTheCoinRainAndStopsTheMarker) {
    EXPECT_FALSE(spawner->enabled());
    // Raised from the usual 0.02 to 0.1, which come back when the celebration ends.
    EXPECT_FLOAT_EQ(hero->coinMinValue, 1);
    EXPECT_FLOAT_EQ(hero->coinMaxValue, 2);
    EXPECT_FLOAT_EQ(coins->coinSpawnTimerMax, 0.1f);
    // As with the storms, the countdown under way is cut too, so the rain begins at once and not
    // after a normal period of 7 s.
    EXPECT_LE(coins->coinSpawnTimer, 0.1f);
    EXPECT_FALSE(gps->movement);
    EXPECT_EQ(w.hub->energy, 4);
    EXPECT_FALSE(star->ActiveSelf());
    EXPECT_TRUE(confetti->ActiveSelf());
    EXPECT_EQ(w.Plays("YouWinFinal"), 1);
    EXPECT_TRUE(w.hub->movement) << "the run itself goes on through the celebration";

    // The marker has stopped although the hub's run goes on: its own movement flag, not the hub's,
    // holds it here.
    const float x = MarkerX();
    w.Frames(1);
    EXPECT_FLOAT_EQ(MarkerX(), x);
    EXPECT_FALSE(w.camera->transform().LocalPosition() == (engine::Vec3{0, 0, -10})) << "the camera shakes";
    w.Seconds(0.2);
    EXPECT_EQ(w.camera->transform().LocalPosition(), (engine::Vec3{0, 0, -10}));
}

TEST_F(MoveGpsFinish, CelebrationEndsTheRunTwentySecondsLater) {
    // The coin rain ends 13 s after the finish: this wait stops at 12.9 s and the next at 13.1 s.
    // The waits after them reach 19.8 and 20.1 s, either side of the end of the whole celebration.
    w.Seconds(12.9);
    EXPECT_FLOAT_EQ(coins->coinSpawnTimerMax, 0.1f);
    w.Seconds(0.2);
    EXPECT_FLOAT_EQ(coins->coinSpawnTimerMax, 7);
    // The countdown restarts from the full 7 s, of which at most about 0.1 s has gone.
    EXPECT_GT(coins->coinSpawnTimer, 6.5f);
    w.Seconds(6.7);
    EXPECT_TRUE(w.hub->movement);
    EXPECT_EQ(stops.count, 0);
    EXPECT_FALSE(w.log.Contains("Clien UP"));

    w.Seconds(0.3);
    EXPECT_FALSE(w.hub->movement);
    EXPECT_FALSE(w.hub->timerActive);
    EXPECT_EQ(stops.count, 1);
    EXPECT_EQ(gps->Id(), 0);
    EXPECT_TRUE(spawner->enabled());
    EXPECT_FLOAT_EQ(hero->coinMinValue, 0.02f);
    EXPECT_FLOAT_EQ(hero->coinMaxValue, 0.1f);
    EXPECT_EQ(w.hub->energy, 4);
    EXPECT_FALSE(confetti->ActiveSelf());
    EXPECT_TRUE(w.log.Contains("Clien UP"));
}

TEST_F(MoveGpsFinish, RunEndedDuringTheCelebrationDoesNotStopIt) {
    w.Seconds(5);
    w.StopRun();  // the hero falls, say
    EXPECT_EQ(stops.count, 1);
    // 15 s after the finish, still short of the 20 s. The spawner being off and the confetti
    // showing prove that stopping the run did not cut the celebration off.
    w.Seconds(10);
    EXPECT_FALSE(spawner->enabled());
    EXPECT_TRUE(confetti->ActiveSelf());
    // About 5 s remain, so a limit of 6 s leaves one to spare.
    ASSERT_TRUE(RunUntilLogged("Clien UP", 6));
    EXPECT_EQ(stops.count, 2) << "the final reset ends whatever run is under way (or none)";
    EXPECT_TRUE(spawner->enabled());
}

TEST_F(MoveGpsFinish, FrozenWorldHoldsTheCelebration) {
    w.Seconds(1);
    w.hub->freeze = true;
    w.Seconds(10);
    w.hub->freeze = false;
    w.Seconds(18);  // 29 s since the finish: without the freeze it would be over
    // Of the 29 s, the 10 frozen ones do not count, which leaves about 19 of the 20 needed. The
    // last second, and any delay in noticing the thaw, fit into the 3 s allowed next.
    EXPECT_FALSE(w.log.Contains("Clien UP"));
    EXPECT_TRUE(RunUntilLogged("Clien UP", 3));
}

}  // namespace
