#pragma once

#include <string>

#include "services/reward_ad_call_back.hpp"

namespace kelvorin::ui {

/// The rewarded video that pays for one spin of the lucky wheel; its answer goes to the wheel.
class StartTurnTable final : public services::RewardAdCallBack {
 public:
  void rewardAdShowComplete(const std::string& Finish) override;
  void rewardAdShowError(const std::string& Error) override;
};

}  // namespace kelvorin::ui
