// The label textures' memory bound: labels laid out at sizes nobody draws any more go once the cache
// holds more than its budget, those on screen stay however big, and a settled window's sweep keeps
// only what was drawn since.
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/sdl/TextCache.h"

namespace {

using engine::sdl::FontFiles;
using engine::sdl::TextCache;
using engine::sdl::TextStyle;

// A wrapped paragraph, as a window's text is: about 0.5 MB at 100 pixels.
const std::string kText =
    "Haggle for the scooter: the trader wants a fair price and will not wait all day for it";

TextStyle Style(int pixels) {
    TextStyle s;
    s.pixelSize = pixels;
    s.wrapWidth = pixels * 12;
    return s;
}

size_t Bytes(const TextCache::Entry* e) {
    return static_cast<size_t>(e->width) * static_cast<size_t>(e->height) * 4;
}

class TextCacheBudget : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sw.renderer) << SDL_GetError();
        std::vector<std::string> errors;
        ASSERT_TRUE(cache.Open(errors)) << (errors.empty() ? "" : errors[0]);
    }
    void Frames(uint64_t n) {
        for (uint64_t i = 0; i < n; ++i)
            cache.NextFrame();
    }
    sdltest::SurfaceRenderer sw;
    TextCache cache{sw.renderer, FontFiles{}};
};

TEST_F(TextCacheBudget, SizesLeftBehindGoPastTheBudgetWhileLabelsOnScreenStay) {
    // A window dragged through sizes: the paragraph laid out again at each, one size a frame.
    size_t largest = 0;
    for (int px = 60; px <= 160; px += 4) {
        const TextCache::Entry* e = cache.Get(kText, Style(px));
        ASSERT_TRUE(e && e->texture) << px;
        largest = std::max(largest, Bytes(e));
        Frames(1);
    }
    ASSERT_GT(largest * 4, TextCache::kMaxBytes) << "the case needs the sizes to pass the budget";
    // Within a second of a size, it stays; past that, only what the budget holds does.
    Frames(TextCache::kKeepFrames + 1);
    cache.Get(kText, Style(20));
    EXPECT_LE(cache.TextureBytes(), TextCache::kMaxBytes);

    // Labels drawn this frame stay, over the budget or not, and so do their textures.
    std::vector<const TextCache::Entry*> shown;
    size_t shownBytes = 0;
    for (int px = 170; shownBytes <= TextCache::kMaxBytes; px += 10) {
        shown.push_back(cache.Get(kText, Style(px)));
        ASSERT_TRUE(shown.back() && shown.back()->texture) << px;
        shownBytes += Bytes(shown.back());
    }
    std::vector<SDL_Texture*> textures;
    for (const TextCache::Entry* e : shown)
        textures.push_back(e->texture);
    Frames(1);
    cache.Get(kText, Style(24));
    EXPECT_GE(cache.TextureBytes(), shownBytes);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]->texture, textures[i]) << "a label drawn a frame ago was dropped";
}

TEST_F(TextCacheBudget, SweepKeepsOnlyWhatWasDrawnSince) {
    for (const int px : {30, 40, 50})
        ASSERT_TRUE(cache.Get(kText, Style(px)));
    Frames(1);
    const uint64_t settledFrom = cache.frame();
    const TextCache::Entry* kept = cache.Get(kText, Style(40));
    ASSERT_TRUE(kept);
    const size_t keptBytes = Bytes(kept);
    Frames(1);
    cache.DropUndrawnSince(settledFrom);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.TextureBytes(), keptBytes);
    // What was dropped is laid out again when drawn again, and looking it up twice makes it once.
    const TextCache::Entry* again = cache.Get(kText, Style(30));
    ASSERT_TRUE(again && again->texture);
    EXPECT_EQ(cache.Get(kText, Style(30)), again);
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
