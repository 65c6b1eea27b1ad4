// The sprite rasters' memory bound: sizes a sprite was drawn at long ago go once the cache holds more
// than its budget, and nothing drawn lately is taken from under its caller. Rasters made together on
// several threads are those made one at a time, and so is one made on a worker while frames go on.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/Log.h"
#include "platform/sdl/SvgCache.h"

namespace {

using engine::sdl::SvgCache;

const std::vector<std::string> kFiles = {"levels/level_0_sky.svg", "levels/level_1_sky.svg",
                                         "levels/level_2_sky.svg"};
constexpr engine::Vec2 kScreen{1280, 720};
// Each a step of the raster scale apart: a new raster each, 3.7 to 22 MB.
const std::vector<float> kScales = {1.0f, 1.25f, 1.5625f, 1.953125f, 2.44140625f};

TEST(SvgCacheBudget, OldSizesGoPastTheBudgetWhileRecentOnesStay) {
    sdltest::SurfaceRenderer sw;
    ASSERT_TRUE(sw.renderer) << SDL_GetError();
    SvgCache cache(sw.renderer, sdltest::AssetsDir());

    // A sprite drawn at ever new sizes, one every couple of seconds: what is held stays bounded.
    size_t made = 0;
    for (const std::string& file : kFiles) {
        for (const float scale : kScales) {
            const SvgCache::Raster* r = cache.Get(file, kScreen, scale);
            ASSERT_TRUE(r && r->texture) << file << " at " << scale;
            ++made;
            EXPECT_LE(cache.TextureBytes(), SvgCache::kMaxBytes) << file << " at " << scale;
            for (uint64_t f = 0; f <= SvgCache::kKeepFrames; ++f)
                cache.NextFrame();
        }
    }
    EXPECT_LT(cache.TextureCount(), made);

    // A size dropped is made again when drawn again.
    const SvgCache::Raster* again = cache.Get(kFiles[0], kScreen, kScales[0]);
    ASSERT_TRUE(again && again->texture);
    EXPECT_EQ(again->width, 1280);

    // Everything drawn within the last frames stays, over the budget or not, and so do the
    // pointers handed out for it.
    std::vector<const SvgCache::Raster*> recent;
    for (const std::string& file : kFiles)
        for (const float scale : {kScales[3], kScales[4]})
            recent.push_back(cache.Get(file, kScreen, scale));
    size_t recentBytes = 0;
    for (const SvgCache::Raster* r : recent) {
        ASSERT_TRUE(r && r->texture);
        recentBytes += static_cast<size_t>(r->width) * static_cast<size_t>(r->height) * 4;
    }
    ASSERT_GT(recentBytes, SvgCache::kMaxBytes) << "the case needs more than the budget drawn at once";
    cache.NextFrame();
    cache.Get(kFiles[0], kScreen, kScales[1]);
    for (const SvgCache::Raster* r : recent)
        EXPECT_TRUE(r->texture) << "a raster drawn a frame ago was retired";
    EXPECT_GE(cache.TextureBytes(), recentBytes);

    cache.DropTextures();
    EXPECT_EQ(cache.TextureBytes(), 0u);
    EXPECT_EQ(cache.TextureCount(), 0u);
}

// The texture's texels, copied out through the renderer's target.
std::vector<Uint32> Texels(SDL_Renderer* renderer, SDL_Surface* target, const SvgCache::Raster& r) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect at{0, 0, r.width, r.height};
    SDL_RenderCopy(renderer, r.texture, nullptr, &at);
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    std::vector<Uint32> out;
    for (int y = 0; y < r.height; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) + y * target->pitch);
        out.insert(out.end(), row, row + r.width);
    }
    return out;
}

TEST(SvgCachePrepare, RastersMadeTogetherAreThoseMadeOneAtATime) {
    sdltest::SurfaceRenderer sw(400, 300);
    ASSERT_TRUE(sw.renderer) << SDL_GetError();
    SDL_Surface* target = sw.target;
    SDL_Renderer* renderer = sw.renderer;
    {
        // The street's layers and a small sprite, one of them asked for twice, and a file that is not
        // there.
        const std::vector<SvgCache::Request> requests = {
            {"levels/level_0_sky.svg", {1280, 720}, 0.3f},   {"levels/level_0_city.svg", {1280, 260}, 0.3f},
            {"levels/level_0_front.svg", {1280, 200}, 0.3f}, {"levels/level_0_ground.svg", {1280, 360}, 0.3f},
            {"levels/level_0_sky.svg", {1280, 720}, 0.29f},  {"hud/pause.svg", {90, 90}, 1.0f},
            {"levels/no_such_layer.svg", {1280, 720}, 0.3f},
        };
        SvgCache together(renderer, sdltest::AssetsDir());
        SvgCache alone(renderer, sdltest::AssetsDir());
        engine::LogCapture log;
        together.Prepare(requests);
        EXPECT_EQ(together.TextureCount(), 5u) << "one raster for each file at each raster scale";
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.AnyContains("levels/no_such_layer.svg"));
        for (const SvgCache::Request& r : requests) {
            const SvgCache::Raster* made = together.Get(r.file, r.nativeSize, r.drawScale);
            const SvgCache::Raster* one = alone.Get(r.file, r.nativeSize, r.drawScale);
            ASSERT_EQ(made == nullptr, one == nullptr) << r.file;
            if (!made)
                continue;
            ASSERT_EQ(made->width, one->width) << r.file;
            ASSERT_EQ(made->height, one->height) << r.file;
            const std::vector<Uint32> a = Texels(renderer, target, *made);
            EXPECT_TRUE(a == Texels(renderer, target, *one)) << r.file << " differs from the one made alone";
        }
        EXPECT_EQ(together.TextureCount(), 5u) << "drawing what was prepared made new rasters";
        EXPECT_EQ(log.Lines().size(), 2u) << "the missing file is logged once by each cache";
    }
}

