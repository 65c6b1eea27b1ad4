// A player's progress survives the game going to the background and a new start: the first run
// begins from a save, plays, loses focus (which saves), and a second start from the same data
// directory finds everything as it was.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/PlayerData.h"
#include "core/PlayerDataCodec.h"
#include "e2e/support/E2eGame.h"
#include "e2e/support/GameProcess.h"
#include "meta/MenuWindowScript.h"
#include "platform/AtomicFile.h"
#include "platform/DateTime.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/TempDir.h"
#include "platform/Text.h"

namespace {

using testing_support::DumpedState;
using testing_support::TempDir;

TEST(SaveReplay, ProgressSurvivesFocusLossAndARestart) {
    TempDir data, scratch;
    // A game in progress: level 2 of 3 open and chosen, two pens and a duck, some money, two units.
    PlayerData saved;
    saved.ItemIndexses = std::vector<int32_t>{0, 5};
    saved.ItemCount = std::vector<int32_t>{2, 1};
    saved.lockLevels = std::vector<bool>{true, true, false};
    saved.playerMoney = 3.5f;
    saved.playerEnergy = 2;
    saved.currLevel = 1;
    saved.lastTimePlayed = engine::SystemWallClock().Now().ToText();  // just now: nothing regenerates
    saved.tries = 3;
    saved.timeRemain = 20;
    ASSERT_TRUE(engine::AtomicFile::Replace(data / "player.dat", EncodePlayerData(saved)));
    // Not a first launch (a first launch would start the player over with one cent).
    std::ofstream(data / "settings.txt") << "FIRSTTIME=0\n";

    // The first session: a run starts (one unit spent), then the game goes to the background.
    const std::string replay = scratch / "session.replay";
    std::ofstream(replay) << "1.0 swipe 200 0\n3.0 focus lost\n";
    const auto first = DumpedState({"--headless", "--data-dir", data.path(), "--seed", "3", "--replay",
                                    replay, "--until", "3.5", "--dump-state", "-"},
                                   scratch);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["currentLevel"], 1);
    EXPECT_EQ(first["energy"], 1);
    EXPECT_EQ(first["lastSaveOk"], true);
    EXPECT_EQ(first["lockedLevels"], nlohmann::json::array({true, true, false}));

    // The second start reads what the focus loss wrote.
    const auto second = DumpedState(
        {"--headless", "--data-dir", data.path(), "--until", "0.1", "--dump-state", "-"}, scratch);
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["currentLevel"], first["currentLevel"]);
    EXPECT_EQ(second["energy"], first["energy"]);
    EXPECT_EQ(second["money"], first["money"]);
    EXPECT_EQ(second["inventory"], first["inventory"]);
    EXPECT_EQ(second["lockedLevels"], first["lockedLevels"]);
    EXPECT_EQ(second["inventory"].size(), 2u);
}

}  // namespace

namespace {

// settings.txt deleted or lost while player.dat stays: the game takes it for a first launch, but the
// money earned is the save's, not a fresh install's cent, and the tutorial does not come again: the
// save says the player has been here before.
TEST(SaveReplay, AMissingSettingsFileKeepsTheSavedMoney) {
    struct Case {
        float saved;
        double started;
    };
    for (const Case c : {Case{10.0f, 10.0}, Case{0.0f, 0.01}}) {
        SCOPED_TRACE(c.saved);
        TempDir data, scratch;
        PlayerData saved;
        saved.ItemIndexses = std::vector<int32_t>{3};
        saved.ItemCount = std::vector<int32_t>{2};
        saved.lockLevels = std::vector<bool>{true, false, false};
        saved.playerMoney = c.saved;
        saved.playerEnergy = 2;
        saved.currLevel = 0;
        saved.lastTimePlayed = engine::SystemWallClock().Now().ToText();
        saved.tries = 3;
        saved.timeRemain = 20;
        ASSERT_TRUE(engine::AtomicFile::Replace(data / "player.dat", EncodePlayerData(saved)));

        const auto dump = DumpedState(
            {"--headless", "--data-dir", data.path(), "--until", "0.1", "--dump-state", "-"}, scratch);
        ASSERT_TRUE(dump.is_object());
        EXPECT_DOUBLE_EQ(dump["money"].get<double>(), c.started);
        EXPECT_EQ(dump["energy"], 2);
        EXPECT_EQ(dump["inventory"], nlohmann::json::parse("[[3, 2]]"));
        const std::string log = testing_support::ReadWholeFile(data / "haggle-street.log");
        EXPECT_NE(log.find("First Time Opening"), std::string::npos) << "still a first launch";
        EXPECT_NE(log.find("First Time Opening with a save: no tutorial"), std::string::npos);
        EXPECT_EQ(dump["tutorial"]["enabled"], false);
        EXPECT_NE(testing_support::ReadWholeFile(data / "settings.txt").find("FIRSTTIME=0"),
                  std::string::npos);
    }
}

}  // namespace

