#include "core/SaveSystem.h"

#include <vector>

#include "core/GameEvents.h"
#include "core/PlayerDataCodec.h"
#include "platform/AtomicFile.h"
#include "platform/DataDirectory.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

SaveSystem::Status gLastSave;

SaveResult Finish(SaveResult result) {
    gLastSave.path = result.path;
    gLastSave.lastSaveOk = result.ok;
    return result;
}

SaveResult Refuse(std::string path, std::string error) {
    engine::Log::Error(error);
    SaveResult result;
    result.path = std::move(path);
    result.error = std::move(error);
    return Finish(std::move(result));
}

}  // namespace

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
        return Refuse(path, "Not saved: the scene has no " + gap);
    if (path.empty())
        return Refuse(path, "Not saved: there is no data directory");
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
    if (written.ok) {
        engine::Log::Debug("Saved to " + path);
    } else if (written.replaced) {
        // The rename went through: the new save is the file now, it may just not survive a power cut.
        result.error = written.error;
        engine::Log::Warning("Saved, but not for certain: " + written.error);
    } else {
        result.error = "Not saved: " + written.error + "; the previous save is kept";
        engine::Log::Error(result.error);
    }
    return Finish(std::move(result));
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
    return {std::move(decoded.record), std::nullopt};
}
