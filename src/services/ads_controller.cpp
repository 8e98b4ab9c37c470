/*
 * Shows rewarded and interstitial ads by placement name and keeps a few public flags about ad
 * state. A rewarded request stores its callback, shows the video, and receives the result through
 * a lambda; a finished video then starts a routine that runs the stored callback a frame later.
 * The banner methods only change flags and never reach the ad service. The event handlers at the
 * end log at most a line, apart from the banner's loaded event, which also sets a flag.
 */
#include "services/ads_controller.hpp"

#include "platform/core/object.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::services {

namespace bridge = platform::bridge;
namespace log = platform::log;

void AdsController::OnStart() {
  testNoAdAvailable = false;
  IsShowBanner = false;
  IsLoadBanner = false;
}

void AdsController::ShowReward(AdCallBack callback) {
  // Stored before the readiness check, so a call that finds no ad still replaces the callback of
  // an earlier request.
  adCallBack = std::move(callback);
  if (!bridge::AdService::IsReady(placementId)) return;
  IsShowInter = true;
  // The result can arrive after this component is gone. The lambda therefore holds a handle and
  // tests it, where a captured raw pointer could dangle.
  platform::core::Handle<AdsController> self(this);
  bridge::AdService::Show(placementId, [self](bridge::ShowResult result) {
    if (self) self->HandleShowResult(result);
  });
}

// Only Finished leads to the callback; a failed or skipped video ends here with a log line, and
// the requester is not told.
void AdsController::HandleShowResult(bridge::ShowResult result) {
  switch (result) {
    case bridge::ShowResult::Failed:
      log::Error("Video failed to show");
      break;
    case bridge::ShowResult::Skipped:
      log::Warning("Video was skipped - Do NOT reward the player");
      break;
    case bridge::ShowResult::Finished:
      log::Info("Video completed - Offer a reward to the player");
      StartRoutine(RewardNextFrame());
      break;
  }
}

platform::routine::Routine AdsController::RewardNextFrame() {
  co_await platform::routine::NextFrame();
  // The callback is read after the wait, so the one stored at that moment runs. It may be empty,
  // and calling an empty std::function throws.
  if (adCallBack) adCallBack();
}

bool AdsController::IsReady() const {
  // Checked first, so the flag hides even an ad that the service has ready.
  if (testNoAdAvailable) return false;
  return bridge::AdService::IsReady(placementId);
}

bool AdsController::IsShow() const {
  return bridge::AdService::IsShowing();
}

void AdsController::ShowInterstitial() {
  log::Info("ShowInterstitial");
  if (!bridge::AdService::IsReady()) return;
  IsShowInter = true;
  // No result handler is passed, so nothing in this class learns how the interstitial ended.
  bridge::AdService::Show(placementIdVideoNormal, nullptr);
}

void AdsController::RequestBanner() {
  IsShowBanner = false;
  IsLoadBanner = false;
}

void AdsController::DestroyBanner() {
  IsShowBanner = false;
  IsLoadBanner = false;
}

void AdsController::SetBannerShow(bool isShow) {
  IsShowBanner = isShow;
}

void AdsController::HandleOnAdLoaded(const void*, const AdEventArgs&) {
  log::Info("HandleAdLoaded event received");
  IsLoadBanner = true;
}
void AdsController::HandleOnAdOpened(const void*, const AdEventArgs&) {
  log::Info("HandleAdOpened event received");
}
void AdsController::HandleOnAdClosed(const void*, const AdEventArgs&) {
  log::Info("HandleAdClosed event received");
}
void AdsController::HandleOnAdLeavingApplication(const void*, const AdEventArgs&) {
  log::Info("HandleAdLeavingApplication event received");
}
// The four handlers ending in Full log the same texts as their banner counterparts, so the log
// alone does not tell them apart.
void AdsController::HandleOnAdLoadedFull(const void*, const AdEventArgs&) {
  log::Info("HandleAdLoaded event received");
}
void AdsController::HandleOnAdOpenedFull(const void*, const AdEventArgs&) {
  log::Info("HandleAdOpened event received");
}
void AdsController::HandleOnAdClosedFull(const void*, const AdEventArgs&) {
  log::Info("HandleAdClosed event received");
}
void AdsController::HandleOnAdLeavingApplicationFull(const void*, const AdEventArgs&) {
  log::Info("HandleAdLeavingApplication event received");
}
void AdsController::HandleRewardBasedVideoLoaded(const void*, const AdEventArgs&) {
  log::Info("HandleRewardBasedVideoLoaded event received");
}
void AdsController::HandleRewardBasedVideoOpened(const void*, const AdEventArgs&) {
  log::Info("HandleRewardBasedVideoOpened event received");
}
void AdsController::HandleRewardBasedVideoStarted(const void*, const AdEventArgs&) {
  log::Info("HandleRewardBasedVideoStarted event received");
}
void AdsController::HandleRewardBasedVideoClosed(const void*, const AdEventArgs&) {}
void AdsController::HandleRewardBasedVideoLeftApplication(const void*, const AdEventArgs&) {
  log::Info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace kelvorin::services
