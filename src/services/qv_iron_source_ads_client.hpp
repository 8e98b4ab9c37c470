#pragma once

#include <string>

namespace kelvorin::services {

namespace QVAdHelper::Mediation::IronSource::Android {

/// The ad SDK's side of the IronSource network start.
class QVIronSourceAdsAndroidClient {
 public:
  static void StartAndroidIronSourceAdServiceWith(const std::string& appKey);
};

}  // namespace QVAdHelper::Mediation::IronSource::Android

/// Starts the IronSource ad network through the ad SDK.
class QVIronSourceAdsClient {
 public:
  static void StartIronSourceAdServiceWith(const std::string& appKey);
};

}  // namespace kelvorin::services
