#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/Ui.h"

namespace {

// Frames of 1/64 s add up exactly, so durations that are multiples of it end on a frame.
struct UiTweens : ::testing::Test {
    engine::Scene scene;
    engine::Canvas& canvas = engine::CreateCanvas(scene, "Canvas");
    UiTweens() { scene.clock().SetFixedDelta(1.0 / 64); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(1.0 / 64);
    }
};

TEST_F(UiTweens, CanvasGroupFadeStartsFromTheAlphaItFindsAndEndsExactly) {
    auto& overlay = engine::CreateUiObject(scene, "FadeIn", &canvas.transform());
    auto& group = overlay.gameObject().AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    engine::FadeCanvasGroup(group, 0.5f, 0.5f);
    group.alpha = 0.25f;  // read when the tween starts, not when it is made
    Frames(1);
    EXPECT_GT(group.alpha, 0.25f);
    EXPECT_LT(group.alpha, 0.5f);
    Frames(31);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
}

TEST_F(UiTweens, ImageFadeDrivesTheColourAlphaOnly) {
    auto& bg = engine::CreateUiObject(scene, "PopupBackground", &canvas.transform());
    auto& image = bg.gameObject().AddComponent<engine::Image>();
    image.color = {10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 0};
    bool done = false;
    engine::FadeImage(image, 1, 0.25f).OnComplete([&] { done = true; });
    Frames(15);
    EXPECT_FALSE(done);
    EXPECT_LT(image.color.a, 1);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(image.color.a, 1);
    EXPECT_FLOAT_EQ(image.color.r, 10 / 255.0f);
}

TEST_F(UiTweens, MaterialFloatTweensChainAndReachTheSharedMaterial) {
    engine::Material shared("hit");
    auto& screen = scene.CreateObject("hitScreen").AddComponent<engine::SpriteRenderer>();
    auto& other = scene.CreateObject("other").AddComponent<engine::SpriteRenderer>();
    screen.sharedMaterial = &shared;
    other.sharedMaterial = &shared;
    engine::Material& mat = screen.material();  // the overlay's own instance

    engine::TweenMaterialFloat(screen, engine::MaterialParam::kAlpha, 1, 0.25f).OnComplete([&] {
        engine::TweenMaterialFloat(screen.gameObject(), mat, engine::MaterialParam::kAlpha, 0, 0.25f);
    });
    Frames(16);
    EXPECT_FLOAT_EQ(mat.GetFloat(engine::MaterialParam::kAlpha), 1);
    EXPECT_FALSE(shared.HasFloat(engine::MaterialParam::kAlpha));  // the instance is the renderer's own
    Frames(17);  // the second tween starts on the frame after the first completes
    EXPECT_FLOAT_EQ(mat.GetFloat(engine::MaterialParam::kAlpha), 0);

    engine::TweenMaterialFloat(other.gameObject(), shared, engine::MaterialParam::kGreyscaleBlend, 0.5f,
                               0.25f);
    Frames(16);
    EXPECT_FLOAT_EQ(other.sharedMaterial->GetFloat(engine::MaterialParam::kGreyscaleBlend), 0.5f);
}

TEST_F(UiTweens, AFadeDiesWithItsObject) {
    auto& popup = engine::CreateUiObject(scene, "popup", &canvas.transform());
    auto& group = popup.gameObject().AddComponent<engine::CanvasGroup>();
    engine::FadeCanvasGroup(group, 0, 1);
    Frames(2);
    EXPECT_EQ(scene.tweens().ActiveCount(popup.gameObject()), 1);
    scene.Destroy(popup.gameObject());
    Frames(3);  // would write into a destroyed group if the tween outlived it
    EXPECT_EQ(scene.tweens().ActiveCount(), 0);
}

}  // namespace
