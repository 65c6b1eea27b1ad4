/*
 * Converts between a count of seconds and nanoseconds since 1970 and calendar dates, and reads and
 * writes them as text. Everything passes through two pairs: DaysFromCivil and CivilFromDays turn
 * dates into day numbers and back, and FromUnixSeconds brings each moment into one normal form.
 * Parse checks each field itself so that it can name the bad one, then hands over to FromCivil. No
 * time zone is applied anywhere.
 */
#include "platform/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kNanosPerSecond = 1000000000;

// C++ division rounds towards zero, which would put moments before 1970 on the wrong day.
// FloorDiv(-1, 86400) is -1 where plain division gives 0, and the remainder left over is then
// 86399, not -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Quotes outside text for an error message without letting control bytes or a huge string into
// the log.
std::string Quote(std::string_view text) {
    constexpr size_t kMax = 48;
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > kMax)
        out += "...";
    out += '"';
    return out;
}

// A cursor over the text being parsed.
class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    // Reads between minCount and maxCount decimal digits; fails if fewer are there or if more
    // digits follow (so "123" never reads as "12" with a stray "3").
    bool Number(int minCount, int maxCount, int& out) {
        int count = 0;
        int value = 0;
        // Stopping at maxCount also bounds the value: Parse asks for four digits at most, so the
        // int can't overflow. On failure the cursor may have moved, but out is untouched.
        while (pos_ < s_.size() && IsDigit(s_[pos_]) && count < maxCount) {
            value = value * 10 + (s_[pos_] - '0');
            ++pos_;
            ++count;
        }
        if (count < minCount || (pos_ < s_.size() && IsDigit(s_[pos_])))
            return false;
        out = value;
        return true;
    }
    bool Literal(std::string_view lit) {
        // A mismatch leaves the cursor where it was, which lets Parse try " AM" and then " PM" at
        // the same spot.
        if (s_.substr(pos_, lit.size()) != lit)
            return false;
        pos_ += lit.size();
        return true;
    }
    char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    bool AtEnd() const { return pos_ == s_.size(); }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    std::string_view s_;
    size_t pos_ = 0;
};

ParsedDateTime Fail(std::string_view text, const std::string& reason) {
    ParsedDateTime r;
    r.error = "Cannot read " + Quote(text) + " as a date and time: " + reason;
    return r;
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days for a bad month makes any day from 1 up fail a range check, and keeps the table
    // index in bounds.
    if (month < 1 || month > 12)
        return 0;
    return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

// The era-based algorithm: the calendar repeats every 400 years (146097 days), and counting the
// year from March puts the leap day at the end, so month lengths follow a fixed pattern.
int64_t DaysFromCivil(int year, int month, int day) {
    // January and February belong to the year that began the previous March.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;                                                  // [0, 399]
    // Five months from March hold 153 days (31, 30, 31, 30, 31), and the integer division spreads
    // them correctly: April gives 155 / 5 = 31 days before it, May 308 / 5 = 61.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;  // [0, 365]
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;   // [0, 146096]
    // The last term makes 1970-01-01 day 0. That date has y 1969, era 4, yearOfEra 369, dayOfYear
    // 306 and dayOfEra 135080, and 4 * 146097 + 135080 = 719468.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;  // [0, 146096]
    // Takes out the leap days before dividing by 365. For the last day of an era, 146096 - 100 + 4
    // - 1 = 145999, which gives year 399; without the corrections it would come out as 400.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;             // [0, 399]
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // [0, 365]
    // Inverts the month formula of DaysFromCivil. 0 is March, so 10 and 11 are January and
    // February, which the last line moves into the next calendar year.
    const int64_t mp = (5 * dayOfYear + 2) / 153;                                              // [0, 11]
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, int64_t nanoseconds) {
    DateTime t;
    // Keeps nanos_ within 0 to 999999999, whatever the sign or size of the input: 0 seconds and -1
    // nanoseconds become -1 second and 999999999 nanoseconds.
    const int64_t carry = FloorDiv(nanoseconds, kNanosPerSecond);
    t.seconds_ = seconds + carry;
    t.nanos_ = static_cast<int32_t>(nanoseconds - carry * kNanosPerSecond);
    return t;
}

DateTime DateTime::FromUnixSecondsDouble(double seconds) {
    // Takes over AddSeconds' handling of bad input: NaN, infinity or a huge value gives a default
    // DateTime.
    return DateTime{}.AddSeconds(seconds);
}

std::optional<DateTime> DateTime::FromCivil(const CivilTime& c) {
    // The month is tested before DaysInMonth is asked. A leap second, written as second 60, is
    // refused.
    if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 ||
        c.day > DaysInMonth(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 ||
        c.second < 0 || c.second > 59)
        return std::nullopt;
    const int64_t days = DaysFromCivil(c.year, c.month, c.day);
    return FromUnixSeconds(days * kSecondsPerDay + c.hour * 3600 + c.minute * 60 + c.second);
}

CivilTime DateTime::ToCivil() const {
    const int64_t days = FloorDiv(seconds_, kSecondsPerDay);
    // Flooring keeps this between 0 and 86399 before 1970 too, so second -1 reads as 23:59:59 on
    // 31 December 1969.
    const int64_t rest = seconds_ - days * kSecondsPerDay;
    CivilTime c;
    CivilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest / 60 % 60);
    c.second = static_cast<int>(rest % 60);
    return c;
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    // Whole seconds are subtracted as integers, so the fraction isn't lost in large doubles. The
    // nanosecond part may be negative: 5.1 minus 3.9 is 2 - 0.8 = 1.2.
    return static_cast<double>(seconds_ - earlier.seconds_) +
           static_cast<double>(nanos_ - earlier.nanos_) * 1e-9;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Beyond about 290 billion years the whole seconds would overflow; such a shift is a bug in the
    // caller, and keeping the moment is safer than wrapping around.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e18)
        return *this;
    // floor leaves a fraction that isn't negative: -0.25 splits into -1 and 750000000 nanoseconds.
    // The sum with nanos_ can reach a full second or more, which FromUnixSeconds carries over.
    const double whole = std::floor(seconds);
    int64_t nanos = nanos_ + static_cast<int64_t>(std::llround((seconds - whole) * 1e9));
    return FromUnixSeconds(seconds_ + static_cast<int64_t>(whole), nanos);
}

