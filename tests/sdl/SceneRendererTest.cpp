// What the scene renderer draws, read back from a hidden window.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/sdl/SpriteManifest.h"
#include "support/DemoScene.h"

namespace {

using namespace engine::sdl;
using sdltest::SurfacePtr;

// Each test builds a small scene, opens a hidden window on it, then changes one property at a time
// and compares the pictures read back. The order is fixed: objects are made inside a build scope,
// the window opens once the scope has closed, and only then are shots taken. Scene, sprites and
// window are shared through the fixture, so a change made through a kept pointer has to show in
// the next shot. Two tests expect opening to fail and check the log instead.
class SceneRendering : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(manifest.Load(sdltest::AssetsDir()));
        scene.clock().SetFixedDelta(1.0 / 60);
    }

    engine::Canvas& Canvas() {
        // Made on first use, so a test that draws only world sprites has no canvas; later calls
        // reuse the same one.
        if (!canvas_)
            canvas_ = &engine::CreateCanvas(scene, "Canvas");
        return *canvas_;
    }
    // A UI object whose top-left corner is at (x, y) canvas units from the canvas's top left.
    engine::RectTransform& At(float x, float y, engine::Vec2 size) {
        engine::RectTransform& rt = engine::CreateUiObject(scene, "Ui", &Canvas().transform(), size);
        rt.SetPivot({0, 1});
        // Anchored positions count from the canvas centre with y upwards, on a 1280 x 720 canvas.
        // With the pivot at the top left, (340, 330) becomes (-300, 30).
        rt.SetAnchoredPosition({x - 640, 360 - y});
        return rt;
    }
    const engine::Sprite* Sprite(const std::string& file, float ppu = 1) {
        sprites.push_back(manifest.MakeSprite(file, ppu));
        return &sprites.back();
    }
    bool Open() { return window.Open(scene, sdltest::HiddenOptions(), GameWindow::Mode::Hidden) == 0; }
    // Draws without running a frame, so scene time stands still between shots and only what the
    // test changed can differ. A failed capture comes back null, which callers must check before
    // reading pixels.
    SurfacePtr Shot(const char* file = nullptr) {
        window.Draw(scene);
        SurfacePtr s(window.Capture());
        if (s && file)
            IMG_SavePNG(s.get(), sdltest::OutputPath(file).c_str());
        return s;
    }

    engine::Scene scene;
    SpriteManifest manifest;
    // A deque, because components keep pointers to these sprites and adding at its end leaves
    // earlier elements where they are; a growing vector would move them.
    std::deque<engine::Sprite> sprites;
    // Declared after the scene and the sprites, so it is destroyed before them.
    GameWindow window;

private:
    engine::Canvas* canvas_ = nullptr;
};

int BrightPixels(const SDL_Surface* s, SDL_Rect r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const auto p = sdltest::PixelAt(s, x, y);
            // The sum runs to 765, so a grey of 100 per channel is not counted and one of 101 is.
            // The rectangle is not clipped: it must lie inside the surface.
            n += (p.r + p.g + p.b) > 300;
        }
    return n;
}

TEST_F(SceneRendering, RussianAndEnglishLabelsRenderDifferently) {
    engine::Text* label = nullptr;
    {
        engine::Scene::BuildScope scope(scene);
        label = &At(340, 330, {600, 60}).gameObject().AddComponent<engine::Text>("Предложите цену", 32);
    }
    ASSERT_TRUE(Open());
    // The label's own rectangle: in the default hidden window one canvas unit is one pixel.
    const SDL_Rect box{340, 330, 600, 60};
    SurfacePtr ru = Shot("label_ru.png");
    // All three texts are 15 characters long, so length alone cannot explain a difference.
    label->text = "Offer a price!!";
    SurfacePtr en = Shot("label_en.png");
    // Missing glyphs would draw the same row of boxes for any two Russian texts of one length.
    label->text = "Сделайте ставку";
    SurfacePtr ru2 = Shot("label_ru2.png");
    ASSERT_TRUE(ru && en && ru2);
    EXPECT_GT(BrightPixels(ru.get(), box), 300);
    EXPECT_GT(BrightPixels(en.get(), box), 300);
    EXPECT_GT(sdltest::MeanDifference(ru.get(), en.get(), box), 5.0);
    EXPECT_GT(sdltest::MeanDifference(ru.get(), ru2.get(), box), 5.0);
}

