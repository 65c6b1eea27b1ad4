#include "core/OfflineHandler.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bargain/BargainWindow.h"
#include "bargain/ItemData.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/PlayerData.h"
#include "core/SaveSystem.h"
#include "meta/EnergyUI.h"
#include "meta/MenuWindowScript.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Wired.h"

namespace {

// A hostile file can list a quarter of a million entries; the log names the first ones and counts the
// rest, so a bad save cannot drown the log (or the start-up) in lines.
constexpr int kMaxSkipLines = 32;

// Unreadable save files set aside, the newest kept.
constexpr size_t kKeptUnreadableSaves = 3;

// A text from the file, made safe to quote in one log line.
std::string Quoted(const std::string& text) {
    constexpr size_t kMaxShown = 64;
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    out += text.size() > kMaxShown ? "...\"" : "\"";
    return out;
}

class SkipLog {
public:
    void Skip(const std::string& line) {
        if (++skipped_ <= kMaxSkipLines)
            engine::Log::Warning("Save file: " + line);
    }
    ~SkipLog() {
        if (skipped_ > kMaxSkipLines)
            engine::Log::Warning("Save file: " + std::to_string(skipped_ - kMaxSkipLines) +
                                 " more inventory entries skipped");
    }

private:
    int skipped_ = 0;
};

// A stored number outside what the game can hold is brought to the nearest end of its range, with one
// line naming the field: the file is only written again at the next save, so the line says what the
// game is using meanwhile.
int InRange(const char* field, int value, int lo, int hi, const char* source = "Save file") {
    const int used = std::clamp(value, lo, hi);
    if (used != value)
        engine::Log::Warning(std::string(source) + ": " + field + " " + std::to_string(value) +
                             " is outside " + std::to_string(lo) + " to " + std::to_string(hi) + "; " +
                             std::to_string(used) + " is used");
    return used;
}

// The fewest attempts a bargain ever has: the fourth is bought once, in the menu.
constexpr int kBaseAttempts = MenuWindowScript::kMaxAttempts - 1;

}  // namespace

bool OfflineHandler::Save() {
    // Before the start-up has loaded the save, the game holds the scene's values: saving them would
    // write a fresh game over the player's progress.
    if (!HasStarted()) {
        engine::Log::Warning("Not saved: the save file has not been loaded yet");
        return false;
    }
    // A failure is logged there and leaves the previous save whole.
    return static_cast<bool>(SaveSystem::SaveData());
}

void OfflineHandler::OnFocus(bool hasFocus) {
    if (!hasFocus)
        Save();
}

