// Our own passes into the software renderer's pixels must give SDL's picture: the multiplying and
// the blended fill exactly (byte for byte, on both 32-bit layouts SDL's windows use), a copy turned
// by our code within the turned copies' tolerance, and the window must use them only where it has
// checked that the framebuffer is what SDL draws into.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/sdl/CopyCache.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SoftwareTarget.h"

namespace {

using engine::sdl::CopyCache;
using engine::sdl::DrawCommand;
using engine::sdl::DrawList;
using engine::sdl::Painter;
using engine::sdl::SoftwareTarget;

// A surface of noise, so every channel value and every byte of the top meets the sums.
SDL_Surface* Noise(Uint32 format, int w, int h, uint32_t seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = seed;
        }
    }
    return s;
}

// Pixels of two surfaces that differ in their colour, and in their top byte where the layout has alpha.
int Mismatches(const SDL_Surface* a, const SDL_Surface* b) {
    const Uint32 mask = 0x00ffffffu | a->format->Amask;
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x)
            n += (ra[x] & mask) != (rb[x] & mask);
    }
    return n;
}

TEST(SoftwareTarget, FillsGiveSdlsPixelsExactly) {
    struct Case {
        const char* what;
        Uint32 format;
        SDL_BlendMode blend;
        SDL_Color colour;  // for the multiply: (keep, keep, keep)
        SDL_Rect area;
    };
    const Case cases[] = {
        {"the dim at half", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_MOD, {127, 127, 127, 255}, {0, 0, 64, 48}},
        {"a light dim, a part",
         SDL_PIXELFORMAT_RGB888,
         SDL_BLENDMODE_MOD,
         {230, 230, 230, 255},
         {5, 7, 33, 20}},
        {"a dark dim with alpha kept",
         SDL_PIXELFORMAT_ARGB8888,
         SDL_BLENDMODE_MOD,
         {13, 13, 13, 255},
         {0, 0, 64, 48}},
        {"keep nothing", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_MOD, {0, 0, 0, 255}, {1, 1, 10, 10}},
        {"keep all", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_MOD, {255, 255, 255, 255}, {0, 0, 64, 48}},
        {"a warm backdrop", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, {40, 20, 60, 160}, {0, 0, 64, 48}},
        {"a faint white", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 3}, {10, 4, 40, 30}},
        {"nearly opaque", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, {200, 90, 7, 254}, {0, 0, 64, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* bySdl = Noise(c.format, 64, 48, 99);
        SDL_Surface* byUs = Noise(c.format, 64, 48, 99);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(bySdl);
        ASSERT_NE(r, nullptr) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(r, c.blend);
        SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        SDL_RenderFillRect(r, &c.area);
        SDL_RenderFlush(r);
        if (c.blend == SDL_BLENDMODE_MOD)
            SoftwareTarget::Multiply(byUs, c.area, c.colour.r);
        else
            SoftwareTarget::Blend(byUs, c.area, c.colour);
        EXPECT_EQ(Mismatches(bySdl, byUs), 0);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(bySdl);
        SDL_FreeSurface(byUs);
    }
}

// A 120 x 90 picture, too big for the ready turned copies: an upright bar, a foot of another colour,
// a translucent band and a soft rim, so a turn the wrong way, a mirror or a shift shows.
std::vector<Uint32> Flag(int w, int h) {
    std::vector<Uint32> px(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32& p = px[static_cast<size_t>(y * w + x)];
            if (x >= 10 && x < 30 && y >= 6 && y < 84)
                p = 0xffe03020u;
            else if (x >= 30 && x < 110 && y >= 64 && y < 84)
                p = 0xff2040e0u;
            else if (x >= 30 && x < 100 && y >= 10 && y < 30)
                p = 0x7020d060u;
            else if (x >= 8 && x < 112 && y >= 4 && y < 86)
                p = 0x30ffffffu;
        }
    return px;
}

// The picture of one turned copy over a grey ground, drawn by SDL or by our pass.
std::vector<Uint32> TurnedOnGround(bool ours, const SDL_FRect& dst, double angle, SDL_Color tint) {
    const int W = 200, H = 180, w = 120, h = 90;
    SDL_Surface* ground = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(ground, nullptr, SDL_MapRGB(ground->format, 90, 100, 110));
    const std::vector<Uint32> flag = Flag(w, h);
    if (ours) {
        const SDL_Point at = CopyCache::TurnedPlace(dst, angle);
        SoftwareTarget::Turn(ground, {0, 0, W, H}, flag.data(), w, h, at.x, at.y, angle, tint);
    } else {
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(ground);
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, flag.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
        const SDL_Rect src{0, 0, w, h};
        SDL_RenderCopyExF(r, t, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderFlush(r);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
    }
    std::vector<Uint32> out(static_cast<size_t>(W * H));
    for (int y = 0; y < H; ++y)
        std::copy_n(
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ground->pixels) + y * ground->pitch), W,
            out.begin() + y * W);
    SDL_FreeSurface(ground);
    return out;
}

