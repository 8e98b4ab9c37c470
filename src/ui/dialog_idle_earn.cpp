/*
 * Turns the time since the record's LastOnlineTime into a coin offer and pays it once, plainly or
 * tripled after a finished video. Show computes the amount, stamps the time anew and clears _paid.
 * Collect and showRewardAdSuccess then both pay from _coinEarn and shut each other out through
 * _paid.
 */
#include "ui/dialog_idle_earn.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "base/shared_controllers.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/time/local_clock.hpp"
#include "record/preference.hpp"
#include "services/ads_manager.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/menu_ui.hpp"
#include "ui/reward_video.hpp"

namespace kelvorin::ui {

namespace core = platform::core;
using platform::core::Mathf::SaturateToInt;

core::Handle<DialogIdleEarn> DialogIdleEarn::Ins;

namespace {}  // namespace

void DialogIdleEarn::TripleGoldCoinsOffline::rewardAdShowComplete(const std::string& Finish) {
  if (DialogIdleEarn* dialog = Ins.Get()) dialog->showRewardAdSuccess(Finish);
}

void DialogIdleEarn::TripleGoldCoinsOffline::rewardAdShowError(const std::string& Error) {
  RewardVideoError(Error);
}

// One hour at level index 4 earns 3600 / 300 * 5 = 60. With upgrade prices 20 and 30 and fire
// power 1.5 the cap is 75, so 60 is paid; two hours would earn 120 and pay 75.
int32_t DialogIdleEarn::EarnFor(double secondsAway, int32_t currentLevel, float coinUpgradePower,
                                float coinUpgradeSpeed, float firePower) {
  int32_t raw = SaturateToInt(secondsAway / 300.0 * ((double)currentLevel + 1.0));
  float cap = std::min((coinUpgradePower + coinUpgradeSpeed) * firePower, MaxEarn);
  // A clock set back, or a damaged record, must never take coins away.
  return std::max(0, SaturateToInt(std::min((float)raw, cap)));
}

void DialogIdleEarn::OnCreate() {
  Popup::OnCreate();
  Ins = this;
}

void DialogIdleEarn::OnStart() {
  Popup::OnStart();
  base::BindClick(ButtonCollect, this, &DialogIdleEarn::Collect);
  base::BindClick(ButtonX3, this, &DialogIdleEarn::WatchX3);
}

void DialogIdleEarn::Show() {
  platform::log::Info("IDEL earn....");
  Popup::Show();
  record::DataGame& data = record::Preference::Instance().DataGame;
  int64_t now = platform::time::LocalClock::NowTicks();
  // A stamp outside the calendar (an edited record) is measured from the calendar's nearest end.
  int64_t last = std::clamp<int64_t>(data.LastOnlineTime, 0, platform::time::MaxTicks);
  // A stamp later than the present gives negative seconds here, which EarnFor turns into 0 coins.
  double seconds = (double)(now - last) / (double)platform::time::TicksPerSecond;
  _coinEarn =
      EarnFor(seconds, data.CurrentLevel, data.CoinUpgradePower, data.CoinUpgradeSpeed, data.FirePower);
  if (TextCoin) TextCoin->SetText(std::to_string(_coinEarn));
  // Must stay after the old stamp has been read, or the time away would come out as zero. Stamping
  // at Show also keeps the next offer from counting the same time again, even if this one is not
  // collected.
  data.LastOnlineTime = now;
  _paid = false;
}

void DialogIdleEarn::Collect() {
  if (_paid) return;
  _paid = true;
  Hide();
  PayCoins(_coinEarn);
}

void DialogIdleEarn::WatchX3() {
  RequestRewardVideo<TripleGoldCoinsOffline>(*this);
}

// Without a finished video the flag stays clear and the dialog stays open, so Collect still works.
void DialogIdleEarn::showRewardAdSuccess(const std::string& Finish) {
  if (!RewardVideoFinished(Finish) || _paid) return;
  _paid = true;
  Hide();
  // EarnFor never returns more than 5000, so this pays at most 15000.
  PayCoins((int64_t)_coinEarn * 3);
}

void DialogIdleEarn::rewardAdShowComplete(const std::string& Finish) {
  showRewardAdSuccess(Finish);
}

void DialogIdleEarn::rewardAdShowError(const std::string& Error) {
  RewardVideoError(Error);
}

}  // namespace kelvorin::ui
