/*
 * Calendar arithmetic, two text formats and the local clock are checked here against one unit, the
 * tick of 100 ns counted from the start of year 1. Dates are built from parts, turned into ticks
 * or text and read back, while bad parts and bad text must give an empty optional. The clock has
 * static state with two modes: real time, or a fixed start that moves only through Advance. Its
 * fixture therefore resets it after each test.
 */
#include <gtest/gtest.h>

#include "platform/time/date_time.hpp"
#include "platform/time/local_clock.hpp"

namespace kelvorin::platform::time {
namespace {

// Impossible parts are reported as a failure and replaced by a default DateTime, so the calling
// test goes on without reading an empty optional.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  std::optional<DateTime> t = DateTime::FromParts(y, mo, d, h, mi, s);
  EXPECT_TRUE(t.has_value());
  return t.value_or(DateTime());
}

TEST(DateTimeTest, TicksMatchTheCalendar) {
  EXPECT_EQ(At(1970, 1, 1).Ticks(), UnixEpochTicks);
  EXPECT_EQ(At(1, 1, 1).Ticks(), 0);
  // Parts end at milliseconds and one millisecond is 10,000 ticks, so .999 leaves 9,999 ticks up
  // to the maximum.
  EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999)->Ticks(), MaxTicks - 9999);

  struct Case {
    int y, m, d, dayOfYear;
    DayOfWeek weekday;
  };
  // The leap rule shows in the day numbers: 1900 has no 29 February, so 1 March is 31 + 28 + 1 =
  // 60, while in 2000 day 60 is 29 February itself.
  const Case cases[] = {
      {1, 1, 1, 1, DayOfWeek::Monday},         {1970, 1, 1, 1, DayOfWeek::Thursday},
      {2000, 2, 29, 60, DayOfWeek::Tuesday},   {2000, 12, 31, 366, DayOfWeek::Sunday},
      {1900, 3, 1, 60, DayOfWeek::Thursday},   {2026, 12, 23, 357, DayOfWeek::Wednesday},
      {2024, 12, 31, 366, DayOfWeek::Tuesday}, {9999, 12, 31, 365, DayOfWeek::Friday},
  };
  for (const Case& c : cases) {
    DateTime t = At(c.y, c.m, c.d, 13, 14, 15);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.m);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t.DayOfWeek(), c.weekday) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 14);
    EXPECT_EQ(t.Second(), 15);
    EXPECT_EQ(t.Date(), At(c.y, c.m, c.d));
  }
}

TEST(DateTimeTest, RefusesImpossibleParts) {
  EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
  EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
  EXPECT_TRUE(DateTime::FromParts(2024, 2, 29));
}

TEST(DateTimeTest, EnglishUsText) {
  EXPECT_EQ(At(2026, 12, 23, 9, 26, 49).ToString(), "12/23/2026 9:26:49 AM");
  // Hours 0 and 12 both print as 12, told apart only by AM and PM.
  EXPECT_EQ(At(2026, 1, 2, 0, 5, 7).ToString(), "1/2/2026 12:05:07 AM");
  EXPECT_EQ(At(2026, 1, 2, 12, 0, 0).ToString(), "1/2/2026 12:00:00 PM");
  EXPECT_EQ(At(2026, 1, 2, 23, 59, 59).ToString(), "1/2/2026 11:59:59 PM");
  EXPECT_EQ(At(5, 7, 4, 13, 0, 0).ToString(), "7/4/0005 1:00:00 PM");
}

TEST(DateTimeTest, EnglishUsTextReadsBackToTheSecond) {
  for (DateTime t : {At(2026, 12, 23, 9, 26, 49), At(2026, 1, 2, 0, 5, 7), At(2026, 1, 2, 12, 0, 0),
                     At(2024, 2, 29, 23, 59, 59), DateTime(), DateTime(MaxTicks)}) {
    SCOPED_TRACE(t.ToString());
    std::optional<DateTime> back = DateTime::Parse(t.ToString());
    ASSERT_TRUE(back);
    // The text has no fraction of a second, so those ticks are cut from the expected value;
    // MaxTicks loses 9,999,999 of them.
    EXPECT_EQ(back->Ticks(), t.Ticks() - t.Ticks() % TicksPerSecond);
  }
  for (const char* bad :
       {"", "garbage", "23/12/2026 09:26:49", "12/23/2026 09:26:49", "12/23/2026 9:26:49",
        "2/30/2026 9:26:49 AM", "12/23/2026 13:26:49 PM", "12/23/2026 0:26:49 AM", "12/23/26 9:26:49 AM",
        "12/23/2026 9:26:49 AM ", "123/1/2026 9:26:49 AM", "12/23/2026 9:26:49 XM"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DateTime::Parse(bad));
  }
}

