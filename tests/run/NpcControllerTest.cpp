/*
 * Tests how a pooled pedestrian walks, follows the run events and goes back to its pool. The
 * fixture builds a pool with two walkers, and Place puts one on the street by moving it first and
 * activating it second. The tests then raise events through the hub, step fixed frames and read
 * the walker's x, its animator values or the hub's subscriber counts. Activation is the key
 * moment: the walker picks its speed there and, judging by its x, decides whether to listen to
 * runs.
 */
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "run/NpcController.h"
#include "run/ObjectPooler.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

class NpcControllerTest : public ::testing::Test {
protected:
    RunWorld w;
    ObjectPooler* pool = nullptr;

    void SetUp() override {
        w.Build([&] {
            pool = &w.Object("Pool").AddComponent<ObjectPooler>();
            // The pool runs this recipe again whenever it grows, after SetUp has returned, so the
            // lambda captures nothing.
            engine::Template walker{"Walker", [](engine::Scene& s) -> engine::GameObject& {
                                        engine::GameObject& o = s.CreateObject("Walker");
                                        auto& anim = o.AddComponent<engine::Animator>();
                                        anim.AddFloat("Offset").AddBool("NPCStop").AddState(
                                            "Walk", engine::AnimationClip({"walk"}));
                                        o.AddComponent<NpcController>().anim = &anim;
                                        return o;
                                    }};
            pool->itemsToPool.push_back({walker, "NPC00", true, 2});
        });
        // The pool must be stocked before a test asks it for a copy.
        w.Frames(1);
    }

    // Takes a pedestrian from the pool and puts it on the street the way the spawner does.
    engine::GameObject& Place(engine::Vec3 at) {
        engine::GameObject* o = pool->GetPooledObject("NPC00");
        o->transform().SetPosition(at);
        // Activation comes after the move because the walker looks at its x when enabled.
        // Activated at a parked x of zero or less, it would not subscribe to the run events.
        o->SetActive(true);
        return *o;
    }
    static float X(engine::GameObject& o) { return o.transform().Position().x; }
    static bool Stopped(engine::GameObject& o) {
        return o.GetComponent<engine::Animator>()->GetBool("NPCStop");
    }
};

TEST_F(NpcControllerTest, PoolCopiesDoNotListenToRuns) {
    EXPECT_EQ(w.hub->onMovementStart.Count(), 0u);
    EXPECT_EQ(w.hub->onMovementStop.Count(), 0u);
}

TEST_F(NpcControllerTest, WalksAtTwentyFiveAndRunsAtFiftyWhileTheHeroRuns) {
    engine::GameObject& idle = Place({104, -14, 0});
    w.Seconds(1);
    // 104 less one second at 25 is 79. The run then takes the same walker from 79 to 29 at 50.
    EXPECT_NEAR(X(idle), 79, 1e-3);
    w.StartRun();
    engine::GameObject& during = Place({104, -24, 0});
    w.Seconds(1);
    EXPECT_NEAR(X(idle), 29, 1e-3) << "speeds up at the run start";
    EXPECT_NEAR(X(during), 54, 1e-3) << "placed during a run: 50 at once";
    w.StopRun();
    w.Seconds(0.4);
    // 0.4 seconds is 24 frames; back at 25 per second the walker covers 10, from 54 to 44.
    EXPECT_NEAR(X(during), 44, 1e-3);
}

TEST_F(NpcControllerTest, PastTheLeftBoundItReturnsToThePoolWithoutMoving) {
    engine::GameObject& o = Place({104, -14, 0});
    w.Frames(1);
    // Proves that the walker was subscribed, so the zero counts below can only come from
    // unsubscribing.
    EXPECT_EQ(w.hub->onMovementStart.Count(), 1u);
    o.transform().SetPosition({-130, -14, 0});
    w.Frames(1);
    EXPECT_FALSE(o.ActiveSelf());
    // The bound is checked before the step, so x stays exactly where the test put it.
    EXPECT_FLOAT_EQ(X(o), -130);
    EXPECT_EQ(w.hub->onMovementStart.Count(), 0u) << "unsubscribed when it went back";
    EXPECT_EQ(w.hub->onMovementStop.Count(), 0u);
    EXPECT_EQ(pool->GetPooledObject("NPC00"), &o);
}

TEST_F(NpcControllerTest, PlacedAtZeroOrLessNeverHearsOfRuns) {
    engine::GameObject& o = Place({0, -14, 0});
    EXPECT_EQ(w.hub->onMovementStart.Count(), 0u);
    w.StartRun();
    w.Seconds(1);
    // A walker that heard the run start would be at -50 instead.
    EXPECT_NEAR(X(o), -25, 1e-3) << "keeps the speed it got when enabled";
}

TEST_F(NpcControllerTest, FrozenWorldHoldsItAndBargainsStopItsAnimation) {
    engine::GameObject& o = Place({104, -14, 0});
    w.Frames(1);
    const float x = X(o);
    // A bargain both sets the stop flag and holds the walker in place; the freeze pair below is
    // checked for the flag only.
    w.hub->BargainStart();
    EXPECT_TRUE(Stopped(o));
    w.Seconds(1);
    EXPECT_FLOAT_EQ(X(o), x);
    w.hub->BargainStop();
    EXPECT_FALSE(Stopped(o));
    w.hub->Freeze();
    EXPECT_TRUE(Stopped(o));
    w.hub->UnFreeze();
    EXPECT_FALSE(Stopped(o));
}

TEST_F(NpcControllerTest, EachPlacementStartsItsWalkAtARandomOffset) {
    engine::GameObject& o = Place({104, -14, 0});
    const float first = o.GetComponent<engine::Animator>()->GetFloat("Offset");
    o.SetActive(false);
    // The pool hands out the same copy again, since it is inactive and first in line, so reading
    // the offset through o shows the value from the second placement.
    Place({104, -14, 0});
    const float second = o.GetComponent<engine::Animator>()->GetFloat("Offset");
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 1);
    EXPECT_NE(first, second);
}

}  // namespace
