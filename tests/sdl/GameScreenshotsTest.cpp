// Pictures of the game as a player sees it. The built binary plays a recorded replay from a first
// launch (a fresh data folder, the replay's seed) in a hidden window and writes one moment as a PNG,
// drawn by the real renderer from the real sprites and fonts.
//
// The moments come from the end-to-end replays (tests/e2e/replays): full_gauge.replay (seed 2) starts
// its first run at 1 s (a scooter knocks the hero down between 5 and 8 s), its second at 25 s, spends
// the gauge by about 86 s and swipes forward again at 90 s, which opens the no-energy notice;
// finish.replay (seed 1) starts its run at 1 s, meets its scooter storm point around 30 s (the log
// line "ShitStormDot"), and reaches the finish at the end of the route at about 77 s
// ("Incrise money price"); the confetti fills the sky a second or two later. When those replays are
// recorded again, look up the times again; the log checks below say when a moment is no longer the
// one wanted.
//
// The bargain pictures come from tests/e2e/replays/bargain_buy_sell.replay (seed 1): a returning player
// with $5 (its header lines "# setting" and "# save" say what the data folder holds first) meets a trader
// at about 6 s, has the key in the deal and $2.95 dialled by 7 s, offers it at 8.9 s and takes the
// result window's reward at 10.14 s.
//
// tests/e2e/replays/tutorial_first_hint.replay is a first launch: the tutorial's pointer shows its first
// hint at 1 s and is in the middle of its swipe at 1.6 s. tests/e2e/replays/tutorial_bargain.replay
// (seed 1, see its header) opens the first bargain at 6.83 s: the drag hint's 2.6 s loop shows the hand
// between the offer and the deal slot at 7.84 s and has faded it out at 9.24 s.
//
// Set HS_TEST_OUTPUT_DIR to keep every picture there; a failing test keeps its pictures in any case
// (in /tmp without it), named hs_game_<screen>.png.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "SdlTestSupport.h"
#include "core/PlayerData.h"
#include "core/SaveSystem.h"
#include "platform/TempDir.h"

namespace {

struct Screen {
    const char* name;    // names the PNG too
    const char* replay;  // see gametest::ReplayPath
    const char* at;      // seconds of game time
    const char* lang;
    const char* logged;  // a log line that shows the run got where the picture should be, or nullptr
};

const Screen kStanding{"standing", "full_gauge.replay", "0.5", "ru", nullptr};  // the swipe comes at 1 s
const Screen kRun{"run", "full_gauge.replay", "5", "ru", "PROTEC ON"};
const Screen kStorm{"storm", "finish.replay", "35", "ru", "ShitStormDot"};
const Screen kFinish{"finish", "finish.replay", "82", "ru", "Incrise money price"};
const Screen kNoEnergyRu{"no_energy_ru", "full_gauge.replay", "90.6", "ru", nullptr};
const Screen kNoEnergyEn{"no_energy_en", "full_gauge.replay", "90.6", "en", nullptr};
const Screen kBeforeHint{"before_hint", "tutorial_first_hint.replay", "0.8", "ru", "First Time Opening"};
const Screen kFirstHint{"first_hint", "tutorial_first_hint.replay", "1.6", "ru", "First Time Opening"};
const Screen kDragHint{"drag_hint", "tutorial_bargain.replay", "7.84", "ru", "THIRD"};
const Screen kDragHintGone{"drag_hint_gone", "tutorial_bargain.replay", "9.24", "ru", "THIRD"};
const Screen kBargain{"bargain", "bargain_buy_sell.replay", "7.5", "ru", "drop Item"};
const Screen kResult{"result", "bargain_buy_sell.replay", "10", "ru", "energy 4"};  // the deal's reward

// Everything below the front scenery: the pavements, the road and what is on it.
constexpr SDL_Rect kStreet{0, 392, 1280, 328};
// Open sky between the route bar and the rooftops: nothing there moves but the finish's confetti.
constexpr SDL_Rect kSky{250, 65, 750, 100};
// Where the tutorial's first hint draws its swipe, right of the hero on the street.
constexpr SDL_Rect kHintStroke{520, 505, 380, 110};
// The street left of it, with the hero.
constexpr SDL_Rect kLeftOfHint{0, 392, 500, 328};
// The bargain window between the trader's offer and the deal slot, where the drag hint's hand runs
// (it covers about 1 % of it).
constexpr SDL_Rect kDragPath{580, 160, 560, 230};
// The window's left part, with the player's list: nothing of the hint goes there.
constexpr SDL_Rect kPlayerSide{60, 80, 220, 560};
// The notice's title, line of text and button label, and the street left of the notice.
constexpr SDL_Rect kNoticeText{400, 345, 480, 160};
constexpr SDL_Rect kLeftOfNotice{0, 150, 300, 570};

// Standard deviation of the luminance (0..255), every fourth pixel each way.
double LuminanceSpread(const SDL_Surface* s) {
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4) {
            const sdltest::Rgba p = sdltest::PixelAt(s, x, y);
            const double l = 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
            sum += l;
            squares += l * l;
            ++n;
        }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// The share of the pixels in `r` that two same-sized pictures show clearly differently (0..1).
double ChangedShare(const SDL_Surface* a, const SDL_Surface* b, SDL_Rect r) {
    int changed = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const sdltest::Rgba p = sdltest::PixelAt(a, x, y), q = sdltest::PixelAt(b, x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48;
        }
    return static_cast<double>(changed) / (r.w * r.h);
}

// What a replay's header asks of the data folder before the game starts: "# setting KEY VALUE" lines
// of settings.txt, and "# save MONEY [ENERGY] [INDEX:COUNT ...]" for the save of a returning player. Without
// them the folder is left to the game to make: a first launch.
void PrepareDataDir(const std::string& replay, const std::string& dir) {
    std::string settings;
    std::optional<PlayerData> save;
    std::istringstream in(gametest::ReadText(replay));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string hash, what;
        words >> hash >> what;
        if (hash != "#")
            continue;
        if (what == "setting") {
            std::string key;
            int value = 0;
            words >> key >> value;
            settings += key + "=" + std::to_string(value) + "\n";
        } else if (what == "save") {
            save.emplace();
            words >> save->playerMoney;
            save->ItemIndexses.emplace();
            save->ItemCount.emplace();
            int energy = 4;
            for (std::string item; words >> item;) {
                const size_t colon = item.find(':');
                if (colon == std::string::npos) {  // a bare number is the energy ("# save 0.50 0")
                    energy = std::stoi(item);
                    continue;
                }
                save->ItemIndexses->push_back(std::stoi(item.substr(0, colon)));
                save->ItemCount->push_back(std::stoi(item.substr(colon + 1)));
            }
            save->lockLevels = std::vector<bool>{true, false, false};
            save->playerEnergy = energy;
            save->tries = 3;
            save->timeRemain = 20;
        }
    }
    if (settings.empty() && !save)
        return;
    // The player's own folder, as the game makes it (it warns about one that others can read).
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::ofstream(dir + "/settings.txt") << settings;
    if (save) {
        EXPECT_TRUE(SaveSystem::WriteRecord(dir + "/player.dat", *save).ok) << dir;
    }
}

