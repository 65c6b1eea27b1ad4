/*
 * Checks that the hub's fade calls drive a canvas group's alpha between 0 and 0.5 over one second
 * of game time. The component gets its group while the scene is built, and one frame runs before
 * the hub is called.
 */
#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "run/FadeIn.h"
#include "run/RunWorld.h"

namespace {

using runtest::RunWorld;

class FadeInTest : public ::testing::Test {
protected:
    RunWorld w;
    engine::CanvasGroup* overlay = nullptr;

    void SetUp() override {
        w.Build([&] {
            engine::GameObject& o = w.Object("Dim");
            overlay = &o.AddComponent<engine::CanvasGroup>();
            overlay->alpha = 0;
            o.AddComponent<FadeIn>().CanvAlpha = overlay;
        });
        w.Frames(1);
    }
};

TEST_F(FadeInTest, WindowOpeningDimsToHalfAndClosingClearsOverASecond) {
    w.hub->BargainStart();  // raises onFadeIn after onBargainStart
    w.Seconds(0.5);
    // Half-way through, OutQuad has covered 1 - (1 - 0.5)^2 = 0.75 of the distance, so alpha is
    // 0.375.
    EXPECT_NEAR(overlay->alpha, 0.5f * 0.75f, 1e-4) << "the library's default easing, OutQuad";
    w.Seconds(0.5);
    EXPECT_FLOAT_EQ(overlay->alpha, 0.5f);
    w.hub->FadeOut();
    w.Seconds(1);
    EXPECT_FLOAT_EQ(overlay->alpha, 0);
}

TEST_F(FadeInTest, FadeStandsStillWhileTheGameIsPaused) {
    w.hub->FadeIn();
    // Stopped after the fade is requested, so the two seconds count for nothing and the fade still
    // needs its full second afterwards.
    w.scene.clock().SetTimeScale(0);
    w.Seconds(2);
    EXPECT_FLOAT_EQ(overlay->alpha, 0);
    w.scene.clock().SetTimeScale(1);
    w.Seconds(1);
    EXPECT_FLOAT_EQ(overlay->alpha, 0.5f);
}

}  // namespace
