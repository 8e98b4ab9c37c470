#pragma once

#include <cstdint>
#include <string>

namespace kelvorin::services {

/// The ad SDK's banner calls. Each returns true once the SDK took the call.
class QVBannerAdHelper {
 public:
  static bool RegistBannerAdWith(int32_t adFrom, const std::string& placementId);
  static bool ShowStandardBanner();
  static bool HideStandardBanner();
};

}  // namespace kelvorin::services
