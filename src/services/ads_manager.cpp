/*
 * Starts three ad networks, registers their placements and routes requests to show ads to the SDK
 * helpers. InitAd comes first: it fills the loaded flags that the rewarded and interstitial
 * requests consult before they reach a helper. Without a flag set, a rewarded request falls back
 * to the hint display, while an interstitial request only logs. Banner calls go straight to their
 * helper.
 */
#include "services/ads_manager.hpp"

#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "services/config_values.hpp"
#include "services/qv_ad_mob_ads_client.hpp"
#include "services/qv_banner_ad_helper.hpp"
#include "services/qv_face_book_ads_client.hpp"
#include "services/qv_interstitial_ad_helper.hpp"
#include "services/qv_iron_source_ads_client.hpp"
#include "services/qv_reward_ad_helper.hpp"

namespace kelvorin::services {

namespace log = platform::log;
using platform::core::Handle;

Handle<AdsManager> AdsManager::Ins;
std::function<void(std::optional<std::string_view>)> AdsManager::HintDisplay;

void AdsManager::ShowHint(std::optional<std::string_view> text) {
  if (HintDisplay) {
    HintDisplay(text);
    return;
  }
  log::Once(log::Level::Warning, "adsmanager.nohint", "AdsManager: no hint display is connected");
}

void AdsManager::InterPageCallBack::interstitialAdShowError(const std::string& Error) {
  log::Error("**********no  ads***********" + Error);
}

void AdsManager::OnCreate() {
  // The latest manager created takes over the shared handle.
  Ins = this;
  platform::core::Scene::Instance().MarkPersistent(GetNode());
}

void AdsManager::OnDestroy() {
  // A manager that has already been replaced must not clear the handle of its successor.
  if (Ins == this) Ins.Reset();
}

void AdsManager::InitAd() {
  log::Info("************初始化广告*****************");
  // The network services are started before any placement is registered with them. IronSource
  // takes its app key here and again in place of a placement id in the three registrations below.
  QVAdMobAdsClient::StartAdMobAdServiceWith();
  QVFaceBookAdsClient::ConfigFaceBookAdServiceWith();
  QVIronSourceAdsClient::StartIronSourceAdServiceWith(ConfigValues::Get().IronSourceAppKey);
  InitRewardAd();
  InitInterPageAd();
  InitBannerAd();
}

// Each flag keeps what registration returned for its network. They are set here once and not
// refreshed when an ad is shown.
void AdsManager::InitRewardAd() {
  const ConfigValues& c = ConfigValues::Get();
  AdmobVideoLoaded = QVRewardAdHelper::RegistRewardAdWith(AdMob, c.AdmobRewardedUnitId);
  FaceBookVideoLoaded = QVRewardAdHelper::RegistRewardAdWith(Facebook, c.FacebookRewardedPlacementId);
  IronVideoLoaded = QVRewardAdHelper::RegistRewardAdWith(IronSource, c.IronSourceAppKey);
}

void AdsManager::InitInterPageAd() {
  const ConfigValues& c = ConfigValues::Get();
  AdmobInterstitialLoaded =
      QVInterstitialAdHelper::RegistInterstitialAdWith(AdMob, c.AdmobInterstitialUnitId);
  FacebookInterstitialLoaded =
      QVInterstitialAdHelper::RegistInterstitialAdWith(Facebook, c.FacebookInterstitialPlacementId);
  IronInterstitialLoaded = QVInterstitialAdHelper::RegistInterstitialAdWith(IronSource, c.IronSourceAppKey);
}

// The registration results are not kept, so ShowBannerAd has no flag to test and calls the helper
// unconditionally.
void AdsManager::InitBannerAd() {
  const ConfigValues& c = ConfigValues::Get();
  QVBannerAdHelper::RegistBannerAdWith(AdMob, c.AdmobBannerUnitId);
  QVBannerAdHelper::RegistBannerAdWith(Facebook, c.FacebookBannerPlacementId);
  QVBannerAdHelper::RegistBannerAdWith(IronSource, c.IronSourceAppKey);
}

void AdsManager::ShowRewardAd(const std::shared_ptr<RewardAdCallBack>& callback) {
  // One registered network is enough; which of them serves the video is left to the helper, as no
  // network code is passed on.
  if (AdmobVideoLoaded || IronVideoLoaded || FaceBookVideoLoaded) {
    QVRewardAdHelper::ShowRewardAd(callback);
    return;
  }
  log::Error("广告初始化失败******暂无视频广告");
  // No text selects the display's own default message.
  ShowHint(std::nullopt);
}

void AdsManager::ShowInterPageAd() {
  log::Error("展示插页广告");
  if (AdmobInterstitialLoaded || IronInterstitialLoaded || FacebookInterstitialLoaded) {
    QVInterstitialAdHelper::ShowInterstitialAd(std::make_shared<InterPageCallBack>());
    return;
  }
  log::Error("广告初始化失败******暂无插页广告");
}

void AdsManager::ShowBannerAd() {
  log::Error("展示横幅");
  QVBannerAdHelper::ShowStandardBanner();
}

void AdsManager::HideBannerAd() {
  log::Error("关闭横幅");
  QVBannerAdHelper::HideStandardBanner();
}

}  // namespace kelvorin::services
