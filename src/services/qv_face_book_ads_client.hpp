#pragma once

#include <string>

namespace kelvorin::services {

namespace QVAdHelper::Mediation::FaceBook::Android {

/// The ad SDK's side of the FaceBook network start.
class QVFaceBookAdsAndroidClient {
 public:
  static void StartAndroidFaceBookAdService();
};

}  // namespace QVAdHelper::Mediation::FaceBook::Android

/// Starts the FaceBook ad network through the ad SDK.
class QVFaceBookAdsClient {
 public:
  static void ConfigFaceBookAdServiceWith();
};

}  // namespace kelvorin::services
