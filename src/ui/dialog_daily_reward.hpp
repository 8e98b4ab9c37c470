#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/button.hpp"
#include "ui/day.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The seven-day reward calendar, shown on the first visit of each calendar day with the next day of the
/// cycle focused. Days 1–3 give coins; days 4–7 give two trial runs of the premium cannon of the same
/// index while the player does not own it, and coins once it is owned. The day is taken when the dialog
/// has finished opening, whether or not the gift is collected.
class DialogDailyReward : public Popup {
 public:
  static constexpr int DayCount = 7;
  /// Trial runs given on a cannon day.
  static constexpr int32_t TrialUses = 2;
  /// The first calendar index (day 4) that offers a cannon.
  static constexpr int FirstCannonDay = 3;

  /// The calendar while it exists (made on the first request).
  static platform::core::Handle<DialogDailyReward> Ins;

  // Scene-editor fields.
  /// The cells, index 0 = day 1; exactly seven.
  std::vector<platform::core::Handle<Day>> Days;
  platform::core::Handle<platform::ui::Button> ButtonCollect;
  platform::core::Color ColorNormal = platform::core::Color::White();
  platform::core::Color ColorFocus = platform::core::Color::White();

  /// Shows the calendar focused on calendar index `day` (0–6; any other value is taken onto the cycle).
  void Show(int32_t day);
  /// Shows the calendar on the record's DailyRewardCycleCount.
  void Show() override;
  /// Stamps DailyRewardLastTime with the local time and moves DailyRewardCycleCount to the next day; a
  /// calendar closed before it has finished opening (a quick press of collect) does so as it closes, so the
  /// gift can be had once a day however fast it is collected.
  void OnShowComplete() override;
  /// The press of ButtonCollect: coins, or the cannon day's trials and the shop on that cannon.
  void Collect();

  /// The calendar index shown (0–6).
  int32_t CurrentDay() const { return _currentDay; }
  /// Coins of calendar index `day` (0–6).
  static int32_t CoinBonus(int day) { return _coinBonus[(size_t)day]; }
  /// Whether collecting calendar index `day` gives cannon trials rather than coins for this record.
  static bool GivesCannon(int day);
  /// `day` taken onto the seven-day cycle.
  static int32_t CycleDay(int32_t day) { return (day % DayCount + DayCount) % DayCount; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 protected:
  bool WantsBanner() const override { return false; }

 private:
  static constexpr std::array<int32_t, DayCount> _coinBonus = {100, 400, 1000, 1500, 2000, 2500, 3000};
  int32_t _currentDay = 0;
  /// The stamp and the next day of the cycle.
  void TakeDay();
  /// Set once this showing's gift is taken, so a second press while the dialog slides out pays nothing.
  bool _collected = true;
};

}  // namespace kelvorin::ui
