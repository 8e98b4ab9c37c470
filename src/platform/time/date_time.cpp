/*
 * Converts between tick counts and calendar fields, and reads and writes two text forms of a date.
 * The date getters split the tick count anew on each call, so no calendar field is ever stored.
 * FromParts goes the other way and holds the range checks, which is why both parsers pick out
 * digits and separators and then hand the numbers to it. Amounts given as doubles are rounded to
 * milliseconds and bounded before they are turned into ticks.
 */
#include "platform/time/date_time.hpp"

#include <cmath>
#include <cstdio>

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"

namespace kelvorin::platform::time {
namespace {

namespace Mathf = core::Mathf;

// Leap days are included: 400 years hold 97 of them (400 * 365 + 97), the shorter 100-year block
// holds 24, and a 4-year block holds one.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
// Entry m - 1 is the number of days before month m, and entry m the number up to its end, so a
// month's length is the difference of two neighbours.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

struct DateParts {
  int year;
  int month;
  int day;
  int dayOfYear;
};

// Peels off whole 400-, 100-, 4- and 1-year blocks, leaving n as the zero-based day of the year.
// Day 1460 gives y1 = 4, corrected to 3, and n = 365: day 366 of year 4, 31 December.
DateParts SplitDate(int64_t ticks) {
  int n = (int)(ticks / TicksPerDay);
  int y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int y100 = n / kDaysPer100Years;
  // Day 146096 divides to 4 because the fourth century is one day longer than the block size.
  // Without the correction it would come out as 1 January of year 401 instead of 31 December of
  // year 400.
  if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  int y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int y1 = n / 365;
  if (y1 == 4) y1 = 3;  // the last day of a leap year
  n -= y1 * 365;
  DateParts parts{};
  parts.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  parts.dayOfYear = n + 1;
  // y1 counts from 0, so 3 is the fourth year of its block. Block 24 ends in a century year, which
  // is a leap year only in the last century of the cycle.
  bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
  // n stays below the table's last entry for this kind of year, so the search stops at month 12 at
  // the latest.
  int month = 1;
  while (n >= days[month]) ++month;
  parts.month = month;
  parts.day = n - days[month - 1] + 1;
  return parts;
}

// Adds `value` units of `unitMilliseconds`, rounded to whole milliseconds half away from zero.
DateTime AddScaled(DateTime t, double value, double unitMilliseconds) {
  // The half takes the sign of the value, so 1.5 ms becomes 2.0 and -1.5 ms becomes -2.0 before
  // the conversion to an integer.
  double millis = value * unitMilliseconds + (value >= 0 ? 0.5 : -0.5);
  int64_t whole = Mathf::SaturateToInt64(millis);
  // One millisecond more than the full date range. Amounts up to it can be multiplied into ticks
  // without overflow, and AddTicks does the exact range check.
  const int64_t limit = MaxTicks / TicksPerMillisecond + 1;
  if (std::isnan(millis) || whole > limit || whole < -limit) {
    log::Once(log::Level::Error, "DateTime.AddOutOfRange",
              "DateTime: an added amount is out of range; the date is clamped");
    return DateTime(whole < 0 ? 0 : MaxTicks);
  }
  return t.AddTicks(whole * TicksPerMillisecond);
}

// Rounds as AddScaled does, but saturates without logging. The bound is applied in milliseconds,
// before the multiplication that could overflow.
TimeSpan SpanScaled(double value, double unitMilliseconds) {
  double millis = value * unitMilliseconds + (value >= 0 ? 0.5 : -0.5);
  int64_t whole = Mathf::SaturateToInt64(millis);
  const int64_t limit = INT64_MAX / TicksPerMillisecond;
  if (whole > limit) whole = limit;
  if (whole < -limit) whole = -limit;
  return TimeSpan(whole * TicksPerMillisecond);
}

// Leaves the position to the caller, who must step over the digits. On failure `value` may be
// unset or hold a partial number, so it must not be used.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

/// Reads one or two digits at `at` into `value` and moves `at` past them.
bool ReadShortNumber(std::string_view text, size_t& at, int& value) {
  size_t digits = 0;
  while (digits < 2 && at + digits < text.size() && text[at + digits] >= '0' && text[at + digits] <= '9')
    ++digits;
  // A third digit is left unread and then fails the caller's separator check: "123/" yields 12,
  // and '3' is not '/'.
  if (digits == 0 || !ReadDigits(text, at, digits, value)) return false;
  at += digits;
  return true;
}

// Moves `at` only on a match, and treats the end of the text as a mismatch.
bool Expect(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  return SpanScaled(seconds, 1000.0);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
  return SpanScaled(minutes, 60'000.0);
}
TimeSpan TimeSpan::FromHours(double hours) {
  return SpanScaled(hours, 3'600'000.0);
}
TimeSpan TimeSpan::FromDays(double days) {
  return SpanScaled(days, 86'400'000.0);
}

bool DateTime::IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    return std::nullopt;
  }
  const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  // y counts the complete years before this one, and the divisions add their leap days. For 1
  // March of year 4, y is 3 and the day number is 1095 + 60 + 0 = 1155.
  int64_t y = year - 1;
  int64_t dayNumber = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  int64_t ticks = dayNumber * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
                  second * TicksPerSecond + millisecond * TicksPerMillisecond;
  return DateTime(ticks);
}

DateTime DateTime::Now() {
  return DateTime(LocalClock::NowTicks());
}

int DateTime::Year() const {
  return SplitDate(_ticks).year;
}
int DateTime::Month() const {
  return SplitDate(_ticks).month;
}
int DateTime::Day() const {
  return SplitDate(_ticks).day;
}
int DateTime::DayOfYear() const {
  return SplitDate(_ticks).dayOfYear;
}

DateTime DateTime::AddDays(double days) const {
  return AddScaled(*this, days, 86'400'000.0);
}
DateTime DateTime::AddHours(double hours) const {
  return AddScaled(*this, hours, 3'600'000.0);
}
DateTime DateTime::AddMinutes(double minutes) const {
  return AddScaled(*this, minutes, 60'000.0);
}
DateTime DateTime::AddSeconds(double seconds) const {
  return AddScaled(*this, seconds, 1000.0);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  // _ticks is within [0, MaxTicks], so these comparisons cannot overflow.
  if (ticks > MaxTicks - _ticks || ticks < -_ticks) {
    log::Once(log::Level::Error, "DateTime.AddOutOfRange",
              "DateTime: an added amount is out of range; the date is clamped");
    return DateTime(ticks < 0 ? 0 : MaxTicks);
  }
  // The check above keeps this sum within [0, MaxTicks], so the constructor has nothing left to
  // clamp.
  return DateTime(_ticks + ticks);
}

std::string DateTime::ToString() const {
  DateParts d = SplitDate(_ticks);
  int hour = Hour();
  // Hours 0 and 12 both show as 12, and AM or PM tells them apart; 13 shows as 1.
  int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%d/%d/%04d %d:%02d:%02d %s", d.month, d.day, d.year, hour12, Minute(),
                Second(), hour < 12 ? "AM" : "PM");
  return buffer;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  int month, day, year, hour, minute, second;
  size_t at = 0;
  if (!ReadShortNumber(text, at, month) || !Expect(text, at, '/') || !ReadShortNumber(text, at, day) ||
      !Expect(text, at, '/') || !ReadDigits(text, at, 4, year))
    return std::nullopt;
  at += 4;
  if (!Expect(text, at, ' ') || !ReadShortNumber(text, at, hour) || !Expect(text, at, ':') ||
      !ReadDigits(text, at, 2, minute))
    return std::nullopt;
  at += 2;
  if (!Expect(text, at, ':') || !ReadDigits(text, at, 2, second)) return std::nullopt;
  at += 2;
  // The exact length is tested before the last two characters are read, which keeps the indexing
  // in bounds and also rejects trailing text.
  if (!Expect(text, at, ' ') || text.size() != at + 2 || text[at + 1] != 'M') return std::nullopt;
  const bool pm = text[at] == 'P';
  if (!pm && text[at] != 'A') return std::nullopt;
  if (hour < 1 || hour > 12) return std::nullopt;
  // The remainder turns 12 into 0 before the PM half is added: 12 AM is 0, 12 PM is 12 and 9 PM is
  // 21.
  return FromParts(year, month, day, hour % 12 + (pm ? 12 : 0), minute, second);
}

std::string DateTime::ToIso() const {
  DateParts d = SplitDate(_ticks);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", d.year, d.month, d.day, Hour(),
                Minute(), Second(), (long long)(_ticks % TicksPerSecond));
  return buffer;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  int year, month, day, hour, minute, second;
  // The length test comes first because the separators are then read at fixed positions up to 16.
  if (text.size() < 19 || !ReadDigits(text, 0, 4, year) || text[4] != '-' || !ReadDigits(text, 5, 2, month) ||
      text[7] != '-' || !ReadDigits(text, 8, 2, day) || text[10] != 'T' || !ReadDigits(text, 11, 2, hour) ||
      text[13] != ':' || !ReadDigits(text, 14, 2, minute) || text[16] != ':' ||
      !ReadDigits(text, 17, 2, second)) {
    return std::nullopt;
  }
  int64_t fraction = 0;
  if (text.size() > 19) {
    // A text that ends right after the dot has zero digits and is refused.
    size_t digits = text.size() - 20;
    if (text[19] != '.' || digits < 1 || digits > 7) return std::nullopt;
    int value = 0;
    if (!ReadDigits(text, 20, digits, value)) return std::nullopt;
    fraction = value;
    // Pads the fraction to seven digits, which makes it a tick count: ".25" becomes 2,500,000.
    for (size_t i = digits; i < 7; ++i) fraction *= 10;
  }
  std::optional<DateTime> whole = FromParts(year, month, day, hour, minute, second);
  if (!whole) return std::nullopt;
  // The fraction is added here because FromParts takes nothing finer than milliseconds. Even the
  // last second of year 9999 with seven nines ends exactly at MaxTicks.
  return DateTime(whole->Ticks() + fraction);
}

}  // namespace kelvorin::platform::time
