/*
 * Builds the configuration table by value and passes it on with a single `ConfigValues::Set`, so
 * the identifiers are literals in one function. A field that is not assigned here keeps whatever
 * default `services::ConfigValues` gives it.
 */
#include "content/config_values.hpp"

namespace kelvorin::content {

services::ConfigValues ConfigValueTable() {
  services::ConfigValues v;
  v.IronSourceAppKey = "1a2b3c4d";
  v.AdmobRewardedUnitId = "ca-app-pub-1234567890123456/1000000001";
  v.AdmobInterstitialUnitId = "ca-app-pub-1234567890123456/1000000002";
  v.AdmobBannerUnitId = "ca-app-pub-1234567890123456/1000000003";
  v.FacebookRewardedPlacementId = "1234567890123456_1000000000000001";
  v.FacebookInterstitialPlacementId = "1234567890123456_1000000000000002";
  v.FacebookBannerPlacementId = "1234567890123456_1000000000000003";
  v.UmengAppKey = "0123456789abcdef01234567";
  v.StatisticsAppKey = "0123456789abcdef0123456789abcdef";
  v.LeaderboardSurvivalHighScore = "CgkIkelvorinEAIQAQ";
  v.LeaderboardChallengeHighLevel = "CgkIkelvorinEAIQAg";
  // Ends in `id=`, so an application id has to follow it directly, with no separator.
  v.StoreAddressPrefix = "https://play.google.com/store/apps/details?id=";
  v.HostActivityClass = "com.kelvorin.game.GameActivity";
  return v;
}

void InstallConfigValues() {
  services::ConfigValues::Set(ConfigValueTable());
}

}  // namespace kelvorin::content
