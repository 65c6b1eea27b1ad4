#pragma once
// The save file "player.dat" in the data directory: a whole snapshot written on every save, read once
// at start-up (OfflineHandler applies it).
//
// A save never makes things worse than they were: the new file is written beside the old one and
// renamed over it only once it is complete and synced (engine::AtomicFile), so a full disk, a
// missing permission or a crash half-way leaves the previous save whole. A scene that lacks one of
// the record's sources is not saved at all, rather than saved with defaults in place of progress.
//
// The data directory and the wall clock are those of the hub's scene (GameEvents::instance).
#include <cstddef>
#include <optional>
#include <string>

#include "core/PlayerData.h"

struct SaveResult {
    bool ok = false;        // the snapshot is in the file and synced to the disk
    bool replaced = false;  // the file holds the new snapshot (also when only the final sync failed)
    std::string path;       // where it was written; empty when there is no data directory
    std::string error;      // set exactly when ok is false (already logged)
    explicit operator bool() const { return ok; }
};

// Why progress is not being saved, as the player is told it (the log has the details).
enum class SaveProblem {
    None,            // the last save went through, or none has failed
    NoFolder,        // no data directory could be found
    ReadOnlyFolder,  // the folder cannot be written (no permission, a read-only disk)
    Link,            // player.dat is a symbolic link: the game reads through it, never writes
    DiskFull,        // no space (or quota) left
    OtherCopy,       // another copy of the game holds the data folder
    WriteFailed,     // anything else
};
const char* ToString(SaveProblem problem);

// At most one of the two is set; neither: no file, or a file whose root is a null or another class.
struct LoadResult {
    std::optional<PlayerData> record;
    // The file is there but cannot be read or decoded, with the path and the reason. LoadData does not
    // log it: the caller decides what that means for the game and writes the line.
    std::optional<std::string> error;
};

class SaveSystem {
public:
    // A save file is a few hundred bytes; anything much larger is not one of ours.
    static constexpr size_t kMaxFileBytes = 1u << 20;

    // The badges in hand are not part of player.dat, whose layout other readers rely on: every save
    // writes their count to this settings key, and the load puts it back with the record.
    static constexpr const char* kBadgesKey = "badges";
    // More than any player buys (the price is multiplied at each purchase); a larger stored count is
    // not one the game wrote.
    static constexpr int kMaxBadges = 99;

    // Writes a snapshot of the game (PlayerData::Snapshot), the badge count first (kBadgesKey). A
    // failure is logged (one line) and returned; the previous file is then untouched.
    static SaveResult SaveData();
    // The stored record. No file: the line "Save file not found in <path>" and no record.
    static LoadResult LoadData();

    // The two halves on their own, for a given path.
    static SaveResult WriteRecord(const std::string& path, const PlayerData& data);
    static LoadResult ReadRecord(const std::string& path);

    // The data directory of the hub's scene joined with "player.dat"; empty when there is none.
    static std::string SavePath();

    // The saves' standing in this game, for the state dump and the notice the player sees.
    struct Status {
        std::string path;
        std::optional<bool> lastSaveOk;  // empty until something was saved
        SaveProblem problem = SaveProblem::None;
        // Counts the times a problem began (none before it, or another one): the player is told once
        // each time, not at every save that meets the same problem.
        int problemsBegun = 0;
    };
    static const Status& LastSave();
    // At the start of a game: forgets the last game's standing and notes what every save would meet
    // (no folder, a read-only one, another copy holding it, a player.dat that is a link), so the
    // player hears of it before he has played for nothing.
    static void CheckAtStart();
};

// The save's part of the state dump (any JSON type with operator[] and null from nullptr, i.e.
// nlohmann::json), so the game code needs no JSON library:
//   saveFile    the path the game saves to (null without a data directory)
//   lastSaveOk  whether the last save to that path succeeded; null when none was made yet
//   saveProblem why progress is not being saved ("none", "otherCopy", ... see ToString)
template <class Json>
void WriteSaveState(Json& dump) {
    const std::string path = SaveSystem::SavePath();
    if (path.empty())
        dump["saveFile"] = nullptr;
    else
        dump["saveFile"] = path;
    const SaveSystem::Status& last = SaveSystem::LastSave();
    if (last.lastSaveOk && !path.empty() && last.path == path)
        dump["lastSaveOk"] = *last.lastSaveOk;
    else
        dump["lastSaveOk"] = nullptr;
    dump["saveProblem"] = ToString(last.problem);
}
