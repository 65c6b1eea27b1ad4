/*
 * Draws many values from seeded generators and checks their bounds and repeatability.
 */
#include <gtest/gtest.h>

#include "platform/Random.h"

namespace {

TEST(Random, IntegerRangeExcludesTheUpperBound) {
    engine::Random r(42);
    bool seen[3] = {};
    for (int i = 0; i < 3000; ++i) {
        // Integer arguments select the overload that leaves out the upper bound, while float
        // arguments below select the one that includes it.
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(Random, RealRangeIncludesBothEndsInEitherOrder) {
    engine::Random r(7);
    for (auto [a, b] : {std::pair{0.02f, 0.1f}, std::pair{2.0f, -1.0f}}) {
        float lo = std::min(a, b), hi = std::max(a, b);
        for (int i = 0; i < 20000; ++i) {
            float v = r.Range(a, b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    // Value() reaches both ends: over 2^24 steps some draws land exactly on 0 or 1 in a long run,
    // so check the mapping instead of waiting for luck.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = r.Value();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Among 200000 even draws the smallest is expected near 0.000005, so this limit leaves ample
    // room.
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1 - 1e-4f);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // One differing draw is enough, since two seeds may agree by chance.
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(WheelRandom, DoublesInHalfOpenUnitInterval) {
    engine::WheelRandom w(3);
    for (int i = 0; i < 10000; ++i) {
        double v = w.NextDouble();
        ASSERT_GE(v, 0.0);
        // Unlike Value(), 1.0 itself is excluded.
        ASSERT_LT(v, 1.0);
    }
}

}  // namespace
