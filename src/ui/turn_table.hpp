#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

class TurnReward;
class TurnCD;

/// The lucky wheel: each spin costs one watched rewarded video and stops, after seven full turns over 5 s,
/// on one of six coin prizes whose odds depend on the level band. The prize is paid when the wheel stops
/// and shown in the prize window; confirming it counts the spin (at most 30 a calendar day) and starts a
/// short cooldown. A scene object of its own, opened by the menu's wheel button.
class TurnTable : public Popup {
 public:
  /// The highest level index (0-based) of the lower band, whose big prizes are the likely ones.
  static constexpr int32_t LowBandMaxLevel = 13;
  /// Seconds of the spin and the turns before the stop angle.
  static constexpr float SpinTime = 5.f;
  static constexpr int FullTurns = 7;
  static constexpr int GoFontSize = 40;

  /// One of the six prizes and its sector: the stop angle is drawn from [From, To) degrees, and the wheel
  /// picture centres the prize's sector on that range.
  struct Sector {
    int32_t Prize;
    int32_t From;
    int32_t To;
  };
  /// The sectors in the order they follow each other as the wheel's angle grows.
  static constexpr std::array<Sector, 6> Sectors = {
      {{10, -28, 24}, {20, 44, 64}, {50, 84, 138}, {100, 157, 197}, {200, 217, 272}, {500, 292, 312}}};

  /// The wheel while it lives, set when it starts.
  static platform::core::Handle<TurnTable> Instance;

  // Scene-editor fields.
  /// The turning wheel picture.
  platform::core::Handle<platform::core::Node> TurnTableTran;
  platform::core::Handle<TurnReward> RewardWnd;
  platform::core::Handle<TurnCD> turnCD;
  /// The GO button's label.
  platform::core::Handle<platform::ui::Text> GoTxt;
  platform::core::Handle<platform::ui::Button> CloseButton;
  platform::core::Handle<platform::ui::Button> GoButton;

  /// The last roll, 1–100.
  int32_t RdNum = 0;
  /// Spins used today, copied from the counter.
  int32_t GoNum = 0;
  /// This spin's prize and stop angle (degrees).
  int32_t RewardNum = 0;
  int32_t TargetAngels = 0;
  /// The wheel is idle and may spin.
  bool IsPause = true;

  /// The prize of roll `roll` (1–100) at level index `currentLevel`.
  static int32_t PrizeFor(int32_t roll, int32_t currentLevel);
  /// The sector of `prize` (the 10-coin one for an unknown prize).
  static const Sector& SectorOf(int32_t prize);

  void Show() override;
  /// The GO button: at the limit a hint, otherwise a rewarded video that pays for one spin.
  void OnClick();
  /// The video's outcome: a watched video spins the wheel.
  void showRewardAdSuccess(const std::string& Finish);
  void rewardAdShowComplete(const std::string& Finish);
  void rewardAdShowError(const std::string& Error);
  /// Rolls the prize and turns the wheel; ignored unless idle and below the limit.
  void StartTurn();
  /// The prize window was confirmed: the count is copied and the wheel may be closed again.
  void EnterCD();
  /// The cooldown is over: idle again.
  void ResetCD();
  /// Copies the counter's count and shows it on GO while the wheel is idle.
  void RefreshCount();

  /// The wheel is turning.
  bool Spinning() const { return _spinning; }
  /// "idle", "spinning", "prize" (shown, not yet confirmed) or "cooldown".
  const char* StateName() const;

  void OnStart() override;
  void OnDestroy() override;

 private:
  platform::routine::Routine FinshTurn();
  void SetGoText();
  void SetInteractable(const platform::core::Handle<platform::ui::Button>& button, bool interactable);

  platform::tween::Tween _turn;
  bool _spinning = false;
  bool _shown = false;
};

}  // namespace kelvorin::ui
