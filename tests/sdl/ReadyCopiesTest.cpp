// The software renderer's ready-made copies must not change the picture: the same scene drawn with
// them and drawn plainly by SDL, frame for frame, agree within a small tolerance (the blitters round
// a tint or a blend by one or two levels differently). Also the cutting of a copy into clear,
// opaque and soft rectangles, and forgetting a texture's copies.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/Material.h"
#include "platform/ParticleSystem.h"
#include "platform/Ui.h"
#include "platform/sdl/CopyCache.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SpriteManifest.h"
#include "support/DemoScene.h"

namespace {

using namespace engine::sdl;
using sdltest::SurfacePtr;

// The ready copies exist on SDL's software renderer only, so these tests draw with it.
class SoftwareVideo {
public:
    SoftwareVideo() {
        if (const char* old = std::getenv("SDL_VIDEODRIVER"))
            old_ = old, had_ = true;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~SoftwareVideo() {
        if (had_)
            setenv("SDL_VIDEODRIVER", old_.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::string old_;
    bool had_ = false;
};

struct Difference {
    int max = 0;           // the largest difference of one channel
    double mean = 0;       // per channel, over the whole picture
    double overShare = 0;  // share of pixels with a channel more than 8 levels off
};

Difference Compare(const SDL_Surface* a, const SDL_Surface* b) {
    Difference d;
    long over = 0;
    double sum = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const auto p = sdltest::PixelAt(a, x, y), q = sdltest::PixelAt(b, x, y);
            const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            const int worst = std::max({dr, dg, db});
            d.max = std::max(d.max, worst);
            sum += dr + dg + db;
            over += worst > 8;
        }
    const double n = static_cast<double>(a->w) * a->h;
    d.mean = sum / (3 * n);
    d.overShare = static_cast<double>(over) / n;
    return d;
}

// What the tolerance allows: rounding of one or two levels almost everywhere, and very few pixels
// (a moving edge landing on the other side of a whole pixel) further off.
void ExpectSamePicture(const SDL_Surface* plain, const SDL_Surface* ready, const std::string& what) {
    ASSERT_TRUE(plain && ready) << what;
    ASSERT_EQ(plain->w, ready->w);
    ASSERT_EQ(plain->h, ready->h);
    const Difference d = Compare(plain, ready);
    EXPECT_LT(d.mean, 0.5) << what;
    EXPECT_LT(d.overShare, 0.001) << what << " (max difference " << d.max << ")";
    if (d.mean >= 0.5 || d.overShare >= 0.001) {
        IMG_SavePNG(const_cast<SDL_Surface*>(plain), sdltest::OutputPath("ready_plain.png").c_str());
        IMG_SavePNG(const_cast<SDL_Surface*>(ready), sdltest::OutputPath("ready_cached.png").c_str());
    }
}

struct Played {
    std::vector<SurfacePtr> shots;
    size_t copies = 0;
};

// Runs the busy demo for `frames` frames in a hidden software window, applying `change` before each
// frame, and takes a picture after each frame listed in `shotsAt`.
Played Play(bool readyCopies, int frames, const std::vector<int>& shotsAt,
            const std::function<void(DemoScene&, int)>& change = {}, int width = 1280, int height = 720) {
    Played run;
    engine::Scene scene;
    scene.clock().SetFixedDelta(1.0 / 60);
    SpriteManifest manifest;
    EXPECT_TRUE(manifest.Load(sdltest::AssetsDir()));
    DemoScene demo;
    demo.Build(scene, manifest, {.busy = true, .window = true});
    GameWindow window;
    WindowOptions options = sdltest::HiddenOptions(width, height);
    options.readyCopies = readyCopies;
    if (window.Open(scene, options, GameWindow::Mode::Hidden) != 0) {
        ADD_FAILURE() << "cannot open a hidden window";
        return run;
    }
    EXPECT_STREQ(window.rendererName(), "software");
    scene.SetDrawHook([&window](engine::Scene& s) { window.Draw(s); });
    size_t next = 0;
    for (int f = 1; f <= frames; ++f) {
        if (change)
            change(demo, f);
        scene.RunFrame(0);
        if (next < shotsAt.size() && shotsAt[next] == f) {
            run.shots.emplace_back(window.Capture());
            ++next;
        }
    }
    run.copies = window.sceneRenderer().copies().Count();
    scene.SetDrawHook(nullptr);
    return run;
}

TEST(ReadyCopies, BusyFrameLooksAsDrawnPlainly) {
    SoftwareVideo video;
    const std::vector<int> at = {1, 2, 3, 40};
    Played plain = Play(false, 40, at);
    Played ready = Play(true, 40, at);
    ASSERT_EQ(plain.shots.size(), at.size());
    ASSERT_EQ(ready.shots.size(), at.size());
    EXPECT_EQ(plain.copies, 0u);
    // Frame 1 has nothing ready yet, frame 2 makes the copies, after that they are reused.
    EXPECT_GT(ready.copies, 50u);
    for (size_t i = 0; i < at.size(); ++i)
        ExpectSamePicture(plain.shots[i].get(), ready.shots[i].get(), "frame " + std::to_string(at[i]));
}

TEST(ReadyCopies, ChangesShowAtOnce) {
    SoftwareVideo video;
    // Each change lands between two pictures; a stale copy would show the old look in the second.
    auto change = [](DemoScene& demo, int f) {
        if (f == 10)
            demo.moneyLabel->text = "$ 99.99";
        if (f >= 12) {  // moves every frame: the same copy, drawn somewhere else
            const engine::Vec3 p = demo.hero->transform().LocalPosition();
            demo.hero->transform().SetLocalPosition({p.x + 0.7f, p.y, p.z});
        }
        if (f == 14)
            demo.hero->flipX = true;
        if (f == 16)
            demo.cityBack->SetColor(engine::MaterialParam::kColor, engine::Color{0.6f, 0.7f, 1, 1});
        if (f >= 18 && f < 30)  // a fade: a new tint every frame
            demo.hero->color.a = 1.0f - static_cast<float>(f - 18) / 20.0f;
        if (f == 22)
            demo.energyGauge->SetFillAmount(0.2f);
        if (f == 24)
            demo.window->SetActive(false);
    };
    const std::vector<int> at = {9, 11, 13, 15, 17, 20, 23, 25, 31};
    Played plain = Play(false, 31, at, change);
    Played ready = Play(true, 31, at, change);
    ASSERT_EQ(plain.shots.size(), at.size());
    ASSERT_EQ(ready.shots.size(), at.size());
    for (size_t i = 0; i < at.size(); ++i)
        ExpectSamePicture(plain.shots[i].get(), ready.shots[i].get(), "frame " + std::to_string(at[i]));
    // The changes themselves show (the comparison above is not between two unchanging pictures).
    EXPECT_GT(sdltest::MeanDifference(ready.shots[0].get(), ready.shots[1].get(), {18, 54, 250, 56}), 1.0);
    EXPECT_GT(sdltest::MeanDifference(ready.shots[6].get(), ready.shots[8].get(), {0, 0, 1280, 720}), 5.0);
}

TEST(ReadyCopies, LetterboxBarsStayUnderACoveringSky) {
    SoftwareVideo video;
    // The street's sky covers the whole picture, and the picture is not the whole output here: the
    // bars must still be drawn although the sky hides the background colour inside the picture.
    // At these sizes copies land on fractions of pixels. Where SDL crops a stretched copy at the
    // picture's edge it samples the cropped part afresh, up to a pixel or two off along a wide
    // strip, and a copy a hair narrower than a whole number of pixels it stretches by one; the ready
    // copies do neither. So inside the picture only the mean difference is held small (the exact
    // comparison is the 1280 x 720 one); the bars must be exactly the same.
    for (const auto& [w, h] : {std::pair{1000, 800}, std::pair{1400, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Played plain = Play(false, 4, {4}, {}, w, h);
        Played ready = Play(true, 4, {4}, {}, w, h);
        ASSERT_EQ(plain.shots.size(), 1u);
        ASSERT_EQ(ready.shots.size(), 1u);
        EXPECT_LT(Compare(plain.shots[0].get(), ready.shots[0].get()).mean, 0.5);
        const Letterbox box = Letterbox::Fit(w, h, w, h);
        const SDL_Rect bar = box.viewX > 0 ? SDL_Rect{0, 0, box.viewX, h} : SDL_Rect{0, 0, w, box.viewY};
        ASSERT_GT(bar.w * bar.h, 1000);
        EXPECT_EQ(sdltest::MeanDifference(plain.shots[0].get(), ready.shots[0].get(), bar), 0.0);
        const auto corner = sdltest::PixelAt(ready.shots[0].get(), 1, 1);
        EXPECT_LT(corner.r + corner.g + corner.b, 90) << "the bar colour is dark";
    }
}

// Pixels as ARGB8888 words, built from a picture of characters: '.' clear, '#' opaque, 'o' half.
std::vector<Uint32> Pixels(const std::vector<std::string>& rows) {
    std::vector<Uint32> px;
    for (const std::string& row : rows)
        for (char c : row)
            px.push_back(c == '#' ? 0xff102030u : c == 'o' ? 0x80102030u : 0x00102030u);
    return px;
}

TEST(ReadyCopies, CutCoversEveryPaintedPixelOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int tile;
        size_t pieces;  // expected count, or 0 to skip the count
    };
    const std::vector<Case> cases = {
        {"all clear", {"....", "....", "...."}, 2, 0},
        {"all opaque", {"####", "####", "####", "####"}, 2, 1},
        {"soft border", {"oooooo", "o####o", "o####o", "o####o", "o####o", "oooooo"}, 2, 0},
        {"soft dot in the clear", {"........", "........", "....o...", "........"}, 4, 1},
        {"stripes", {"##..oo##", "##..oo##", "........", "oooooooo"}, 2, 0},
        {"ragged edge", {"#######", "######.", "#####..", "####...", "###....", "##....."}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int h = static_cast<int>(c.rows.size()), w = static_cast<int>(c.rows[0].size());
        const std::vector<Uint32> px = Pixels(c.rows);
        const auto pieces = CopyCache::Cut(px.data(), w, h, c.tile);
        if (c.pieces) {
            EXPECT_EQ(pieces.size(), c.pieces);
        }
        std::vector<int> cover(px.size(), 0);
        for (const CopyCache::Piece& p : pieces) {
            ASSERT_GE(p.rect.x, 0);
            ASSERT_GE(p.rect.y, 0);
            ASSERT_LE(p.rect.x + p.rect.w, w);
            ASSERT_LE(p.rect.y + p.rect.h, h);
            for (int y = p.rect.y; y < p.rect.y + p.rect.h; ++y)
                for (int x = p.rect.x; x < p.rect.x + p.rect.w; ++x) {
                    const size_t i = static_cast<size_t>(y * w + x);
                    ++cover[i];
                    if (p.opaque) {  // copied without blending: only fully opaque pixels may be in it
                        EXPECT_EQ(px[i] >> 24, 0xffu) << "at " << x << "," << y;
                    }
                }
        }
        for (size_t i = 0; i < px.size(); ++i) {
            EXPECT_LE(cover[i], 1) << "blended twice at " << i % w << "," << i / w;
            if (px[i] >> 24) {
                EXPECT_EQ(cover[i], 1) << "left out at " << i % w << "," << i / w;
            }
        }
    }
}

TEST(ReadyCopies, OpaqueSquaresAreCopiedWithoutBlending) {
    // A 64 x 64 opaque square with a soft ring round it: the middle must come out as opaque pieces.
    const int w = 96, h = 96;
    std::vector<Uint32> px(static_cast<size_t>(w * h), 0x00000000u);
    for (int y = 8; y < 88; ++y)
        for (int x = 8; x < 88; ++x)
            px[static_cast<size_t>(y * w + x)] =
                (x < 16 || x >= 80 || y < 16 || y >= 80) ? 0x40ffffffu : 0xffffffffu;
    const auto pieces = CopyCache::Cut(px.data(), w, h, 16);
    long opaqueArea = 0;
    for (const CopyCache::Piece& p : pieces)
        if (p.opaque)
            opaqueArea += static_cast<long>(p.rect.w) * p.rect.h;
    EXPECT_EQ(opaqueArea, 64L * 64L);
}

TEST(ReadyCopies, ForgetDropsATexturesCopies) {
    SoftwareVideo video;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* win = SDL_CreateWindow("t", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(win, nullptr);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(r, nullptr);
    {
        CopyCache cache(r);
        SDL_Texture* a = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
        SDL_Texture* b = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
        const std::vector<Uint32> white(64, 0xffffffffu);
        SDL_UpdateTexture(a, nullptr, white.data(), 32);
        SDL_UpdateTexture(b, nullptr, white.data(), 32);
        const SDL_Rect src{0, 0, 8, 8};
        const SDL_FRect dst{4, 4, 16, 16};
        CopyCache::Prepared out;
        for (SDL_Texture* t : {a, b}) {
            cache.NextFrame();
            EXPECT_FALSE(cache.Find(t, src, dst, {255, 255, 255, 255}, SDL_FLIP_NONE, out))
                << "first sighting";
            cache.NextFrame();
            EXPECT_TRUE(cache.Find(t, src, dst, {255, 255, 255, 255}, SDL_FLIP_NONE, out));
            ASSERT_NE(out.texture, nullptr);
            EXPECT_EQ(out.pieceCount, 1);
            EXPECT_TRUE(out.pieces[0].opaque);
        }
        EXPECT_EQ(cache.Count(), 2u);
        const size_t bytes = cache.TextureBytes();
        cache.Forget(a);
        EXPECT_EQ(cache.Count(), 1u);
        EXPECT_LT(cache.TextureBytes(), bytes);
        // Not drawn for longer than the cache keeps copies: dropped as well.
        for (uint64_t i = 0; i <= CopyCache::kKeepFrames + 1; ++i)
            cache.NextFrame();
        EXPECT_EQ(cache.Count(), 0u);
        EXPECT_EQ(cache.TextureBytes(), 0u);
        SDL_DestroyTexture(a);
        SDL_DestroyTexture(b);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
}

}  // namespace
