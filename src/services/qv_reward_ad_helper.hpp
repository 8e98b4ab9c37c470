#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/reward_ad_call_back.hpp"

namespace kelvorin::services {

/// The ad SDK's rewarded-video calls.
class QVRewardAdHelper {
 public:
  /// Registers a rewarded placement of network `adFrom` (0 AdMob, 1 Facebook, 6 IronSource). True once the
  /// SDK took the call.
  static bool RegistRewardAdWith(int32_t adFrom, const std::string& placementId);
  /// The SDK answers `callback` once.
  static void ShowRewardAd(const std::shared_ptr<RewardAdCallBack>& callback);
};

}  // namespace kelvorin::services
