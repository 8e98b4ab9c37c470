#pragma once

#include <cstdint>
#include <functional>

#include "platform/bridge/bridge.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::services {

/// A standby ad controller: rewarded and full-screen videos through the host activity's own ad methods
/// ("JudgeAdsLoad", "ShowAds", "CloseAds"; type 1 full-screen, 2 rewarded). Nothing in the game calls it.
class MorwenAdsControllrt : public platform::core::Component {
 public:
  using AdCallBack = std::function<void()>;
  static constexpr int32_t FullScreenVideo = 1;
  static constexpr int32_t RewardVideo = 2;

  /// The controller in the scene, set when it starts.
  static platform::core::Handle<MorwenAdsControllrt> ad;

  /// A status line: emptied at start, set when a reward is reported.
  platform::core::Handle<platform::ui::Text> ADText;
  /// Full-screen requests that found an ad loaded; every second one shows it.
  int32_t ShowFullADTimes = 0;
  AdCallBack adCallBack;
  bool isShowAdSuccesee = false;

  bool IsReady();
  bool loadRewardAD();
  bool loadFullScreenVideoAd();
  void ShowFullScreenVideoAd();
  void showadVideo();
  /// Runs `callback` once the host activity has reported a reward (at once if it already has).
  void ShowReward(AdCallBack callback);
  void CloseAD();
  void initad();
  /// The host activity's notice that a rewarded video earned its reward.
  static void MwAdOnReward();

  void OnStart() override;

 private:
  bool JudgeAdsLoad(int32_t type);
  platform::bridge::BridgeObject CurrentActivity();
  platform::routine::Routine WaitForReward();
};

}  // namespace kelvorin::services