TEST_F(SceneRendering, NineSliceKeepsItsCornersWhenStretched) {
    // panel_small is 480 x 300 with borders 40, 40, 40, 48.
    engine::Image* image = nullptr;
    engine::RectTransform* rt = nullptr;
    {
        engine::Scene::BuildScope scope(scene);
        rt = &At(100, 80, {480, 300});
        image = &rt->gameObject().AddComponent<engine::Image>(Sprite("ui/panel_small.svg"));
    }
    ASSERT_TRUE(Open());
    SurfacePtr native = Shot("nine_native.png");
    // The pivot is the top-left corner, so the panel grows right and down from (100, 80) and its
    // top-left corner can be compared in place.
    rt->SetSizeDelta({1000, 560});
    SurfacePtr sliced = Shot("nine_sliced.png");
    image->type = engine::Image::Type::Filled;  // a filled image is stretched whole, never sliced
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    SurfacePtr stretched = Shot("nine_stretched.png");
    ASSERT_TRUE(native && sliced && stretched);

    const SDL_Rect topLeft{100, 80, 40, 40};
    EXPECT_LT(sdltest::MeanDifference(native.get(), sliced.get(), topLeft), 1.0);
    // The bottom-right corner moved with the rectangle but looks the same.
    double sum = 0;
    // Compared by hand because the two corners lie at different places: the 40 x 48 block starts
    // at (540, 332) in the native picture and at (1060, 592) in the sliced one.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 40; ++x) {
            const auto p = sdltest::PixelAt(native.get(), 100 + 480 - 40 + x, 80 + 300 - 48 + y);
            const auto q = sdltest::PixelAt(sliced.get(), 100 + 1000 - 40 + x, 80 + 560 - 48 + y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    EXPECT_LT(sum / (3.0 * 40 * 48), 1.0);
    // And the check can tell: a plain stretch does change the corner.
    EXPECT_GT(sdltest::MeanDifference(native.get(), stretched.get(), topLeft), 3.0);
}

struct RadialCase {
    float amount;
    bool clockwise;
    bool tl, tr, bl, br;  // which quadrants are drawn
};

TEST_F(SceneRendering, RadialFillSweepsClockwiseFromTheTop) {
    engine::Image* image = nullptr;
    {
        engine::Scene::BuildScope scope(scene);
        // Centred on (640, 360), the point the probes below are measured from.
        image = &At(440, 160, {400, 400})
                     .gameObject()
                     .AddComponent<engine::Image>(Sprite("levels/level_0_sky.svg"));
        image->type = engine::Image::Type::Filled;
        image->fillMethod = engine::Image::FillMethod::Radial360;
        image->fillOrigin = engine::Image::Radial360Top;
    }
    ASSERT_TRUE(Open());
    // A quarter clockwise from the top paints only the top right, a half adds the bottom right,
    // three quarters the bottom left; a quarter counter-clockwise paints only the top left.
    const RadialCase cases[] = {
        {0.25f, true, false, true, false, false}, {0.5f, true, false, true, false, true},
        {0.75f, true, false, true, true, true},   {0.25f, false, true, false, false, false},
        {1.0f, true, true, true, true, true},
    };
    for (const RadialCase& c : cases) {
        // The same image serves every case, so both amount and direction are set each time.
        image->SetFillAmount(c.amount);
        image->fillClockwise = c.clockwise;
        SurfacePtr s = Shot("radial.png");
        ASSERT_TRUE(s);
        // Probes 100 pixels out on the diagonals sit mid-quadrant, 45 degrees from the nearest
        // fill edge, so edge rounding cannot decide the result.
        auto drawn = [&](int dx, int dy) {
            const auto p = sdltest::PixelAt(s.get(), 640 + dx, 360 + dy);
            return p.r + p.g + p.b > 60;  // the background without a camera is black
        };
        SCOPED_TRACE(testing::Message()
                     << "amount " << c.amount << (c.clockwise ? " clockwise" : " counter-clockwise"));
        EXPECT_EQ(drawn(-100, -100), c.tl);
        EXPECT_EQ(drawn(100, -100), c.tr);
        EXPECT_EQ(drawn(-100, 100), c.bl);
        EXPECT_EQ(drawn(100, 100), c.br);
    }
}

TEST_F(SceneRendering, BackColourWithZeroAlphaMeansNoTint) {
    engine::SpriteRenderer* sky = nullptr;
    engine::Material material("Back");
    {
        engine::Scene::BuildScope scope(scene);
        scene.CreateObject("Camera").AddComponent<engine::Camera>();
        sky = &scene.CreateObject("Sky").AddComponent<engine::SpriteRenderer>(
            Sprite("levels/level_0_sky.svg", SpriteManifest::kWorldPixelsPerUnit));
    }
    ASSERT_TRUE(Open());
    SurfacePtr plain = Shot();
    material.SetColor(engine::MaterialParam::kColor,
                      engine::Color{12, 12, 12, 0});  // level 3's authored constant
    sky->sharedMaterial = &material;
    SurfacePtr level3 = Shot("back_level3.png");
    // Changed in place after being assigned, so the renderer must read the material at each draw.
    material.SetColor(engine::MaterialParam::kColor, engine::Color{0.5f, 0.5f, 0.5f, 1});
    SurfacePtr dimmed = Shot();
    ASSERT_TRUE(plain && level3 && dimmed);
    const SDL_Rect all{0, 0, 1280, 720};
    EXPECT_LT(sdltest::MeanDifference(plain.get(), level3.get(), all), 0.5);
    // Shows that the material is applied at all; otherwise the zero-alpha comparison would pass
    // with the material ignored.
    EXPECT_GT(sdltest::MeanDifference(plain.get(), dimmed.get(), all), 20.0);
}

TEST_F(SceneRendering, DeviceResetDrawsTheSamePictureFromTheFiles) {
    DemoScene demo;
    demo.Build(scene, manifest);
    // Twenty steps of 1/60 s bring the demo to a third of a second; no frame runs after that, so
    // both pictures show the same moment.
    for (int i = 0; i < 20; ++i)
        scene.RunFrame(0);
    ASSERT_TRUE(Open());
    // Each picture is the second drawn from its textures: the software renderer's ready copies are
    // made on a copy's second frame and round a level or two differently from the first.
    window.Draw(scene);
    SurfacePtr before = Shot();
    ASSERT_GT(window.sceneRenderer().sprites().TextureCount(), 10u);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    EXPECT_TRUE(window.HandleWindowEvent(reset, scene));
    // The caches are empty straight after the event; the next draw fills them again.
    EXPECT_EQ(window.sceneRenderer().sprites().TextureCount(), 0u);
    EXPECT_EQ(window.sceneRenderer().texts().size(), 0u);
    EXPECT_EQ(window.sceneRenderer().copies().Count(), 0u);
    window.Draw(scene);
    SurfacePtr after = Shot();
    ASSERT_TRUE(before && after);
    EXPECT_GT(window.sceneRenderer().sprites().TextureCount(), 10u);
    EXPECT_LT(sdltest::MeanDifference(before.get(), after.get(), {0, 0, 1280, 720}), 0.01);
}

// The hit flash waits see-through for a hit. Its full-screen picture takes longer to rasterise than a
// frame lasts, so it is made after the first frame has gone out, while frames go on, rather than at
// the hit.
TEST_F(SceneRendering, ASeeThroughSpriteGetsItsTextureAfterTheFirstFrameNotWhenItShows) {
    DemoScene demo;
    demo.Build(scene, manifest);
    scene.RunFrame(0);
    ASSERT_TRUE(Open());
    SvgCache& svg = window.sceneRenderer().sprites();
    const std::string flash = "fx/hit_flash.svg";
    window.Draw(scene);
    EXPECT_EQ(svg.TextureCount(flash), 0u) << "the first frame is not held up for it";
    for (int i = 0; i < 100000 && svg.TextureCount(flash) == 0; ++i) {
        window.Draw(scene);
        SDL_Delay(1);
    }
    EXPECT_EQ(svg.TextureCount(flash), 1u);

    // It is the texture the flash is then drawn with: showing it makes no other.
    demo.hitFlash->SetFloat(engine::MaterialParam::kAlpha, 1);
    const size_t before = svg.TextureCount();
    window.Draw(scene);
    EXPECT_EQ(svg.TextureCount(flash), 1u);
    EXPECT_EQ(svg.TextureCount(), before);
}

// A hit on the third frame, while the flash is being made on a worker, shows the same picture as
// one after the worker is done, and the flash is made only once.
TEST_F(SceneRendering, AnEarlyHitShowsTheFlashAsALateOneDoes) {
    DemoScene demo;
    demo.Build(scene, manifest);
    scene.RunFrame(0);
    const std::string flash = "fx/hit_flash.svg";
    const auto hitOnTheThirdFrame = [&](GameWindow& w, bool workerDone) {
        SvgCache& svg = w.sceneRenderer().sprites();
        demo.hitFlash->SetFloat(engine::MaterialParam::kAlpha, 0);
        w.Draw(scene);
        w.Draw(scene);
        EXPECT_EQ(svg.TextureCount(flash), 0u);
        while (workerDone && !svg.Collect())
            SDL_Delay(1);
        EXPECT_EQ(svg.TextureCount(flash), workerDone ? 1u : 0u);
        demo.hitFlash->SetFloat(engine::MaterialParam::kAlpha, 1);
        w.Draw(scene);
        EXPECT_EQ(svg.TextureCount(flash), 1u);
        SurfacePtr shot(w.Capture());
        while (!svg.Collect())
            SDL_Delay(1);
        EXPECT_EQ(svg.TextureCount(flash), 1u) << "made again after it was drawn";
        return shot;
    };
    ASSERT_TRUE(Open());
    const SurfacePtr early = hitOnTheThirdFrame(window, false);
    GameWindow other;
    ASSERT_EQ(other.Open(scene, sdltest::HiddenOptions(), GameWindow::Mode::Hidden), 0);
    const SurfacePtr late = hitOnTheThirdFrame(other, true);
    ASSERT_TRUE(early && late);
    EXPECT_EQ(sdltest::MeanDifference(early.get(), late.get(), {0, 0, 1280, 720}), 0.0);
}

TEST_F(SceneRendering, MissingSpriteIsNamedBeforeTheWindowOpens) {
    {
        engine::Scene::BuildScope scope(scene);
        // Filled in by hand rather than by the manifest, so the name can point to a file that does
        // not exist.
        engine::Sprite* s = &sprites.emplace_back();
        s->name = "ui/no_such_panel.svg";
        s->size = {100, 100};
        At(0, 0, {100, 100}).gameObject().AddComponent<engine::Image>(s);
    }
    engine::LogCapture log;
    EXPECT_EQ(window.Open(scene, sdltest::HiddenOptions(), GameWindow::Mode::Hidden), 1);
    EXPECT_TRUE(log.AnyContains("Missing asset: " + sdltest::AssetsDir() + "/ui/no_such_panel.svg"));
    // No window may be left behind, or even created, when an asset is missing.
    EXPECT_EQ(window.window(), nullptr);
}

TEST_F(SceneRendering, MissingFontNamesTheFileAndThePackage) {
    WindowOptions o = sdltest::HiddenOptions();
    o.fontDir = "/nonexistent/fonts";
    engine::LogCapture log;
    // The scene is empty, so only the fonts can make this fail. Both files must be named in one
    // attempt, not just the first.
    EXPECT_EQ(window.Open(scene, o, GameWindow::Mode::Hidden), 1);
    EXPECT_TRUE(log.AnyContains("/nonexistent/fonts/DejaVuSans.ttf (install the package fonts-dejavu-core)"));
    EXPECT_TRUE(log.AnyContains("/nonexistent/fonts/DejaVuSans-Bold.ttf"));
    EXPECT_EQ(window.window(), nullptr);
}

TEST_F(SceneRendering, LetterboxBarsAreDarkAndThePictureIsInside) {
    DemoScene demo;
    demo.Build(scene, manifest, {.busy = false, .window = false});
    scene.RunFrame(0);
    ASSERT_EQ(window.Open(scene, sdltest::HiddenOptions(1000, 1000), GameWindow::Mode::Hidden), 0);
    SurfacePtr s = Shot("letterbox_1000.png");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, 1000);
    // 1000 x 562 picture with bars of 219 pixels above and below.
    for (int x : {5, 500, 995})
        for (int y : {5, 200, 790, 995}) {
            const auto p = sdltest::PixelAt(s.get(), x, y);
            EXPECT_LT(p.r + p.g + p.b, 100) << x << "," << y;
        }
    // An entirely dark window would pass the loop above; many colours show that the picture was
    // drawn.
    EXPECT_GT(sdltest::CountDistinctColours(s.get()), 100);
}

