#pragma once

#include <cstdint>
#include <string>

#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "services/reward_ad_call_back.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

/// Coins earned while away: one per five minutes per level reached, capped by the two upgrade prices
/// times the fire power and by 5000; tripled for a rewarded video.
class DialogIdleEarn : public Popup {
 public:
  static constexpr float MaxEarn = 5000.f;

  /// The video that triples the coins.
  class TripleGoldCoinsOffline final : public services::RewardAdCallBack {
   public:
    void rewardAdShowComplete(const std::string& Finish) override;
    void rewardAdShowError(const std::string& Error) override;
  };

  static platform::core::Handle<DialogIdleEarn> Ins;

  // Scene-editor fields.
  platform::core::Handle<platform::ui::Text> TextCoin;
  platform::core::Handle<platform::ui::Button> ButtonCollect;
  platform::core::Handle<platform::ui::Button> ButtonX3;

  /// Computes the coins for the time since LastOnlineTime and stamps it anew.
  void Show() override;
  void showRewardAdSuccess(const std::string& Finish);
  void rewardAdShowComplete(const std::string& Finish);
  void rewardAdShowError(const std::string& Error);

  /// Takes the coins (ButtonCollect).
  void Collect();
  /// Asks for the tripling video (ButtonX3).
  void WatchX3();

  int32_t CoinEarn() const { return _coinEarn; }
  /// The offline coins for `secondsAway` at level index `currentLevel`, before any video (never below 0).
  static int32_t EarnFor(double secondsAway, int32_t currentLevel, float coinUpgradePower,
                         float coinUpgradeSpeed, float firePower);

  void OnCreate() override;
  void OnStart() override;

 private:
  int32_t _coinEarn = 0;
  /// Set once this showing has paid, so a late or repeated answer pays nothing more.
  bool _paid = true;
};

}  // namespace kelvorin::ui
