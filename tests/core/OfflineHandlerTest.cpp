/*
 * Checks how a stored player record reaches the running game and how the game's state gets back to
 * disk. The usual path is to write player.dat into a temporary folder, build a SaveWorld on that
 * folder, run a frame so that the record is loaded and applied, and then compare the hub, window,
 * timer, level flags and log with what is expected. The order matters: the file, the clock and the
 * restore rate have to be in place before that first frame. The saving tests go the other way,
 * changing the world, triggering a save and reading the file back. Bad input is judged twice, by
 * the values the game ends up with and by the exact lines it logs.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../platform/TempDir.h"
#include "core/OfflineHandler.h"
#include "core/SaveSystem.h"
#include "core/SaveWorld.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/Random.h"

using testing_support::TempDir;
using testworld::At;
using testworld::Noon;
using testworld::SavedGame;
using testworld::SaveWorld;
using testworld::SaveWorldOptions;
using Items = std::vector<std::pair<int, int>>;
using Shown = std::vector<bool>;

namespace {

// Changes only the clock and leaves the other options at their defaults, so a test can choose how
// long the player has been away.
SaveWorldOptions AtTime(engine::DateTime now) {
    SaveWorldOptions o;
    o.now = now;
    return o;
}

// The scene's own values, which a save that is not applied must leave alone.
void ExpectSceneValues(SaveWorld& s) {
    // These values differ from the ones SavedGame() puts in place (money 12.34, energy 2, level 1,
    // 4 tries, 23 seconds), so a record applied even in part makes one of the checks fail.
    EXPECT_TRUE(s.Items().empty());
    EXPECT_TRUE(s.hub().inventoryItems.empty());
    EXPECT_EQ(s.hub().Money(), 0.01f);  // the hub's floor
    EXPECT_EQ(s.hub().energy, 4);
    EXPECT_EQ(s.hub().currentLevel, 0);
    EXPECT_EQ(s.window->MaxAttempts, 3);
    EXPECT_EQ(s.w().timer->timeRemaining, 20);
    EXPECT_EQ(s.w().ui->lockedLevels, (std::vector<bool>{true, false, false}));
}

}  // namespace

// --- start-up ---

TEST(OfflineHandlerStartUp, PutsEveryStoredValueBack) {
    TempDir dir;
    ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", SavedGame()));
    SaveWorld s(dir.path());
    s.Frames(1);

    // The items come back in the order of the record, not sorted by index, and index 0 is an
    // ordinary item rather than a mark for "none". The catalogue carries the counts as well, and
    // item 1, which the record does not list, stays at 0.
    EXPECT_EQ(s.Items(), (Items{{5, 2}, {12, 1}, {0, 7}}));
    EXPECT_EQ(s.InventoryIndices(), (std::vector<int>{5, 12, 0}));
    EXPECT_EQ(s.catalogue[5].count, 2);
    EXPECT_EQ(s.catalogue[12].count, 1);
    EXPECT_EQ(s.catalogue[0].count, 7);
    EXPECT_EQ(s.catalogue[1].count, 0);
    EXPECT_EQ(s.window->MaxAttempts, 4);
    EXPECT_EQ(s.w().timer->timeRemaining, 23);
    EXPECT_EQ(s.hub().Money(), 12.34f);
    EXPECT_EQ(s.w().moneyLabel->text, "$ 12.34");
    EXPECT_EQ(s.hub().energy, 2);
    EXPECT_EQ(s.hub().currentLevel, 1);
    // Despite the name, true means that a level is open: with these flags the second level can be
    // played and the third cannot.
    EXPECT_EQ(s.w().ui->lockedLevels, (std::vector<bool>{true, true, false}));
}

// A missing file is an ordinary first start: it is logged, and the scene's values stand.
TEST(OfflineHandlerStartUp, NoSaveFileKeepsTheScenesValues) {
    TempDir dir;
    SaveWorld s(dir.path());
    s.Frames(1);
    EXPECT_TRUE(s.log().Contains("Save file not found in " + dir / "player.dat"));
    ExpectSceneValues(s);
}

TEST(OfflineHandlerStartUp, TheMoneyPropertyBringsTheSavedAmountToWholeCents) {
    // The nearest float to 1.005 lies slightly below it, so the amount comes to 1.00 and not 1.01.
    // A negative amount ends at the same one-cent floor as zero, and 250 passes through unchanged.
    struct Case {
        float saved;
        float applied;
    };
    // A saved 0 still gets the hub's one-cent floor: the hub starts after the save is applied.
    const Case cases[] = {{1.005f, 1.0f}, {-3.0f, 0.01f}, {0.0f, 0.01f}, {250.0f, 250.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        TempDir dir;
        PlayerData d = SavedGame();
        d.playerMoney = c.saved;
        ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
        SaveWorld s(dir.path());
        s.Frames(1);
        EXPECT_EQ(s.hub().Money(), c.applied);
    }
}

TEST(OfflineHandlerStartUp, DamagedFilesAreLoggedAndNothingIsApplied) {
    const std::vector<uint8_t> full = EncodePlayerData(SavedGame());
    // The truncated file begins like a good record and only lacks its last seven bytes. A loader
    // that applied fields while still reading would leave some of them behind, which
    // ExpectSceneValues would show.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"garbage", {0x47, 0x61, 0x72, 0x62, 0x61, 0x67, 0x65, 0x00, 0xFF}},
        {"truncated", std::vector<uint8_t>(full.begin(), full.end() - 7)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        TempDir dir;
        ASSERT_TRUE(testworld::WriteFile(dir / "player.dat", bytes));
        SaveWorld s(dir.path());
        s.Frames(1);
        // The prefix stops before the byte position because that differs between the two files.
        // The size is asserted first, since the next check reads lines[0].
        const auto lines = s.LinesStartingWith("The save file " + dir / "player.dat" + " is damaged (byte ");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("; the game starts without it"), std::string::npos) << lines[0];
        ExpectSceneValues(s);
        // The bytes are set aside, so the next save cannot destroy what might still be recovered.
        EXPECT_FALSE(std::filesystem::exists(dir / "player.dat"));
        EXPECT_EQ(testworld::ReadFileBytes(dir / "player.dat.unreadable-1"), bytes);
    }
}

// Each bad save is kept under a number of its own, and only the newest three, so the one that might
// still be recovered is not overwritten by the next and the folder does not fill up. The unnumbered
// name older versions of the game used counts as the oldest.
TEST(OfflineHandlerStartUp, UnreadableSavesAreKeptByNumberAndOnlyTheNewestFew) {
    namespace fs = std::filesystem;
    TempDir dir;
    ASSERT_TRUE(testworld::WriteFile(dir / "player.dat.unreadable", {'o', 'l', 'd'}));
    std::vector<std::vector<uint8_t>> bad;
    for (uint8_t start = 1; start <= 4; ++start) {
        SCOPED_TRACE(static_cast<int>(start));
        bad.push_back({0x47, 0x61, start, 0xFF});
        ASSERT_TRUE(testworld::WriteFile(dir / "player.dat", bad.back()));
        // Each round builds and destroys a world of its own, so it stands for one more start of
        // the game in the same folder. The number therefore has to come from what is already in
        // the folder, not from a counter in memory.
        SaveWorld s(dir.path());
        s.Frames(1);
        const std::string kept = dir / ("player.dat.unreadable-" + std::to_string(start));
        EXPECT_TRUE(s.log().Contains("The unreadable save file is kept as " + kept));
        EXPECT_EQ(testworld::ReadFileBytes(kept), bad.back());
    }
    // The legacy file and the first numbered one went as the third and fourth came.
    EXPECT_FALSE(fs::exists(dir / "player.dat.unreadable"));
    EXPECT_FALSE(fs::exists(dir / "player.dat.unreadable-1"));
    // Numbers go on rising after old files are removed, so a freed number is not taken again. File
    // n holds the bytes of round n, which sit at bad[n - 1].
    for (int n = 2; n <= 4; ++n)
        EXPECT_EQ(testworld::ReadFileBytes(dir / ("player.dat.unreadable-" + std::to_string(n))),
                  bad[static_cast<size_t>(n - 1)]);
    // Counting by prefix also finds a leftover under an unexpected suffix, which the checks by
    // exact name would miss. rfind with position 0 tests only the start of the name, and the
    // comparison adds 1 or 0.
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        kept += entry.path().filename().string().rfind("player.dat.unreadable", 0) == 0;
    EXPECT_EQ(kept, 3);
}

// A folder standing where the save belongs is set aside like a bad file, and the oldest such folders
// go whole, so they cannot pile up either.
TEST(OfflineHandlerStartUp, UnreadableSaveFoldersAreKeptOnlyTheNewestFew) {
    namespace fs = std::filesystem;
    TempDir dir;
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(start);
        // The folder can be made anew in each round only because the previous start moved the last
        // one out of the way. It has content, so dropping an old one takes a recursive removal.
        fs::create_directories(dir / "player.dat/inside");
        ASSERT_TRUE(testworld::WriteFile(dir / "player.dat/inside/note", {static_cast<uint8_t>(start)}));
        SaveWorld s(dir.path());
        s.Frames(1);
        EXPECT_TRUE(s.log().Contains("The unreadable save file is kept as " + dir / "player.dat.unreadable-" +
                                     std::to_string(start)));
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("player.dat.unreadable", 0) == 0)
            kept.push_back(entry.path().filename().string());
    // A directory iterator gives no particular order, so the names are sorted before they are
    // compared. Sorting as text matches the numbers here because they all have a single digit.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"player.dat.unreadable-3", "player.dat.unreadable-4",
                                              "player.dat.unreadable-5"}));
    EXPECT_EQ(testworld::ReadFileBytes(dir / "player.dat.unreadable-5/inside/note"), std::vector<uint8_t>{5});
}

TEST(OfflineHandlerStartUp, NoByteOfASaveCrashesTheGame) {
    // Mutations of a real save: single flipped bytes, cuts and random tails. Run under the sanitizers
    // in CI, so any read out of bounds or overflow while applying shows.
    const std::vector<uint8_t> full = EncodePlayerData(SavedGame());
    engine::Random random;
    // The fixed seed makes the same 60 mutations come up in every run, so a failing round can be
    // repeated.
    random.Seed(7);
    for (int round = 0; round < 60; ++round) {
        std::vector<uint8_t> bytes = full;
        // The upper bound of Range is left out, which the index below depends on: bytes.size()
        // itself would be one past the end. This gives one to three writes a round, and a write
        // may hit the same position twice or put back the value that was there.
        const int flips = random.Range(1, 4);
        for (int f = 0; f < flips; ++f)
            bytes[static_cast<size_t>(random.Range(0, static_cast<int>(bytes.size())))] =
                static_cast<uint8_t>(random.Range(0, 256));
        // Rounds 0, 3, 6 and so on up to 57, 20 of the 60, are also cut to a random shorter
        // length, which may be zero.
        if (round % 3 == 0)
            bytes.resize(static_cast<size_t>(random.Range(0, static_cast<int>(bytes.size()))));
        TempDir dir;
        ASSERT_TRUE(testworld::WriteFile(dir / "player.dat", bytes));
        SaveWorld s(dir.path());
        s.Frames(2);
        // A changed record may still decode and be applied, so no exact values can be expected,
        // only limits that hold for any input. Entries outside the catalogue and repeated ones are
        // skipped, so there can be no more items than the catalogue has.
        EXPECT_GE(s.hub().Money(), 0.0f);
        EXPECT_LE(s.hub().PlayerItems.Count(), testworld::kCatalogueSize);
    }
}

// --- records that break the inventory's rules ---

TEST(OfflineHandlerRecord, EntriesThatBreakTheInventoryRulesAreSkippedByName) {
    // Indices and counts are two separate arrays paired by position, so either can run out first.
    // With 33 items the valid indices are 0 to 32, which is why 32 is kept while 33 and -1 are
    // not. When an index is repeated the first entry wins and the counts are not added up: item 8
    // keeps 1, not 3 or 4.
    struct Case {
        const char* name;
        std::vector<int32_t> indices;
        std::vector<int32_t> counts;
        Items applied;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"more indices than counts",
         {3, 4, 6},
         {1, 2},
         {{3, 1}, {4, 2}},
         {"Save file: item index 6 (entry 2) has no count; skipped"}},
        {"more counts than indices",
         {3},
         {1, 5, 9},
         {{3, 1}},
         {"Save file: count 5 (entry 1) has no item index; skipped",
          "Save file: count 9 (entry 2) has no item index; skipped"}},
        {"outside the catalogue",
         {-1, 33, 32},
         {1, 1, 1},
         {{32, 1}},
         {"Save file: item index -1 (entry 0) is not in the catalogue of 33 items; skipped",
          "Save file: item index 33 (entry 1) is not in the catalogue of 33 items; skipped"}},
        {"counts below one",
         {1, 2, 7},
         {0, -4, 1},
         {{7, 1}},
         {"Save file: item index 1 (entry 0) has the count 0; skipped",
          "Save file: item index 2 (entry 1) has the count -4; skipped"}},
        {"an index met a second time",
         {8, 9, 8},
         {1, 2, 3},
         {{8, 1}, {9, 2}},
         {"Save file: item index 8 (entry 2) is listed a second time; skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PlayerData d = SavedGame();
        d.ItemIndexses = c.indices;
        d.ItemCount = c.counts;
        ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
        SaveWorld s(dir.path());
        s.Frames(1);
        EXPECT_EQ(s.Items(), c.applied);
        // The one expected list serves three checks: the items with their counts, the hub's list
        // of indices in the same order, and the count held by each catalogue entry.
        std::vector<int> inventory;
        for (const auto& [index, count] : c.applied) {
            inventory.push_back(index);
            EXPECT_EQ(s.catalogue[static_cast<size_t>(index)].count, count);
        }
        EXPECT_EQ(s.InventoryIndices(), inventory);
        // The whole list is compared, so an extra, missing or reordered line fails as well as a
        // wrong one.
        EXPECT_EQ(s.LinesStartingWith("Save file: "), c.lines);
        // The rest of the record is applied as usual.
        EXPECT_EQ(s.hub().Money(), 12.34f);
        EXPECT_EQ(s.hub().energy, 2);
    }
}

TEST(OfflineHandlerRecord, AFloodOfBadEntriesIsCountedRatherThanListed) {
    TempDir dir;
    PlayerData d = SavedGame();
    // Index 99 lies outside the 33 items, so all 1000 entries are bad. The first 32 get a line
    // each and one last line sums up the rest: 1000 - 32 = 968, which makes 33 lines. A damaged
    // file thus cannot flood the log.
    d.ItemIndexses = std::vector<int32_t>(1000, 99);
    d.ItemCount = std::vector<int32_t>(1000, 1);
    ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
    SaveWorld s(dir.path());
    s.Frames(1);
    const auto lines = s.LinesStartingWith("Save file: ");
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines.back(), "Save file: 968 more inventory entries skipped");
    EXPECT_TRUE(s.Items().empty());
}

TEST(OfflineHandlerRecord, MissingArraysApplyNothingOfTheirOwn) {
    TempDir dir;
    PlayerData d = SavedGame();
    // An array that is absent is not the same as an empty one. Absent inventory arrays leave the
    // inventory empty without a log line, while absent level flags are reported. The flags are
    // settled before currLevel is checked, so the saved level is judged by the flags that are
    // really in force.
    d.ItemIndexses.reset();
    d.ItemCount.reset();
    d.lockLevels.reset();
    ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
    SaveWorld s(dir.path());
    s.Frames(1);
    EXPECT_TRUE(s.Items().empty());
    EXPECT_TRUE(s.hub().inventoryItems.empty());
    EXPECT_EQ(s.w().ui->lockedLevels, (std::vector<bool>{true, false, false}));
    // The saved second level is not open among the scene's flags, so the first level is played.
    EXPECT_EQ(s.LinesStartingWith("Save file: "),
              (std::vector<std::string>{"Save file: no level flags; the scene's are kept",
                                        "Save file: currLevel 1 is not open; 0 is used"}));
    EXPECT_EQ(s.hub().currentLevel, 0);
    EXPECT_EQ(s.hub().energy, 2);
}

TEST(OfflineHandlerRecord, LevelFlagsCoverOnlyTheScenesLevels) {
    // Flags are applied by position. A short list changes only the levels it reaches, and a long
    // one is cut to the scene's three levels. An empty list counts as 0 of 3 and gets a different
    // line from a missing one.
    struct Case {
        const char* name;
        std::vector<bool> saved;
        std::vector<bool> applied;  // the scene has {true, false, false}
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"as many", {true, true, true}, {true, true, true}, {}},
        {"shorter",
         {true, true},
         {true, true, false},
         {"Save file: level flags for 2 of 3 levels; the others keep the scene's"}},
        {"empty",
         {},
         {true, false, false},
         {"Save file: level flags for 0 of 3 levels; the others keep the scene's"}},
        {"longer",
         {true, false, true, true, true},
         {true, false, true},
         {"Save file: 5 level flags for 3 levels; the extra ones are ignored"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PlayerData d = SavedGame();
        d.lockLevels = c.saved;
        // SavedGame() has level 1, which is closed in the "empty" and "longer" rows. Left as it
        // was, it would add a line about currLevel to those rows.
        d.currLevel = 0;  // open in every row
        ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
        SaveWorld s(dir.path());
        s.Frames(1);
        EXPECT_EQ(s.w().ui->lockedLevels, c.applied);
        EXPECT_EQ(s.LinesStartingWith("Save file: "), c.lines);
    }
}

// A value the game cannot hold is brought to the nearest one it can, with one line naming the field;
// the file itself is left as it is until the next save writes the game's values.
TEST(OfflineHandlerRecord, OutOfRangeValuesAreBroughtIntoRangeByName) {
    // The defaults are what an unchanged SavedGame() leads to, so a row edits only the field it
    // expects to differ, and the other checks prove that one bad value does not disturb its
    // neighbours.
    struct Applied {
        int tries = 4;
        int timeRemain = 23;
        int energy = 2;
        int level = 1;
        std::vector<bool> flags{true, true, false};
    };
    struct Case {
        const char* name;
        std::function<void(PlayerData&)> change;  // to SavedGame()
        Applied applied;
        std::vector<std::string> lines;
    };
    // Builds an expected result from the defaults and one edit. In the "tries 7" row the edit is
    // empty because the clamped value, 4, is also the default, so there the log line is what tells
    // the clamp from a normal load.
    auto applied = [](auto&& edit) {
        Applied a;
        edit(a);
        return a;
    };
    const Case cases[] = {
        {"tries 2",
         [](PlayerData& d) { d.tries = 2; },
         applied([](Applied& a) { a.tries = 3; }),
         {"Save file: tries 2 is outside 3 to 4; 3 is used"}},
        {"tries 7",
         [](PlayerData& d) { d.tries = 7; },
         applied([](Applied&) {}),
         {"Save file: tries 7 is outside 3 to 4; 4 is used"}},
        {"timeRemain 15",
         [](PlayerData& d) { d.timeRemain = 15; },
         applied([](Applied& a) { a.timeRemain = 20; }),
         {"Save file: timeRemain 15 is outside 20 to 25; 20 is used"}},
        {"timeRemain 0",
         [](PlayerData& d) { d.timeRemain = 0; },
         applied([](Applied& a) { a.timeRemain = 20; }),
         {"Save file: timeRemain 0 is outside 20 to 25; 20 is used"}},
        {"timeRemain 99",
         [](PlayerData& d) { d.timeRemain = 99; },
         applied([](Applied& a) { a.timeRemain = 25; }),
         {"Save file: timeRemain 99 is outside 20 to 25; 25 is used"}},
        {"energy -3",
         [](PlayerData& d) { d.playerEnergy = -3; },
         applied([](Applied& a) { a.energy = 0; }),
         {"Save file: playerEnergy -3 is outside 0 to 4; 0 is used"}},
        {"energy 9",
         [](PlayerData& d) { d.playerEnergy = 9; },
         applied([](Applied& a) { a.energy = 4; }),
         {"Save file: playerEnergy 9 is outside 0 to 4; 4 is used"}},
        {"level 1 closed",
         [](PlayerData& d) {
             // The log counts levels from one here, so "level 1" is the flag at position 0,
             // whereas currLevel counts from zero. The first level is opened again whatever the
             // file says, so there is always a level to play.
             d.lockLevels = std::vector<bool>{false, false, false};
             d.currLevel = 0;
         },
         applied([](Applied& a) {
             a.level = 0;
             a.flags = {true, false, false};
         }),
         {"Save file: lockLevels has level 1 closed; it is open"}},
        {"level past the last",
         [](PlayerData& d) {
             // With all levels open, 5 is brought to 2 and stays there. With the flags of
             // SavedGame() level 2 would be closed, and the check for an open level would then
             // send it on to 0, as the "level not bought" row shows.
             d.lockLevels = std::vector<bool>{true, true, true};
             d.currLevel = 5;
         },
         applied([](Applied& a) {
             a.level = 2;
             a.flags = {true, true, true};
         }),
         {"Save file: currLevel 5 is outside 0 to 2; 2 is used"}},
        {"level below the first",
         [](PlayerData& d) { d.currLevel = -1; },
         applied([](Applied& a) { a.level = 0; }),
         {"Save file: currLevel -1 is outside 0 to 2; 0 is used"}},
        {"level not bought",
         [](PlayerData& d) { d.currLevel = 2; },
         applied([](Applied& a) { a.level = 0; }),
         {"Save file: currLevel 2 is not open; 0 is used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PlayerData d = SavedGame();
        c.change(d);
        ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
        const std::vector<uint8_t> before = testworld::ReadFileBytes(dir / "player.dat");
        SaveWorld s(dir.path());
        s.Frames(1);
        EXPECT_EQ(s.window->MaxAttempts, c.applied.tries);
        EXPECT_EQ(s.w().timer->timeRemaining, c.applied.timeRemain);
        EXPECT_EQ(s.hub().energy, c.applied.energy);
        EXPECT_EQ(s.hub().currentLevel, c.applied.level);
        EXPECT_EQ(s.w().ui->lockedLevels, c.applied.flags);
        EXPECT_EQ(s.LinesStartingWith("Save file: "), c.lines);
        EXPECT_EQ(testworld::ReadFileBytes(dir / "player.dat"), before);
    }
}

// --- the energy earned while away ---

TEST(OfflineHandlerRestore, OneUnitPerEnergyTimeRestoreUpToTheFullGauge) {
    // A unit is earned once its period has been exceeded, not just reached: 60.0 seconds at 60 per
    // unit give nothing, 60.1 give one. Unfinished periods do not count, so 150 seconds give 2,
    // and 3 + 2 is cut to the full gauge of 4. A clock set back takes no energy away. The rows
    // with a zero or negative rate have 500 seconds to their credit, so the unchanged energy must
    // come from the rate.
    struct Case {
        const char* name;
        int perUnit;  // EnergyTimeRestore
        int saved;    // playerEnergy
        double away;  // seconds from lastTimePlayed to now
        int expected;
    };
    const Case cases[] = {
        {"exactly one period", 60, 1, 60.0, 1},
        {"a tenth of a second more", 60, 1, 60.1, 2},
        {"two and a half periods", 60, 0, 150.0, 2},
        {"capped at four", 60, 3, 150.0, 4},
        {"a full gauge stays full", 60, 4, 86400.0, 4},
        {"a week away", 60, 0, 7 * 86400.0, 4},
        {"a clock set back", 60, 1, -3600.0, 1},
        {"no time at all", 60, 1, 0.0, 1},
        {"a rate of zero restores nothing", 0, 1, 500.0, 1},
        {"a negative rate neither", -5, 1, 500.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PlayerData d = SavedGame();
        d.playerEnergy = c.saved;
        ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
        // The rate is set on the new world before Frames(1), because the restore is worked out
        // during that frame. Set any later, it would have no effect on the result.
        SaveWorld s(dir.path(), AtTime(Noon().AddSeconds(c.away)),
                    [&](SaveWorld& w) { w.hub().EnergyTimeRestore = c.perUnit; });
        s.Frames(1);
        EXPECT_EQ(s.hub().energy, c.expected);
    }
}

TEST(OfflineHandlerRestore, ReadsTheOlderTextFormsOfTheMoment) {
    // 12:00:00 on 23 December 2026 as the three forms write it; three periods later.
    for (const char* text : {"12/23/2026 12:00:00", "23.12.2026 12:00:00", "12/23/2026 12:00:00 PM"}) {
        SCOPED_TRACE(text);
        TempDir dir;
        PlayerData d = SavedGame();
        d.playerEnergy = 0;
        d.lastTimePlayed = text;
        ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
        // 210 seconds are three and a half periods, well away from the exact boundary, where a
        // period does not count yet. The expected 3 is also below the full gauge of 4, so a moment
        // read too early, such as 12 PM taken as midnight, would show up as 4.
        SaveWorld s(dir.path(), AtTime(Noon().AddSeconds(3 * 60 + 30)),
                    [](SaveWorld& w) { w.hub().EnergyTimeRestore = 60; });
        s.Frames(1);
        EXPECT_EQ(s.hub().energy, 3);
    }
}

TEST(OfflineHandlerRestore, AnUnreadableMomentRestoresNothingButTheRestIsApplied) {
    TempDir dir;
    PlayerData d = SavedGame();
    d.playerEnergy = 1;
    // The line break inside the text checks the quoting: it is logged as a question mark, so text
    // from the file cannot start a log line of its own.
    d.lastTimePlayed = "yesterday\nat noon";
    ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
    // An hour at 60 seconds a unit would fill the gauge, so an energy still at 1 shows that
    // nothing was restored.
    SaveWorld s(dir.path(), AtTime(Noon().AddSeconds(3600)),
                [](SaveWorld& w) { w.hub().EnergyTimeRestore = 60; });
    s.Frames(1);

    const auto lines =
        s.LinesStartingWith("Save file: lastTimePlayed \"yesterday?at noon\" is not a date and time (");
    ASSERT_EQ(lines.size(), 1u) << "the line quotes the text without its control characters";
    EXPECT_NE(lines[0].find("); no energy restored"), std::string::npos);
    EXPECT_EQ(s.hub().energy, 1);
    // Steps 2 to 9 are in place.
    EXPECT_EQ(s.Items(), (Items{{5, 2}, {12, 1}, {0, 7}}));
    EXPECT_EQ(s.InventoryIndices(), (std::vector<int>{5, 12, 0}));
    EXPECT_EQ(s.window->MaxAttempts, 4);
    EXPECT_EQ(s.w().timer->timeRemaining, 23);
    EXPECT_EQ(s.hub().Money(), 12.34f);
    EXPECT_EQ(s.hub().currentLevel, 1);
    EXPECT_EQ(s.w().ui->lockedLevels, (std::vector<bool>{true, true, false}));
}

// A record without a moment is accepted as it is, unlike one whose moment cannot be read, which
// gets a log line.
TEST(OfflineHandlerRestore, NoMomentRestoresNothingAndSaysNothing) {
    TempDir dir;
    PlayerData d = SavedGame();
    d.playerEnergy = 1;
    d.lastTimePlayed.reset();
    ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
    SaveWorld s(dir.path(), AtTime(Noon().AddSeconds(3600)),
                [](SaveWorld& w) { w.hub().EnergyTimeRestore = 60; });
    s.Frames(1);
    EXPECT_EQ(s.hub().energy, 1);
    EXPECT_TRUE(s.LinesStartingWith("Save file: ").empty());
}

// --- start order ---

TEST(OfflineHandlerStartOrder, TheGaugeShowsTheRestoredEnergyOnTheFirstFrame) {
    // The scene starts with energy 4. A gauge drawn before the record was applied would show four
    // icons on this single frame, so the rows prove that loading and restoring come first. For 125
    // seconds the sum is 1 + 2 = 3 icons.
    struct Case {
        int saved;
        double away;
        Shown icons;
    };
    const Case cases[] = {
        {1, 0, {true, false, false, false}},
        {1, 125, {true, true, true, false}},  // two units earned while away
        {0, 0, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        TempDir dir;
        PlayerData d = SavedGame();
        d.playerEnergy = c.saved;
        ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", d));
        SaveWorld s(dir.path(), AtTime(Noon().AddSeconds(c.away)),
                    [](SaveWorld& w) { w.hub().EnergyTimeRestore = 60; });
        s.Frames(1);
        EXPECT_EQ(s.w().IconsShown(), c.icons);
        EXPECT_EQ(s.hub().currentLevel, 1);
    }
}

// --- saving ---

TEST(OfflineHandlerSave, LosingFocusSavesAndGainingItDoesNot) {
    TempDir dir;
    SaveWorld s(dir.path());
    s.Frames(1);

    // The folder starts without a save, so the mere existence of the file tells whether a focus
    // event has written one.
    s.w().scene.SendFocus(true);
    EXPECT_FALSE(engine::DataDirectory::FileExists(dir / "player.dat"));

    // 7.25 has an exact binary form and is a whole number of cents, so it can be compared exactly
    // after the trip through the file.
    s.hub().SetMoney(7.25f);
    s.hub().energy = 1;
    s.hub().PlayerItems.Add(4, 3);
    s.w().scene.SendFocus(false);
    LoadResult first = SaveSystem::ReadRecord(dir / "player.dat");
    ASSERT_TRUE(first.record);
    EXPECT_EQ(first.record->playerMoney, 7.25f);
    EXPECT_EQ(first.record->playerEnergy, 1);
    EXPECT_EQ(first.record->ItemIndexses, std::vector<int32_t>{4});

    // Twice without a change: the same state, a newer moment.
    s.w().scene.services().settableClock().Advance(5);
    s.w().scene.SendFocus(false);
    LoadResult second = SaveSystem::ReadRecord(dir / "player.dat");
    ASSERT_TRUE(second.record);
    EXPECT_EQ(second.record->lastTimePlayed, "12/23/2026 12:00:05");
    // The moment is the one field meant to differ between the two saves. Making it equal lets a
    // single comparison cover the rest of the record.
    second.record->lastTimePlayed = first.record->lastTimePlayed;
    EXPECT_EQ(*second.record, *first.record);
}

TEST(OfflineHandlerSave, TheControlSaves) {
    TempDir dir;
    SaveWorld s(dir.path());
    s.Frames(1);
    s.hub().energy = 3;
    // Calls Save() directly, with no focus event, and reads the result from the file rather than
    // from memory.
    s.offline->Save();
    const LoadResult loaded = SaveSystem::ReadRecord(dir / "player.dat");
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(loaded.record->playerEnergy, 3);
}

TEST(OfflineHandlerSave, FocusLostBeforeTheLoadDoesNotWriteAFreshGameOverTheSave) {
    TempDir dir;
    ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", SavedGame()));
    SaveWorld s(dir.path());
    // Saving now would write the scene's starting values, with an empty inventory and one cent,
    // over the player's progress. The save is refused and logged instead, and the comparison below
    // shows that the stored record is still whole.
    s.w().scene.SendFocus(false);  // no frame has run: nothing is loaded yet
    EXPECT_TRUE(s.log().Contains("Not saved: the save file has not been loaded yet"));
    const LoadResult loaded = SaveSystem::ReadRecord(dir / "player.dat");
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(*loaded.record, SavedGame());
}

TEST(OfflineHandlerSave, TheNextStartFindsWhatTheLastOneLeft) {
    TempDir dir;
    {
        // The inner block ends the first world before the second one starts, so the file is what
        // carries the state across. The values set here are ones the load accepts without
        // correction: 4 tries, 21 seconds, and a current level whose own flag is open although the
        // level before it is closed.
        SaveWorld first(dir.path());
        first.Frames(1);
        first.hub().PlayerItems.Add(20, 2);
        first.hub().PlayerItems.Add(3, 1);
        first.hub().SetMoney(42.5f);
        first.hub().energy = 1;
        first.hub().currentLevel = 2;
        first.w().ui->lockedLevels = {true, false, true};
        first.window->MaxAttempts = 4;
        first.w().timer->timeRemaining = 21;
        first.w().scene.SendFocus(false);
    }
    // 30 seconds are less than one period of 60, so no energy is earned and the saved 1 has to
    // come back as 1.
    SaveWorld next(dir.path(), AtTime(Noon().AddSeconds(30)),
                   [](SaveWorld& w) { w.hub().EnergyTimeRestore = 60; });
    next.Frames(1);
    EXPECT_EQ(next.Items(), (Items{{20, 2}, {3, 1}}));
    EXPECT_EQ(next.InventoryIndices(), (std::vector<int>{20, 3}));
    EXPECT_EQ(next.catalogue[20].count, 2);
    EXPECT_EQ(next.hub().Money(), 42.5f);
    EXPECT_EQ(next.hub().energy, 1);
    EXPECT_EQ(next.hub().currentLevel, 2);
    EXPECT_EQ(next.w().ui->lockedLevels, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(next.window->MaxAttempts, 4);
    EXPECT_EQ(next.w().timer->timeRemaining, 21);
    EXPECT_EQ(next.w().IconsShown(), (Shown{true, false, false, false}));
}

// The badge count comes from the settings beside the record; one the game cannot have written is
// brought into range like the record's own values.
TEST(OfflineHandlerRecord, TheStoredBadgeCountIsBroughtIntoRange) {
    struct Case {
        int stored;
        int applied;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {3, 3, {}},
        {-4, 0, {"Settings: badges -4 is outside 0 to 99; 0 is used"}},
        {1000, 99, {"Settings: badges 1000 is outside 0 to 99; 99 is used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir dir;
        ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", SavedGame()));
        // The setting is stored before the first frame, since the count is taken up and checked
        // when the save is loaded. It has a log prefix of its own, so these lines are collected
        // apart from those about the record.
        SaveWorld s(dir.path(), {}, [&](SaveWorld& w) {
            w.w().scene.services().settings.SetInt(SaveSystem::kBadgesKey, c.stored);
        });
        s.Frames(1);
        EXPECT_EQ(s.hub().Badge(), c.applied);
        EXPECT_EQ(s.LinesStartingWith("Settings: "), c.lines);
    }
}
