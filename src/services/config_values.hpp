#pragma once

#include <string>

namespace kelvorin::services {

/// The values the outside services are configured with: ad network keys and placements, analytics and
/// statistics keys, leaderboard ids, the store page prefix and the host activity's class. The game reads
/// them only through Get(); the content layer fills them at start-up from its table.
struct ConfigValues {
  /// 8 hexadecimal digits; also IronSource's placement for every ad format.
  std::string IronSourceAppKey;
  /// AdMob ad unit ids, "ca-app-pub-" + 16 digits + "/" + 10 digits.
  std::string AdmobRewardedUnitId;
  std::string AdmobInterstitialUnitId;
  std::string AdmobBannerUnitId;
  /// Facebook placement ids, the 16-digit app id, "_", a 16-digit placement number; one app id for all.
  std::string FacebookRewardedPlacementId;
  std::string FacebookInterstitialPlacementId;
  std::string FacebookBannerPlacementId;
  /// 24 hexadecimal digits.
  std::string UmengAppKey;
  /// 32 hexadecimal digits.
  std::string StatisticsAppKey;
  /// 18-character ids issued by the game services console.
  std::string LeaderboardSurvivalHighScore;
  std::string LeaderboardChallengeHighLevel;
  /// The store's details-page address up to the package id.
  std::string StoreAddressPrefix;
  /// The Android class whose static field "currentActivity" is the activity the game runs in.
  std::string HostActivityClass;

  /// The values in use (empty strings until Set).
  static const ConfigValues& Get();
  static void Set(ConfigValues values);
};

}  // namespace kelvorin::services
