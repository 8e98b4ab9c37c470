#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/bridge/bridge.hpp"

namespace kelvorin::services {

/// The ad SDK's rewarded-video callback interface, implemented by each requester of a video. The SDK calls
/// exactly one of the two methods, once, on the main thread; a reward is due only for
/// rewardAdShowComplete("true"). Tie the callback to its requester with SetOwner, so that an answer arriving
/// after the requester is gone is dropped.
class RewardAdCallBack : public platform::bridge::BridgeProxy {
 public:
  static constexpr std::string_view InterfaceName = "com.qv.playadsdk.adlibrary.RewardAdCallBack";

  RewardAdCallBack() : BridgeProxy(std::string(InterfaceName), Answers::Once) {}

  /// The video ended; `Finish` is "true" only when it was watched to the end.
  virtual void rewardAdShowComplete(const std::string& Finish) = 0;
  /// No video could be shown; `Error` is a text for the log.
  virtual void rewardAdShowError(const std::string& Error) = 0;

  bool Invoke(std::string_view method, std::span<const platform::bridge::Value> args) override;
};

}  // namespace kelvorin::services
