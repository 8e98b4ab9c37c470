#pragma once

#include <cstdint>

/// Local wall-clock time in ticks: 100-nanosecond intervals since midnight, 1 January of year 1 (proleptic
/// Gregorian), in the device's local time zone.
namespace kelvorin::platform::time {

/// Ticks per second (10^7).
inline constexpr int64_t TicksPerSecond = 10'000'000;
inline constexpr int64_t TicksPerMillisecond = 10'000;
inline constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
inline constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
inline constexpr int64_t TicksPerDay = 24 * TicksPerHour;
/// Ticks at 1970-01-01 00:00:00.
inline constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
/// The last tick of 31 December 9999.
inline constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

/// The local clock. By default it reads the real local time. A headless run can fix its start with
/// Start(ticks); it then reads start + the real seconds the frame runner has passed to Advance, so that a run
/// with the same frames sees the same times.
class LocalClock {
 public:
  /// Local time now, in ticks; with a fixed start, start + advanced time. Always within [0, MaxTicks].
  static int64_t NowTicks();
  /// The real local time in ticks, ignoring any fixed start.
  static int64_t RealNowTicks();
  /// Fixes the clock at `ticks` (clamped to [0, MaxTicks]); from now on it moves only through Advance.
  static void Start(int64_t ticks);
  /// Moves a fixed clock on by `realSeconds` (unscaled frame time). Does nothing for the real clock, or for
  /// a negative or non-finite amount. Called by the frame runner once per frame.
  static void Advance(double realSeconds);
  /// Back to the real local time.
  static void Reset();
  /// Whether Start fixed the clock.
  static bool IsFixed();
};

}  // namespace kelvorin::platform::time
