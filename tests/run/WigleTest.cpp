#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "platform/RoutineScheduler.h"
#include "platform/Tween.h"
#include "run/RunWorld.h"
#include "run/Wigle.h"

namespace {

using runtest::RunWorld;

class WigleTest : public ::testing::Test {
protected:
    RunWorld w;
    Wigle* bob = nullptr;

    void SetUp() override {
        w.Build([&] { bob = &w.Object("Sign", {5, 5, 5}).AddComponent<Wigle>(); });
        w.Frames(1);
    }
    float Y() const { return bob->transform().Position().y; }
    // The chain has nothing pending: no bobbing tween and no pause.
    bool Stopped() {
        return w.scene.tweens().ActiveCount(bob->gameObject()) == 0 && w.scene.routines().Count() == 0;
    }
    // Runs the given time and returns the heights where a step ended (a bob lands exactly on one).
    std::set<int> Heights(double seconds) {
        std::set<int> seen;
        const int steps = static_cast<int>(seconds / runtest::kFrame);
        for (int k = 0; k < steps; ++k) {
            w.Frames(1);
            EXPECT_GE(Y(), -44.001f);
            EXPECT_LE(Y(), -3.999f);
            EXPECT_GE(bob->Zone(), -2);
            EXPECT_LE(bob->Zone(), 0);
            if (std::abs(Y() - std::round(Y())) < 1e-4f)
                seen.insert(static_cast<int>(std::lround(Y())));
        }
        return seen;
    }
};

TEST_F(WigleTest, EnablingPutsItAtItsHomeAndItWandersBetweenThreeHeights) {
    EXPECT_FLOAT_EQ(bob->transform().Position().x, 104);
    EXPECT_EQ(bob->Zone(), 0);
    const std::set<int> seen = Heights(40);
    EXPECT_EQ(seen, (std::set<int>{-24, -34, -44}));
    EXPECT_FLOAT_EQ(bob->transform().Position().x, 104);
    EXPECT_FLOAT_EQ(bob->transform().Position().z, 0);
}

TEST_F(WigleTest, FreezeStopsTheChainAndOnlyAnUnfreezeRestartsIt) {
    w.Seconds(2.5);
    w.hub->BargainStart();  // sets freeze before raising: the Move it triggers does nothing
    w.Seconds(2.1);         // the running tween or pause finishes; the next Move stops the chain
    ASSERT_TRUE(Stopped());
    const float y = Y();
    w.hub->BargainStop();  // raises onBargainStop, which the object does not hear
    w.Seconds(3);
    EXPECT_TRUE(Stopped());
    EXPECT_FLOAT_EQ(Y(), y);

    w.hub->UnFreeze();
    EXPECT_FALSE(Stopped());
    w.Seconds(10);
    EXPECT_FALSE(Stopped());
}

TEST_F(WigleTest, BlockedInputStopsTheChainToo) {
    w.hub->blockInput = true;
    w.Seconds(2.1);
    EXPECT_TRUE(Stopped());
    w.hub->blockInput = false;
    w.hub->UnFreeze();
    EXPECT_FALSE(Stopped());
}

TEST_F(WigleTest, DisablingKillsTheBobAndReEnablingKeepsTheZone) {
    // Wait for a rest at the bottom step.
    int guard = 0;
    while (!(bob->Zone() == -2 && w.scene.tweens().ActiveCount(bob->gameObject()) == 0) && guard++ < 6000)
        w.Frames(1);
    ASSERT_EQ(bob->Zone(), -2);
    bob->gameObject().SetActive(false);
    EXPECT_EQ(w.scene.tweens().ActiveCount(bob->gameObject()), 0);
    bob->gameObject().SetActive(true);
    EXPECT_EQ(bob->transform().Position(), (engine::Vec3{104, -24, 0}));
    EXPECT_EQ(bob->Zone(), -2);
    const std::set<int> seen = Heights(40);
    EXPECT_EQ(seen, (std::set<int>{-24, -14, -4})) << "the three heights move up with it";
}

TEST_F(WigleTest, DisablingMidBobLeavesItWhereItWas) {
    int guard = 0;
    while (w.scene.tweens().ActiveCount(bob->gameObject()) == 0 && guard++ < 600)
        w.Frames(1);
    w.Frames(20);
    bob->gameObject().SetActive(false);
    const float y = Y();
    EXPECT_NE(std::fmod(std::abs(y), 10.0f), 4.0f) << "caught between two steps";
    w.Seconds(2);
    EXPECT_FLOAT_EQ(Y(), y) << "the tween was killed, not completed";
}

}  // namespace