TEST(SoftwareTarget, ATurnedCopyLooksAsSdlTurnsIt) {
    struct Case {
        double angle;
        SDL_FRect dst;
        SDL_Color tint;
    };
    const Case cases[] = {
        {30, {40, 45, 120, 90}, {255, 255, 255, 255}},    {-75, {41, 44, 120, 90}, {255, 255, 255, 255}},
        {90, {40, 45, 120, 90}, {255, 210, 173, 230}},  // the sponsor break's rays are tinted so
        {211.5, {39, 46, 120, 90}, {255, 255, 255, 255}}, {-176.9, {40, 45, 120, 90}, {120, 255, 200, 128}},
        {0.4, {40, 45, 120, 90}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        const std::vector<Uint32> want = TurnedOnGround(false, c.dst, c.angle, c.tint);
        const std::vector<Uint32> got = TurnedOnGround(true, c.dst, c.angle, c.tint);
        int worst = 0;
        long inked = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            inked += (want[i] & 0xffffffu) != 0x5a646eu;
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((want[i] >> shift) & 0xff) -
                                                 static_cast<int>((got[i] >> shift) & 0xff)));
        }
        EXPECT_GT(inked, 5000) << "SDL drew the copy";
        EXPECT_LE(worst, 2);
    }
}

// Over noise, where no two neighbouring texels are alike, every pixel of our turn is the mix the
// ready turned copies make (SDL's sums), here seen premultiplied through a blend onto clear pixels.
TEST(SoftwareTarget, ATurnMixesEveryPixelAsTheTurnedCopiesDo) {
    const int w = 61, h = 47, W = 160, H = 160, x = 50, y = 55;
    SDL_Surface* source = Noise(SDL_PIXELFORMAT_ARGB8888, w, h, 7);
    std::vector<Uint32> pixels(static_cast<size_t>(w * h));
    for (int row = 0; row < h; ++row)
        std::copy_n(
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + row * source->pitch),
            w, pixels.begin() + row * w);
    SDL_FreeSurface(source);
    auto div255 = [](Uint32 v) {
        return (v + 1 + (v >> 8)) >> 8;
    };
    for (const double angle : {1.0, 37.0, 90.0, 133.3, -29.5, 200.0, -91.25}) {
        SCOPED_TRACE("angle " + std::to_string(angle));
        std::vector<Uint32> turned;
        SDL_Rect box;
        CopyCache::Turn(pixels.data(), w, h, angle, turned, box);
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(out, nullptr, 0);
        SoftwareTarget::Turn(out, {0, 0, W, H}, pixels.data(), w, h, x, y, angle, {255, 255, 255, 255});
        int wrong = 0;
        for (int j = 0; j < box.h; ++j)
            for (int i = 0; i < box.w; ++i) {
                const Uint32 v = turned[static_cast<size_t>(j * box.w + i)], a = v >> 24;
                const Uint32 want = (a << 24) | (div255(((v >> 16) & 0xff) * a) << 16) |
                                    (div255(((v >> 8) & 0xff) * a) << 8) | div255((v & 0xff) * a);
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(out->pixels) +
                                                                  (y + box.y + j) * out->pitch);
                wrong += row[x + box.x + i] != want;
            }
        EXPECT_EQ(wrong, 0) << "of " << box.w * box.h;
        SDL_FreeSurface(out);
    }
}

