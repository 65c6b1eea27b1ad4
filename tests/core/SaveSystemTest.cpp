/*
 * Saves and loads "player.dat" in temporary directories and checks the record, the returned result
 * and the log lines. Most tests build a SaveWorld, run one frame, change game fields and call
 * SaveSystem::SaveData(), which takes its values from the running scene. The file is then read
 * back, mostly by path, and compared with testworld::SavedGame() or with single members. Failures
 * are produced by damaged files, a removed directory, a missing scene object or an injected
 * AtomicFile step. Logs are cleared just before the call under test where exact lines are counted.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../platform/TempDir.h"
#include "core/SaveSystem.h"
#include "core/SaveWorld.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"

using testing_support::TempDir;
using testworld::At;
using testworld::Noon;
using testworld::SaveWorld;
using testworld::SaveWorldOptions;

namespace {

// A world without the OfflineHandler: the tests here drive SaveSystem by hand.
SaveWorldOptions BareOptions(engine::DateTime now = Noon()) {
    // The bargain window stays on by default: SaveData() refuses to save without one, so switching
    // it off here would make the saving tests fail.
    SaveWorldOptions o;
    o.now = now;
    o.withOfflineHandler = false;
    return o;
}

// Puts the game into the state of testworld::SavedGame(), through the game's own fields.
void PlaySavedGame(SaveWorld& s) {
    // These values have to match SavedGame() member for member, because the tests compare whole
    // records. The order of the Add calls counts too: 5, 12, 0 with counts 2, 1, 7 is the order of
    // the two arrays in the record. The time of play is not set here; it comes from the world's
    // clock, which BareOptions() puts at noon.
    GameEvents& hub = s.hub();
    hub.PlayerItems.Add(5, 2);
    hub.PlayerItems.Add(12, 1);
    hub.PlayerItems.Add(0, 7);
    hub.SetMoney(12.34f);
    hub.energy = 2;
    hub.currentLevel = 1;
    s.w().ui->lockedLevels = {true, true, false};
    s.window->MaxAttempts = 4;
    s.w().timer->timeRemaining = 23;
}

// The settings file shares the directory with the save and is left out, so a comparison with
// {"player.dat"} fails exactly when a save leaves something else behind, such as a temporary file.
std::vector<std::string> SaveFiles(const TempDir& dir) {
    std::vector<std::string> out;
    for (const std::string& name : dir.Entries())
        if (name != engine::DataDirectory::kSettingsFile)
            out.push_back(name);
    return out;
}

// Reads by path and needs no scene, so it also serves the tests that build no SaveWorld.
// SaveSystem::LoadData() instead finds the directory through the running game.
LoadResult Load(const TempDir& dir) {
    return SaveSystem::ReadRecord(dir / "player.dat");
}

}  // namespace

// --- round trips through the file ---

TEST(SaveSystemRoundTrip, EveryMemberComesBackFromTheFile) {
    TempDir dir;
    SaveWorld s(dir.path(), BareOptions());
    // The first frame runs before the fields are set, so start-up work of the components cannot
    // land on top of the test's values.
    s.Frames(1);
    PlaySavedGame(s);

    const SaveResult saved = SaveSystem::SaveData();
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved.path, dir / "player.dat");

    const LoadResult loaded = SaveSystem::LoadData();
    // The streamed text is evaluated only when the check fails, which is when there is an error to
    // dereference.
    ASSERT_FALSE(loaded.error) << *loaded.error;
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(*loaded.record, testworld::SavedGame());
    // SavedGame() makes its own time with ToText(), so a changed text format would pass the
    // comparison above. The literal pins month/day/year and the 24-hour clock.
    EXPECT_EQ(loaded.record->lastTimePlayed, "12/23/2026 12:00:00");
}

TEST(SaveSystemRoundTrip, EdgeValuesSurviveTheFile) {
    // "play" changes the world after its first frame, and "check" looks at the record read back
    // from the file.
    struct Case {
        const char* name;
        std::function<void(SaveWorld&)> play;
        std::function<void(const PlayerData&)> check;
    };
    const Case cases[] = {
        {"an empty inventory is two empty arrays", [](SaveWorld&) {},
         [](const PlayerData& d) {
             EXPECT_EQ(d.ItemIndexses, std::vector<int32_t>{});
             EXPECT_EQ(d.ItemCount, std::vector<int32_t>{});
         }},
        {"one cent stays one cent", [](SaveWorld& s) { s.hub().SetMoney(0.01f); },
         [](const PlayerData& d) {
             // Compared without a tolerance: 0.01 has no exact binary form, so any rounding on the
             // way to the file and back would show.
             EXPECT_EQ(d.playerMoney, 0.01f);
         }},
        {"the map's own order, also after a removal",
         [](SaveWorld& s) {
             // The slots hold 3, 9, 4; removing 3 frees the first, and 30 goes there. The expected
             // order 30, 9, 4 is therefore neither sorted nor the order of adding, and the counts
             // 4, 2, 3 must follow the same slots.
             s.hub().PlayerItems.Add(3, 1);
             s.hub().PlayerItems.Add(9, 2);
             s.hub().PlayerItems.Add(4, 3);
             s.hub().PlayerItems.Remove(3);
             s.hub().PlayerItems.Add(30, 4);  // takes the freed first slot
         },
         [](const PlayerData& d) {
             EXPECT_EQ(d.ItemIndexses, (std::vector<int32_t>{30, 9, 4}));
             EXPECT_EQ(d.ItemCount, (std::vector<int32_t>{4, 2, 3}));
         }},
        {"no level flags is an empty array", [](SaveWorld& s) { s.w().ui->lockedLevels.clear(); },
         [](const PlayerData& d) {
             EXPECT_EQ(d.lockLevels, std::vector<bool>{});
         }},
    };
    // Each case gets a new directory and world, so it cannot pass on a file or on fields left by
    // the case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SaveWorld s(dir.path(), BareOptions());
        s.Frames(1);
        c.play(s);
        ASSERT_TRUE(SaveSystem::SaveData());
        const LoadResult loaded = Load(dir);
        ASSERT_TRUE(loaded.record);
        c.check(*loaded.record);
    }
}

TEST(SaveSystemRoundTrip, SavingTwiceLeavesOneFileWithTheLaterSnapshot) {
    TempDir dir;
    SaveWorld s(dir.path(), BareOptions());
    s.Frames(1);
    PlaySavedGame(s);
    ASSERT_TRUE(SaveSystem::SaveData());

    // The second snapshot differs in money, energy, items and time, so a file still holding the
    // first would fail on each of them. Removing 12 from 5, 12, 0 leaves 5, 0, without a gap in
    // the arrays.
    s.hub().SetMoney(3.5f);
    s.hub().energy = 0;
    s.hub().PlayerItems.Remove(12);
    // 90 seconds after 12:00:00 gives the 12:01:30 expected below.
    s.w().scene.services().settableClock().Advance(90);
    ASSERT_TRUE(SaveSystem::SaveData());

    EXPECT_EQ(SaveFiles(dir), std::vector<std::string>{"player.dat"});  // no temporary file left over
    const LoadResult loaded = Load(dir);
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(loaded.record->playerMoney, 3.5f);
    EXPECT_EQ(loaded.record->playerEnergy, 0);
    EXPECT_EQ(loaded.record->ItemIndexses, (std::vector<int32_t>{5, 0}));
    EXPECT_EQ(loaded.record->lastTimePlayed, "12/23/2026 12:01:30");
}

// --- loading ---

TEST(SaveSystemLoad, NoFileLogsItsPathAndGivesNoRecord) {
    TempDir dir;
    SaveWorld s(dir.path(), BareOptions());
    // Lines logged while the world was built would break the exact comparison below.
    s.log().Clear();
    const LoadResult loaded = SaveSystem::LoadData();
    EXPECT_FALSE(loaded.record);
    // A missing file is the normal state before the first save, so it is told apart from a file
    // that cannot be read: neither record nor error is set.
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(s.log().Lines(), std::vector<std::string>{"Save file not found in " + dir / "player.dat"});
}

TEST(SaveSystemLoad, NullRootOrAnotherClassIsNoRecordAndNoLogLine) {
    std::vector<uint8_t> foreign = EncodePlayerData(testworld::SavedGame());
    const std::string ours = "PlayerData";
    const auto at = std::search(foreign.begin(), foreign.end(), ours.begin(), ours.end());
    // Stops the test before the iterator is dereferenced if the class name is not in the bytes.
    ASSERT_NE(at, foreign.end());
    *(at + 9) = 'b';  // "PlayerDatb": same shape, another class
    const std::vector<uint8_t> nullRoot = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,
                                           0, 0, 0, 0, 0, 0,    0,    10,   11};

    for (const auto& bytes : {foreign, nullRoot}) {
        TempDir dir;
        ASSERT_TRUE(testworld::WriteFile(dir / "player.dat", bytes));
        // Capturing starts after the file is written, so the check for no lines covers the reading
        // alone.
        engine::LogCapture log;
        const LoadResult loaded = Load(dir);
        EXPECT_FALSE(loaded.record);
        EXPECT_FALSE(loaded.error) << *loaded.error;
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(SaveSystemLoad, AFileThatCannotBeReadIsAnErrorValueForTheCaller) {
    const std::vector<uint8_t> full = EncodePlayerData(testworld::SavedGame());
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* fragment;  // of the error
    };
    // The first three files can be read but not decoded, and their error has to say "damaged". For
    // the oversized file and the folder just the file name is asked for, which leaves the wording
    // open.
    const Case cases[] = {
        {"garbage",
         [](const std::string& p) {
             testworld::WriteFile(p, {'h', 'e', 'l', 'l', 'o', 0, 1, 2});
         },
         "damaged"},
        {"cut in half",
         [&](const std::string& p) {
             // The first half of a valid file: it begins correctly and then ends in the middle of
             // the record.
             testworld::WriteFile(p, std::vector<uint8_t>(full.begin(), full.begin() + full.size() / 2));
         },
         "damaged"},
        {"empty", [](const std::string& p) { testworld::WriteFile(p, {}); }, "damaged"},
        {"larger than any save",
         [](const std::string& p) {
             // One byte above the limit, the smallest size that has to be refused.
             testworld::WriteFile(p, std::vector<uint8_t>(SaveSystem::kMaxFileBytes + 1, 0));
         },
         "player.dat"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "player.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir / "player.dat");
        engine::LogCapture log;
        const LoadResult loaded = Load(dir);
        EXPECT_FALSE(loaded.record);
        ASSERT_TRUE(loaded.error);
        EXPECT_NE(loaded.error->find(c.fragment), std::string::npos) << *loaded.error;
        // The full path must be in the message, because the caller gets nothing else here that
        // tells which file failed.
        EXPECT_NE(loaded.error->find(dir / "player.dat"), std::string::npos) << *loaded.error;
        EXPECT_TRUE(log.Lines().empty()) << "the caller logs it";
    }
}

// --- saving safely ---

TEST(SaveSystemSave, AnInterruptedSaveLeavesTheOldFileLoadable) {
    using Step = engine::AtomicFile::Step;
    struct Case {
        Step step;
        bool newFileInPlace;  // only the directory sync comes after the rename
    };
    const Case cases[] = {{Step::Create, false}, {Step::Write, false},  {Step::Fsync, false},
                          {Step::Close, false},  {Step::Rename, false}, {Step::DirFsync, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.step));
        TempDir dir;
        SaveWorld s(dir.path(), BareOptions());
        s.Frames(1);
        PlaySavedGame(s);
        // This first save is the old file, with money 12.34. The 99 set next marks the new one, so
        // the amount read at the end tells which of the two is in place.
        ASSERT_TRUE(SaveSystem::SaveData());

        s.hub().SetMoney(99.0f);
        s.log().Clear();
        SaveResult second;
        {
            // The injected failure ends with this block, so the checks and the load after it run
            // on normal file operations. The result is declared outside to outlive it.
            engine::AtomicFile::ScopedFailure failure(c.step);
            second = SaveSystem::SaveData();
        }
        EXPECT_FALSE(second.ok);
        // A failed save can still have replaced the file: with DirFsync "ok" is false but
        // "replaced" is true, and the log says "Saved, but not for certain". For the five earlier
        // steps the old file stays.
        EXPECT_EQ(second.replaced, c.newFileInPlace);
        EXPECT_FALSE(second.error.empty());
        ASSERT_EQ(s.log().Lines().size(), 1u);
        // rfind with position 0 matches at the start of the line only, so the details after the
        // prefix are left open.
        EXPECT_EQ(
            s.log().Lines()[0].rfind(c.newFileInPlace ? "Saved, but not for certain: " : "Not saved: ", 0),
            0u)
            << s.log().Lines()[0];
        EXPECT_EQ(SaveSystem::LastSave().lastSaveOk, false);

        EXPECT_EQ(SaveFiles(dir), std::vector<std::string>{"player.dat"});
        const LoadResult loaded = Load(dir);
        ASSERT_TRUE(loaded.record) << (loaded.error ? *loaded.error : "no record");
        EXPECT_EQ(loaded.record->playerMoney, c.newFileInPlace ? 99.0f : 12.34f);
    }
}

TEST(SaveSystemSave, NowhereToWriteIsOneLogLineAndAFailure) {
    struct Case {
        const char* name;
        bool withDirectory;
        const char* line;  // the start of the one line
    };
    const Case cases[] = {
        {"the data directory went away", true, "Not saved: Cannot create a temporary file in "},
        {"no data directory at all", false, "Not saved: there is no data directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The game's directory lies one level inside the temporary one, so it can be removed while
        // its parent stays for the check at the end.
        const std::string data = dir / "data";
        // An empty path makes SaveWorld skip UseDataDirectory(), which is the case without any
        // directory.
        SaveWorld s(c.withDirectory ? data : std::string(), BareOptions());
        s.Frames(1);
        // Removed after the world is up, as if it vanished during play. In the second case there
        // is nothing to remove and the call does nothing.
        std::filesystem::remove_all(data);
        s.log().Clear();
        const SaveResult saved = SaveSystem::SaveData();
        EXPECT_FALSE(saved);
        ASSERT_EQ(s.log().Lines().size(), 1u);
        EXPECT_EQ(s.log().Lines()[0].rfind(c.line, 0), 0u) << s.log().Lines()[0];
        // The failed save must not create the directory again or put a file beside it.
        EXPECT_TRUE(dir.Entries().empty());
    }
}

TEST(SaveSystemSave, ASceneWithoutARecordSourceIsNotSavedOverTheProgress) {
    struct Case {
        const char* name;
        std::function<void(SaveWorld&)> remove;
        const char* line;
    };
    const Case cases[] = {
        {"bargain window", [](SaveWorld& s) { s.w().assets->bargWindow = nullptr; },
         "Not saved: the scene has no bargain window (GameAssets::bargWindow)"},
        {"energy timer", [](SaveWorld& s) { s.hub().timer = nullptr; },
         "Not saved: the scene has no energy timer (GameEvents::timer)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The earlier progress is written straight through the codec, before the world exists, so
        // it does not depend on SaveData().
        ASSERT_TRUE(testworld::WriteRecordFile(dir / "player.dat", testworld::SavedGame()));
        SaveWorld s(dir.path(), BareOptions());
        s.Frames(1);
        c.remove(s);
        s.log().Clear();
        EXPECT_FALSE(SaveSystem::SaveData());
        EXPECT_EQ(s.log().Lines(), std::vector<std::string>{c.line});
        const LoadResult loaded = Load(dir);
        ASSERT_TRUE(loaded.record);
        // Values for the missing object must not be made up: the save is refused as a whole and
        // the earlier record stays as it was.
        EXPECT_EQ(*loaded.record, testworld::SavedGame());
    }
}

// --- the state dump ---

TEST(SaveSystemStateDump, TellsWhereTheGameSavesAndWhetherTheLastSaveWorked) {
    TempDir dir;
    SaveWorld s(dir.path(), BareOptions());
    s.Frames(1);

    nlohmann::json before;
    WriteSaveState(before);
    EXPECT_EQ(before["saveFile"], dir / "player.dat");
    // Null means that this world has not saved yet, as distinct from false. Other tests may have
    // saved in the same process, so the result must not carry over from one world to the next.
    EXPECT_TRUE(before["lastSaveOk"].is_null());

    ASSERT_TRUE(SaveSystem::SaveData());
    nlohmann::json after;
    WriteSaveState(after);
    EXPECT_EQ(after["lastSaveOk"], true);

    {
        // A failure after a success has to turn the flag back to false; it tells about the last
        // save, not about whether one ever worked.
        engine::AtomicFile::ScopedFailure failure(engine::AtomicFile::Step::Rename);
        EXPECT_FALSE(SaveSystem::SaveData());
    }
    nlohmann::json failed;
    WriteSaveState(failed);
    EXPECT_EQ(failed["lastSaveOk"], false);
}

TEST(SaveSystemStateDump, NoDataDirectoryIsNull) {
    // The empty path leaves the world without a data directory, so the dump has no file to name
    // and must give null rather than an empty or relative path.
    SaveWorld s(std::string(), BareOptions());
    s.Frames(1);
    nlohmann::json dump;
    WriteSaveState(dump);
    EXPECT_TRUE(dump["saveFile"].is_null());
    EXPECT_TRUE(dump["lastSaveOk"].is_null());
}
