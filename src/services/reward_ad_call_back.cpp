/*
 * Turns the SDK's answer into the matching virtual method. Both methods take exactly one string,
 * so the arguments are checked once, before the name; any mismatch returns false.
 */
#include "services/reward_ad_call_back.hpp"

namespace kelvorin::services {

using platform::bridge::ArgsMatch;
using platform::bridge::ValueKind;

bool RewardAdCallBack::Invoke(std::string_view method, std::span<const platform::bridge::Value> args) {
  if (!ArgsMatch(args, {ValueKind::String})) return false;
  const std::string& text = std::get<std::string>(args[0]);
  if (method == "rewardAdShowComplete") {
    rewardAdShowComplete(text);
    return true;
  }
  if (method == "rewardAdShowError") {
    rewardAdShowError(text);
    return true;
  }
  return false;
}

}  // namespace kelvorin::services
