// Screenshots of the demo scene built from the real art.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/Input.h"
#include "platform/Ui.h"
#include "platform/sdl/SpriteManifest.h"
#include "support/DemoScene.h"

namespace {

using namespace engine::sdl;

class DemoShot : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test body be skipped, so no test draws without its
        // art.
        ASSERT_TRUE(manifest.Load(sdltest::AssetsDir()));
        // With a fixed step 30 frames are half a second of scene time on any machine, which keeps
        // the pictures repeatable.
        scene.clock().SetFixedDelta(1.0 / 60);
    }
    void Build(DemoOptions o = {}) { demo.Build(scene, manifest, o); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            scene.RunFrame(0);
    }
    // Saves the picture only if the capture worked and a name was given. The result may be null,
    // so callers check it before use.
    sdltest::SurfacePtr Shot(GameWindow& w, const std::string& file) {
        w.Draw(scene);
        sdltest::SurfacePtr s(w.Capture());
        if (s && !file.empty())
            IMG_SavePNG(s.get(), sdltest::OutputPath(file).c_str());
        return s;
    }

    engine::Scene scene;
    SpriteManifest manifest;
    // Declared last and so destroyed first, while the scene and manifest it was built from still
    // exist.
    DemoScene demo;
};

TEST_F(DemoShot, IsTheWindowSizeAndNotFlat) {
    Build();
    Run(40);
    GameWindow w;
    ASSERT_EQ(w.Open(scene, sdltest::HiddenOptions(), GameWindow::Mode::Hidden), 0);
    auto s = Shot(w, "demo_1280x720.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    // A blank or single-coloured window would have far fewer colours.
    EXPECT_GT(sdltest::CountDistinctColours(s.get()), 200);
}

}  // namespace

namespace {
TEST_F(DemoShot, StreetWithMaterialLooks) {
    Build({.busy = false, .window = false});
    Run(30);
    demo.heroMaterial->SetFloat(engine::MaterialParam::kGlitchAmount, 17);
    GameWindow w;
    ASSERT_EQ(w.Open(scene, sdltest::HiddenOptions(), GameWindow::Mode::Hidden), 0);
    auto s = Shot(w, "street_glitch.png");
    // The glitch is switched off first, so the second picture shows the grey look alone. No frame
    // runs in between.
    demo.heroMaterial->SetFloat(engine::MaterialParam::kGlitchAmount, 0);
    demo.heroMaterial->SetFloat(engine::MaterialParam::kGreyscaleBlend, 1);
    auto g = Shot(w, "street_grey.png");
    ASSERT_TRUE(s && g);
}
TEST_F(DemoShot, BusyAtOddSize) {
    Build({.busy = true, .window = true});
    Run(30);
    GameWindow w;
    // A square window, unlike the wide one above.
    ASSERT_EQ(w.Open(scene, sdltest::HiddenOptions(900, 900), GameWindow::Mode::Hidden), 0);
    auto s = Shot(w, "busy_900x900.png");
    ASSERT_TRUE(s);
}
}  // namespace
