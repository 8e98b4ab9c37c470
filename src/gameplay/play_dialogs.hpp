#pragma once

#include <cstdint>

namespace kelvorin::gameplay {

/// The dialogs the play controller opens at the turns of a run. They sit above the play field, so it
/// opens them through this, provided by the dialog manager's file: each call shows the dialog of the root's
/// dialog manager (base::SharedControllers::DialogManager), and does nothing without one.
class PlayDialogs {
 public:
  virtual void ShowSecondChance() const = 0;
  virtual void ShowGameOver() const = 0;
  virtual void ShowLevelClear() const = 0;
  virtual void ShowIdleEarn() const = 0;
  /// The calendar focused on calendar index `day`.
  virtual void ShowDailyReward(int32_t day) const = 0;

 protected:
  ~PlayDialogs() = default;
};

}  // namespace kelvorin::gameplay