std::string DateTime::ToText() const {
    // The fraction of a second is dropped. For years 1 to 9999 Parse reads the text back to the
    // same second.
    const CivilTime c = ToCivil();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute,
                  c.second);
    return buf;
}

ParsedDateTime DateTime::Parse(std::string_view text) {
    static constexpr const char* kExpected =
        "expected MM/dd/yyyy HH:mm:ss, dd.MM.yyyy H:mm:ss or M/d/yyyy h:mm:ss AM|PM";
    if (text.empty())
        return Fail(text, "the text is empty");

    Scanner in(text);
    int first = 0, second = 0, year = 0;
    if (!in.Number(1, 2, first))
        return Fail(text, kExpected);
    // The first separator decides the field order and must appear again before the year:
    // 03/04/2024 is 4 March, 03.04.2024 is 3 April.
    const char sep = in.Peek();
    if (sep != '/' && sep != '.')
        return Fail(text, kExpected);
    in.Literal(std::string_view(&sep, 1));
    if (!in.Number(1, 2, second) || !in.Literal(std::string_view(&sep, 1)) || !in.Number(4, 4, year))
        return Fail(text, kExpected);

    int hour = 0, minute = 0, sec = 0;
    if (!in.Literal(" ") || !in.Number(1, 2, hour) || !in.Literal(":") || !in.Number(2, 2, minute) ||
        !in.Literal(":") || !in.Number(2, 2, sec))
        return Fail(text, kExpected);

    // The twelve-hour suffix belongs to the English form only.
    enum { None, Am, Pm } suffix = None;
    if (sep == '/' && in.Literal(" AM"))
        suffix = Am;
    else if (sep == '/' && in.Literal(" PM"))
        suffix = Pm;
    // Also refuses a suffix after the dotted form, since it was never consumed.
    if (!in.AtEnd())
        return Fail(text, "unexpected text after the time");

    const int month = sep == '/' ? first : second;
    const int day = sep == '/' ? second : first;
    char field[64];
    if (year < 1)
        return Fail(text, "year 0000 is out of range");
    // Comes before the day check, where a bad month would have 0 days and the message would blame
    // the day.
    if (month < 1 || month > 12) {
        std::snprintf(field, sizeof field, "month %d is out of range", month);
        return Fail(text, field);
    }
    if (day < 1 || day > DaysInMonth(year, month)) {
        std::snprintf(field, sizeof field, "day %d is out of range for %02d/%04d", day, month, year);
        return Fail(text, field);
    }
    if (suffix != None) {
        if (hour < 1 || hour > 12) {
            std::snprintf(field, sizeof field, "hour %d is out of range for a twelve-hour clock", hour);
            return Fail(text, field);
        }
        hour = hour % 12 + (suffix == Pm ? 12 : 0);  // 12 AM is midnight, 12 PM is noon
    } else if (hour > 23) {
        std::snprintf(field, sizeof field, "hour %d is out of range", hour);
        return Fail(text, field);
    }
    if (minute > 59) {
        std::snprintf(field, sizeof field, "minute %d is out of range", minute);
        return Fail(text, field);
    }
    if (sec > 59) {
        std::snprintf(field, sizeof field, "second %d is out of range", sec);
        return Fail(text, field);
    }
    ParsedDateTime r;
    // The checks above cover each range FromCivil tests, so it doesn't return nullopt here.
    r.value = FromCivil(CivilTime{year, month, day, hour, minute, sec});
    return r;
}

DateTime SystemWallClock::Now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    // The whole count goes in as nanoseconds, and the carry splits off the seconds.
    return DateTime::FromUnixSeconds(0, ns);
}

DateTime SettableWallClock::Now() const {
    return fixed_ ? *fixed_ : system_.Now();
}

void SettableWallClock::Advance(double seconds) {
    // Fixes the clock even if it was following the system: the first call pins the current time
    // plus the shift, and later calls add to that moment.
    fixed_ = Now().AddSeconds(seconds);
}

}  // namespace engine
