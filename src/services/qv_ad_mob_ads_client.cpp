/*
 * Passes the AdMob start on to the ad SDK: the public client calls the Android client, which sends
 * the SDK object initAdMobSdk without arguments.
 */
#include "services/qv_ad_mob_ads_client.hpp"

#include "services/android_helper.hpp"

namespace kelvorin::services {

namespace QVAdHelper::Mediation::AdMob::Android {

void QVAdMobAdsAndroidClient::StartAndroidAdMobAdService() {
  AndroidHelper::SdkObject().Call("initAdMobSdk");
}

}  // namespace QVAdHelper::Mediation::AdMob::Android

void QVAdMobAdsClient::StartAdMobAdServiceWith() {
  QVAdHelper::Mediation::AdMob::Android::QVAdMobAdsAndroidClient::StartAndroidAdMobAdService();
}

}  // namespace kelvorin::services
