/*
 * Runs the coin spawner with a real pool and ground layer, to show when its countdown advances and
 * where the coins appear. The fixture builds the scene and runs one frame, so the spawner's Start
 * has set the period before a test overrides it. A test may then start a run or freeze the world,
 * and it judges the result by the countdown and the pool's active objects.
 */
#include <gtest/gtest.h>

#include "run/Coin.h"
#include "run/CoinSpawner.h"
#include "run/ObjectPooler.h"
#include "run/ParalaxFrontCity.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

// The street's coins: a pool of coins that may grow, the coin spawner, and the ground layer whose
// scrolling the coins follow.
class CoinStreet : public ::testing::Test {
protected:
    RunWorld w;
    engine::Sprite groundSprite{"street/ground.svg", {100, 20}};
    ObjectPooler* pool = nullptr;
    CoinSpawner* spawner = nullptr;
    ParalaxFrontCity* ground = nullptr;

    void SetUp() override {
        w.Build([&] {
            pool = &w.Object("Pool").AddComponent<ObjectPooler>();
            engine::Template coin{"Coin", [](engine::Scene& s) -> engine::GameObject& {
                                      engine::GameObject& o = s.CreateObject("Coin");
                                      o.AddComponent<Coin>();
                                      return o;
                                  }};
            pool->itemsToPool.push_back({coin, "Coin", true, 4});
            spawner = &w.Object("Coins").AddComponent<CoinSpawner>();
            spawner->coinSpawnTimer = 0;
            engine::GameObject& g = w.Object("Ground", {0, -40, 0});
            g.AddComponent<engine::SpriteRenderer>(&groundSprite);
            ground = &g.AddComponent<ParalaxFrontCity>();
            ground->trans = &g.transform();
            w.hub->paralaxGround = ground;
        });
        w.Frames(1);
    }

    int CoinsOut() const {
        int n = 0;
        // A coin on the street is an active pooled object, and each adds 1 to the sum. Get() is
        // dereferenced directly, so the pooled objects must still be alive.
        for (const engine::ObjectRef& r : pool->pooledObjects)
            n += r.Get()->ActiveSelf();
        return n;
    }
};

TEST_F(CoinStreet, StartSetsThePeriodToSeven) {
    EXPECT_FLOAT_EQ(spawner->coinSpawnTimerMax, 7);
}

TEST_F(CoinStreet, NoCoinOutsideARunAndTheCountdownWaits) {
    // The countdown is already past zero, so a spawner that worked outside a run would act on the
    // first frame.
    spawner->coinSpawnTimer = -1;
    w.Seconds(3);
    EXPECT_FLOAT_EQ(spawner->coinSpawnTimer, -1);
    EXPECT_EQ(CoinsOut(), 0);
}

TEST_F(CoinStreet, DuringARunAboutEveryOtherPeriodBringsACoinInALane) {
    w.StartRun();
    // Set after the setup frame, since Start would overwrite it with 7. If about half of the
    // hundred periods bring a coin, some 50 are expected, and the limits of 30 and 70 leave room
    // for chance.
    spawner->coinSpawnTimerMax = 0.1f;
    w.Seconds(10);  // a hundred periods; the first coins are still far from their bound
    const int out = CoinsOut();
    EXPECT_GT(out, 30);
    EXPECT_LT(out, 70);
    for (const engine::ObjectRef& r : pool->pooledObjects) {
        if (!r.Get()->ActiveSelf())
            continue;
        const engine::Vec3 p = r.Get()->transform().Position();
        EXPECT_LE(p.x, 100);
        // The lane heights are compared exactly, so following the ground may change x but must
        // leave y untouched.
        EXPECT_TRUE(p.y == -24 || p.y == -34 || p.y == -45) << p.y;
        EXPECT_FLOAT_EQ(p.z, 0);
    }
}

TEST_F(CoinStreet, FrozenWorldHoldsTheCountdown) {
    w.StartRun();
    // The two seconds below would use up this half second several times over if the freeze did not
    // hold it.
    spawner->coinSpawnTimer = 0.5f;
    w.hub->freeze = true;
    w.Seconds(2);
    EXPECT_FLOAT_EQ(spawner->coinSpawnTimer, 0.5f);
    EXPECT_EQ(CoinsOut(), 0);
}

}  // namespace
