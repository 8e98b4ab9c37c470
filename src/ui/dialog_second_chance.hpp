#pragma once

#include <string>

#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "services/reward_ad_call_back.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The revival offer after a loss: a 5 s countdown (scaled game time) while the balls are frozen. A
/// watched video revives the run; when the countdown runs out, the run ends for good.
class DialogSecondChance : public Popup {
 public:
  static constexpr float CountdownSeconds = 5.f;

  /// The revival video.
  class Resurrection final : public services::RewardAdCallBack {
   public:
    void rewardAdShowComplete(const std::string& Finish) override;
    void rewardAdShowError(const std::string& Error) override;
  };

  static platform::core::Handle<DialogSecondChance> Ins;

  // Scene-editor fields.
  platform::core::Handle<platform::ui::Text> TextTime;
  platform::core::Handle<platform::ui::Button> ButtonSecondChance;

  /// True once the countdown is over or the revival happened; stops the countdown.
  bool _end = true;

  void Show() override;
  /// Asks for the revival video; the countdown goes on meanwhile.
  void SecondChance();
  /// Revives when `Finish` is "true"; otherwise the countdown goes on.
  void showRewardAdSuccess(const std::string& Finish);

  /// Seconds left.
  float TimeLeft() const { return _time; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  float _time = 0.f;
};

}  // namespace kelvorin::ui
