#pragma once
// UTC moments, their text form, and the wall clock that reads them.
//
// Text uses one fixed culture everywhere, whatever the device's locale: the invariant form
// "MM/dd/yyyy HH:mm:ss" (two-digit month and day, 24-hour clock, whole seconds, no zone mark),
// e.g. "12/23/2026 08:46:42". The reader also accepts the two forms that older saves written on
// Russian and English devices carry:
//   "dd.MM.yyyy H:mm:ss"       e.g. "23.12.2026 8:46:42" (leading zeros allowed)
//   "M/d/yyyy h:mm:ss AM|PM"   e.g. "12/23/2026 8:46:42 AM"
// Every field is range-checked (day within its month, leap years included); anything else fails
// with a message, never by guessing. Nothing here consults the C library's locale or time zone.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A calendar date and time of day in the proleptic Gregorian calendar, UTC.
struct CivilTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..days in the month
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    bool operator==(const CivilTime&) const = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
// Days since 1970-01-01 of a civil date (month 1..12; a day past the month's end counts on).
int64_t DaysFromCivil(int year, int month, int day);
// The civil date of a day count since 1970-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day);

struct ParsedDateTime;

// A moment as whole seconds since 1970-01-01 00:00:00 UTC plus nanoseconds in [0, 1e9).
class DateTime {
public:
    constexpr DateTime() = default;

    static DateTime FromUnixSeconds(int64_t seconds, int64_t nanoseconds = 0);
    static DateTime FromUnixSecondsDouble(double seconds);
    // Empty when a field is out of range (year 1..9999 and the ranges of CivilTime).
    static std::optional<DateTime> FromCivil(const CivilTime& civil);

    int64_t UnixSeconds() const { return seconds_; }
    int32_t Nanoseconds() const { return nanos_; }
    double ToUnixSecondsDouble() const { return static_cast<double>(seconds_) + nanos_ * 1e-9; }
    CivilTime ToCivil() const;  // the fraction of a second is dropped

    // Seconds from `earlier` to this moment, fractions kept; negative when `earlier` is later.
    double SecondsSince(const DateTime& earlier) const;
    DateTime AddSeconds(double seconds) const;

    // "MM/dd/yyyy HH:mm:ss"; the fraction of a second is dropped (not rounded). Only years 1..9999
    // give text that Parse reads back.
    std::string ToText() const;
    static ParsedDateTime Parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    int64_t seconds_ = 0;
    int32_t nanos_ = 0;
};

struct ParsedDateTime {
    std::optional<DateTime> value;
    std::string error;  // set exactly when value is empty
    explicit operator bool() const { return value.has_value(); }
};

// The source of "now" in UTC. Game code reads it through Services so tests can fix the time.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime Now() const = 0;
};

// The operating system's clock (std::chrono::system_clock, which counts UTC since the epoch).
class SystemWallClock final : public WallClock {
public:
    DateTime Now() const override;
};

// Follows the system clock until Set() fixes it; from then on time moves only through Set and
// Advance, so tests and headless replays see exactly the moments they choose. Release() goes back
// to the system clock.
class SettableWallClock final : public WallClock {
public:
    DateTime Now() const override;
    void Set(const DateTime& now) { fixed_ = now; }
    void Advance(double seconds);  // fixes the clock first if it was following the system
    void Release() { fixed_.reset(); }
    bool IsFixed() const { return fixed_.has_value(); }

private:
    std::optional<DateTime> fixed_;
    SystemWallClock system_;
};

}  // namespace engine
