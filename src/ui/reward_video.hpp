#pragma once

#include <memory>
#include <string>

#include "platform/core/object.hpp"
#include "services/ads_manager.hpp"

/// What the dialogs that offer a rewarded video share: the request, the error path and the finish check.
namespace kelvorin::ui {

/// The error line and the "no ads" hint.
void RewardVideoError(const std::string& Error);
/// Whether the video was watched to the end (else logged).
bool RewardVideoFinished(const std::string& Finish);

/// Asks the ad manager for a rewarded video answered to a new `Callback` owned by `owner`, so an answer
/// that arrives after the owner is gone is dropped. Without an ad manager it takes the error path.
template <class Callback>
void RequestRewardVideo(const platform::core::Object& owner) {
  services::AdsManager* ads = services::AdsManager::Ins.Get();
  if (!ads) {
    RewardVideoError("no ad manager");
    return;
  }
  auto callback = std::make_shared<Callback>();
  callback->SetOwner(owner);
  ads->ShowRewardAd(callback);
}

}  // namespace kelvorin::ui
