// The texts of the menu, the trader's reaction and the tutorial's note fit their boxes in both
// languages, measured with the real fonts the game draws with: each label's text, wrapped at its box
// width as the renderer wraps it (at blanks, and at line breaks), takes no more lines than its box
// holds, and no single word is wider than the box.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "bargain/TraderReaction.h"
#include "meta/MenuWindowScript.h"
#include "meta/Tutorial.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/sdl/TextCache.h"
#include "scene/GameWorld.h"

namespace {

// Owns the fonts the measuring opens: each handle goes into the list and is closed when the object
// dies, so callers use the pointers only while it lives and never close them themselves.
struct Fonts {
    Fonts() {
        if (!TTF_WasInit())
            TTF_Init();
    }
    ~Fonts() {
        for (TTF_Font* f : open)
            TTF_CloseFont(f);
    }
    // Opens a new handle on each call, even for a size asked for before. A font that cannot be
    // opened comes back as null and is not listed, so the caller must check for it.
    TTF_Font* Get(bool bold, int size) {
        const engine::sdl::FontFiles files;
        TTF_Font* f = TTF_OpenFont((bold ? files.BoldPath() : files.RegularPath()).c_str(), size);
        if (f)
            open.push_back(f);
        return f;
    }
    std::vector<TTF_Font*> open;
};

int Width(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// The lines the text takes at the width, and the widest single word.
std::pair<int, int> Wrap(TTF_Font* font, std::string_view text, int width) {
    int lines = 0, widestWord = 0;
    size_t start = 0;
    // The test includes equality so that the empty piece after a final line break counts too:
    // "a\n" takes two lines, and an empty text takes one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line;
        ++lines;
        const std::string_view paragraph = text.substr(start, end - start);
        size_t i = 0;
        while (i < paragraph.size()) {
            // Only the plain blank separates words, so a no-break space stays inside its word. Two
            // blanks in a row give an empty word, which keeps the extra blank in the measured
            // width.
            size_t j = paragraph.find(' ', i);
            if (j == std::string_view::npos)
                j = paragraph.size();
            const std::string word(paragraph.substr(i, j - i));
            widestWord = std::max(widestWord, Width(font, word));
            const std::string candidate = line.empty() ? word : line + " " + word;
            // Words fill a line greedily. At width 100, with words of 60, 30 and 50 and blanks of
            // 5, the first two make 95 and the third would make 150, so it opens line two. A word
            // too wide for an empty line stays on it without adding a line; the widest word
            // reports that case.
            if (Width(font, candidate) > width && !line.empty()) {
                ++lines;
                line = word;
            } else {
                line = candidate;
            }
            i = j + 1;
        }
        if (end == text.size())
            break;
        start = end + 1;
    }
    return {lines, widestWord};
}

// A missing rectangle or font ends only this label's check, as the fatal assertions return from
// this function and the caller goes on to the next label.
void ExpectFits(Fonts& fonts, const engine::Text& t, const std::string& where) {
    if (t.text.empty())
        return;
    const auto* rect = t.gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << where;
    const engine::Vec3 scale = t.transform().LocalScale();
    // The cast drops the fraction, so a box 99.6 wide is measured as 99, on the strict side.
    const int width = static_cast<int>(rect->rect().width * scale.x);
    const int height = static_cast<int>(rect->rect().height * scale.y);
    TTF_Font* font = fonts.Get(t.bold, static_cast<int>(t.fontSize));
    ASSERT_NE(font, nullptr) << "the DejaVu fonts are missing";
    const auto [lines, widestWord] = Wrap(font, t.text, width);
    // With a line skip of 30 and a box 50 high, two lines need 60 and just pass, since a third of
    // a skip is allowed on top; three lines need 90 and fail.
    const int needed = lines * TTF_FontLineSkip(font);
    EXPECT_LE(widestWord, width) << where << ": a word of \"" << t.text << "\" is wider than its box";
    // A line may reach a little past the box's top and bottom (the glyphs' own blank space).
    EXPECT_LE(needed, height + TTF_FontLineSkip(font) / 3)
        << where << ": \"" << t.text << "\" takes " << lines << " lines of " << TTF_FontLineSkip(font)
        << " px in a box " << width << " x " << height;
}

// Walks the tree with its own stack and never asks whether an object is active, so hidden labels
// are measured as well.
void CheckTree(Fonts& fonts, const engine::GameObject& root, const std::string& lang) {
    std::vector<const engine::GameObject*> stack{&root};
    while (!stack.empty()) {
        const engine::GameObject* o = stack.back();
        stack.pop_back();
        if (const auto* t = o->GetComponent<engine::Text>())
            ExpectFits(fonts, *t, lang + " " + o->name);
        for (const engine::Transform* c : o->transform().Children())
            stack.push_back(&c->gameObject());
    }
}

TEST(TextFit, TheMenuTheTradersWordsAndTheTutorialNoteFitInBothLanguages) {
    Fonts fonts;
    for (const char* lang : {"ru", "en"}) {
        // A fresh world for each language, so the texts written into labels further down do not
        // carry over to the next round.
        gameworld::GameWorld w;
        ASSERT_TRUE(w.built);
        w.scene.services().localization.SetLanguage(lang);
        w.Frames(2);
        engine::GameObject* menu = w.Find("Menu");
        ASSERT_NE(menu, nullptr);
        CheckTree(fonts, *menu, lang);

        // Every saying of the trader, and the Save button's two answers.
        engine::Localization& strings = w.scene.services().localization;
        engine::GameObject* bubble = nullptr;
        w.scene.ForEachObject([&](engine::GameObject& o) {
            if (o.GetComponent<TraderReaction>())
                bubble = &o;
        });
        ASSERT_NE(bubble, nullptr);
        auto* words = bubble->GetComponent<TraderReaction>()->words;
        ASSERT_NE(words, nullptr);
        for (const char* key : {TraderReaction::kTooHighKey, TraderReaction::kBitHighKey,
                                TraderReaction::kTooLowKey, TraderReaction::kBitLowKey}) {
            // The string is put straight into the live label, so it is measured against the real
            // box, font size and weight without playing the game up to that reaction.
            words->text = strings.Get(key);
            ExpectFits(fonts, *words, std::string(lang) + " " + key);
        }
        engine::Text* toast = w.assets().menuWinScript->saveToast;
        ASSERT_NE(toast, nullptr);
        for (const char* key : {MenuWindowScript::kSavedKey, MenuWindowScript::kNotSavedKey}) {
            toast->text = strings.Get(key);
            ExpectFits(fonts, *toast, std::string(lang) + " " + key);
        }
        auto* tutorial = dynamic_cast<Tutorial*>(w.hub().tutorial);
        ASSERT_NE(tutorial, nullptr);
        ASSERT_NE(tutorial->note, nullptr);
        std::string note = strings.Get(Tutorial::kNoteKey);
        // The sample price has a no-break space, so the wrapping keeps sign and amount together as
        // one word. The note must contain the placeholder in both languages: without it the search
        // gives npos and replace throws.
        note.replace(note.find("{0}"), 3, "$\u00a099.99");
        tutorial->note->text = note;
        ExpectFits(fonts, *tutorial->note, std::string(lang) + " tutorial note");
    }
}

}  // namespace