// The hit flash is made on a worker while frames go on. Wanted before the worker is done (an early
// hit), it is waited for, not made a second time; either way it is the raster made on the spot.
TEST(SvgCacheMakeLater, TheRasterMadeOnAWorkerIsTheOneMadeAtOnce) {
    sdltest::SurfaceRenderer sw(1280, 720);
    ASSERT_TRUE(sw.renderer) << SDL_GetError();
    SDL_Surface* target = sw.target;
    SDL_Renderer* renderer = sw.renderer;
    const std::string flash = "fx/hit_flash.svg";
    const struct {
        const char* name;
        bool wantedAtOnce;
    } cases[] = {{"collected when ready", false}, {"wanted before it is ready", true}};
    SvgCache alone(renderer, sdltest::AssetsDir());
    const SvgCache::Raster* one = alone.Get(flash, kScreen, 1.0f);
    ASSERT_TRUE(one);
    const std::vector<Uint32> expected = Texels(renderer, target, *one);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SvgCache later(renderer, sdltest::AssetsDir());
        EXPECT_TRUE(later.MakeLater(flash, kScreen, 1.0f));
        EXPECT_FALSE(later.MakeLater("levels/level_0_sky.svg", kScreen, 1.0f)) << "one at a time";
        if (!c.wantedAtOnce) {
            while (!later.Collect())
                SDL_Delay(1);
            EXPECT_EQ(later.TextureCount(flash), 1u);
        }
        const SvgCache::Raster* made = later.Get(flash, kScreen, 1.0f);
        ASSERT_TRUE(made);
        EXPECT_EQ(later.TextureCount(flash), 1u);
        EXPECT_TRUE(later.Collect()) << "nothing left being made";
        ASSERT_EQ(made->width, one->width);
        ASSERT_EQ(made->height, one->height);
        EXPECT_TRUE(Texels(renderer, target, *made) == expected);
        EXPECT_TRUE(later.MakeLater(flash, kScreen, 1.0f)) << "held already";
        EXPECT_TRUE(later.Collect());
        EXPECT_EQ(later.TextureCount(), 1u);
    }
    {
        SvgCache later(renderer, sdltest::AssetsDir());
        engine::LogCapture log;
        EXPECT_TRUE(later.MakeLater("fx/no_such_flash.svg", kScreen, 1.0f));
        EXPECT_TRUE(log.AnyContains("fx/no_such_flash.svg"));
        EXPECT_TRUE(later.Collect());
        EXPECT_EQ(later.Get("fx/no_such_flash.svg", kScreen, 1.0f), nullptr);
    }
}

// A sprite growing from frame to frame (a card's grow tween) is drawn from the raster of the frame
// before while its new size is made on the worker; one that was not drawn the frame before (a
// settled sprite shown again) gets its exact raster at once, as does every grey twin.
TEST(SvgCacheMakeLater, ASpriteChangingSizeIsStretchedUntilItsRasterIsReady) {
    sdltest::SurfaceRenderer sw(1280, 720);
    ASSERT_TRUE(sw.renderer) << SDL_GetError();
    SDL_Renderer* renderer = sw.renderer;
    const std::string& file = kFiles[0];
    {
        SvgCache cache(renderer, sdltest::AssetsDir());
        const SvgCache::Raster* first = cache.Get(file, kScreen, kScales[0]);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->scale, kScales[0]);
        cache.NextFrame();
        const SvgCache::Raster* growing = cache.Get(file, kScreen, kScales[1]);
        ASSERT_TRUE(growing);
        EXPECT_EQ(growing->scale, kScales[0]) << "the raster held, stretched";
        EXPECT_EQ(cache.TextureCount(file), 1u);
        while (!cache.Collect())
            SDL_Delay(1);
        EXPECT_EQ(cache.TextureCount(file), 2u);
        cache.NextFrame();
        const SvgCache::Raster* grown = cache.Get(file, kScreen, kScales[1]);
        ASSERT_TRUE(grown);
        EXPECT_EQ(grown->scale, kScales[1]);
        EXPECT_EQ(grown->width, 1600);
        const SvgCache::Raster* grey = cache.Get(file, kScreen, kScales[2], true);
        ASSERT_TRUE(grey);
        EXPECT_EQ(grey->scale, kScales[2]);
        // Shown again after a pause, at a size of its own.
        for (int i = 0; i < 3; ++i)
            cache.NextFrame();
        const SvgCache::Raster* again = cache.Get(file, kScreen, kScales[3]);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->scale, kScales[3]);
        EXPECT_TRUE(cache.Collect()) << "nothing made on the worker for it";
    }
}

}  // namespace