void OfflineHandler::OnStart() {
    SaveSystem::CheckAtStart();
    LoadResult loaded = SaveSystem::LoadData();
    if (loaded.error) {
        engine::Log::Error(*loaded.error + "; the game starts without it");
        KeepUnreadableSave();
        return;
    }
    if (!loaded.record)
        return;
    if (!engine::Wired(GameEvents::instance, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    Apply(*loaded.record);
    CalculateEnergyRestore(loaded.record->lastTimePlayed);
}

// The next save would replace a file we could not read; it may be readable elsewhere (or after a
// passing I/O error), so it is set aside under a numbered name of its own instead of being lost:
// "player.dat.unreadable-1", "-2", ... Only the newest few are kept, so a game that keeps meeting bad
// saves cannot fill the player's folder.
void OfflineHandler::KeepUnreadableSave() {
    namespace fs = std::filesystem;
    const std::string path = SaveSystem::SavePath();
    if (path.empty())
        return;
    // Another copy of the game holds the folder (the file may be its, on the way to being fixed), or
    // nothing can be moved here: the file stays where it is, and this copy does not save over it.
    if (!scene().services().dataDirectory.savesAllowed()) {
        engine::Log::Warning("The unreadable save file " + path +
                             " is left where it is: this copy does not save");
        return;
    }
    const fs::path save(path);
    const std::string stem = save.filename().string() + ".unreadable";
    // What is already kept, by number; the unnumbered name of older versions of the game counts as 0.
    std::vector<std::pair<long, fs::path>> kept;
    std::error_code ec;
    for (fs::directory_iterator it(save.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == stem) {
            kept.emplace_back(0, it->path());
            continue;
        }
        if (name.size() <= stem.size() + 1 || name.compare(0, stem.size() + 1, stem + "-") != 0)
            continue;
        const std::string digits = name.substr(stem.size() + 1);
        if (digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        kept.emplace_back(std::stol(digits), it->path());
    }
    std::sort(kept.begin(), kept.end());
    const long next = kept.empty() ? 1 : kept.back().first + 1;
    const std::string target = path + ".unreadable-" + std::to_string(next);
    fs::rename(path, target, ec);
    if (ec) {
        engine::Log::Error("Cannot set the unreadable save file aside as " + target + ": " + ec.message());
        return;
    }
    engine::Log::Warning("The unreadable save file is kept as " + target);
    // The new one makes kept.size() + 1; the oldest go until only the newest few are left.
    const size_t keep = kKeptUnreadableSaves - 1;
    for (size_t i = 0; i + keep < kept.size(); ++i) {
        std::error_code removeEc;
        // A folder that stood where the save belongs was set aside the same way: it goes whole
        // (remove_all takes a link itself, never what it points to).
        if (fs::remove_all(kept[i].second, removeEc) > 0 && !removeEc)
            engine::Log::Warning("Removed the oldest unreadable save file " + kept[i].second.string());
        else if (removeEc)
            engine::Log::Error("Cannot remove the old unreadable save file " + kept[i].second.string() +
                               ": " + removeEc.message());
    }
}

void OfflineHandler::Apply(const PlayerData& data) {
    GameEvents& hub = *GameEvents::instance;
    RestoreItems(data);

    // A bargain with fewer than three attempts, or more than the four the menu sells, shows labels
    // the menu cannot mend ("3/4" for 2, "7/7" for 7) and its purchase silently does nothing.
    if (engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") &&
        engine::Wired(GameAssets::i->bargWindow, "GameAssets.bargWindow", "scene/Bargain.cpp"))
        GameAssets::i->bargWindow->MaxAttempts =
            InRange("tries", data.tries, kBaseAttempts, MenuWindowScript::kMaxAttempts);
    // Below the base the menu's extra-second price goes negative, and 0 or less drains the whole
    // gauge in a few seconds.
    if (engine::Wired(hub.timer, "GameEvents.timer", "scene/Hud.cpp"))
        hub.timer->timeRemaining = InRange("timeRemain", data.timeRemain, MenuWindowScript::kBaseSeconds,
                                           MenuWindowScript::kMaxSecondsPerUnit);

    hub.SetMoney(data.playerMoney);
    // A plain assignment: the gauge shows it in its own start-up pass, which comes later.
    hub.energy = InRange("playerEnergy", data.playerEnergy, 0, EnergyUI::kMaxEnergy);
    std::vector<bool> flags;
    const bool flagsRestored = RestoreLevelFlags(data, flags);
    // Only an open level can be played; the flags are applied after the level, as the save lists them.
    const int levels = static_cast<int>(flags.size());
    int level = levels > 0 ? InRange("currLevel", data.currLevel, 0, levels - 1) : data.currLevel;
    if (level > 0 && level < levels && !flags[static_cast<size_t>(level)]) {
        engine::Log::Warning("Save file: currLevel " + std::to_string(level) + " is not open; 0 is used");
        level = 0;
    }
    hub.SetLevelChange(level);
    if (flagsRestored)
        UIHandler::instance->lockedLevels = std::move(flags);
    // Kept beside the record (see SaveSystem::kBadgesKey); the menu prices the next one from it when
    // it starts, after this.
    const engine::SettingsStore& settings = scene().services().settings;
    if (settings.HasKey(SaveSystem::kBadgesKey))
        hub.SetBadge(InRange(SaveSystem::kBadgesKey, settings.GetInt(SaveSystem::kBadgesKey), 0,
                             SaveSystem::kMaxBadges, "Settings"));
    hub.saveRestored = true;
}

void OfflineHandler::RestoreItems(const PlayerData& data) {
    GameEvents& hub = *GameEvents::instance;
    const std::vector<int32_t> none;
    const std::vector<int32_t>& indices = data.ItemIndexses ? *data.ItemIndexses : none;
    const std::vector<int32_t>& counts = data.ItemCount ? *data.ItemCount : none;
    const size_t catalogue = hub.AllStaticItems.size();
    SkipLog skips;

    // Every entry of both arrays is looked at, so that each one left out is named.
    const size_t entries = std::max(indices.size(), counts.size());
    for (size_t i = 0; i < entries; ++i) {
        const std::string entry = "entry " + std::to_string(i);
        if (i >= counts.size()) {
            skips.Skip("item index " + std::to_string(indices[i]) + " (" + entry + ") has no count; skipped");
            continue;
        }
        if (i >= indices.size()) {
            skips.Skip("count " + std::to_string(counts[i]) + " (" + entry + ") has no item index; skipped");
            continue;
        }
        const int index = indices[i];
        const int count = counts[i];
        const std::string item = "item index " + std::to_string(index);
        if (index < 0 || static_cast<size_t>(index) >= catalogue ||
            !hub.AllStaticItems[static_cast<size_t>(index)]) {
            skips.Skip(item + " (" + entry + ") is not in the catalogue of " + std::to_string(catalogue) +
                       " items; skipped");
            continue;
        }
        if (count < 1) {
            skips.Skip(item + " (" + entry + ") has the count " + std::to_string(count) + "; skipped");
            continue;
        }
        if (!hub.PlayerItems.Add(index, count))
            skips.Skip(item + " (" + entry + ") is listed a second time; skipped");
    }

    hub.PlayerItems.ForEach([&](int index, int count) {
        // The map is empty before the load unless the scene put items in it; those were checked by
        // nobody, so they get the same catalogue test.
        if (index < 0 || static_cast<size_t>(index) >= catalogue ||
            !hub.AllStaticItems[static_cast<size_t>(index)])
            return;
        ItemData* definition = hub.AllStaticItems[static_cast<size_t>(index)];
        definition->count = count;
        if (std::find(hub.inventoryItems.begin(), hub.inventoryItems.end(), definition) ==
            hub.inventoryItems.end())
            hub.inventoryItems.push_back(definition);
    });
}

bool OfflineHandler::RestoreLevelFlags(const PlayerData& data, std::vector<bool>& flags) {
    UIHandler* ui = UIHandler::instance;
    if (!engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp"))
        return false;  // the saved level flags are not applied
    flags = ui->lockedLevels;
    if (!data.lockLevels) {
        engine::Log::Warning("Save file: no level flags; the scene's are kept");
        return false;
    }
    const std::vector<bool>& saved = *data.lockLevels;
    // The scene knows how many levels there are: a shorter record leaves the levels it does not
    // mention as the scene has them, a longer one cannot open levels that do not exist.
    const size_t n = std::min(flags.size(), saved.size());
    for (size_t i = 0; i < n; ++i)
        flags[i] = saved[i];
    if (saved.size() < flags.size())
        engine::Log::Warning("Save file: level flags for " + std::to_string(saved.size()) + " of " +
                             std::to_string(flags.size()) + " levels; the others keep the scene's");
    else if (saved.size() > flags.size())
        engine::Log::Warning("Save file: " + std::to_string(saved.size()) + " level flags for " +
                             std::to_string(flags.size()) + " levels; the extra ones are ignored");
    // The first level is never sold: a closed one would be "bought" in the menu for nothing.
    if (!flags.empty() && !flags[0]) {
        engine::Log::Warning("Save file: lockLevels has level 1 closed; it is open");
        flags[0] = true;
    }
    return true;
}

void OfflineHandler::CalculateEnergyRestore(const std::optional<std::string>& lastTimePlayed) {
    if (!lastTimePlayed)
        return;
    GameEvents& hub = *GameEvents::instance;
    const engine::ParsedDateTime then = engine::DateTime::Parse(*lastTimePlayed);
    if (!then) {
        engine::Log::Error("Save file: lastTimePlayed " + Quoted(*lastTimePlayed) +
                           " is not a date and time (" + then.error + "); no energy restored");
        return;
    }
    const double elapsed = scene().services().clock().Now().SecondsSince(*then.value);
    const double perUnit = static_cast<double>(hub.EnergyTimeRestore);
    // As in the idle regeneration, a rate of 0 or less restores nothing; a clock set back (a negative
    // absence) neither.
    if (perUnit <= 0 || !(elapsed > perUnit))
        return;
    const double total = static_cast<double>(hub.energy) + std::floor(elapsed / perUnit);
    hub.energy = total < EnergyUI::kMaxEnergy ? static_cast<int>(total) : EnergyUI::kMaxEnergy;
}
