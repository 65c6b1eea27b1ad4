/*
 * Pins down how civil dates, Unix seconds and text turn into one another, how moments shift, and
 * how the clocks report them. Civil fields go in through FromCivil, which refuses bad ones, and
 * come back through ToCivil. ToText writes one form while Parse reads three, so that round trip is
 * checked to the whole second. Expected values come from written tables or a calendar stepped day
 * by day; the clock tests compare against std::time.
 */
#include <ctime>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "platform/DateTime.h"

using engine::CivilTime;
using engine::DateTime;

namespace {

// Shortcut for tests that need a valid moment. Bad fields record a failure but do not stop the
// test: the caller gets a default DateTime, so an empty optional is never read.
DateTime At(int y, int mo, int d, int h, int mi, int s) {
    auto t = DateTime::FromCivil(CivilTime{y, mo, d, h, mi, s});
    EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
    return t.value_or(DateTime{});
}

}  // namespace

TEST(DateTimeCivil, KnownMomentsMatchTheirUnixSeconds) {
    struct Case {
        CivilTime civil;
        int64_t unix;
    };
    // Negative values test rounding towards the past: -1 is second 86399 of the day before the
    // epoch, whereas a division that truncates towards zero would put it on January 1, 1970.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{2000, 3, 1, 0, 0, 0}, 951868800},
        {{2024, 2, 29, 12, 0, 0}, 1709208000},
        {{2026, 12, 23, 8, 46, 42}, 1798015602},
        {{1, 1, 1, 0, 0, 0}, -62135596800},
        {{9999, 12, 31, 23, 59, 59}, 253402300799},
    };
    for (const Case& c : cases) {
        auto t = DateTime::FromCivil(c.civil);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->UnixSeconds(), c.unix) << c.civil.year;
        EXPECT_EQ(t->ToCivil(), c.civil) << c.unix;
    }
}

