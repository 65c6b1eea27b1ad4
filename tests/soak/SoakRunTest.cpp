// The bot plays a short stretch of the real game over several lives, the kill test kills a few
// children during their saves, and both hold every rule; the same seed plays the same game.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/TempDir.h"
#include "tools/soak/KillTest.h"
#include "tools/soak/Soak.h"

namespace {

using testing_support::TempDir;

soak::SoakOptions Options(const TempDir& dir, uint64_t seed, double seconds) {
    soak::SoakOptions o;
    o.seed = seed;
    o.seconds = seconds;
    o.meanLifeSeconds = 25;  // several starts, quits and kills in a short run
    o.dataDir = dir / "data";
    o.failuresDir = dir / "failures";
    return o;
}

TEST(SoakRun, TheBotPlaysSeveralLivesAndEveryRuleHolds) {
    TempDir dir;
    const soak::SoakReport r = soak::RunSoak(Options(dir, 3, 120));
    ASSERT_FALSE(r.failure.has_value())
        << r.failure->invariant << ": " << r.failure->detail << " (" << r.failureFolder << ")";
    EXPECT_EQ(r.frames, 120u * 60u);
    EXPECT_GE(r.lives, 2);
    // Every life but the last was quit or killed; the last may end with the run.
    EXPECT_GE(r.quits + r.kills, r.lives - 1);
    EXPECT_LE(r.quits + r.kills, r.lives);
    EXPECT_GE(r.quits, 1);
    EXPECT_GE(r.kills, 1);
    EXPECT_GE(r.savesChecked, 1);
    EXPECT_EQ(r.restoresChecked, r.lives);
    // It found the street and the windows on its own: runs, lanes and at least one button.
    EXPECT_GT(r.actions.count("swipe right"), 0u);
    bool pressedAButton = false;
    for (const auto& [what, n] : r.actions)
        pressedAButton |= what.rfind("button ", 0) == 0 && n > 0;
    EXPECT_TRUE(pressedAButton);
}

TEST(SoakRun, TheSameSeedPlaysTheSameGame) {
    TempDir a, b;
    const soak::SoakReport x = soak::RunSoak(Options(a, 8, 40));
    const soak::SoakReport y = soak::RunSoak(Options(b, 8, 40));
    EXPECT_EQ(x.actions, y.actions);
    EXPECT_EQ(x.lives, y.lives);
    EXPECT_EQ(x.savesChecked, y.savesChecked);
    const soak::SoakReport z = soak::RunSoak(Options(b, 9, 40));
    EXPECT_NE(x.actions, z.actions);
}

TEST(SoakRun, KilledDuringItsSavesTheGameNeverLosesOne) {
    TempDir dir;
    soak::KillTestOptions o;
    o.kills = 6;
    o.seed = 7;  // its first round kills the game before its first save: no file yet is no loss
    o.dataDir = dir / "kill";
    const soak::KillTestReport r = soak::RunKillTest(o);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.kills, 6);
    EXPECT_GT(r.savesFinished, 0);
}

}  // namespace
