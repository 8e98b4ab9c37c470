/*
 * Drives the reward calendar from the record. Show paints the cells around one focused day,
 * OnShowComplete moves the record on to the next day, and Collect pays for the day that was shown.
 * The shown day is kept in _currentDay because the record's counter may already have advanced when
 * the button is pressed. Painting and paying both ask GivesCannon, so the picture and the gift
 * follow one rule.
 */
#include "ui/dialog_daily_reward.hpp"

#include <algorithm>
#include <cstdint>

#include "base/shared_controllers.hpp"
#include "platform/core/node.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/time/local_clock.hpp"
#include "record/preference.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_shop_canon.hpp"

namespace kelvorin::ui {

namespace core = platform::core;

core::Handle<DialogDailyReward> DialogDailyReward::Ins;

namespace {

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

void SetActive(const core::Handle<core::Node>& node, bool active) {
  if (core::Node* n = node.Get()) n->SetActive(active);
}

}  // namespace

bool DialogDailyReward::GivesCannon(int day) {
  if (day < FirstCannonDay || day >= DayCount) return false;
  const auto& statuses = Data().CannonStatuses;
  // A record without that cannon's entry pays the day's coins.
  return (size_t)day < statuses.size() && !statuses[(size_t)day].IsOpen;
}

void DialogDailyReward::OnCreate() {
  Popup::OnCreate();
  Ins = this;
}

void DialogDailyReward::OnDestroy() {
  // Only the registered copy clears the handle, so destroying an older copy leaves a newer one
  // reachable.
  if (Ins == this) Ins.Reset();
}

void DialogDailyReward::OnStart() {
  Popup::OnStart();
  base::BindClick(ButtonCollect, this, &DialogDailyReward::Collect);
}

void DialogDailyReward::Show() {
  Show(Data().DailyRewardCycleCount);
}

void DialogDailyReward::Show(int32_t day) {
  Popup::Show();
  // Reduced before it is used as an index: -1 becomes (-1 % 7 + 7) % 7 = 6, which keeps _coinBonus
  // and CannonStatuses lookups within 0–6.
  _currentDay = CycleDay(day);
  _collected = false;
  if (Days.size() != (size_t)DayCount)
    platform::log::Once(
        platform::log::Level::Error, "DialogDailyReward.Days",
        "DialogDailyReward: the calendar has " + std::to_string(Days.size()) + " days instead of 7");
  // Runs over the cells that exist, so a calendar of the wrong length is still painted after the
  // error is logged.
  for (size_t i = 0; i < Days.size(); ++i) {
    Day* cell = Days[i].Get();
    if (!cell) continue;
    if (platform::ui::Image* background = cell->Background.Get()) background->Color = ColorNormal;
    SetActive(cell->GoDone, (int32_t)i < _currentDay);
    SetActive(cell->Flash, false);
    if ((int)i >= FirstCannonDay && (int)i < DayCount) {
      const bool cannon = GivesCannon((int)i);
      SetActive(cell->GoCannon, cannon);
      SetActive(cell->GoCoin, !cannon);
    }
  }
  if ((size_t)_currentDay < Days.size())
    if (Day* focus = Days[(size_t)_currentDay].Get()) {
      if (platform::ui::Image* background = focus->Background.Get()) background->Color = ColorFocus;
      SetActive(focus->Flash, true);
    }
}

void DialogDailyReward::OnShowComplete() {
  Popup::OnShowComplete();
  TakeDay();
}

// After index 6 comes (6 + 1) % 7 = 0, which restarts the cycle.
void DialogDailyReward::TakeDay() {
  record::DataGame& data = Data();
  data.DailyRewardLastTime = platform::time::LocalClock::NowTicks();
  // A damaged count still lands on one of the seven days.
  data.DailyRewardCycleCount = (CycleDay(data.DailyRewardCycleCount) + 1) % DayCount;
}

void DialogDailyReward::Collect() {
  if (_collected) return;
  _collected = true;
  Hide();
  record::DataGame& data = Data();
  if (GivesCannon(_currentDay)) {
    record::CannonStatus& status = data.CannonStatuses[(size_t)_currentDay];
    // GivesCannon has checked that this entry exists. A negative count is raised to 0 first, so -3
    // becomes 2 rather than -1.
    status.NumTry = platform::core::Mathf::AddSaturated(std::max(status.NumTry, 0), TrialUses);
    if (DialogManager* dialogs = base::SharedControllers::DialogManager.Get())
      if (ui::DialogShopCanon* shop = dialogs->DialogShopCanon()) shop->Show(_currentDay);
    return;
  }
  PayCoins(_coinBonus[(size_t)_currentDay]);
}

}  // namespace kelvorin::ui
