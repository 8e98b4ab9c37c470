#include "ui/dialog_daily_reward.hpp"

#include "platform/time/local_clock.hpp"
#include "record/preference.hpp"

namespace kelvorin::ui {

void DialogDailyReward::OnShowComplete() {
  Popup::OnShowComplete();
  record::DataGame& data = record::Preference::Instance().DataGame;
  data.DailyRewardLastTime = platform::time::LocalClock::NowTicks();
  // A damaged count still lands on one of the seven days.
  const int32_t day = (data.DailyRewardCycleCount % 7 + 7) % 7;
  data.DailyRewardCycleCount = (day + 1) % 7;
}

}  // namespace kelvorin::ui
