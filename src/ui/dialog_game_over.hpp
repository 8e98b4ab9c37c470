#pragma once

#include <memory>
#include <string>

#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "services/reward_ad_call_back.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The end of a lost run: the score or percentage, the best of them, and the coins of the run (plus the
/// loss bonus of a level run), taken as they are or doubled for a rewarded video.
class DialogGameOver : public Popup {
 public:
  /// The video that doubles the coins.
  class DoubleRewardForLevel final : public services::RewardAdCallBack {
   public:
    void rewardAdShowComplete(const std::string& Finish) override;
    void rewardAdShowError(const std::string& Error) override;
  };

  /// The single copy, from its creation on.
  static platform::core::Handle<DialogGameOver> Ins;

  // Scene-editor fields.
  platform::core::Handle<platform::ui::Text> TextScore;
  platform::core::Handle<platform::ui::Text> TextHightScore;
  platform::core::Handle<platform::ui::Text> TextCoin;
  platform::core::Handle<platform::ui::Button> ButtonContinue;
  platform::core::Handle<platform::ui::Button> ButtonX2Coin;

  void Show() override;
  /// Pays double and closes when `Finish` is "true"; otherwise stays open.
  void showRewardAdSuccess(const std::string& Finish);
  void rewardAdShowComplete(const std::string& Finish);
  void rewardAdShowError(const std::string& Error);

  /// Takes the plain reward (ButtonContinue).
  void Continue();
  /// Asks for the doubling video (ButtonX2Coin).
  void WatchX2();

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;

 private:
  /// Set once this showing has paid (plainly or doubled), so a late or repeated answer pays nothing more.
  bool _paid = true;
};

}  // namespace kelvorin::ui