class GameScreenshots : public ::testing::Test {
protected:
    void TearDown() override {
        const char* keep = std::getenv("HS_TEST_OUTPUT_DIR");
        if (!HasFailure() && !(keep && *keep))
            return;
        for (const std::string& name : taken_) {
            std::error_code ec;
            const std::string to = sdltest::OutputPath("hs_game_" + name + ".png");
            std::filesystem::copy_file(dir_ / (name + ".png"), to,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            if (!ec)
                std::printf("kept %s\n", to.c_str());
        }
    }

    // Plays the screen's replay in the game binary and loads the picture it wrote (RGBA32), or
    // returns nothing after a failure that says why.
    sdltest::SurfacePtr Take(const Screen& screen) {
        const std::string replay = gametest::ReplayPath(screen.replay);
        const auto seed = gametest::SeedOf(replay);
        if (!seed) {
            ADD_FAILURE() << replay << " has no \"# seed\" line";
            return nullptr;
        }
        const std::string name = screen.name;
        const std::string png = dir_ / (name + ".png");
        PrepareDataDir(replay, dir_ / ("data-" + name));
        const gametest::GameRun run = gametest::RunGame(
            {"--data-dir", dir_ / ("data-" + name), "--seed", *seed, "--lang", screen.lang, "--replay",
             replay, "--screenshot", png, "--at", screen.at},
            {{"SDL_VIDEODRIVER", gametest::HiddenVideoDriver()}, {"SDL_AUDIODRIVER", "dummy"}},
            dir_ / (name + ".stderr"));
        taken_.push_back(name);
        if (run.status != 0) {
            ADD_FAILURE() << name << ": the game exited with " << run.status << ":\n" << run.err;
            return nullptr;
        }
        if (screen.logged && run.err.find(screen.logged) == std::string::npos)
            ADD_FAILURE() << name << ": by " << screen.at << " s the log has no \"" << screen.logged
                          << "\", so the picture does not show what it should (see the top of this file):\n"
                          << run.err;
        sdltest::SurfacePtr loaded(IMG_Load(png.c_str()));
        if (!loaded) {
            ADD_FAILURE() << name << ": cannot load " << png << ": " << IMG_GetError();
            return nullptr;
        }
        sdltest::SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        EXPECT_TRUE(rgba) << SDL_GetError();
        return rgba;
    }

    // The whole 1280 x 720 canvas with something drawn on it: not one colour, not a blank window.
    static void ExpectFullPicture(const SDL_Surface* s, const char* name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(s->w, 1280);
        EXPECT_EQ(s->h, 720);
        EXPECT_GT(sdltest::CountDistinctColours(s), 400);
        EXPECT_GT(LuminanceSpread(s), 20.0);
    }

private:
    testing_support::TempDir dir_;
    std::vector<std::string> taken_;
};

TEST_F(GameScreenshots, TheStreetStandingRunningInAStormAndAtTheFinish) {
    const sdltest::SurfacePtr standing = Take(kStanding);
    ASSERT_TRUE(standing);
    ExpectFullPicture(standing.get(), kStanding.name);
    for (const Screen* screen : {&kRun, &kStorm, &kFinish}) {
        const sdltest::SurfacePtr shot = Take(*screen);
        if (!shot)
            continue;
        ExpectFullPicture(shot.get(), screen->name);
        if (shot->w != standing->w || shot->h != standing->h)
            continue;  // reported above
        // Standing still, only the hero's idle moves change the street (under 1 % of it); a run
        // moves the road markings and brings traffic (4 % and more).
        EXPECT_GT(ChangedShare(shot.get(), standing.get(), kStreet), 0.02)
            << screen->name << ": the street looks as it does before the run";
        if (screen == &kFinish) {  // about 2 % of the sky is confetti then
            EXPECT_GT(ChangedShare(shot.get(), standing.get(), kSky), 0.005) << "no confetti in the sky";
        }
    }
}

TEST_F(GameScreenshots, TheNoEnergyNoticeInRussianAndInEnglish) {
    const sdltest::SurfacePtr ru = Take(kNoEnergyRu);
    const sdltest::SurfacePtr en = Take(kNoEnergyEn);
    ASSERT_TRUE(ru && en);
    ExpectFullPicture(ru.get(), kNoEnergyRu.name);
    ExpectFullPicture(en.get(), kNoEnergyEn.name);
    ASSERT_TRUE(ru->w == en->w && ru->h == en->h);
    // The same run to the same frame: only the words differ.
    EXPECT_GT(sdltest::MeanDifference(ru.get(), en.get(), kNoticeText), 4.0);
    EXPECT_LT(sdltest::MeanDifference(ru.get(), en.get(), kLeftOfNotice), 0.5);
}

// A second after the first launch starts, the white hand draws its swipe on the street; nothing else
// there has changed.
TEST_F(GameScreenshots, TheTutorialsFirstHintOnTheEmptyStreet) {
    const sdltest::SurfacePtr before = Take(kBeforeHint);
    const sdltest::SurfacePtr hint = Take(kFirstHint);
    ASSERT_TRUE(before && hint);
    ExpectFullPicture(hint.get(), kFirstHint.name);
    ASSERT_TRUE(before->w == hint->w && before->h == hint->h);
    EXPECT_GT(ChangedShare(hint.get(), before.get(), kHintStroke), 0.03) << "no hand on the street";
    EXPECT_LT(ChangedShare(hint.get(), before.get(), kLeftOfHint), 0.01);
}

// In the first bargain the hand is drawn over the bargain window, on its way from the offer to the
// deal slot; at the end of its loop it has faded out and the window is as it was.
TEST_F(GameScreenshots, TheTutorialsDragHintOverTheBargainWindow) {
    const sdltest::SurfacePtr hint = Take(kDragHint);
    const sdltest::SurfacePtr gone = Take(kDragHintGone);
    ASSERT_TRUE(hint && gone);
    ExpectFullPicture(hint.get(), kDragHint.name);
    ASSERT_TRUE(hint->w == gone->w && hint->h == gone->h);
    EXPECT_GT(ChangedShare(hint.get(), gone.get(), kDragPath), 0.005) << "no hand over the window";
    EXPECT_LT(ChangedShare(hint.get(), gone.get(), kPlayerSide), 0.002);
}

// Once a key or a controller button has been used, the tutorial's hints carry the key that does the
// same beside the hand: the right arrow's cap above the first swipe, the A button over the trader's
// offer. Against the same moment played with the pointer only, the cap's place changes and the
// street left of the hint (or the player's side of the window) does not.
TEST_F(GameScreenshots, TheTutorialsHintsCarryTheirKeysOnceAKeyIsUsed) {
    struct KeyHint {
        Screen plain, keys;
        SDL_Rect cap, unchanged;
    };
    const KeyHint hints[] = {
        {kFirstHint,
         {"first_hint_keys", "tutorial_keys_first_hint.replay", "1.6", "ru", "First Time Opening"},
         {672, 395, 56, 48},
         kLeftOfHint},
        {kDragHint,
         {"drag_hint_pad", "tutorial_pad_bargain.replay", "7.84", "ru", "THIRD"},
         {1082, 230, 44, 40},
         kPlayerSide},
    };
    for (const KeyHint& h : hints) {
        SCOPED_TRACE(h.keys.name);
        const sdltest::SurfacePtr plain = Take(h.plain);
        const sdltest::SurfacePtr keys = Take(h.keys);
        if (!plain || !keys)
            continue;
        ExpectFullPicture(keys.get(), h.keys.name);
        ASSERT_TRUE(plain->w == keys->w && plain->h == keys->h);
        EXPECT_GT(ChangedShare(keys.get(), plain.get(), h.cap), 0.5) << "no cap beside the hint";
        EXPECT_LT(ChangedShare(keys.get(), plain.get(), h.unchanged), 0.01);
    }
}

TEST_F(GameScreenshots, TheBargainWindowAndTheDealResult) {
    for (const Screen* screen : {&kBargain, &kResult}) {
        if (const sdltest::SurfacePtr shot = Take(*screen))
            ExpectFullPicture(shot.get(), screen->name);
    }
}

// The focus ring in every window: each replay of tests/sdl/replays/focus_*.replay opens its window
// without a key and presses its first key (Tab, or Down where the focus has nowhere to go) once the
// window stands. A moment before that key nothing shows the focus; after it the gold ring (the HUD's
// accent, #ffc62e) lies around a control. The second picture is taken at the top of the ring's breath
// (0.7 s into its 1.4 s, when it is opaque), so that its stroke shows the pure gold.
struct RingScreen {
    const char* name;
    const char* replay;
    const char* before;  // just before the first key
    const char* after;   // after it, at the top of a breath
    SDL_Rect around;     // the focused control with room for its ring (the confetti and the
                         // sponsor break's rays move gold elsewhere)
    SDL_Rect within{};   // where the ring must not be drawn: inside a frame the control lies in,
                         // whose own colour would swallow the ring's
};
const RingScreen kRingScreens[] = {
    // the offer, round the orange frame of its slot
    {"focus_bargain", "focus_bargain.replay", "6.85", "7.7", {1005, 245, 200, 200}, {1040, 277, 130, 130}},
    {"focus_result", "focus_result.replay", "9.85", "10.5", {490, 470, 300, 125}},       // Take
    {"focus_menu", "focus_menu.replay", "1.95", "2.1", {510, 185, 260, 180}},            // level 2
    {"focus_pause", "focus_pause.replay", "0.95", "2.1", {0, 0, 90, 90}},                // the way back
    {"focus_inventory", "focus_inventory.replay", "2.45", "3.5", {860, 110, 110, 110}},  // the way back
    {"focus_shop", "focus_shop.replay", "5.95", "6.3", {360, 340, 260, 120}},            // full energy
    {"focus_wheel", "focus_wheel.replay", "12.95", "13.3", {750, 420, 280, 120}},        // Leave
    {"focus_popup", "focus_popup.replay", "1.95", "2.1", {635, 440, 300, 120}},          // the video
    {"focus_sponsor", "focus_sponsor.replay", "2.95", "3.5", {1065, 620, 210, 100}},     // Skip
};

bool RingGold(sdltest::Rgba p) {
    return std::abs(p.r - 0xff) < 10 && std::abs(p.g - 0xc6) < 12 && std::abs(p.b - 0x2e) < 16;
}

// Pixels of the ring's gold in `after` that were not that gold in `before`, within `r`.
int NewRingGold(const SDL_Surface* before, const SDL_Surface* after, SDL_Rect r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            n += RingGold(sdltest::PixelAt(after, x, y)) && !RingGold(sdltest::PixelAt(before, x, y));
    return n;
}

TEST_F(GameScreenshots, TheFocusRingShowsInEveryWindowOnceAKeyIsPressed) {
    for (const RingScreen& r : kRingScreens) {
        SCOPED_TRACE(r.name);
        const sdltest::SurfacePtr before =
            Take({(std::string(r.name) + "_before").c_str(), r.replay, r.before, "en", nullptr});
        const sdltest::SurfacePtr after = Take({r.name, r.replay, r.after, "en", nullptr});
        if (!before || !after)
            continue;
        ExpectFullPicture(after.get(), r.name);
        // The middle of a 3 px stroke round even a small control is a few hundred pixels.
        EXPECT_GT(NewRingGold(before.get(), after.get(), r.around), 250);
        if (r.within.w > 0) {
            EXPECT_EQ(NewRingGold(before.get(), after.get(), r.within), 0) << "the ring lies on the frame";
        }
    }
}

}  // namespace
