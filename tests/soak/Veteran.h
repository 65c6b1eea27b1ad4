#pragma once
// The data folder of a player who has played before, for lives that start past the tutorial.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/PlayerDataCodec.h"

namespace soak_tests {

// A player who has played before: no tutorial, energy to run, an item to sell.
inline void WriteVeteran(const std::string& dir) {
    PlayerData d;
    d.playerMoney = 30;
    d.playerEnergy = 4;
    d.lockLevels = std::vector<bool>{true, false, false};
    d.ItemIndexses = std::vector<int>{0};
    d.ItemCount = std::vector<int>{2};
    d.tries = 3;
    d.timeRemain = 20;
    const std::vector<uint8_t> bytes = EncodePlayerData(d);
    std::ofstream(dir + "/player.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir + "/settings.txt") << "FIRSTTIME=0\n";
}

}  // namespace soak_tests
