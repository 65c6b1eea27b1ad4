#pragma once
// Connects the save file with the live game. When it starts it loads "player.dat", puts every stored
// value back into the hub and the windows and grants the energy that would have come back while the
// game was closed; it saves whenever the application loses focus and when a control asks for it.
//
// It starts before everything that reads the restored state (the hub's money floor, the energy
// gauge's start-up pass, the menu's labels, the level dressing): see StartOrder.h.
//
// A save file is outside input: whatever its bytes, nothing here crashes. A record that breaks the
// inventory's rules has the offending entries skipped, each with a log line naming it (see Apply).
#include <optional>
#include <string>
#include <vector>

#include "core/StartOrder.h"
#include "platform/Component.h"

struct PlayerData;

class OfflineHandler : public engine::Component {
public:
    // Bound to a control: saves now.
    // True when the state is in the save file now (the menu's Save button says so).
    bool Save();

    int StartOrder() const override { return StartOrder::SaveRestore; }
    void OnStart() override;
    void OnFocus(bool hasFocus) override;

private:
    void KeepUnreadableSave();
    // Steps 2 to 9 of the start-up: the record's values into the game.
    void Apply(const PlayerData& data);
    void RestoreItems(const PlayerData& data);
    // The level flags the record gives, over the scene's, into `flags`; false when none are applied.
    bool RestoreLevelFlags(const PlayerData& data, std::vector<bool>& flags);
    // One unit per EnergyTimeRestore seconds since the stored moment, up to the full gauge.
    void CalculateEnergyRestore(const std::optional<std::string>& lastTimePlayed);
};
