/*
 * Forwards banner registration, showing and hiding to the ad SDK object by method name and returns
 * the bridge's result, which tells nothing about whether a banner is visible.
 */
#include "services/qv_banner_ad_helper.hpp"

#include "services/android_helper.hpp"

namespace kelvorin::services {

bool QVBannerAdHelper::RegistBannerAdWith(int32_t adFrom, const std::string& placementId) {
  return AndroidHelper::SdkObject().Call("initBanner", adFrom, placementId);
}

bool QVBannerAdHelper::ShowStandardBanner() {
  return AndroidHelper::SdkObject().Call("showBanner");
}

bool QVBannerAdHelper::HideStandardBanner() {
  return AndroidHelper::SdkObject().Call("hiddenBanner");
}

}  // namespace kelvorin::services