// A window dragged to a new size keeps what it drew at the old one only until the size has held
// for a second: then the sprites and labels made for the old size go, and what is held is what a
// window opened at the new size holds. Going back draws the same picture as before.
TEST_F(SceneRendering, ASettledResizeKeepsOnlyWhatTheNewSizeDraws) {
    DemoScene demo;
    demo.Build(scene, manifest, {.busy = false, .window = true});
    scene.RunFrame(0);
    ASSERT_TRUE(Open());
    SceneRenderer& r = window.sceneRenderer();
    // Each frame waits for what it set a worker making (the see-through flash), as when the worker
    // is quicker than a frame, so that the flash is counted at each size.
    auto draw = [&](GameWindow& w, uint64_t frames) {
        for (uint64_t i = 0; i < frames; ++i) {
            w.Draw(scene);
            while (!w.sceneRenderer().sprites().Collect())
                SDL_Delay(1);
        }
    };
    draw(window, 3);  // the software renderer's ready copies are made by now
    SurfacePtr before = Shot();
    ASSERT_TRUE(before);
    const size_t bigSprites = r.sprites().TextureBytes();
    ASSERT_GT(bigSprites, 0u);
    ASSERT_GT(r.texts().TextureBytes(), 0u);

    // What the small size needs, from a window opened at it.
    size_t smallSprites = 0, smallLabels = 0;
    {
        GameWindow small;
        ASSERT_EQ(small.Open(scene, sdltest::HiddenOptions(640, 360), GameWindow::Mode::Hidden), 0);
        draw(small, 2);
        smallSprites = small.sceneRenderer().sprites().TextureBytes();
        smallLabels = small.sceneRenderer().texts().TextureBytes();
    }
    ASSERT_GT(smallSprites, 0u);
    ASSERT_LT(smallSprites, bigSprites);

    const Letterbox big = r.letterbox();
    r.SetLetterbox(Letterbox::Fit(640, 360));
    draw(window, 2);
    EXPECT_GT(r.sprites().TextureBytes(), smallSprites) << "the old size's sprites went before the size held";
    draw(window, SceneRenderer::kSettleFrames);
    EXPECT_EQ(r.sprites().TextureBytes(), smallSprites);
    EXPECT_EQ(r.texts().TextureBytes(), smallLabels);

    r.SetLetterbox(big);
    draw(window, SceneRenderer::kSettleFrames + 1);
    SurfacePtr after = Shot("settled_resize_back.png");
    ASSERT_TRUE(after);
    EXPECT_EQ(sdltest::MeanDifference(before.get(), after.get(), {0, 0, before->w, before->h}), 0.0);
}

}  // namespace
