/*
 * Checks a table of second counts against the clock text: 754 is 12 * 60 + 34, and negatives read
 * as zero.
 */
#include <gtest/gtest.h>

#include "meta/NextEnergyLabel.h"

namespace {

TEST(NextEnergyLabel, ClockShowsMinutesAndTwoDigitSeconds) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "0:00"}, {9, "0:09"}, {42, "0:42"}, {60, "1:00"}, {754, "12:34"}, {-5, "0:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(NextEnergyLabel::Clock(c.seconds), c.text) << c.seconds;
}

}  // namespace
