// The seven-day calendar across real calendar days: which day it focuses, what each day pays, the cannon
// days, and how a start on the same day, a week later or with the clock set back counts.
#include "game/daily_fixture.hpp"

namespace kelvorin::testing {
namespace {

using platform::time::LocalClock;
using platform::time::MaxTicks;

class CalendarTest : public DailyTest {
 protected:
  ui::DialogDailyReward* Calendar() { return Dialogs->DialogDailyReward(); }
  /// A start of the game at `ticks`: the stage opens on the menu and checks the daily reward; the calendar,
  /// when it shows, has finished opening afterwards.
  void StartAt(int64_t ticks) {
    LocalClock::Start(ticks);
    Play->OnStageOpen();
    RunFor(0.5f);
  }
  /// Presses COLLECT and lets the coins land.
  void Collect() {
    Calendar()->ButtonCollect->Press();
    RunFor(2.f);
  }
  /// Which cells show their tick, as a string of 0 and 1 for days 1–7.
  std::string TickMarks() {
    std::string out;
    for (const auto& day : Calendar()->Days) out += Active(day->GoDone) ? '1' : '0';
    return out;
  }
  record::CannonStatus& Cannon(int id) { return Data().CannonStatuses[(size_t)id]; }
};

TEST_F(CalendarTest, SevenDaysInARowPayTheTableAndTheEighthStartsAgain) {
  Cannon(5).IsOpen = true;  // day 6's cannon is owned already: it pays coins
  struct Expected {
    int32_t coins;
    int cannon;  // -1: none
    const char* ticks;
  };
  const Expected week[] = {
      {100, -1, "0000000"}, {400, -1, "1000000"},  {1000, -1, "1100000"}, {0, 3, "1110000"},
      {0, 4, "1111000"},    {2500, -1, "1111100"}, {0, 6, "1111110"},     {100, -1, "0000000"},
  };
  for (int d = 0; d < 8; ++d) {
    SCOPED_TRACE("day " + std::to_string(d + 1));
    const int32_t coinsBefore = Data().Coin;
    StartAt(Ticks(2026, 12, 1 + d, 9));
    ui::DialogDailyReward* calendar = Calendar();
    ASSERT_TRUE(Shown(calendar));
    const int focus = d % 7;
    EXPECT_EQ(calendar->CurrentDay(), focus);
    EXPECT_EQ(Data().DailyRewardCycleCount, (focus + 1) % 7) << "the day is taken once it has opened";
    EXPECT_EQ(TickMarks(), week[d].ticks);
    for (int i = 0; i < 7; ++i) {
      const ui::Day* cell = calendar->Days[(size_t)i].Get();
      EXPECT_EQ(cell->Background->Color, i == focus ? Focus : Normal) << i;
      EXPECT_EQ(Active(cell->Flash), i == focus) << i;
      if (i >= 3) {
        EXPECT_EQ(Active(cell->GoCannon), i != 5) << i;
        EXPECT_EQ(Active(cell->GoCoin), i == 5) << i;
      }
    }

    const int32_t triesBefore = week[d].cannon >= 0 ? Cannon(week[d].cannon).NumTry : 0;
    Collect();
    EXPECT_EQ(Data().Coin - coinsBefore, week[d].coins);
    EXPECT_FALSE(Shown(calendar));
    if (week[d].cannon >= 0) {
      EXPECT_EQ(Cannon(week[d].cannon).NumTry, triesBefore + 2);
      ASSERT_TRUE(Shown(Dialogs->DialogShopCanon())) << "the shop opens on the cannon";
      Dialogs->DialogShopCanon()->Hide();
      RunFor(0.5f);
    }
  }
  EXPECT_EQ(Cannon(5).NumTry, 0) << "an owned cannon gets no trials";
}

TEST_F(CalendarTest, OneDayPerVisitDayWhateverTheGapAndTheClock) {
  StartAt(Ticks(2026, 12, 10, 9));
  ASSERT_TRUE(Shown(Calendar()));
  EXPECT_EQ(Calendar()->CurrentDay(), 0);
  Collect();

  StartAt(Ticks(2026, 12, 10, 23, 59));
  EXPECT_FALSE(Shown(Calendar())) << "the same calendar day shows it once";
  EXPECT_EQ(Data().DailyRewardCycleCount, 1);

  StartAt(Ticks(2026, 12, 17, 8));
  ASSERT_TRUE(Shown(Calendar())) << "a week later";
  EXPECT_EQ(Calendar()->CurrentDay(), 1) << "missed days do not count";
  Collect();

  // A clock set back: the stamp lies in the future, which counts as another day.
  StartAt(Ticks(2026, 12, 14, 8));
  ASSERT_TRUE(Shown(Calendar()));
  EXPECT_EQ(Calendar()->CurrentDay(), 2);
  Collect();
}

TEST_F(CalendarTest, AnyStampFromNeverToTheLastTickShowsTheCalendarAndPaysNothingNegative) {
  for (int64_t stamp : {int64_t{-1}, int64_t{1}, MaxTicks, INT64_MAX, INT64_MIN}) {
    SCOPED_TRACE(stamp);
    Data().DailyRewardLastTime = stamp;
    const int32_t before = Data().Coin;
    StartAt(Ticks(2026, 12, 10, 9));
    ASSERT_TRUE(Shown(Calendar()));
    Collect();
    EXPECT_GE(Data().Coin, before);
  }
  // At the calendar's very ends the clock itself is still a day.
  for (int64_t now : {platform::time::TicksPerDay, MaxTicks}) {
    SCOPED_TRACE(now);
    Data().DailyRewardLastTime = Ticks(2026, 12, 10, 9);
    StartAt(now);
    EXPECT_TRUE(Shown(Calendar()));
    Collect();
    EXPECT_FALSE(Play->DailyRewardAvailable()) << "and the day is taken";
  }
}

TEST_F(CalendarTest, ACollectPressedWhileTheCalendarIsStillOpeningTakesTheDay) {
  LocalClock::Start(Ticks(2026, 12, 10, 9));
  Play->OnStageOpen();
  Frames(2);
  ASSERT_TRUE(Shown(Calendar()));
  ASSERT_EQ(Data().DailyRewardLastTime, 0) << "still opening";
  const int32_t coins = Data().Coin;
  Collect();
  EXPECT_EQ(Data().Coin - coins, 100);
  EXPECT_EQ(Data().DailyRewardCycleCount, 1);
  EXPECT_GT(Data().DailyRewardLastTime, 0);

  Data().NumPlay = 4;
  StartAt(Ticks(2026, 12, 10, 18));
  EXPECT_FALSE(Shown(Calendar())) << "the same day does not offer the gift again";
  EXPECT_EQ(Data().Coin - coins, 100);
  EXPECT_EQ(Data().NumPlay, 4) << "nor restart the day's missions";
}

TEST_F(CalendarTest, ASecondPressWhileTheCalendarSlidesOutPaysNothingMore) {
  Data().DailyRewardCycleCount = 3;
  StartAt(Ticks(2026, 12, 10, 9));
  ASSERT_EQ(Calendar()->CurrentDay(), 3);
  Calendar()->Collect();
  Calendar()->Collect();
  RunFor(2.f);
  EXPECT_EQ(Cannon(3).NumTry, 2);
}

}  // namespace
}  // namespace kelvorin::testing
