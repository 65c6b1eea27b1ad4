/*
 * Tests a scooter's speed, its subscription to run events, its return to the pool and its stop
 * animation. Place imitates pooling: it builds the scooter parked and inactive, then moves it and
 * activates it, since the x at activation decides whether it hears of runs. The tests then drive
 * the hub and compare x after whole seconds.
 */
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "run/RunWorld.h"
#include "run/Scooter.h"

namespace {

using runtest::RunWorld;

class ScooterTest : public ::testing::Test {
protected:
    RunWorld w;

    // A scooter made parked (as the pool makes it) and then put on the street.
    Scooter& Place(float fullSpeed, engine::Vec3 at = {104, -14, 0}, bool withAnimator = true) {
        Scooter* s = nullptr;
        w.Build([&] {
            engine::GameObject& o = w.Object("Scooter", {-100, 0, 0});
            s = &o.AddComponent<Scooter>();
            s->fullSpeed = fullSpeed;
            if (withAnimator) {
                s->anim = &o.AddComponent<engine::Animator>();
                s->anim->AddBool("NPCStop").AddState("Ride", engine::AnimationClip({"ride"}));
            }
            // Deactivated inside the build scope, so the activation that counts is the later one,
            // with the scooter already on the street.
            o.SetActive(false);
        });
        s->transform().SetPosition(at);
        s->gameObject().SetActive(true);
        w.Frames(1);
        // The frame above has already moved the scooter, so it is put back to make the distances
        // in the tests start exactly at the given place.
        s->transform().SetPosition(at);
        return *s;
    }
    static float X(Scooter& s) { return s.transform().Position().x; }
};

TEST_F(ScooterTest, RidesAtFullSpeedDuringARunAndTwentyFiveSlowerOtherwise) {
    struct Case {
        float fullSpeed;
        float idleShift, runShift;  // per second, to the right
    };
    // Outside a run the shift is 25 less the full speed: -35 for 60, 0 for 25, and +5 for 20,
    // which drifts to the right. For 60 the x goes 104, 69, 9; for 20 it goes 104, 109, 89.
    const Case cases[] = {{60, -35, -60}, {25, 0, -25}, {20, +5, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullSpeed);
        Scooter& s = Place(c.fullSpeed);
        w.Seconds(1);
        EXPECT_NEAR(X(s), 104 + c.idleShift, 1e-3);
        w.StartRun();
        w.Seconds(1);
        EXPECT_NEAR(X(s), 104 + c.idleShift + c.runShift, 1e-3);
        // The run ends here so that the next scooter is placed with no run on and starts at its
        // idle pace.
        w.StopRun();
        s.gameObject().SetActive(false);
    }
}

TEST_F(ScooterTest, PastTheLeftBoundItReturnsToThePoolAndStopsListening) {
    Scooter& s = Place(60);
    // Shows that the scooter did subscribe, which gives the zero counts below their meaning.
    EXPECT_EQ(w.hub->onMovementStart.Count(), 1u);
    s.transform().SetPosition({-130.5f, -14, 0});
    w.Frames(1);
    EXPECT_FALSE(s.gameObject().ActiveSelf());
    // The scooter is deactivated without taking another step.
    EXPECT_FLOAT_EQ(X(s), -130.5f);
    EXPECT_EQ(w.hub->onMovementStart.Count(), 0u);
    EXPECT_EQ(w.hub->onMovementStop.Count(), 0u);
}

TEST_F(ScooterTest, PlacedAtZeroOrLessNeverHearsOfRuns) {
    Scooter& s = Place(60, {-5, -14, 0});
    EXPECT_EQ(w.hub->onMovementStart.Count(), 0u);
    w.StartRun();
    w.Seconds(1);
    // From -5 the idle pace of 35 leads to -40; at full speed it would be -65.
    EXPECT_NEAR(X(s), -40, 1e-3);
}

TEST_F(ScooterTest, FreezeAndBargainDriveTheStopAnimation) {
    Scooter& s = Place(60);
    auto stopped = [&] {
        return s.anim->GetBool("NPCStop");
    };
    w.hub->freeze = true;
    w.hub->Freeze();
    EXPECT_FALSE(stopped()) << "the freeze pair is the other way round from the pedestrians'";
    // From here on each raise turns over the value left by the one before, so a handler that did
    // nothing would fail its check.
    w.hub->UnFreeze();
    EXPECT_TRUE(stopped());
    w.hub->BargainStop();
    EXPECT_FALSE(stopped());
    w.hub->BargainStart();
    EXPECT_TRUE(stopped());
    const float x = X(s);
    w.Seconds(1);
    EXPECT_FLOAT_EQ(X(s), x) << "frozen: stays where it is";
}

TEST_F(ScooterTest, ScooterWithoutAnAnimatorStillRides) {
    Scooter& s = Place(60, {104, -14, 0}, false);
    // Both handlers run with no animator set and must cope with that. The second also lifts the
    // hold, so the scooter then covers its usual 35, from 104 to 69.
    w.hub->BargainStart();
    w.hub->BargainStop();
    w.Seconds(1);
    EXPECT_NEAR(X(s), 69, 1e-3);
}

}  // namespace
