#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/bridge/bridge.hpp"

namespace kelvorin::services {

/// The ad SDK's interstitial callback interface. The SDK calls one of the two methods, once, on the main
/// thread.
class InterstitialAdCallBack : public platform::bridge::BridgeProxy {
 public:
  static constexpr std::string_view InterfaceName = "com.qv.playadsdk.adlibrary.InterstitialAdCallBack";

  InterstitialAdCallBack() : BridgeProxy(std::string(InterfaceName), Answers::Once) {}

  virtual void interstitialAdShowComplete() = 0;
  virtual void interstitialAdShowError(const std::string& Error) = 0;

  bool Invoke(std::string_view method, std::span<const platform::bridge::Value> args) override;
};

}  // namespace kelvorin::services
