// The software renderer's ready-made copies must not change the picture: the same scene drawn with
// them and drawn plainly by SDL, frame for frame, agree within a small tolerance (the blitters round
// a tint or a blend by one or two levels differently). Turned copies made once per angle step land
// within a fraction of a pixel of SDL's own turn, with a tolerance of their own. Also the cutting of
// a copy into clear, opaque and soft rectangles, and forgetting a texture's copies.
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
#include "platform/sdl/DrawList.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SpriteManifest.h"
#include "support/DemoScene.h"

namespace {

using namespace engine::sdl;
using sdltest::SurfacePtr;

// The ready copies exist on SDL's software renderer only, so these tests draw with it.
using sdltest::SoftwareVideo;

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
    size_t turnedCopies = 0;
    size_t turnedPrimitives = 0;  // copies SDL had to turn itself in the last frame
};

enum class Copies { Plain, Ready, ReadyAndTurned };

// Runs the busy demo for `frames` frames in a hidden software window, applying `change` before each
// frame, and takes a picture after each frame listed in `shotsAt`.
Played Play(Copies copies, int frames, const std::vector<int>& shotsAt,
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
    options.readyCopies = copies != Copies::Plain;
    options.readyTurns = copies == Copies::ReadyAndTurned;
    if (window.Open(scene, options, GameWindow::Mode::Hidden) != 0) {
        ADD_FAILURE() << "cannot open a hidden window";
        return run;
    }
    EXPECT_STREQ(window.rendererName(), "software");
    scene.SetDrawHook([&window](engine::Scene& s) { window.Draw(s); });
    size_t next = 0;
    DrawList list;
    for (int f = 1; f <= frames; ++f) {
        if (change)
            change(demo, f);
        list.Clear();
        window.sceneRenderer().painter().Record(f == frames ? &list : nullptr);
        scene.RunFrame(0);
        if (next < shotsAt.size() && shotsAt[next] == f) {
            run.shots.emplace_back(window.Capture());
            ++next;
        }
    }
    window.sceneRenderer().painter().Record(nullptr);
    run.copies = window.sceneRenderer().copies().Count();
    run.turnedCopies = window.sceneRenderer().copies().TurnedCount();
    for (const DrawCommand& c : list.commands)
        run.turnedPrimitives += c.kind == DrawCommand::Kind::Copy && c.angle != 0;
    scene.SetDrawHook(nullptr);
    return run;
}

