#pragma once
// The engine's random source: one seedable generator (xoshiro128**, so a seed replays the same game
// on every platform and standard library). Integer ranges exclude the upper bound; real ranges
// include both ends, in either order.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // Integer in [a, b); returns a when b <= a.
    int Range(int a, int b);
    // Real in [a, b] (or [b, a]) with both ends reachable.
    float Range(float a, float b);
    // Real in [0, 1], both ends included.
    float Value();

private:
    uint32_t s_[4];
};

// The prize wheel's own generator: doubles in [0, 1), seeded independently of the engine source.
class WheelRandom {
public:
    explicit WheelRandom(uint64_t seed);
    double NextDouble();

private:
    uint64_t state_;
};

}  // namespace engine