// The passes are used only on the framebuffer the renderer really draws into.
TEST(SoftwareTarget, AttachesOnlyToTheFramebufferSdlDrawsInto) {
    sdltest::SoftwareVideo video;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SoftwareTarget target;
    EXPECT_TRUE(target.Attach(window, renderer));
    EXPECT_NE(target.Pixels(), nullptr);
    SDL_Texture* canvas =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
    SDL_SetRenderTarget(renderer, canvas);
    EXPECT_EQ(target.Pixels(), nullptr) << "the renderer draws into a texture now";
    SoftwareTarget elsewhere;
    EXPECT_FALSE(elsewhere.Attach(window, renderer)) << "not while the renderer draws into a texture";
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(canvas);

    // A renderer drawing into a surface of its own leaves the window's framebuffer alone.
    SDL_Surface* own = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* aside = SDL_CreateSoftwareRenderer(own);
    EXPECT_FALSE(elsewhere.Attach(window, aside));
    SDL_DestroyRenderer(aside);
    SDL_FreeSurface(own);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Through the painter: the dim and a big turned copy are drawn by our passes and look as SDL draws
// them plainly, at the texture's size and stretched (turned from the pixels stretched to the copy's
// size, which a replay must turn again, not the texture's).
TEST(SoftwareTarget, ThePainterDrawsTheDimAndBigTurnsDirectly) {
    sdltest::SoftwareVideo video;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const int W = 200, H = 180;
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, W, H, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const std::vector<Uint32> flag = Flag(120, 90);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 120, 90);
    SDL_UpdateTexture(t, nullptr, flag.data(), 120 * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);

    struct Case {
        const char* name;
        SDL_FRect dst;
    };
    for (const Case& k :
         {Case{"at the texture's size", {40, 45, 120, 90}}, Case{"stretched", {30, 40, 150, 100}}}) {
        SCOPED_TRACE(k.name);
        auto draw = [&](Painter& painter, DrawList& list) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 90, 100, 110, 255);
            SDL_RenderClear(renderer);
            painter.Record(&list);
            painter.Copy(t, {0, 0, 120, 90}, k.dst, {255, 210, 173, 230}, 37.0);
            painter.Fill({0, 0, static_cast<float>(W), static_cast<float>(H)}, {0, 0, 0, 128});
            painter.Fill({20, 20, 50, 50}, {200, 40, 40, 100});
            painter.Flush();
            painter.Record(nullptr);
            std::vector<Uint32> px(static_cast<size_t>(W * H));
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), W * 4);
            return px;
        };
        Painter plain(renderer);
        DrawList plainList;
        const std::vector<Uint32> want = draw(plain, plainList);

        CopyCache cache(renderer);
        SoftwareTarget target;
        ASSERT_TRUE(target.Attach(window, renderer));
        Painter painter(renderer);
        painter.UseCopies(&cache);
        painter.UseTarget(&target);
        DrawList list;
        const std::vector<Uint32> got = draw(painter, list);
        int direct = 0;
        for (const DrawCommand& c : list.commands)
            direct += c.direct;
        EXPECT_EQ(direct, 3) << "the turn, the dim and the translucent fill";
        int worst = 0;
        for (size_t i = 0; i < want.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((want[i] >> shift) & 0xff) -
                                                 static_cast<int>((got[i] >> shift) & 0xff)));
        EXPECT_LE(worst, 2);

        // Replayed with the target, the recorded frame draws the same picture again.
        SDL_SetRenderDrawColor(renderer, 90, 100, 110, 255);
        SDL_RenderClear(renderer);
        list.Replay(renderer, &target);
        std::vector<Uint32> again(static_cast<size_t>(W * H));
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, again.data(), W * 4);
        EXPECT_EQ(again, got);
    }

    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
