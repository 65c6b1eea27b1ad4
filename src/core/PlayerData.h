#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The player's progress as it is stored in "player.dat". The member order is
// the order in the file, and the names are the ones the file carries, so both
// are part of the save format: renaming or reordering a member makes every
// existing save unreadable.
//
// The arrays and the text are optional because the file can hold a null in
// their place; an absent value is not the same as an empty one (an empty
// inventory is two arrays of length 0).
struct PlayerData {
    // An empty record (what the decoder fills in); a snapshot of the game is Snapshot().
    PlayerData() = default;

    // The live game as a record: the inventory in the map's enumeration order, the open levels, money,
    // energy, level, the bargain window's attempts, the energy timer's seconds per unit and the UTC now
    // of the scene's wall clock. Reads GameEvents::instance, UIHandler::instance, GameAssets::i and
    // their bargain window and timer; a missing one leaves its members empty (SnapshotGap names it).
    static PlayerData Snapshot();
    // What Snapshot cannot read in the scene as it stands, e.g. "bargain window
    // (GameAssets::bargWindow)"; empty when everything is there. A record taken with a gap would put
    // defaults in place of the player's progress at the next start.
    static std::string SnapshotGap();

    std::optional<std::vector<int32_t>> ItemIndexses;
    std::optional<std::vector<int32_t>> ItemCount;
    std::optional<std::vector<bool>> lockLevels;
    float playerMoney = 0.0f;
    int32_t playerEnergy = 0;
    int32_t currLevel = 0;
    std::optional<std::string> lastTimePlayed;
    int32_t tries = 0;
    int32_t timeRemain = 0;

    bool operator==(const PlayerData&) const = default;
};
