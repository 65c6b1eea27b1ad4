// The sprite rasters' memory bound: sizes a sprite was drawn at long ago go once the cache holds more
// than its budget, and nothing drawn lately is taken from under its caller.
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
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

}  // namespace
