#pragma once

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The seven-day reward calendar. For now it only opens and closes as every dialog does, but it already
/// takes the day when it has finished opening, so it greets the player once a calendar day.
class DialogDailyReward : public Popup {
 public:
  /// Stamps DailyRewardLastTime with the local time and moves DailyRewardCycleCount to the next of the
  /// seven days.
  void OnShowComplete() override;

 protected:
  bool WantsBanner() const override { return false; }
};

}  // namespace kelvorin::ui
