#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/interstitial_ad_call_back.hpp"

namespace kelvorin::services {

/// The ad SDK's interstitial calls.
class QVInterstitialAdHelper {
 public:
  /// Registers an interstitial placement of network `adFrom`. True once the SDK took the call.
  static bool RegistInterstitialAdWith(int32_t adFrom, const std::string& placementId);
  static void ShowInterstitialAd(const std::shared_ptr<InterstitialAdCallBack>& callback);
};

}  // namespace kelvorin::services
