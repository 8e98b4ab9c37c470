/*
 * Passes the IronSource start on to the ad SDK: the public client hands the app key unchanged to
 * the Android client, which sends it to the SDK object as the one argument of initIronSourceSdk.
 */
#include "services/qv_iron_source_ads_client.hpp"

#include "services/android_helper.hpp"

namespace kelvorin::services {

namespace QVAdHelper::Mediation::IronSource::Android {

void QVIronSourceAdsAndroidClient::StartAndroidIronSourceAdServiceWith(const std::string& appKey) {
  AndroidHelper::SdkObject().Call("initIronSourceSdk", appKey);
}

}  // namespace QVAdHelper::Mediation::IronSource::Android

void QVIronSourceAdsClient::StartIronSourceAdServiceWith(const std::string& appKey) {
  QVAdHelper::Mediation::IronSource::Android::QVIronSourceAdsAndroidClient::
      StartAndroidIronSourceAdServiceWith(appKey);
}

}  // namespace kelvorin::services