TEST(DateTimeTest, IsoRoundTripKeepsEveryTick) {
  // The fourth sample is far above 2^53, so a detour through double would drop its last 1.
  const int64_t samples[] = {0, 1, UnixEpochTicks + 1234567, 639'000'000'000'000'001, MaxTicks};
  for (int64_t ticks : samples) {
    DateTime t(ticks);
    std::optional<DateTime> back = DateTime::ParseIso(t.ToIso());
    ASSERT_TRUE(back) << t.ToIso();
    EXPECT_EQ(back->Ticks(), ticks);
  }
  EXPECT_EQ(DateTime(UnixEpochTicks + 5).ToIso(), "1970-01-01T00:00:00.0000005");
  EXPECT_EQ(DateTime::ParseIso("2026-12-23T09:26:49")->Ticks(), At(2026, 12, 23, 9, 26, 49).Ticks());
  // A short fraction counts from the left: .5 is 5,000,000 ticks, not 5.
  EXPECT_EQ(DateTime::ParseIso("2026-12-23T09:26:49.5")->Millisecond(), 500);
  // A dot needs at least one digit after it, and eight digits are more than a tick can hold. A
  // bare date and a zone letter are refused too.
  for (const char* bad :
       {"", "2026-12-23", "2026-02-30T00:00:00", "2026-12-23T09:26:49.", "2026-12-23T09:26:49.12345678",
        "2026-12-23 09:26:49", "2026-12-23T09:26:49Z", "20x6-12-23T09:26:49"}) {
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
  }
}

TEST(DateTimeTest, ArithmeticAndSpans) {
  DateTime t = At(2024, 2, 28, 23, 0, 0);
  EXPECT_EQ(t.AddDays(1), At(2024, 2, 29, 23));
  EXPECT_EQ(t.AddSeconds(3600), At(2024, 2, 29));
  EXPECT_EQ(t.AddDays(-365), At(2023, 2, 28, 23));
  // Added amounts are whole milliseconds, rounded half away from zero.
  EXPECT_EQ((t.AddSeconds(0.0004) - t).Ticks(), 0);
  EXPECT_EQ((t.AddSeconds(0.0005) - t).Ticks(), TicksPerMillisecond);
  EXPECT_EQ((t.AddSeconds(-0.0005) - t).Ticks(), -TicksPerMillisecond);
  // Out of range clamps instead of wrapping.
  EXPECT_EQ(DateTime(MaxTicks - 5).AddDays(2).Ticks(), MaxTicks);
  EXPECT_EQ(DateTime(5).AddSeconds(-1).Ticks(), 0);
  // A double this large does not fit int64_t, so the limit has to apply before any conversion to
  // ticks.
  EXPECT_EQ(DateTime(0).AddDays(1e300).Ticks(), MaxTicks);

  TimeSpan span = At(2024, 3, 2, 5, 6, 7) - t;  // 2 days 6:06:07
  EXPECT_EQ(span.Days(), 2);
  EXPECT_EQ(span.Hours(), 6);
  EXPECT_EQ(span.Minutes(), 6);
  EXPECT_EQ(span.Seconds(), 7);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 2 * 86400 + 6 * 3600 + 6 * 60 + 7);
  EXPECT_DOUBLE_EQ(span.TotalHours(), span.TotalSeconds() / 3600);
  EXPECT_DOUBLE_EQ(span.TotalDays(), span.TotalSeconds() / 86400);
  TimeSpan back = -span;
  // Parts are cut toward zero and carry the sign of the whole span; rounding down would give -3
  // days here.
  EXPECT_EQ(back.Days(), -2);
  EXPECT_EQ(back.Hours(), -6);
  EXPECT_LT(back, span);
  EXPECT_EQ(TimeSpan::FromMinutes(1.5).Ticks(), 90 * TicksPerSecond);
}

class LocalClockTest : public ::testing::Test {
 protected:
  // The clock is static, so a fixed start would otherwise carry over into the next test.
  void TearDown() override { LocalClock::Reset(); }
};

TEST_F(LocalClockTest, FixedStartAdvancesOnlyWithFrames) {
  const int64_t start = At(2026, 12, 23, 23, 59, 59).Ticks();
  LocalClock::Start(start);
  EXPECT_TRUE(LocalClock::IsFixed());
  EXPECT_EQ(LocalClock::NowTicks(), start);
  // 60 frames of 1/60 s add exactly one second: no fraction is lost per frame.
  for (int i = 0; i < 60; ++i) LocalClock::Advance(1.0 / 60.0);
  // A frame is 166,666.67 ticks; cutting the fraction each time would leave the clock 40 ticks
  // short after 60 frames.
  EXPECT_EQ(LocalClock::NowTicks(), start + TicksPerSecond);
  // The start was one second before midnight, so Now() follows the fixed clock into the next day.
  EXPECT_EQ(DateTime::Now().Day(), 24);
  LocalClock::Advance(-5.0);
  // NaN compares false with everything, so a plain test for negative steps would not stop it.
  LocalClock::Advance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(LocalClock::NowTicks(), start + TicksPerSecond);

  LocalClock::Start(MaxTicks - 1);
  LocalClock::Advance(1e300);
  EXPECT_EQ(LocalClock::NowTicks(), MaxTicks);
}

TEST_F(LocalClockTest, RealClockReadsLocalWallTime) {
  time_t unixNow = ::time(nullptr);
  tm local{};
  localtime_r(&unixNow, &local);
  // tm_gmtoff is the local offset in seconds east of UTC, daylight saving included, which turns
  // Unix time into local wall time.
  int64_t expected = UnixEpochTicks + ((int64_t)unixNow + local.tm_gmtoff) * TicksPerSecond;
  EXPECT_FALSE(LocalClock::IsFixed());
  // Five seconds allow for the time between the two readings; the rounding of ticks to double is
  // under a hundred ticks.
  EXPECT_NEAR((double)LocalClock::NowTicks(), (double)expected, 5.0 * TicksPerSecond);
  LocalClock::Advance(3600);  // ignored by the real clock
  EXPECT_NEAR((double)LocalClock::NowTicks(), (double)expected, 5.0 * TicksPerSecond);
}

}  // namespace
}  // namespace kelvorin::platform::time
