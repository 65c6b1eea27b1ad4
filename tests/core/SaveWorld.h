#pragma once
// The hub world of HubWorld.h with what the save file touches besides: a data directory of its own, a
// fixed wall clock, a catalogue of 33 items, the bargain window and (unless a test leaves it out) the
// OfflineHandler. A test writes "player.dat" first, builds the world and runs the first frame; building
// a second world on the same directory is the next start of the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bargain/BargainWindow.h"
#include "bargain/ItemData.h"
#include "core/HubWorld.h"
#include "core/OfflineHandler.h"
#include "core/PlayerData.h"
#include "core/PlayerDataCodec.h"
#include "platform/AtomicFile.h"
#include "platform/DataDirectory.h"
#include "platform/DateTime.h"

namespace testworld {

inline constexpr int kCatalogueSize = 33;

inline engine::DateTime At(int year, int month, int day, int hour, int minute, int second) {
    return *engine::DateTime::FromCivil({year, month, day, hour, minute, second});
}

// The moment most tests play at.
inline engine::DateTime Noon() {
    return At(2026, 12, 23, 12, 0, 0);
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return static_cast<bool>(engine::AtomicFile::Replace(path, bytes));
}
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    auto read = engine::AtomicFile::ReadFile(path);
    return read.bytes.value_or(std::vector<uint8_t>{});
}
inline bool WriteRecordFile(const std::string& path, const PlayerData& record) {
    return WriteFile(path, EncodePlayerData(record));
}

// A complete record as a saved game has it.
inline PlayerData SavedGame() {
    PlayerData d;
    d.ItemIndexses = std::vector<int32_t>{5, 12, 0};
    d.ItemCount = std::vector<int32_t>{2, 1, 7};
    d.lockLevels = std::vector<bool>{true, true, false};
    d.playerMoney = 12.34f;
    d.playerEnergy = 2;
    d.currLevel = 1;
    d.lastTimePlayed = Noon().ToText();
    d.tries = 4;
    d.timeRemain = 23;
    return d;
}

struct SaveWorldOptions {
    engine::DateTime now = Noon();
    bool withOfflineHandler = true;
    bool withBargainWindow = true;
};

struct SaveWorld {
    std::vector<ItemData> catalogue;  // outlives the scene
    std::unique_ptr<HubWorld> world;
    HubWorld* built = nullptr;  // the world, already while the wiring callback runs
    BargainWindow* window = nullptr;
    OfflineHandler* offline = nullptr;

    SaveWorld(const std::string& dataDir, const SaveWorldOptions& options = {},
              const std::function<void(SaveWorld&)>& wire = {}) {
        catalogue.resize(kCatalogueSize);
        for (int i = 0; i < kCatalogueSize; ++i) {
            catalogue[static_cast<size_t>(i)].name = "item " + std::to_string(i);
            catalogue[static_cast<size_t>(i)].index = i;
        }
        world = std::make_unique<HubWorld>([&](HubWorld& h) {
            built = &h;
            engine::Services& services = h.scene.services();
            if (!dataDir.empty()) {
                engine::DataDirectoryOptions where;
                where.overridePath = dataDir;
                services.UseDataDirectory(engine::DataDirectory::Open(where));
            }
            services.settings.SetInt("FIRSTTIME", 0);
            services.settableClock().Set(options.now);
            for (ItemData& item : catalogue)
                h.hub->AllStaticItems.push_back(&item);
            if (options.withBargainWindow) {
                window = &h.scene.CreateObject("BargainWindow").AddComponent<BargainWindow>();
                h.assets->bargWindow = window;
            }
            if (options.withOfflineHandler)
                offline = &h.scene.CreateObject("OfflineHandler").AddComponent<OfflineHandler>();
            if (wire)
                wire(*this);
        });
    }

    HubWorld& w() { return *built; }
    GameEvents& hub() { return *built->hub; }
    engine::LogCapture& log() { return built->log; }
    void Frames(int n) { built->Frames(n); }

    std::vector<std::pair<int, int>> Items() const { return built->hub->PlayerItems.Entries(); }
    std::vector<int> InventoryIndices() const {
        std::vector<int> out;
        for (const ItemData* d : built->hub->inventoryItems)
            out.push_back(d->index);
        return out;
    }
    // Warning and error lines that start with the given text.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : built->log.Lines())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
};

}  // namespace testworld
