/*
 * Tests the spawner, which runs two countdowns, one for pedestrians and one for scooters, and
 * takes objects from the shared pool when they end. A pedestrian period draws a number, turns it
 * into a kind, refuses a repeat of the last kind and asks the pool for a tag built from kind and
 * level. ScriptedSpawner replaces the random draw with a list, so a test can dictate the kinds.
 * The fixture starts with long countdowns, and each test shortens the one it needs and then counts
 * the active pooled objects.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/ObjectPooler.h"
#include "run/RunWorld.h"
#include "run/Spawner.h"

namespace {

using runtest::RunWorld;

// A spawner whose pedestrian draws come from a script (1, "nobody", once the script runs out).
class ScriptedSpawner : public Spawner {
public:
    std::vector<float> draws;
    // Counts scripted draws only; it stops at the length of the script even if more draws follow.
    size_t used = 0;

protected:
    float DrawKindValue() override { return used < draws.size() ? draws[used++] : 1.0f; }
};

// The objects carry no behaviour of their own, so they stay where they are placed and leave the
// street only when a test deactivates them.
engine::Template Plain(const std::string& name) {
    return engine::Template{name, [name](engine::Scene& s) -> engine::GameObject& {
                                return s.CreateObject(name);
                            }};
}

class SpawnerTest : public ::testing::Test {
protected:
    RunWorld w;
    ObjectPooler* pool = nullptr;
    ScriptedSpawner* spawner = nullptr;

    // A pool with two copies of each given tag; the spawner's countdowns start at 0 unless set.
    void Build(const std::vector<std::string>& tags, int level = 0) {
        // The level is set before the spawner exists, so it is in force from the first frame.
        w.hub->currentLevel = level;
        w.Build([&] {
            pool = &w.Object("Pool").AddComponent<ObjectPooler>();
            for (const std::string& tag : tags)
                pool->itemsToPool.push_back({Plain(tag), tag, false, 2});
            spawner = &w.Object("Spawner").AddComponent<ScriptedSpawner>();
            // 100 seconds keeps both countdowns from ending until a test sets them.
            spawner->npcSpawnTimer = 100;
            spawner->ScooterSpawnTimer = 100;
        });
        w.Frames(1);
    }

    // The tags of the pooled objects out on the street, in pool order.
    std::vector<std::string> OnStreet() const {
        std::vector<std::string> out;
        // A reference to a destroyed object gives null, hence the check before its state is read.
        for (const engine::ObjectRef& r : pool->pooledObjects)
            if (r.Get() && r.Get()->ActiveSelf())
                out.push_back(r.Get()->tag);
        return out;
    }
    int CountOnStreet(const std::string& tag) const {
        int n = 0;
        for (const std::string& t : OnStreet())
            n += t == tag;
        return n;
    }
    // Ends the pedestrian period on the next frame.
    void NextPedestrianPeriod() {
        // From zero, a single frame takes the countdown below zero, which ends one period and
        // makes one draw.
        spawner->npcSpawnTimer = 0;
        w.Frames(1);
    }
};

TEST(SpawnerBands, DrawSelectsTheKindByItsBand) {
    struct Case {
        float v;
        int kind;
    };
    // The neighbours of each limit are tested one float step away. 0.3f is about 0.30000001 and
    // the step below it about 0.29999998; 0.7f is about 0.69999999 and the step above it about
    // 0.70000005. Comparing with single-precision limits could move the edge values to another
    // kind.
    const Case cases[] = {
        {0.0f, 0},
        {std::nextafter(0.3f, 0.0f), 0},
        {0.3f, 1},  // the single-precision 0.3 lies just above 0.3 and belongs to kind 1
        {0.5f, 1},
        {0.7f, 1},  // the single-precision 0.7 lies just below 0.7 and belongs to kind 1 as well
        {std::nextafter(0.7f, 1.0f), 2},
        {std::nextafter(1.0f, 0.0f), 2},
        {1.0f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Spawner::KindOf(c.v), c.kind) << c.v;
}

TEST_F(SpawnerTest, StartSetsThePeriodsWhateverTheSceneSaid) {
    w.Build([&] {
        spawner = &w.Object("Spawner").AddComponent<ScriptedSpawner>();
        spawner->npcSpawnTimerMax = 1;
        spawner->ScooterSpawnTimerMax = 1;
    });
    w.Frames(1);
    // The first frame overwrites the periods set in the scene, so a test that wants another period
    // has to set it after that frame.
    EXPECT_FLOAT_EQ(spawner->npcSpawnTimerMax, 5);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimerMax, 3);
}

TEST_F(SpawnerTest, KindsNeverComeTwiceInARowAndCarryTheLevel) {
    // The first digit of a tag is the kind and the second the level: NPC12 is kind 1 on level 2.
    // NPC00 belongs to level 0 and has to stay in the pool.
    Build({"NPC02", "NPC12", "NPC22", "NPC00"}, 2);
    spawner->draws = {0.1f, 0.3f, 0.7f, std::nextafter(0.7f, 1.0f), 1.0f, 0.2f};
    struct Expect {
        int npc02, npc12, npc22;
    };
    const Expect after[] = {
        {0, 0, 0},  // kind 0 is the last kind at the start: nobody
        {0, 1, 0},  // kind 1, tagged with level 2
        {0, 1, 0},  // kind 1 again: nobody
        {0, 1, 1},  // kind 2
        {0, 1, 1},  // exactly 1: nobody
        {1, 1, 1},  // kind 0
    };
    for (size_t k = 0; k < std::size(after); ++k) {
        NextPedestrianPeriod();
        SCOPED_TRACE(k);
        // A period uses up one draw even when nobody appears; a refused repeat is not drawn again.
        EXPECT_EQ(spawner->used, k + 1);
        EXPECT_EQ(CountOnStreet("NPC02"), after[k].npc02);
        EXPECT_EQ(CountOnStreet("NPC12"), after[k].npc12);
        EXPECT_EQ(CountOnStreet("NPC22"), after[k].npc22);
    }
    EXPECT_EQ(CountOnStreet("NPC00"), 0) << "only the current level's pedestrians";
}

TEST_F(SpawnerTest, KindIsRememberedAlsoWhenThePoolHadNone) {
    Build({"NPC00"});  // no kind 1 on level 0
    // Kind 1 asks for NPC10, which this pool lacks. Were it forgotten for that reason, kind 0
    // would still be the last kind and the third draw would bring nobody.
    spawner->draws = {0.5f, 0.5f, 0.1f};
    NextPedestrianPeriod();
    NextPedestrianPeriod();
    EXPECT_TRUE(OnStreet().empty());
    NextPedestrianPeriod();
    EXPECT_EQ(CountOnStreet("NPC00"), 1) << "kind 1 was the last kind, so kind 0 may come";
}

TEST_F(SpawnerTest, PlacesAtTheRightEdgeInOneOfTheLanes) {
    Build({"NPC10", "NPC00", "Scooter"});
    for (int k = 0; k < 12; ++k) {
        // The kinds alternate, beginning with kind 1 because kind 0 counts as the last one at the
        // start. This way the rule against repeats does not block a round.
        spawner->draws = {k % 2 ? 0.1f : 0.5f};
        spawner->used = 0;
        NextPedestrianPeriod();
        spawner->ScooterSpawnTimer = 0;
        w.Frames(1);
        for (const engine::ObjectRef& r : pool->pooledObjects) {
            engine::GameObject* o = r.Get();
            if (!o->ActiveSelf())
                continue;
            const engine::Vec3 p = o->transform().Position();
            EXPECT_FLOAT_EQ(p.x, 104);
            // Accepts any of the three lanes; the test does not demand that all of them turn up in
            // the twelve rounds.
            EXPECT_TRUE(p.y == -14 || p.y == -24 || p.y == -35) << p.y;
            EXPECT_FLOAT_EQ(p.z, 0);
            // Returning the copy lets two copies of each tag serve all the rounds.
            o->SetActive(false);
        }
    }
}

TEST_F(SpawnerTest, CountdownCarriesTheOvershoot) {
    Build({"NPC10"});
    spawner->draws = {0.5f};
    spawner->npcSpawnTimer = 0.01f;
    w.Frames(1);
    EXPECT_EQ(spawner->used, 1u);
    // The period is added to what is left and does not replace it: 0.01 - 1/60 + 5 is about
    // 4.9933, so late frames do not make the spawns drift.
    EXPECT_NEAR(spawner->npcSpawnTimer, 5 + 0.01 - runtest::kFrame, 1e-5);
}

TEST_F(SpawnerTest, FrameLongerThanAPeriodSpawnsOnceAndAgainNextFrame) {
    Build({"NPC10", "NPC00"});
    spawner->draws = {0.5f, 0.1f, 0.5f};
    // Set after Build, since the spawner's start would have put it back to 5.
    spawner->npcSpawnTimerMax = 0.1f;
    spawner->npcSpawnTimer = 0.05f;
    w.scene.clock().SetFixedDelta(1.0 / 3);
    w.Frames(1);
    EXPECT_EQ(spawner->used, 1u);
    // 0.05 - 1/3 + 0.1 is about -0.183. A frame adds the period once at most, so the debt stays
    // and the next short frame spawns again.
    EXPECT_LT(spawner->npcSpawnTimer, 0);
    w.scene.clock().SetFixedDelta(runtest::kFrame);
    w.Frames(1);
    EXPECT_EQ(spawner->used, 2u);
    EXPECT_EQ(CountOnStreet("NPC10"), 1);
    EXPECT_EQ(CountOnStreet("NPC00"), 1);
}

TEST_F(SpawnerTest, ScootersComeEveryPeriodWithTheCurrentTag) {
    Build({"Scooter", "Incosat"});
    spawner->ScooterSpawnTimer = 0;
    w.Frames(1);
    EXPECT_EQ(CountOnStreet("Scooter"), 1);
    // The first spawn leaves about 2.983 seconds, so the three seconds below contain exactly one
    // more.
    EXPECT_NEAR(spawner->ScooterSpawnTimer, 3 - runtest::kFrame, 1e-5);
    // The tag is read at each spawn, so the change takes effect from the next scooter without a
    // restart.
    spawner->Scooter = "Incosat";
    w.Seconds(3);
    EXPECT_EQ(CountOnStreet("Incosat"), 1);
    EXPECT_EQ(CountOnStreet("Scooter"), 1);
}

TEST_F(SpawnerTest, DisabledScootersHoldTheirCountdown) {
    Build({"Scooter"});
    spawner->disableScooter = true;
    spawner->ScooterSpawnTimer = 1.5f;
    w.Seconds(5);
    // Five seconds would have ended this countdown more than once; disabled, it neither runs nor
    // resets.
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimer, 1.5f);
    EXPECT_TRUE(OnStreet().empty());
    spawner->disableScooter = false;
    // 1.45 seconds leaves 0.05 of the held 1.5, so nothing comes yet; the next 0.1 seconds crosses
    // zero.
    w.Seconds(1.45);
    EXPECT_TRUE(OnStreet().empty());
    w.Seconds(0.1);
    EXPECT_EQ(CountOnStreet("Scooter"), 1);
}

TEST_F(SpawnerTest, FrozenWorldHoldsBothCountdowns) {
    Build({"Scooter", "NPC10"});
    spawner->npcSpawnTimer = 0.5f;
    spawner->ScooterSpawnTimer = 0.5f;
    w.hub->freeze = true;
    // Four times as long as either countdown, so one that kept running would have spawned. The
    // unused script shows that no draw was made either.
    w.Seconds(2);
    EXPECT_FLOAT_EQ(spawner->npcSpawnTimer, 0.5f);
    EXPECT_FLOAT_EQ(spawner->ScooterSpawnTimer, 0.5f);
    EXPECT_EQ(spawner->used, 0u);
    EXPECT_TRUE(OnStreet().empty());
}

}  // namespace
