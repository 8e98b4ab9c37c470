/*
 * Forwards rewarded-video registration and display to the ad SDK. Registration returns the
 * bridge's result, while the outcome of a video comes only through the callback.
 */
#include "services/qv_reward_ad_helper.hpp"

#include "services/android_helper.hpp"

namespace kelvorin::services {

bool QVRewardAdHelper::RegistRewardAdWith(int32_t adFrom, const std::string& placementId) {
  return AndroidHelper::SdkObject().Call("initRewardAd", adFrom, placementId);
}

void QVRewardAdHelper::ShowRewardAd(const std::shared_ptr<RewardAdCallBack>& callback) {
  AndroidHelper::SdkObject().Call("startRewardAd", callback);
}

}  // namespace kelvorin::services