namespace {

// A game killed while saving leaves its temporary file; the next start clears it and reads the save.
TEST(SaveReplay, AnInterruptedSavesTemporaryFileGoesAtTheNextStart) {
    TempDir data, scratch;
    PlayerData saved;
    saved.playerMoney = 4.25f;
    saved.playerEnergy = 3;
    saved.lastTimePlayed = engine::SystemWallClock().Now().ToText();
    ASSERT_TRUE(engine::AtomicFile::Replace(data / "player.dat", EncodePlayerData(saved)));
    std::ofstream(data / "settings.txt") << "FIRSTTIME=0\n";
    const std::string leftover = data / ".player.dat.tmp-Kq7zPa";
    std::ofstream(leftover) << "half a save";
    std::filesystem::last_write_time(leftover,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

    const auto dump = DumpedState(
        {"--headless", "--data-dir", data.path(), "--until", "0.1", "--dump-state", "-"}, scratch);
    ASSERT_TRUE(dump.is_object());
    EXPECT_DOUBLE_EQ(dump["money"].get<double>(), 4.25);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(data / "player.dat"));
}

}  // namespace

namespace {

// Badges are not in player.dat: they come back from the settings every save writes them to, while the
// file keeps the layout other readers know. The next badge costs what it would have cost had the game
// not been closed, as the menu prices it from the badges in hand when it starts.
TEST(SaveReplay, BoughtBadgesComeBackAfterARestart) {
    TempDir data;
    e2e::Preconditions pre;
    pre.money = 20;
    pre.Write(data.path());
    std::string priceAfterPurchase;
    float moneyAfterPurchase = 0;
    {
        e2e::Game first(data.path());
        ASSERT_TRUE(first.built);
        first.Seconds(0.5);
        MenuWindowScript& menu = *first.assets().menuWinScript;
        const std::string basePrice = menu.ButtonPriceBadge->text;
        e2e::Deliver(first.scene.input(), {"swipe", -200, 0});
        ASSERT_TRUE(first.RunUntil([&] { return menu.IsSettled(); }, 3));
        const engine::Vec2 at = e2e::Screen(first.Named("BuyBadgeButton").transform());
        e2e::Deliver(first.scene.input(), {"tap", at.x, at.y});
        first.Frames(2);
        ASSERT_EQ(first.hub().Badge(), 1);
        priceAfterPurchase = menu.ButtonPriceBadge->text;
        moneyAfterPurchase = first.hub().Money();
        EXPECT_NE(priceAfterPurchase, basePrice);
        first.scene.input().Focus(false);
        first.Frames(2);
    }
    const std::vector<uint8_t> file =
        engine::AtomicFile::ReadFile(data / "player.dat").bytes.value_or(std::vector<uint8_t>{});
    const DecodeResult decoded = DecodePlayerData(file);
    ASSERT_TRUE(decoded.record.has_value());
    EXPECT_EQ(EncodePlayerData(*decoded.record), file) << "player.dat keeps its layout";

    e2e::Game next(data.path());
    ASSERT_TRUE(next.built);
    next.Frames(2);
    EXPECT_EQ(next.hub().Badge(), 1);
    EXPECT_TRUE(next.assets().badgeObject->ActiveInHierarchy());
    EXPECT_EQ(next.assets().menuWinScript->ButtonPriceBadge->text, priceAfterPurchase);
    EXPECT_EQ(next.hub().Money(), moneyAfterPurchase);
}

}  // namespace

namespace {

// What the game says before its log file opens (finding the data folder, reading settings.txt) is in
// the log file too, not only on stderr; and the file keeps what earlier runs wrote.
TEST(SaveReplay, TheLogFileHasWhatTheStartSaidBeforeItOpened) {
    TempDir data, scratch;
    std::ofstream(data / "settings.txt") << "FIRSTTIME=0\nnot a setting\n";
    std::ofstream(data / "haggle-street.log") << "[info] an earlier run\n";
    const auto dump = DumpedState(
        {"--headless", "--data-dir", data.path(), "--until", "0.1", "--dump-state", "-"}, scratch);
    ASSERT_TRUE(dump.is_object());
    const std::string log = testing_support::ReadWholeFile(data / "haggle-street.log");
    EXPECT_EQ(log.rfind("[info] an earlier run\n", 0), 0u) << log.substr(0, 200);
    EXPECT_NE(log.find("[warning] Settings file " + data / "settings.txt" + ": skipped 1 unreadable line"),
              std::string::npos)
        << log.substr(0, 2000);
    EXPECT_NE(log.find("[info] Data directory: " + data.path()), std::string::npos);
}

}  // namespace
