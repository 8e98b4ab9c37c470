/*
 * Turns a bridge call by method name into the matching virtual method. Name and arguments must
 * both fit; otherwise Invoke returns false and neither method runs.
 */
#include "services/interstitial_ad_call_back.hpp"

namespace kelvorin::services {

using platform::bridge::ArgsMatch;
using platform::bridge::ValueKind;

bool InterstitialAdCallBack::Invoke(std::string_view method, std::span<const platform::bridge::Value> args) {
  if (method == "interstitialAdShowComplete" && args.empty()) {
    interstitialAdShowComplete();
    return true;
  }
  if (method == "interstitialAdShowError" && ArgsMatch(args, {ValueKind::String})) {
    interstitialAdShowError(std::get<std::string>(args[0]));
    return true;
  }
  return false;
}

}  // namespace kelvorin::services
