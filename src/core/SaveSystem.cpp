#include "core/SaveSystem.h"

#include <cerrno>
#include <vector>

#include <sys/stat.h>

#include "core/GameEvents.h"
#include "core/PlayerDataCodec.h"
#include "platform/AtomicFile.h"
#include "platform/DataDirectory.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

SaveSystem::Status gLastSave;

void NoteProblem(SaveProblem problem) {
    if (problem == gLastSave.problem)
        return;
    gLastSave.problem = problem;
    if (problem != SaveProblem::None)
        ++gLastSave.problemsBegun;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What the player is told of a failed write.
SaveProblem Classify(const std::string& path, const engine::ReplaceResult& written) {
    if (written.notRegularFile)
        return IsLink(path) ? SaveProblem::Link : SaveProblem::WriteFailed;
    switch (written.errorNumber) {
        case ENOSPC:
        case EDQUOT:
            return SaveProblem::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return SaveProblem::ReadOnlyFolder;
        default:
            return SaveProblem::WriteFailed;
    }
}

SaveResult Finish(SaveResult result, SaveProblem problem) {
    gLastSave.path = result.path;
    gLastSave.lastSaveOk = result.ok;
    NoteProblem(problem);
    return result;
}

SaveResult Refuse(std::string path, std::string error, SaveProblem problem) {
    engine::Log::Error(error);
    SaveResult result;
    result.path = std::move(path);
    result.error = std::move(error);
    return Finish(std::move(result), problem);
}

}  // namespace

const char* ToString(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::None:
            return "none";
        case SaveProblem::NoFolder:
            return "noFolder";
        case SaveProblem::ReadOnlyFolder:
            return "readOnlyFolder";
        case SaveProblem::Link:
            return "link";
        case SaveProblem::DiskFull:
            return "diskFull";
        case SaveProblem::OtherCopy:
            return "otherCopy";
        case SaveProblem::WriteFailed:
            return "writeFailed";
    }
    return "?";
}

void SaveSystem::CheckAtStart() {
    gLastSave = Status{};
    const GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    const engine::DataDirectory& dir = hub->scene().services().dataDirectory;
    gLastSave.path = SavePath();
    if (!dir.hasPath())
        NoteProblem(SaveProblem::NoFolder);
    else if (dir.heldByAnother())
        NoteProblem(SaveProblem::OtherCopy);
    else if (!dir.writable())
        NoteProblem(SaveProblem::ReadOnlyFolder);
    else if (IsLink(gLastSave.path))
        NoteProblem(SaveProblem::Link);
}

std::string SaveSystem::SavePath() {
    const GameEvents* hub = GameEvents::instance;
    if (!hub)
        return {};
    return hub->scene().services().dataDirectory.Join(engine::DataDirectory::kSaveFile);
}

const SaveSystem::Status& SaveSystem::LastSave() {
    return gLastSave;
}

SaveResult SaveSystem::SaveData() {
    const std::string path = SavePath();
    if (const std::string gap = PlayerData::SnapshotGap(); !gap.empty())
        return Refuse(path, "Not saved: the scene has no " + gap, SaveProblem::WriteFailed);
    if (path.empty())
        return Refuse(path, "Not saved: there is no data directory", SaveProblem::NoFolder);
    // The copy that holds the folder saves; this one would write over what it saves.
    if (GameEvents::instance->scene().services().dataDirectory.heldByAnother())
        return Refuse(path, "Not saved: the game is already open with this data folder",
                      SaveProblem::OtherCopy);
    // Before the record: should only one of the two reach the disk, the player keeps a badge he
    // paid for rather than losing it with the money.
    // An absent key reads as none, so a player who never had a badge writes nothing here.
    GameEvents& hub = *GameEvents::instance;
    engine::SettingsStore& settings = hub.scene().services().settings;
    if (settings.GetInt(kBadgesKey, 0) != hub.Badge())
        settings.SetInt(kBadgesKey, hub.Badge());
    return WriteRecord(path, PlayerData::Snapshot());
}

SaveResult SaveSystem::WriteRecord(const std::string& path, const PlayerData& data) {
    const std::vector<uint8_t> bytes = EncodePlayerData(data);
    const engine::ReplaceResult written = engine::AtomicFile::Replace(path, bytes);
    SaveResult result;
    result.path = path;
    result.ok = written.ok;
    result.replaced = written.replaced;
    SaveProblem problem = SaveProblem::None;
    if (written.ok) {
        engine::Log::Debug("Saved to " + path);
    } else if (written.replaced) {
        // The rename went through: the new save is the file now, it may just not survive a power cut.
        result.error = written.error;
        engine::Log::Warning("Saved, but not for certain: " + written.error);
    } else {
        // A link is read through but never written through: replacing it would cut the player's
        // link, and writing where it points would let a planted link aim the save anywhere.
        result.error = "Not saved: " + written.error +
                       (written.notRegularFile && IsLink(path)
                            ? " (a symbolic link; the game does not write through links)"
                            : "") +
                       "; the previous save is kept";
        engine::Log::Error(result.error);
        problem = Classify(path, written);
    }
    return Finish(std::move(result), problem);
}

LoadResult SaveSystem::LoadData() {
    const std::string path = SavePath();
    if (path.empty()) {
        // A scene without a data directory (tests, a player whose home cannot be found): that was
        // said when the directory was looked for; the game starts fresh.
        engine::Log::Warning("No data directory: the game starts without a save");
        return {};
    }
    return ReadRecord(path);
}

LoadResult SaveSystem::ReadRecord(const std::string& path) {
    const engine::ReadResult read = engine::AtomicFile::ReadFile(path, kMaxFileBytes);
    if (!read) {
        // A missing file gives neither record nor error; other read failures go back unlogged.
        if (read.notFound) {
            engine::Log::Error("Save file not found in " + path);
            return {};
        }
        return {std::nullopt, read.error};
    }
    DecodeResult decoded = DecodePlayerData(*read.bytes);
    if (decoded.error)
        return {std::nullopt, "The save file " + path + " is damaged (byte " +
                                  std::to_string(decoded.error->offset) + ": " + decoded.error->reason + ")"};
    // The record may still be empty here, when the stream's root is a null or another type; the
    // caller cannot tell that from a missing file.
    return {std::move(decoded.record), std::nullopt};
}
