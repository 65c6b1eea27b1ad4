// Saves that cannot be made are told to the player on the bar at the top of the screen, once, with the
// reason: another copy of the game on the folder, a player.dat that is a link, a full disk, a folder
// that cannot be written. The game goes on, and what it could not write it leaves as it was.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GameEvents.h"
#include "e2e/support/E2eGame.h"
#include "platform/AtomicFile.h"
#include "platform/DataDirectory.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadWholeFile;
using testing_support::TempDir;

const char* const kOtherCopyRu = "Прогресс не сохраняется: игра уже открыта с этой папкой данных.";
const char* const kLinkEn =
    "Progress is not being saved: player.dat is a symbolic link, and the game does not write through links.";
const char* const kDiskFullRu =
    "Прогресс не сохраняется: диск заполнен. Освободите место, и следующее сохранение пройдёт.";
const char* const kCannotWriteEn = "Progress is not being saved: the data folder cannot be written.";

e2e::Preconditions ReturningPlayer(float money) {
    e2e::Preconditions pre;
    pre.money = money;
    return pre;
}

void LoseFocus(e2e::Game& game) {
    game.scene.input().Focus(false);
    game.Frames(1);
    game.scene.input().Focus(true);
    game.Frames(1);
}

// A second copy started on a folder another holds says so on screen and writes nothing there: not its
// save at a focus loss, not its settings, not the temporary files it finds (they may be the other's).
TEST(SaveNotice, ASecondCopyOnTheFolderSaysSoAndSavesNothing) {
    e2e::QuietLog quiet;
    TempDir dir;
    const std::string data = dir / "data";
    ReturningPlayer(6).Write(data);
    const std::string save = ReadWholeFile(data + "/player.dat");
    const std::string settings = ReadWholeFile(data + "/settings.txt");
    {
        engine::LogCapture quietOpen;
        engine::DataDirectory other = engine::DataDirectory::Open({data, {}});  // the copy already running
        ASSERT_EQ(other.TakeLock(), engine::DataDirectory::Lock::Held);
        std::ofstream(data + "/.player.dat.tmp-Other1") << "the other copy's save on its way";

        e2e::Game second(data);
        ASSERT_TRUE(second.built);
        second.Frames(2);
        EXPECT_EQ(second.Dump()["saveNotice"], kOtherCopyRu);
        EXPECT_EQ(second.Dump()["saveProblem"], "otherCopy");
        EXPECT_DOUBLE_EQ(second.Dump()["money"].get<double>(), 6.0) << "it plays from the save";
        second.hub().SetMoney(50);
        LoseFocus(second);
        second.Frames(2);
        EXPECT_EQ(ReadWholeFile(data + "/player.dat"), save);
        EXPECT_EQ(ReadWholeFile(data + "/settings.txt"), settings);
        EXPECT_TRUE(fs::exists(data + "/.player.dat.tmp-Other1"));
        EXPECT_NE(ReadWholeFile(data + "/haggle-street.log").find("this copy runs without saving"),
                  std::string::npos);
    }
    // Once the other copy is gone, the next start holds the folder: it saves, and the temporary file
    // of a copy that ended goes at once.
    e2e::Game next(data);
    ASSERT_TRUE(next.built);
    next.Frames(2);
    EXPECT_EQ(next.Dump()["saveNotice"], nullptr);
    EXPECT_FALSE(fs::exists(data + "/.player.dat.tmp-Other1"));
    LoseFocus(next);
    EXPECT_EQ(next.Dump()["lastSaveOk"], true);
}

// player.dat as a link: the game reads through it, never writes through it (nor replaces it), and
// says so at once, before the player plays for nothing.
TEST(SaveNotice, ASaveThatIsALinkIsReadButNotWrittenAndThePlayerIsTold) {
    e2e::QuietLog quiet;
    TempDir dir;
    const std::string data = dir / "data", elsewhere = dir / "elsewhere";
    ReturningPlayer(7).Write(data);
    fs::create_directories(elsewhere);
    fs::rename(data + "/player.dat", elsewhere + "/real.dat");
    fs::create_symlink(elsewhere + "/real.dat", data + "/player.dat");
    const std::string target = ReadWholeFile(elsewhere + "/real.dat");

    e2e::Game game(data, 1, "en");
    ASSERT_TRUE(game.built);
    game.Frames(2);
    EXPECT_DOUBLE_EQ(game.Dump()["money"].get<double>(), 7.0);
    EXPECT_EQ(game.Dump()["saveNotice"], kLinkEn);
    // It follows a change of language while it shows.
    game.scene.services().localization.SetLanguage("ru");
    game.Frames(1);
    EXPECT_EQ(game.Dump()["saveNotice"],
              "Прогресс не сохраняется: player.dat — символическая ссылка, а через ссылки игра не пишет.");
    game.hub().SetMoney(70);
    LoseFocus(game);
    EXPECT_EQ(game.Dump()["lastSaveOk"], false);
    EXPECT_TRUE(fs::is_symlink(data + "/player.dat"));
    EXPECT_EQ(ReadWholeFile(elsewhere + "/real.dat"), target);
    EXPECT_TRUE(game.log.AnyContains("a symbolic link; the game does not write through links"));
}

// A full disk is told at the first save that meets it, once: the bar goes by itself after a while, and
// the saves after it that fail the same way say nothing more on screen (the log has each). A save that
// goes through ends the spell, and the next failure is told again.
TEST(SaveNotice, AFullDiskIsToldOnceUntilASaveGoesThrough) {
    e2e::QuietLog quiet;
    TempDir dir;
    const std::string data = dir / "data";
    ReturningPlayer(3).Write(data);
    e2e::Game game(data);
    ASSERT_TRUE(game.built);
    game.Frames(2);
    EXPECT_EQ(game.Dump()["saveNotice"], nullptr);
    {
        engine::AtomicFile::ScopedFailure full(engine::AtomicFile::Step::Write);
        LoseFocus(game);
        EXPECT_EQ(game.Dump()["saveNotice"], kDiskFullRu);
        EXPECT_EQ(game.Dump()["saveProblem"], "diskFull");
        game.Seconds(9);
        EXPECT_EQ(game.Dump()["saveNotice"], kDiskFullRu);
        game.Seconds(1.5);
        EXPECT_EQ(game.Dump()["saveNotice"], nullptr) << "gone by itself";
        LoseFocus(game);
        EXPECT_EQ(game.Dump()["saveNotice"], nullptr) << "the same problem is told once";
    }
    LoseFocus(game);
    EXPECT_EQ(game.Dump()["saveProblem"], "none");
    engine::AtomicFile::ScopedFailure full(engine::AtomicFile::Step::Write);
    LoseFocus(game);
    EXPECT_EQ(game.Dump()["saveNotice"], kDiskFullRu);
}

// A folder that cannot be written is known at the start.
TEST(SaveNotice, AFolderThatCannotBeWrittenIsToldAtTheStart) {
    e2e::QuietLog quiet;
    TempDir dir;
    std::ofstream(dir / "file") << "a file where the folder should be";
    e2e::Game game(dir / "file/data", 1, "en");
    ASSERT_TRUE(game.built);
    game.Frames(2);
    EXPECT_EQ(game.Dump()["saveNotice"], kCannotWriteEn);
    EXPECT_EQ(game.Dump()["saveProblem"], "readOnlyFolder");
}

}  // namespace