// Walks every day of years 1..9999 and checks that the day count and its inverse agree with a
// calendar stepped one day at a time, which catches any off-by-one at month, leap-day, century and
// era boundaries.
TEST(DateTimeCivil, EveryDayFromYearOneToNineThousandNineHundredNinetyNineRoundTrips) {
    int y = 1, m = 1, d = 1;
    const int64_t first = engine::DaysFromCivil(1, 1, 1);
    const int64_t last = engine::DaysFromCivil(9999, 12, 31);
    // Fixes the length of the walk first: 9999 * 365 = 3649635 days plus 2424 leap days (2499
    // multiples of 4, less 99 centuries, plus 24 multiples of 400).
    ASSERT_EQ(last - first + 1, 3652059);  // 9999 years of 365.2425 days
    for (int64_t days = first; days <= last; ++days) {
        int cy, cm, cd;
        engine::CivilFromDays(days, cy, cm, cd);
        if (cy != y || cm != m || cd != d) {
            FAIL() << "day " << days << " gave " << cy << "-" << cm << "-" << cd << ", expected " << y << "-"
                   << m << "-" << d;
        }
        if (engine::DaysFromCivil(y, m, d) != days)
            FAIL() << "DaysFromCivil(" << y << "," << m << "," << d << ") != " << days;
        // The expected date moves on through DaysInMonth, so a wrong month length also shows up as
        // a mismatch on a following day. From 2024-02-28, d becomes 29 and stays; next it becomes
        // 30, exceeds 29 and rolls over to March 1.
        if (++d > engine::DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
}

TEST(DateTimeCivil, LeapYearsFollowTheGregorianRule) {
    EXPECT_TRUE(engine::IsLeapYear(2024));
    EXPECT_TRUE(engine::IsLeapYear(2000));
    EXPECT_FALSE(engine::IsLeapYear(1900));
    EXPECT_FALSE(engine::IsLeapYear(2026));
    EXPECT_EQ(engine::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(engine::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(engine::DaysInMonth(2026, 13), 0);
}

TEST(DateTimeCivil, FromCivilRefusesFieldsOutOfRange) {
    // Each row breaks one field and keeps the others valid, so a refusal points to the check of
    // that field. February 29 is refused because 2026 is a common year.
    const CivilTime bad[] = {
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},  {2026, 13, 1, 0, 0, 0},
        {2026, 2, 29, 0, 0, 0}, {2026, 4, 31, 0, 0, 0}, {2026, 1, 0, 0, 0, 0},  {2026, 1, 1, 24, 0, 0},
        {2026, 1, 1, -1, 0, 0}, {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, 60},
    };
    for (const CivilTime& c : bad)
        EXPECT_FALSE(DateTime::FromCivil(c).has_value()) << c.year << "-" << c.month << "-" << c.day << " "
                                                         << c.hour << ":" << c.minute << ":" << c.second;
}

TEST(DateTimeText, FormatsTheInvariantGeneralForm) {
    EXPECT_EQ(At(2026, 12, 23, 8, 46, 42).ToText(), "12/23/2026 08:46:42");
    EXPECT_EQ(At(2026, 1, 2, 0, 0, 0).ToText(), "01/02/2026 00:00:00");
    EXPECT_EQ(At(2026, 7, 4, 23, 59, 59).ToText(), "07/04/2026 23:59:59");
    // The year is padded to four digits, which Parse needs in order to read it back: it refuses a
    // two-digit year.
    EXPECT_EQ(At(5, 3, 9, 1, 2, 3).ToText(), "03/09/0005 01:02:03");
    // Whole seconds: a fraction is dropped, never rounded up into the next second (or day).
    EXPECT_EQ(At(2026, 12, 31, 23, 59, 59).AddSeconds(0.999).ToText(), "12/31/2026 23:59:59");
    // The fraction counts forward from second -1, so this is half a second before the epoch and
    // still belongs to 23:59:59.
    EXPECT_EQ(DateTime::FromUnixSeconds(-1, 500000000).ToText(), "12/31/1969 23:59:59");
}

TEST(DateTimeText, ParsesTheThreeForms) {
    struct Case {
        const char* text;
        CivilTime expected;
    };
    // The separator settles the order of the fields: 1/2/2026 is January 2, while 1.2.2026 is
    // February 1. With AM or PM the hour is converted: 8 PM gives 8 + 12 = 20, 12 AM gives 0 and
    // 12 PM stays 12.
    const Case cases[] = {
        // invariant
        {"12/23/2026 08:46:42", {2026, 12, 23, 8, 46, 42}},
        {"01/01/0001 00:00:00", {1, 1, 1, 0, 0, 0}},
        {"12/31/9999 23:59:59", {9999, 12, 31, 23, 59, 59}},
        // Russian device
        {"23.12.2026 8:46:42", {2026, 12, 23, 8, 46, 42}},
        {"23.12.2026 08:46:42", {2026, 12, 23, 8, 46, 42}},
        {"01.02.2026 0:00:00", {2026, 2, 1, 0, 0, 0}},
        {"1.2.2026 23:05:09", {2026, 2, 1, 23, 5, 9}},
        // English device
        {"12/23/2026 8:46:42 AM", {2026, 12, 23, 8, 46, 42}},
        {"12/23/2026 8:46:42 PM", {2026, 12, 23, 20, 46, 42}},
        {"1/2/2026 1:00:00 PM", {2026, 1, 2, 13, 0, 0}},
        {"1/2/2026 12:00:00 AM", {2026, 1, 2, 0, 0, 0}},
        {"1/2/2026 12:30:15 AM", {2026, 1, 2, 0, 30, 15}},
        {"1/2/2026 12:00:00 PM", {2026, 1, 2, 12, 0, 0}},
        {"1/2/2026 11:59:59 PM", {2026, 1, 2, 23, 59, 59}},
        // leap days
        {"02/29/2024 00:00:00", {2024, 2, 29, 0, 0, 0}},
        {"29.02.2000 0:00:00", {2000, 2, 29, 0, 0, 0}},
        {"2/29/2028 6:07:08 AM", {2028, 2, 29, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        const auto parsed = DateTime::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error;
        EXPECT_TRUE(parsed.error.empty());
        EXPECT_EQ(parsed.value->ToCivil(), c.expected) << c.text;
        EXPECT_EQ(parsed.value->Nanoseconds(), 0);
    }
}

TEST(DateTimeText, RefusesEverythingElseWithAReason) {
    struct Case {
        const char* text;
        const char* reason;  // a fragment of the error
    };
    // The reason depends on what fails: a wrong shape says what was expected, an impossible month
    // or hour is named with its value, and leftover characters are reported as coming after the
    // time. 13/01/2026 fails on month 13 instead of being reread with the day first.
    const Case cases[] = {
        {"", "empty"},
        {"hello", "expected"},
        {"13/01/2026 00:00:00", "month 13"},
        {"00/01/2026 00:00:00", "month 0"},
        {"12/23/2026 24:00:00", "hour 24"},
        {"12/23/2026 23:60:00", "minute 60"},
        {"12/23/2026 23:59:60", "second 60"},
        {"02/29/2026 00:00:00", "day 29"},
        {"29.02.1900 0:00:00", "day 29"},
        {"04/31/2026 00:00:00", "day 31"},
        {"00/00/0000 00:00:00", "out of range"},
        {"12/23/2026 08:46:42 junk", "after the time"},
        {"12/23/2026 08:46:42 ", "after the time"},
        {"12/23/2026 08:46:42Z", "after the time"},
        {"12/23/2026 08:46:42.5", "after the time"},
        {" 12/23/2026 08:46:42", "expected"},
        {"12/23/2026  08:46:42", "expected"},
        {"12/23/2026", "expected"},
        {"12/23/26 08:46:42", "expected"},
        {"12/23/20266 08:46:42", "expected"},
        {"123/23/2026 08:46:42", "expected"},
        {"12.23/2026 08:46:42", "expected"},
        {"12-23-2026 08:46:42", "expected"},
        {"12/23/2026 8:6:42", "expected"},
        {"12/23/2026 08:46", "expected"},
        {"2026-12-23T08:46:42Z", "expected"},
        {"12/23/2026 0:46:42 AM", "twelve-hour"},
        {"12/23/2026 13:46:42 PM", "twelve-hour"},
        {"23.12.2026 8:46:42 AM", "after the time"},  // the Russian form has no twelve-hour clock
        {"12/23/2026 8:46:42 am", "after the time"},
        {"12/23/2026 8:46:42\n", "after the time"},
    };
    for (const Case& c : cases) {
        const auto parsed = DateTime::Parse(c.text);
        EXPECT_FALSE(parsed) << "\"" << c.text << "\" parsed";
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.text << " -> " << parsed.error;
        EXPECT_NE(parsed.error.find("Cannot read"), std::string::npos) << parsed.error;
    }
}

TEST(DateTimeText, ErrorQuotesOutsideTextSafely) {
    // The explicit length takes exactly the two control characters. With 502 characters of input,
    // a message under 200 must have shortened the quote, and one without a raw newline cannot
    // split a log line.
    const std::string junk = std::string("\x01\n", 2) + std::string(500, 'x');
    const auto parsed = DateTime::Parse(junk);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    EXPECT_LT(parsed.error.size(), 200u);
}

TEST(DateTimeText, FormatThenParseGivesTheSameWholeSecond) {
    std::mt19937_64 rng(20261223);
    std::uniform_int_distribution<int64_t> seconds(-62135596800, 253402300799);
    std::vector<DateTime> moments = {At(1, 1, 1, 0, 0, 0), At(9999, 12, 31, 23, 59, 59),
                                     At(2024, 2, 29, 12, 0, 0), DateTime::FromUnixSeconds(0)};
    // The remainder keeps the fraction in 0..999999999 nanoseconds, so it cannot carry the last
    // second into year 10000.
    for (int i = 0; i < 2000; ++i)
        moments.push_back(DateTime::FromUnixSeconds(seconds(rng), static_cast<int64_t>(rng() % 1000000000)));
    for (const DateTime& t : moments) {
        const std::string text = t.ToText();
        const auto back = DateTime::Parse(text);
        ASSERT_TRUE(back) << text << ": " << back.error;
        // Only seconds are compared: the text drops the fraction, so whole moments would differ.
        EXPECT_EQ(back.value->UnixSeconds(), t.UnixSeconds()) << text;
    }
}

TEST(DateTimeArithmetic, DifferencesKeepFractions) {
    const DateTime a = At(2026, 12, 23, 8, 46, 42);
    // 150.25 is exact in binary, so the differences below can be compared closely. 08:46:42 plus
    // 150 seconds is 08:49:12, and the text leaves out the quarter.
    const DateTime b = a.AddSeconds(150.25);
    EXPECT_DOUBLE_EQ(b.SecondsSince(a), 150.25);
    EXPECT_DOUBLE_EQ(a.SecondsSince(b), -150.25);
    EXPECT_EQ(b.ToText(), "12/23/2026 08:49:12");
    EXPECT_LT(a, b);

    // A carry across the nanosecond field in both directions.
    const DateTime c = DateTime::FromUnixSeconds(10, 900000000).AddSeconds(0.2);
    // 900000000 + 200000000 = 1100000000 nanoseconds, so one second carries and 100000000 remain.
    EXPECT_EQ(c.UnixSeconds(), 11);
    EXPECT_EQ(c.Nanoseconds(), 100000000);
    const DateTime d = DateTime::FromUnixSeconds(10, 100000000).AddSeconds(-0.2);
    // 10.1 - 0.2 = 9.9: nanoseconds stay in 0..999999999 even when going back, so a second is
    // borrowed rather than leaving a negative fraction.
    EXPECT_EQ(d.UnixSeconds(), 9);
    EXPECT_EQ(d.Nanoseconds(), 900000000);
    EXPECT_EQ(DateTime::FromUnixSeconds(0, -1).UnixSeconds(), -1);
    EXPECT_EQ(DateTime::FromUnixSeconds(0, -1).Nanoseconds(), 999999999);

    // One tenth of a second past a whole-minute absence is seen as such.
    const DateTime e = a.AddSeconds(60.1);
    EXPECT_GT(e.SecondsSince(a), 60.0);
    EXPECT_NEAR(e.SecondsSince(a), 60.1, 1e-9);
    // Nonsense shifts keep the moment rather than wrapping around.
    EXPECT_EQ(a.AddSeconds(std::numeric_limits<double>::quiet_NaN()), a);
    EXPECT_EQ(a.AddSeconds(std::numeric_limits<double>::infinity()), a);
}

TEST(DateTimeClock, SettableClockFollowsTheSystemUntilFixed) {
    engine::SettableWallClock clock;
    EXPECT_FALSE(clock.IsFixed());
    // Read once and used again at the end, so the whole test has to finish within the 5 second
    // tolerance.
    const double system = static_cast<double>(std::time(nullptr));
    EXPECT_NEAR(clock.Now().ToUnixSecondsDouble(), system, 5.0);

    const DateTime t = At(2026, 12, 23, 8, 46, 42);
    clock.Set(t);
    EXPECT_TRUE(clock.IsFixed());
    EXPECT_EQ(clock.Now(), t);
    EXPECT_EQ(clock.Now(), t);  // it does not run on by itself
    clock.Advance(150);
    EXPECT_DOUBLE_EQ(clock.Now().SecondsSince(t), 150.0);
    clock.Release();
    EXPECT_NEAR(clock.Now().ToUnixSecondsDouble(), system, 5.0);
}

TEST(DateTimeClock, SystemClockReadsUtcSinceTheEpoch) {
    engine::SystemWallClock clock;
    // Readings on both sides bracket the clock's own, so no tolerance is needed; a local time
    // offset would push it outside the bracket.
    const std::time_t before = std::time(nullptr);
    const DateTime now = clock.Now();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(now.UnixSeconds(), static_cast<int64_t>(before));
    EXPECT_LE(now.UnixSeconds(), static_cast<int64_t>(after));
}
