/*
 * Passes the Facebook start on to the ad SDK: the public client calls the Android client, which
 * sends the SDK object initFaceBookSdk without a key or placement.
 */
#include "services/qv_face_book_ads_client.hpp"

#include "services/android_helper.hpp"

namespace kelvorin::services {

namespace QVAdHelper::Mediation::FaceBook::Android {

void QVFaceBookAdsAndroidClient::StartAndroidFaceBookAdService() {
  AndroidHelper::SdkObject().Call("initFaceBookSdk");
}

}  // namespace QVAdHelper::Mediation::FaceBook::Android

void QVFaceBookAdsClient::ConfigFaceBookAdServiceWith() {
  QVAdHelper::Mediation::FaceBook::Android::QVFaceBookAdsAndroidClient::StartAndroidFaceBookAdService();
}

}  // namespace kelvorin::services
