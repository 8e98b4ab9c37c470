// Coming back to the game: offline earnings after more than ten minutes away, the daily reward on a new
// calendar day, and the saves at every pause and resume.
#include "gameplay_fixture.hpp"
#include "platform/time/date_time.hpp"
#include "platform/time/local_clock.hpp"

namespace kelvorin::testing {
namespace {

using platform::time::DateTime;
using platform::time::LocalClock;
using platform::time::TicksPerSecond;

class PlayReturnTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Frame();
    Data().DailyRewardLastTime = LocalClock::NowTicks();
    Play->OnStageOpen();
  }
  static int64_t Ticks(int y, int mo, int d, int h, int mi, int s = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s)->Ticks();
  }
};

TEST_F(PlayReturnTest, OfflineEarningsAfterMoreThanTenMinutesAway) {
  Data().LastOnlineTime = LocalClock::NowTicks() - 600 * TicksPerSecond;
  Play->OnApplicationPause(false);
  EXPECT_FALSE(Shown(Dialogs().DialogIdleEarn())) << "600 s is not enough";

  Data().LastOnlineTime = LocalClock::NowTicks() - 601 * TicksPerSecond;
  Play->OnApplicationPause(false);
  EXPECT_TRUE(Shown(Dialogs().DialogIdleEarn()));
}

TEST_F(PlayReturnTest, NothingIsOfferedOnReturningToARunningGame) {
  StartRun(0);
  Data().LastOnlineTime = LocalClock::NowTicks() - 3600 * TicksPerSecond;
  Data().DailyRewardLastTime = Ticks(2020, 1, 1, 12, 0);
  Play->OnApplicationPause(false);
  EXPECT_FALSE(Shown(Dialogs().DialogIdleEarn()));
  EXPECT_FALSE(Shown(Dialogs().DialogDailyReward()));
}

TEST_F(PlayReturnTest, NeverOnlineMeansNoOfflineEarnings) {
  Data().LastOnlineTime = 0;
  Play->OnApplicationPause(false);
  EXPECT_FALSE(Shown(Dialogs().DialogIdleEarn()));
}

TEST_F(PlayReturnTest, DailyRewardIsDueOnEveryNewCalendarDay) {
  LocalClock::Start(Ticks(2026, 12, 24, 0, 0));
  const struct {
    int64_t last;
    bool due;
  } cases[] = {
      {0, true},                                 // never shown
      {Ticks(2026, 12, 23, 23, 59), true},       // one minute before midnight
      {Ticks(2026, 12, 24, 0, 0), false},        // today already
      {Ticks(2026, 12, 24, 23, 59, 59), false},  // later today (a clock set back)
      {Ticks(2026, 12, 25, 9, 0), true},         // a date in the future counts as another day
  };
  for (const auto& c : cases) {
    Data().DailyRewardLastTime = c.last;
    EXPECT_EQ(Play->DailyRewardAvailable(), c.due)
        << DateTime(c.last).Year() << "-" << DateTime(c.last).Day();
  }
}

TEST_F(PlayReturnTest, ADueDailyRewardShowsTheCalendarAndRestartsTheMissions) {
  Data().DailyRewardLastTime = LocalClock::NowTicks() - 24 * 3600 * TicksPerSecond;
  Data().NumPlay = 7;
  Data().NumBallShoot = 90;
  Play->OnApplicationPause(false);
  EXPECT_TRUE(Shown(Dialogs().DialogDailyReward()));
  EXPECT_EQ(Data().NumPlay, 0);
  EXPECT_EQ(Data().NumBallShoot, 0);
}

TEST_F(PlayReturnTest, PauseAndResumeSaveTheRecord) {
  Data().Coin = 4321;
  Play->OnApplicationPause(true);
  record::Preference::ResetForTests(&Store);
  EXPECT_EQ(record::Preference::Instance().DataGame.Coin, 4321);
}

}  // namespace
}  // namespace kelvorin::testing
