// Encode and decode of a save with a full inventory (33 owned items: every
// item of the three levels). Target: under 2 microseconds each.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/PlayerDataCodec.h"

namespace {

// One fixed record feeds both timings: the encoder works on it directly, the decoder on bytes
// encoded from it once before its loop, so neither loop pays for building its input.
PlayerData FullInventory() {
    PlayerData d;
    // Both lists start out absent and must be emplaced before the loop reaches through them.
    d.ItemIndexses.emplace();
    d.ItemCount.emplace();
    for (int32_t i = 0; i < 33; ++i) {
        d.ItemIndexses->push_back(i);
        // Pushed in step with the index, so entry k of both lists describes one item; counts cycle
        // 1 to 4, and item 32 gets 1 + 32 % 4 = 1.
        d.ItemCount->push_back(1 + i % 4);
    }
    d.lockLevels = std::vector<bool>{true, true, false};
    d.playerMoney = 1234.56f;
    d.playerEnergy = 3;
    d.currLevel = 1;
    d.lastTimePlayed = "12/23/2024 09:24:00";
    d.tries = 4;
    d.timeRemain = 41;
    return d;
}

void BM_EncodePlayerData(benchmark::State& state) {
    const PlayerData data = FullInventory();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file = EncodePlayerData(data);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
        // With the data pointer escaped above, this makes the compiler treat the encoded bytes as
        // read, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePlayerData);

void BM_DecodePlayerData(benchmark::State& state) {
    const std::vector<uint8_t> file = EncodePlayerData(FullInventory());
    for (auto _ : state) {
        DecodeResult result = DecodePlayerData(file);
        if (!result.record) {
            // SkipWithError does not leave the loop itself, hence the break.
            state.SkipWithError("the benchmark's own file did not decode");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_DecodePlayerData);

}  // namespace

BENCHMARK_MAIN();
