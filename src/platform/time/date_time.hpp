#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/local_clock.hpp"

/// Calendar dates and time spans over local-time ticks (100 ns, since 0001-01-01, proleptic Gregorian).
namespace kelvorin::platform::time {

/// A signed length of time in ticks (100 ns).
class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

  /// The span nearest to `seconds`, rounded to whole milliseconds (halves away from zero), saturating.
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromDays(double days);

  constexpr int64_t Ticks() const { return _ticks; }
  /// The whole span in seconds (minutes, hours, days), with the fraction.
  double TotalSeconds() const { return (double)_ticks / (double)TicksPerSecond; }
  double TotalMinutes() const { return (double)_ticks / (double)TicksPerMinute; }
  double TotalHours() const { return (double)_ticks / (double)TicksPerHour; }
  double TotalDays() const { return (double)_ticks / (double)TicksPerDay; }
  double TotalMilliseconds() const { return (double)_ticks / (double)TicksPerMillisecond; }
  /// Components, truncated toward zero; all carry the sign of the span.
  constexpr int32_t Days() const { return (int32_t)(_ticks / TicksPerDay); }
  constexpr int32_t Hours() const { return (int32_t)((_ticks / TicksPerHour) % 24); }
  constexpr int32_t Minutes() const { return (int32_t)((_ticks / TicksPerMinute) % 60); }
  constexpr int32_t Seconds() const { return (int32_t)((_ticks / TicksPerSecond) % 60); }
  constexpr int32_t Milliseconds() const { return (int32_t)((_ticks / TicksPerMillisecond) % 1000); }

  constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ticks + o._ticks); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ticks - o._ticks); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t _ticks = 0;
};

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A local date and time of day, held as ticks in [0, MaxTicks].
class DateTime {
 public:
  /// Midnight, 1 January of year 1 (tick 0).
  constexpr DateTime() = default;
  /// The moment `ticks` after tick 0, clamped to [0, MaxTicks].
  constexpr explicit DateTime(int64_t ticks)
      : _ticks(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)) {}
  /// The given calendar moment, or nullopt when a part is out of range (month 1–12, day within the month,
  /// hour 0–23, minute and second 0–59, millisecond 0–999, year 1–9999).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0);
  /// The local clock's time now (LocalClock::NowTicks).
  static DateTime Now();
  /// Midnight of today by the local clock.
  static DateTime Today() { return Now().Date(); }
  static bool IsLeapYear(int year);
  /// 28–31, or 0 for a month outside 1–12.
  static int DaysInMonth(int year, int month);

  constexpr int64_t Ticks() const { return _ticks; }
  int Year() const;
  /// 1–12.
  int Month() const;
  /// Day of the month, 1–31.
  int Day() const;
  /// 1–366.
  int DayOfYear() const;
  time::DayOfWeek DayOfWeek() const { return (time::DayOfWeek)((_ticks / TicksPerDay + 1) % 7); }
  int Hour() const { return (int)((_ticks / TicksPerHour) % 24); }
  int Minute() const { return (int)((_ticks / TicksPerMinute) % 60); }
  int Second() const { return (int)((_ticks / TicksPerSecond) % 60); }
  int Millisecond() const { return (int)((_ticks / TicksPerMillisecond) % 1000); }
  /// The same day at midnight.
  DateTime Date() const { return DateTime(_ticks - _ticks % TicksPerDay); }
  TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TicksPerDay); }

  /// These add whole milliseconds (the amount rounded half away from zero); a result outside
  /// [0, MaxTicks] is clamped and logged once.
  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddTicks(int64_t ticks) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

  TimeSpan operator-(DateTime o) const { return TimeSpan(_ticks - o._ticks); }
  DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
  constexpr auto operator<=>(const DateTime&) const = default;

  /// en-US text "M/d/yyyy h:mm:ss tt": "12/23/2026 9:26:49 AM", "1/1/2026 12:05:07 AM".
  std::string ToString() const;
  /// Reads ToString's en-US form back, to the second (month, day and hour of one or two digits, a
  /// four-digit year, "AM" or "PM"); any other text, or an impossible date, gives nullopt.
  static std::optional<DateTime> Parse(std::string_view text);
  /// Round-trip text "yyyy-MM-ddTHH:mm:ss.fffffff" (local time, no offset).
  std::string ToIso() const;
  /// Reads "yyyy-MM-ddTHH:mm:ss" with an optional fraction of 1–7 digits; anything else gives nullopt.
  static std::optional<DateTime> ParseIso(std::string_view text);

 private:
  int64_t _ticks = 0;
};

}  // namespace kelvorin::platform::time
