// Feeds arbitrary bytes to the save-file decoder. Besides the sanitizers'
// checks it holds the decoder to its contract: one outcome at a time, error
// offsets inside the input, and any record it accepts survives being written
// and read again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/PlayerDataCodec.h"

namespace {

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(const PlayerData& a, const PlayerData& b) {
    return SameBits(a.playerMoney, b.playerMoney) && a.ItemIndexses == b.ItemIndexses &&
           a.ItemCount == b.ItemCount && a.lockLevels == b.lockLevels && a.playerEnergy == b.playerEnergy &&
           a.currLevel == b.currLevel && a.lastTimePlayed == b.lastTimePlayed && a.tries == b.tries &&
           a.timeRemain == b.timeRemain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DecodeResult result = DecodePlayerData({data, size});
    if (result.record && result.error)
        __builtin_trap();
    if (result.error && result.error->offset > size)
        __builtin_trap();
    if (result.record) {
        const DecodeResult again = DecodePlayerData(EncodePlayerData(*result.record));
        if (!again.record || again.error || !Same(*again.record, *result.record))
            __builtin_trap();
    }
    return 0;
}