// Turned copies are compared on their own (TurnedCopiesStayWithinAFractionOfAPixel); here SDL turns
// them, so every other ready copy is held to the strict tolerance.
TEST(ReadyCopies, BusyFrameLooksAsDrawnPlainly) {
    SoftwareVideo video;
    const std::vector<int> at = {1, 2, 3, 40};
    Played plain = Play(Copies::Plain, 40, at);
    Played ready = Play(Copies::Ready, 40, at);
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
    Played plain = Play(Copies::Plain, 31, at, change);
    Played ready = Play(Copies::Ready, 31, at, change);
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
        Played plain = Play(Copies::Plain, 4, {4}, {}, w, h);
        Played ready = Play(Copies::ReadyAndTurned, 4, {4}, {}, w, h);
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

// A hidden window on SDL's software renderer.
struct SoftwareWindow {
    SoftwareVideo video;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool initialised = false;
    SoftwareWindow(int w, int h) {
        initialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!initialised)
            return;
        window = SDL_CreateWindow("t", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (window)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    ~SoftwareWindow() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (initialised)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST(ReadyCopies, ForgetDropsATexturesCopies) {
    SoftwareWindow target(64, 64);  // gives the video subsystem back, for the tests after this one
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    SDL_Renderer* r = target.renderer;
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
}

}  // namespace

// --- turned copies ---

// What a turned copy may change: each sprite lands within half a pixel (and half an angle step) of
// where SDL turns it, so its soft edge can be some levels off along its rim. Over the whole busy
// frame: mean under half a level, under 3% of pixels more than 8 levels off.
TEST(ReadyCopies, BusyFrameWithTurnedCopiesStaysClose) {
    SoftwareVideo video;
    // A few dozen new ones are made a frame, so by the last frame nearly all are ready.
    const std::vector<int> at = {2, 60, 150};
    Played plain = Play(Copies::Plain, 150, at);
    Played ready = Play(Copies::ReadyAndTurned, 150, at);
    ASSERT_EQ(plain.shots.size(), at.size());
    ASSERT_EQ(ready.shots.size(), at.size());
    // The turned copies are really drawn from the cache: SDL turns only those not made yet.
    EXPECT_GT(plain.turnedPrimitives, 300u);
    EXPECT_GT(ready.turnedCopies, 300u);
    EXPECT_LT(ready.turnedPrimitives, plain.turnedPrimitives / 4);
    for (size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(at[i]));
        const Difference d = Compare(plain.shots[i].get(), ready.shots[i].get());
        EXPECT_LT(d.mean, 0.5);
        EXPECT_LT(d.overShare, 0.03) << "max difference " << d.max;
        if (d.mean >= 0.5 || d.overShare >= 0.03) {
            IMG_SavePNG(plain.shots[i].get(), sdltest::OutputPath("turned_plain.png").c_str());
            IMG_SavePNG(ready.shots[i].get(), sdltest::OutputPath("turned_cached.png").c_str());
        }
    }
}

// A 24 x 24 sprite shaped like an L (red upright, blue foot, soft rim): any turn the wrong way, any
// mirroring or a shift shows.
SDL_Texture* MakeLetterL(SDL_Renderer* r) {
    const int n = 24;
    std::vector<Uint32> px(static_cast<size_t>(n * n), 0);
    auto inside = [](int x, int y) {
        return (x >= 4 && x < 10 && y >= 3 && y < 21) || (x >= 4 && x < 20 && y >= 16 && y < 21);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const Uint32 colour = y >= 16 && x >= 10 ? 0x2040e0u : 0xe03020u;
            if (inside(x, y))
                px[static_cast<size_t>(y * n + x)] = 0xff000000u | colour;
            else if (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1))
                px[static_cast<size_t>(y * n + x)] = 0x80000000u | colour;
        }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
    if (t) {
        SDL_UpdateTexture(t, nullptr, px.data(), n * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// The picture of one copy over a grey ground, as ARGB8888 words.
std::vector<Uint32> DrawOne(SDL_Renderer* r, Painter& painter, SDL_Texture* t, const SDL_FRect& dst,
                            SDL_Color tint, double angle, int w, int h) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 90, 100, 110, 255);
    SDL_RenderClear(r);
    painter.Copy(t, {0, 0, 24, 24}, dst, tint, angle);
    painter.Flush();
    std::vector<Uint32> px(static_cast<size_t>(w * h));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
    return px;
}

// How far each pixel is from the grey ground, summed, and where that weight sits.
struct Ink {
    double total = 0, x = 0, y = 0;
};
Ink InkOf(const std::vector<Uint32>& px, int w) {
    Ink ink;
    for (size_t i = 0; i < px.size(); ++i) {
        const int r = (px[i] >> 16) & 0xff, g = (px[i] >> 8) & 0xff, b = px[i] & 0xff;
        const double k = std::abs(r - 90) + std::abs(g - 100) + std::abs(b - 110);
        ink.total += k;
        ink.x += k * static_cast<double>(i % w);
        ink.y += k * static_cast<double>(i / w);
    }
    if (ink.total > 0) {
        ink.x /= ink.total;
        ink.y /= ink.total;
    }
    return ink;
}

// A canvas above the busy demo holding one picture: an opaque backdrop over the whole picture hides
// everything drawn before it, so the ready path leaves all that out; one that lets anything show
// through (a trace of transparency, a pixel short of an edge) must not hide it.
TEST(ReadyCopies, AnOpaqueBackdropHidesWhatLiesUnderIt) {
    SoftwareVideo video;
    struct Case {
        const char* what;
        float alpha;
        engine::Vec2 inset;  // canvas units short of the picture's edges
        bool hides;
    };
    const Case cases[] = {
        {"opaque over the whole picture", 1.0f, {0, 0}, true},
        {"nearly opaque", 0.99f, {0, 0}, false},
        {"a pixel short of the left edge", 1.0f, {1, 0}, false},
        {"a pixel short of the bottom", 1.0f, {0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Drawn {
            SurfacePtr shot;
            size_t primitives = 0;
        };
        auto draw = [&c](bool ready) {
            Drawn out;
            engine::Scene scene;
            scene.clock().SetFixedDelta(1.0 / 60);
            SpriteManifest manifest;
            EXPECT_TRUE(manifest.Load(sdltest::AssetsDir()));
            DemoScene demo;
            demo.Build(scene, manifest, {.busy = true, .window = true});
            engine::Canvas& canvas = engine::CreateCanvas(scene, "Backdrop", 500);
            engine::RectTransform& back = engine::CreateUiObject(scene, "Back", &canvas.transform(), {0, 0});
            back.SetAnchors({0, 0}, {1, 1});
            back.SetSizeDelta({-c.inset.x, -c.inset.y});
            back.SetAnchoredPosition({c.inset.x * 0.5f, c.inset.y * 0.5f});
            back.gameObject().AddComponent<engine::Image>(&engine::Sprite::White()).color = {0.9f, 0.8f, 0.7f,
                                                                                             c.alpha};
            GameWindow window;
            WindowOptions options = sdltest::HiddenOptions();
            options.readyCopies = ready;
            if (window.Open(scene, options, GameWindow::Mode::Hidden) != 0) {
                ADD_FAILURE() << "cannot open a hidden window";
                return out;
            }
            scene.SetDrawHook([&window](engine::Scene& s) { window.Draw(s); });
            DrawList list;
            for (int f = 1; f <= 3; ++f) {
                list.Clear();
                window.sceneRenderer().painter().Record(&list);
                scene.RunFrame(0);
            }
            window.sceneRenderer().painter().Record(nullptr);
            out.shot.reset(window.Capture());
            out.primitives = list.commands.size();
            scene.SetDrawHook(nullptr);
            return out;
        };
        const Drawn plain = draw(false), ready = draw(true);
        ExpectSamePicture(plain.shot.get(), ready.shot.get(), c.what);
        if (c.hides)
            EXPECT_LT(ready.primitives, 10u) << "the bars, the backdrop and the clips";
        else
            EXPECT_GT(ready.primitives, plain.primitives / 2) << "the street is still drawn";
    }
}

// A copy whose alpha changes every frame is drawn from one ready copy at full alpha, blended at the
// frame's alpha, and looks as SDL draws it with the fading tint itself.
TEST(ReadyCopies, AFadingCopyIsDrawnFromOneReadyCopy) {
    const int w = 96, h = 96;
    SoftwareWindow target(w, h);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    SDL_Texture* letter = MakeLetterL(target.renderer);
    ASSERT_NE(letter, nullptr);
    CopyCache cache(target.renderer);
    Painter painter(target.renderer);
    painter.UseCopies(&cache);
    Painter plain(target.renderer);
    const SDL_FRect dst{20, 20, 48, 48};  // stretched, as SDL must stretch it each time
    for (const Uint8 alpha : {250, 230, 200, 160, 120, 60, 255, 90}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        cache.NextFrame();
        const SDL_Color tint{255, 230, 210, alpha};
        const std::vector<Uint32> want = DrawOne(target.renderer, plain, letter, dst, tint, 0, w, h);
        DrawList list;
        painter.Record(&list);
        const std::vector<Uint32> got = DrawOne(target.renderer, painter, letter, dst, tint, 0, w, h);
        painter.Record(nullptr);
        int worst = 0;
        for (size_t i = 0; i < want.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((want[i] >> shift) & 0xff) -
                                                 static_cast<int>((got[i] >> shift) & 0xff)));
        EXPECT_LE(worst, 1);
        ASSERT_FALSE(list.commands.empty());
        if (alpha != 250) {  // from the second frame on
            EXPECT_NE(list.commands.front().texture, letter) << "drawn from the ready copy";
            EXPECT_EQ(list.commands.front().color.a, alpha);
        }
    }
    EXPECT_EQ(cache.Count(), 1u) << "one copy for every alpha";
    SDL_DestroyTexture(letter);
}

TEST(ReadyCopies, TurnedCopiesStayWithinAFractionOfAPixel) {
    const int w = 96, h = 96;
    SoftwareWindow target(w, h);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    SDL_Texture* letter = MakeLetterL(target.renderer);
    ASSERT_NE(letter, nullptr);
    struct Case {
        double angle;
        SDL_FRect dst;
        SDL_Color tint;
        bool onAStep;  // whole pixels and an angle the cache turns by exactly: SDL's own sums
    };
    const std::vector<Case> cases = {
        {30, {30, 30, 24, 24}, {255, 255, 255, 255}, true},
        {-75, {30, 30, 24, 24}, {255, 255, 255, 255}, true},
        {90, {31, 29, 24, 24}, {255, 255, 255, 255}, true},
        {211, {30, 30, 24, 24}, {200, 255, 120, 170}, true},
        {137.3, {31.6, 28.2, 24.7, 24.7}, {255, 255, 255, 255}, false},
        {359.6, {30.5, 30.5, 24.9, 24.9}, {255, 255, 255, 255}, false},
        {-12.8, {29.9, 31.3, 30.4, 30.4}, {255, 220, 220, 120}, false},   // stretched as well
        {250.25, {33.2, 33.7, 17.5, 17.5}, {255, 255, 255, 255}, false},  // shrunk as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        Painter plain(target.renderer);
        const std::vector<Uint32> want =
            DrawOne(target.renderer, plain, letter, c.dst, c.tint, c.angle, w, h);
        CopyCache cache(target.renderer);
        cache.NextFrame();
        Painter painter(target.renderer);
        painter.UseCopies(&cache);
        const std::vector<Uint32> got =
            DrawOne(target.renderer, painter, letter, c.dst, c.tint, c.angle, w, h);
        EXPECT_EQ(cache.TurnedCount(), 1u) << "drawn from a ready turned copy";
        const Ink a = InkOf(want, w), b = InkOf(got, w);
        ASSERT_GT(a.total, 1000);
        EXPECT_NEAR(b.total / a.total, 1.0, 0.04);
        EXPECT_NEAR(b.x, a.x, c.onAStep ? 0.05 : 0.5);
        EXPECT_NEAR(b.y, a.y, c.onAStep ? 0.05 : 0.5);
        int worst = 0;
        for (size_t i = 0; i < want.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((want[i] >> shift) & 0xff) -
                                                 static_cast<int>((got[i] >> shift) & 0xff)));
        if (c.onAStep) {
            EXPECT_LE(worst, 2);
        }
    }
    SDL_DestroyTexture(letter);
}

TEST(ReadyCopies, TurnedCopiesAreMadeAFewAFrameAndDropped) {
    SoftwareWindow target(64, 64);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    SDL_Texture* letter = MakeLetterL(target.renderer);
    ASSERT_NE(letter, nullptr);
    {
        CopyCache cache(target.renderer);
        const SDL_Rect src{0, 0, 24, 24};
        const SDL_FRect dst{10, 10, 24, 24};
        const int wanted = CopyCache::kTurnsPerFrame + 20;
        auto findAll = [&] {
            int found = 0;
            CopyCache::Prepared out;
            for (int i = 0; i < wanted; ++i)
                found += cache.FindTurned(letter, src, dst, 1.0 + i * CopyCache::kTurnStep, out);
            return found;
        };
        cache.NextFrame();
        EXPECT_EQ(findAll(), CopyCache::kTurnsPerFrame) << "the rest are SDL's to turn this frame";
        cache.NextFrame();
        EXPECT_EQ(findAll(), wanted);
        EXPECT_EQ(cache.TurnedCount(), static_cast<size_t>(wanted));
        // Angles a step apart share nothing; the same angle again, or a whole turn on, is the same copy.
        CopyCache::Prepared a, b;
        ASSERT_TRUE(cache.FindTurned(letter, src, dst, 1.0, a));
        ASSERT_TRUE(cache.FindTurned(letter, src, dst, 361.0 + 0.2 * CopyCache::kTurnStep, b));
        EXPECT_EQ(a.texture, b.texture);
        ASSERT_TRUE(cache.FindTurned(letter, src, dst, 1.0 + CopyCache::kTurnStep, b));
        EXPECT_NE(a.texture, b.texture);
        EXPECT_EQ(cache.TurnedCount(), static_cast<size_t>(wanted));
        // Too big for a turned copy: SDL turns it.
        EXPECT_FALSE(cache.FindTurned(letter, src, {0, 0, CopyCache::kMaxTurnSide + 1.0f, 30}, 45, a));

        EXPECT_GT(cache.TextureBytes(), 0u);
        cache.Forget(letter);
        EXPECT_EQ(cache.TurnedCount(), 0u);
        EXPECT_EQ(cache.TextureBytes(), 0u) << "the stretched source goes as well";
        // Unused, they outlive other copies, then go a few a frame.
        cache.NextFrame();
        findAll();
        const size_t made = cache.TurnedCount();
        EXPECT_EQ(made, static_cast<size_t>(CopyCache::kTurnsPerFrame));
        for (uint64_t i = 0; i <= CopyCache::kKeepFrames + 1; ++i)
            cache.NextFrame();
        EXPECT_EQ(cache.TurnedCount(), made);
        for (uint64_t i = CopyCache::kKeepFrames + 2; i < CopyCache::kKeepTurnedFrames; ++i)
            cache.NextFrame();
        EXPECT_EQ(cache.TurnedCount(), made);
        cache.NextFrame();
        EXPECT_EQ(cache.Count(), made + 1 - CopyCache::kDropsPerFrame);
        for (int i = 0; i < CopyCache::kTurnsPerFrame; ++i)
            cache.NextFrame();
        EXPECT_EQ(cache.TurnedCount(), 0u);
        EXPECT_EQ(cache.Count(), 0u);
        EXPECT_EQ(cache.TextureBytes(), 0u);
    }
    SDL_DestroyTexture(letter);
}

// A big turning sprite's size wavers across a whole pixel from frame to frame (the rays behind the
// sponsor card): one stretched source within a pixel each way serves it, rather than four.
TEST(ReadyCopies, ABigTurnedCopyKeepsOneSourceForSizesAPixelApart) {
    SoftwareWindow target(64, 64);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    SDL_Texture* letter = MakeLetterL(target.renderer);
    ASSERT_NE(letter, nullptr);
    {
        CopyCache cache(target.renderer);
        const SDL_Rect src{0, 0, 24, 24};
        int w = 100, h = 100;
        const Uint32* first = cache.StretchedPixels(letter, src, w, h);
        ASSERT_NE(first, nullptr);
        const size_t oneCopy = cache.TextureBytes();
        EXPECT_EQ(oneCopy, size_t{100} * 100 * 4);
        struct Case {
            int w, h;
        };
        for (const Case c : {Case{99, 100}, Case{101, 100}, Case{100, 101}, Case{99, 101}, Case{101, 99}}) {
            w = c.w;
            h = c.h;
            EXPECT_EQ(cache.StretchedPixels(letter, src, w, h, false), first) << c.w << " x " << c.h;
            EXPECT_EQ(w, 100) << "the size of the copy it is turned from";
            EXPECT_EQ(h, 100);
        }
        EXPECT_EQ(cache.TextureBytes(), oneCopy);
        // Two pixels off is a size of its own.
        w = 102;
        h = 100;
        const Uint32* other = cache.StretchedPixels(letter, src, w, h);
        EXPECT_NE(other, nullptr);
        EXPECT_NE(other, first);
        EXPECT_EQ(w, 102);
        EXPECT_EQ(cache.TextureBytes(), oneCopy + size_t{102} * 100 * 4);
        // A small sprite (a particle) is turned at its own size: a pixel is a big share of it.
        w = 24;
        h = 24;
        const Uint32* small = cache.StretchedPixels(letter, src, w, h);
        ASSERT_NE(small, nullptr);
        w = 25;
        EXPECT_NE(cache.StretchedPixels(letter, src, w, h), small);
        EXPECT_EQ(w, 25);
    }
    SDL_DestroyTexture(letter);
}
