#include <gtest/gtest.h>

#include "core/HubWorld.h"
#include "meta/SimpleTimer.h"

using testworld::HubWorld;
using testworld::Listener;

namespace {

constexpr int kSecond = 60;  // frames

// The timer's routine starts in frame 1 and resumes every 60 frames after that; a run started by a
// swipe right after frame 1 begins its countdown at frame kCountdown, the next one-second boundary
// (the idle second under way at the swipe is counted first).
constexpr int kCountdown = 1 + kSecond;

struct TimerWorld : HubWorld {
    Listener stops;
    explicit TimerWorld(int energy = 4, int timeRemaining = 20) {
        hub->energy = energy;
        timer->timeRemaining = timeRemaining;
        Frames(1);
        hub->onMovementStop.Subscribe<&Listener::Hit>(&stops);
        log.Clear();
    }
    // A forward swipe: one unit spent, the run starts (no route, camera or hero in this world).
    void Swipe() { hub->HandleFingerTap({120, 0}); }
    // Runs frames until the scene's frame counter reads `frame`.
    void At(int frame) { Frames(frame - static_cast<int>(scene.clock().frameCount())); }
};

TEST(SimpleTimer, ARunFromAFullGaugeLastsFourUnitsAndEndsAtZeroThroughResetTimer) {
    TimerWorld w;
    w.Swipe();
    EXPECT_EQ(w.hub->energy, 3);
    EXPECT_TRUE(w.hub->movement);
    EXPECT_TRUE(w.hub->timerActive);
    EXPECT_EQ(w.circle->FillAmount(), 1.0f);

    const int unit = 20 * kSecond;
    w.At(kCountdown + kSecond);
    EXPECT_NEAR(w.circle->FillAmount(), 0.95f, 1e-5);
    w.At(kCountdown + unit - 1);
    EXPECT_EQ(w.hub->energy, 3);
    w.At(kCountdown + unit);
    EXPECT_EQ(w.hub->energy, 2);
    EXPECT_EQ(w.circle->FillAmount(), 1.0f);
    EXPECT_TRUE(w.log.Contains("Removing enrgy"));

    w.At(kCountdown + 3 * unit);
    EXPECT_EQ(w.hub->energy, 0);
    EXPECT_TRUE(w.hub->movement);  // the unit taken at 0 still has its time to run
    w.At(kCountdown + 4 * unit - 1);
    EXPECT_TRUE(w.hub->movement);
    EXPECT_EQ(w.stops.count, 0);
    w.At(kCountdown + 4 * unit);
    EXPECT_EQ(w.hub->energy, 0);
    EXPECT_FALSE(w.hub->movement);
    EXPECT_FALSE(w.hub->timerActive);
    EXPECT_EQ(w.circle->FillAmount(), 0.0f);
    EXPECT_EQ(w.stops.count, 1);
    EXPECT_EQ(w.log.Count("Removing enrgy"), 4);
}

TEST(SimpleTimer, IdleSecondsRegenerateAUnitEveryRestoreTime) {
    TimerWorld w(1);
    w.hub->EnergyTimeRestore = 3;
    w.At(1 + 3 * kSecond - 1);
    EXPECT_EQ(w.hub->energy, 1);
    w.At(1 + 3 * kSecond);
    EXPECT_EQ(w.hub->energy, 2);
    EXPECT_TRUE(w.icons[1]->ActiveSelf());
    EXPECT_TRUE(w.log.Contains("energy 2"));
    w.At(1 + 6 * kSecond);
    EXPECT_EQ(w.hub->energy, 3);
    w.At(1 + 12 * kSecond);
    EXPECT_EQ(w.hub->energy, 4);
    EXPECT_EQ(w.log.Count("energy 4"), 2);  // a full gauge still logs its regeneration
}

TEST(SimpleTimer, ARestoreTimeOfZeroOrLessNeverRegenerates) {
    for (int restore : {0, -1}) {
        SCOPED_TRACE(restore);
        TimerWorld w(1);
        w.hub->EnergyTimeRestore = restore;
        w.Frames(10 * kSecond);
        EXPECT_EQ(w.hub->energy, 1);
    }
}

TEST(SimpleTimer, TheIdleCounterKeepsItsCountAcrossARun) {
    TimerWorld w(2, 1);
    w.hub->EnergyTimeRestore = 3;
    w.At(1 + kSecond);  // one idle second counted
    w.Swipe();          // energy 1; the second under way is idle too: the count is 2
    w.At(1 + 2 * kSecond);
    EXPECT_TRUE(w.hub->timerActive);
    w.At(1 + 3 * kSecond);  // the unit taken at 1 s
    w.At(1 + 4 * kSecond);  // and the one taken at 0 ends the run
    EXPECT_FALSE(w.hub->timerActive);
    EXPECT_EQ(w.hub->energy, 0);
    w.At(1 + 5 * kSecond);  // the third idle second regenerates
    EXPECT_EQ(w.hub->energy, 1);
}

TEST(SimpleTimer, AFrozenWorldHoldsTheCountdown) {
    TimerWorld w(4, 10);
    w.Swipe();
    w.At(kCountdown + 5 * kSecond);
    EXPECT_NEAR(w.circle->FillAmount(), 0.5f, 1e-5);
    w.hub->freeze = true;
    w.At(kCountdown + 6 * kSecond);  // the second under way still ends
    const float held = w.circle->FillAmount();
    EXPECT_NEAR(held, 0.4f, 1e-5);
    w.At(kCountdown + 26 * kSecond);
    EXPECT_EQ(w.circle->FillAmount(), held);
    EXPECT_EQ(w.hub->energy, 3);
    w.hub->freeze = false;
    // One more second of the held loop, then the four steps left.
    w.At(kCountdown + 31 * kSecond - 1);
    EXPECT_EQ(w.hub->energy, 3);
    w.At(kCountdown + 31 * kSecond);
    EXPECT_EQ(w.hub->energy, 2);
}

TEST(SimpleTimer, RaisingTheUnitLengthMidCountdownKeepsItsLengthButShrinksTheSteps) {
    TimerWorld w(4, 4);
    w.Swipe();
    w.At(kCountdown + kSecond);
    EXPECT_NEAR(w.circle->FillAmount(), 0.75f, 1e-5);
    w.timer->timeRemaining = 5;  // a purchase in the menu
    w.At(kCountdown + 3 * kSecond);
    EXPECT_NEAR(w.circle->FillAmount(), 0.35f, 1e-5);  // not the 0.25 of the old steps
    w.At(kCountdown + 4 * kSecond - 1);
    EXPECT_EQ(w.hub->energy, 3);
    w.At(kCountdown + 4 * kSecond);  // the unit ends after its four seconds all the same
    EXPECT_EQ(w.hub->energy, 2);
}

TEST(SimpleTimer, DepleteEnergyAtOneGoesOnAtZeroEndsTheRun) {
    TimerWorld w(2);
    w.Swipe();
    EXPECT_EQ(w.hub->energy, 1);
    w.timer->DepleteEnergy();
    EXPECT_EQ(w.hub->energy, 0);
    EXPECT_TRUE(w.hub->movement);
    EXPECT_EQ(w.stops.count, 0);
    w.timer->DepleteEnergy();
    EXPECT_EQ(w.hub->energy, 0);
    EXPECT_FALSE(w.hub->movement);
    EXPECT_FALSE(w.hub->timerActive);
    EXPECT_EQ(w.stops.count, 1);
    EXPECT_EQ(w.log.Count("Removing enrgy"), 2);
}

TEST(SimpleTimer, TheRunStartHandlerIgnoresARunAlreadyUnderWay) {
    TimerWorld w;
    w.hub->movement = true;
    w.circle->SetFillAmount(0.3f);
    w.hub->AfterFallStart();
    EXPECT_FALSE(w.hub->timerActive);
    EXPECT_EQ(w.circle->FillAmount(), 0.3f);
}

TEST(SimpleTimer, TheHeroFallLeavesTheCountdownRunningUntilResetTimer) {
    TimerWorld w(4, 2);
    w.Swipe();
    w.hub->movement = false;  // what the fall does: the run is over for everyone but the timer
    w.hub->MovementStop();
    w.At(kCountdown + 2 * kSecond);
    EXPECT_EQ(w.hub->energy, 2);  // energy keeps draining while he lies there
    w.timer->ResetTimer();
    EXPECT_FALSE(w.hub->timerActive);
    w.Frames(10 * kSecond);
    EXPECT_EQ(w.hub->energy, 2);
}

}  // namespace
