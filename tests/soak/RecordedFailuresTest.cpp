// Faults the soak bot found, kept as the lives it recorded (failures/<name>/: start.json,
// life.replay and data/) and run again with every check, beside a short test of each fault's cause.
// A recorded life is random play: once the game changes elsewhere it may no longer walk into its
// fault, so the SoakFaults tests below are what pins each cause; the lives stay as long runs of
// play that must keep every rule.
//
//   paused-popup-dim     the game paused while the not-enough-energy pop-up was closing: its dim
//                        stayed, still catching every press, over the pause control
//   paused-swipe-popup   a forward swipe without energy during a pause opened that pop-up, which
//                        cannot grow while the game stands still, behind an invisible dim that caught
//                        every press, the pause control's included
#include <string>

#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "meta/ZarbopPopUp.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "scene/GameWorld.h"
#include "tools/soak/Soak.h"

namespace {

constexpr float kPauseX = 44, kPauseY = 45;  // the pause control, canvas units from the top left

std::string Folder(const char* name) {
    return std::string(HS_SOURCE_DIR) + "/tests/soak/failures/" + name;
}

class RecordedFailure : public testing::TestWithParam<const char*> {};

TEST_P(RecordedFailure, RunsAgainWithEveryRuleHolding) {
    const soak::ReproduceResult r = soak::Reproduce(Folder(GetParam()));
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.failure.has_value()) << r.failure->invariant << ": " << r.failure->detail;
    EXPECT_GT(r.frames, 3000u);
}

INSTANTIATE_TEST_SUITE_P(Soak, RecordedFailure, testing::Values("paused-popup-dim", "paused-swipe-popup"));

bool Paused(gameworld::GameWorld& w) {
    return w.scene.clock().timeScale() == 0;
}

engine::GameObject* PopupBackground(gameworld::GameWorld& w) {
    return w.Find(ZarbopPopUp::kBackgroundName);
}

TEST(SoakFaults, APausedStreetIgnoresSwipes) {
    gameworld::GameWorld w;
    ASSERT_TRUE(w.built);
    w.Seconds(0.5);
    w.hub().energy = 0;
    w.scene.input().Tap(kPauseX, kPauseY);
    w.Frames(2);
    ASSERT_TRUE(Paused(w));
    w.SwipeRight();
    w.Frames(10);
    EXPECT_FALSE(w.hub().notEnougfEnerg);
    EXPECT_EQ(PopupBackground(w), nullptr);
    // Unpaused, the same swipe opens the pop-up as before.
    w.scene.input().Tap(kPauseX, kPauseY);
    w.Frames(2);
    ASSERT_FALSE(Paused(w));
    w.SwipeRight();
    w.Frames(2);
    EXPECT_TRUE(w.hub().notEnougfEnerg);

    // With energy, a paused swipe spends none and starts no run.
    gameworld::GameWorld v;
    v.Seconds(0.5);
    const int energy = v.hub().energy;
    v.scene.input().Tap(kPauseX, kPauseY);
    v.Frames(2);
    v.SwipeRight();
    v.Frames(10);
    EXPECT_EQ(v.hub().energy, energy);
    EXPECT_FALSE(v.hub().movement);
}

TEST(SoakFaults, APopUpClosingDuringAPauseLeavesThePauseControlReachable) {
    gameworld::GameWorld w;
    ASSERT_TRUE(w.built);
    w.Seconds(0.5);
    w.hub().energy = 0;
    w.SwipeRight();
    w.Seconds(1.0);
    ASSERT_NE(PopupBackground(w), nullptr);
    // While the pop-up is open its dim owns the screen.
    EXPECT_EQ(w.scene.input().Raycast(kPauseX, kPauseY).gameObject, PopupBackground(w));
    w.scene.input().Key(engine::InputSystem::KeyCode::Enter);  // its button: closing starts
    w.Frames(6);
    w.scene.input().Tap(kPauseX, kPauseY);
    w.Frames(2);
    ASSERT_TRUE(Paused(w));
    w.Seconds(2.0);
    ASSERT_NE(PopupBackground(w), nullptr);  // the pause holds the closing pop-up where it is
    w.scene.input().Tap(kPauseX, kPauseY);
    w.Frames(2);
    EXPECT_FALSE(Paused(w));
    w.Seconds(1.0);
    EXPECT_EQ(PopupBackground(w), nullptr);
    EXPECT_FALSE(w.hub().notEnougfEnerg);
}

}  // namespace
