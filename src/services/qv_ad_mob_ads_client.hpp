#pragma once

#include <string>

namespace kelvorin::services {

namespace QVAdHelper::Mediation::AdMob::Android {

/// The ad SDK's side of the AdMob network start.
class QVAdMobAdsAndroidClient {
 public:
  static void StartAndroidAdMobAdService();
};

}  // namespace QVAdHelper::Mediation::AdMob::Android

/// Starts the AdMob ad network through the ad SDK.
class QVAdMobAdsClient {
 public:
  static void StartAdMobAdServiceWith();
};

}  // namespace kelvorin::services
