/*
 * Asks the host activity whether a video is loaded, shows it, and hands the reward back to the
 * requester. The activity is fetched anew for each call, through the class named in the
 * configuration. A reward travels in two steps: the static MwAdOnReward finds the controller
 * through ad and sets isShowAdSuccesee, then the WaitForReward routine sees the flag and runs
 * adCallBack.
 */
#include "services/morwen_ads_controllrt.hpp"

#include "platform/log/log.hpp"
#include "services/config_values.hpp"

namespace kelvorin::services {

namespace bridge = platform::bridge;
namespace log = platform::log;

platform::core::Handle<MorwenAdsControllrt> MorwenAdsControllrt::ad;

void MorwenAdsControllrt::OnStart() {
  if (ADText) ADText->SetText("");
  // MwAdOnReward has no instance of its own to work on, so rewards reported before this line has
  // run are only logged.
  ad = this;
}

bridge::BridgeObject MorwenAdsControllrt::CurrentActivity() {
  return bridge::BridgeClass(ConfigValues::Get().HostActivityClass)
      .GetStatic<bridge::BridgeObject>("currentActivity");
}

bool MorwenAdsControllrt::JudgeAdsLoad(int32_t type) {
  return CurrentActivity().CallStatic<bool>("JudgeAdsLoad", type);
}

bool MorwenAdsControllrt::IsReady() {
  return JudgeAdsLoad(RewardVideo);
}
bool MorwenAdsControllrt::loadRewardAD() {
  return JudgeAdsLoad(RewardVideo);
}
bool MorwenAdsControllrt::loadFullScreenVideoAd() {
  return JudgeAdsLoad(FullScreenVideo);
}

void MorwenAdsControllrt::initad() {
  log::Info("START InitAD");
}

void MorwenAdsControllrt::ShowFullScreenVideoAd() {
  log::Info("Show morwen  FullScreenVideoAd");
  if (!JudgeAdsLoad(FullScreenVideo)) {
    log::Info("Load FullSceenAD IS FALSE");
    return;
  }
  log::Info("Load FullSceenAD IS TRUE,START SHOW FullScreenVideoAd");
  // Only requests that found a video loaded are counted. From 0, the first such request makes it 1
  // and shows nothing; the second makes it 2, resets it to 0 and shows the video.
  ++ShowFullADTimes;
  if (ShowFullADTimes >= 2) {
    ShowFullADTimes = 0;
    CurrentActivity().Call("ShowAds", FullScreenVideo);
  }
}

void MorwenAdsControllrt::showadVideo() {
  log::Info("Show morwen  rewardVideo");
  if (!JudgeAdsLoad(RewardVideo)) {
    log::Info("Load RewardAD IS FALSE");
    return;
  }
  log::Info("Load RewardAD IS TRUE,START SHOW RewardVideoAd");
  CurrentActivity().Call("ShowAds", RewardVideo);
}

void MorwenAdsControllrt::ShowReward(AdCallBack callback) {
  adCallBack = std::move(callback);
  showadVideo();
  StartRoutine(WaitForReward());
}

platform::routine::Routine MorwenAdsControllrt::WaitForReward() {
  while (!isShowAdSuccesee) co_await platform::routine::NextFrame();
  if (adCallBack) {
    // Uses up the reported reward before running the callback, so that the next ShowReward waits
    // for a new report.
    isShowAdSuccesee = false;
    adCallBack();
  }
}

void MorwenAdsControllrt::CloseAD() {
  CurrentActivity().Call("CloseAds", RewardVideo);
}

void MorwenAdsControllrt::MwAdOnReward() {
  if (!ad) {
    log::Once(log::Level::Warning, "morwen.noad", "MwAdOnReward: no MorwenAdsControllrt in the scene");
    return;
  }
  if (ad->ADText) ad->ADText->SetText("MwAdOnReward已经调用");
  ad->isShowAdSuccesee = true;
}

}  // namespace kelvorin::services
