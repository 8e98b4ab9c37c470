/*
 * Forwards interstitial registration and display to the ad SDK. Registration returns the bridge's
 * result, while the outcome of a display reaches the caller only through its callback.
 */
#include "services/qv_interstitial_ad_helper.hpp"

#include "services/android_helper.hpp"

namespace kelvorin::services {

bool QVInterstitialAdHelper::RegistInterstitialAdWith(int32_t adFrom, const std::string& placementId) {
  return AndroidHelper::SdkObject().Call("initInterPage", adFrom, placementId);
}

void QVInterstitialAdHelper::ShowInterstitialAd(const std::shared_ptr<InterstitialAdCallBack>& callback) {
  AndroidHelper::SdkObject().Call("showInterPage", callback);
}

}  // namespace kelvorin::services
