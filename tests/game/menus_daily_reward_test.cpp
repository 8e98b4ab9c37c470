// The daily reward takes its day once it has opened, so it greets the player once a calendar day and the
// daily missions restart only then.
#include "gameplay_fixture.hpp"
#include "platform/time/local_clock.hpp"
#include "ui/dialog_daily_reward.hpp"

namespace kelvorin::testing {
namespace {

using platform::time::LocalClock;
using platform::time::TicksPerSecond;

class DailyRewardTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Frame();
  }
};

TEST_F(DailyRewardTest, OpeningTakesTheDaySoTheSameDayOffersItOnce) {
  Data().DailyRewardLastTime = 0;
  Data().DailyRewardCycleCount = 6;
  Play->OnStageOpen();
  ui::DialogDailyReward* dialog = Dialogs().DialogDailyReward();
  ASSERT_TRUE(Shown(dialog));
  // This fixture's dialog has no backdrop to fade in, so its opening is finished by hand.
  dialog->OnShowComplete();
  const int64_t openedAt = Data().DailyRewardLastTime;
  EXPECT_GT(openedAt, 0);
  EXPECT_LE(openedAt, LocalClock::NowTicks());
  EXPECT_EQ(Data().DailyRewardCycleCount, 0) << "day 7 is followed by day 1";

  dialog->Hide();
  RunFor(1.f);
  Data().NumPlay = 3;
  LocalClock::Advance(3600.0);
  Play->OnApplicationPause(false);
  EXPECT_FALSE(Shown(dialog));
  EXPECT_EQ(Data().NumPlay, 3) << "the missions restart only with a new day";
  EXPECT_EQ(Data().DailyRewardLastTime, openedAt);
}

TEST_F(DailyRewardTest, ADamagedDayCountStillLandsOnOneOfTheSevenDays) {
  for (int32_t count : {-3, 13, INT32_MIN}) {
    SCOPED_TRACE(count);
    Data().DailyRewardCycleCount = count;
    Dialogs().DialogDailyReward()->OnShowComplete();
    EXPECT_GE(Data().DailyRewardCycleCount, 0);
    EXPECT_LT(Data().DailyRewardCycleCount, 7);
  }
}

}  // namespace
}  // namespace kelvorin::testing
