#pragma once

#include <cstdint>

#include "platform/bridge/bridge.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"

namespace kelvorin::services {

/// The game's connection to the maker's ad SDK: it makes the SDK's entry object, waits (one check a frame)
/// until the host activity exists, hands it to the SDK, then starts the ad manager. It also keeps the
/// screen cut-out height that the loading stage measures through the SDK and the top panels move by.
/// Lives on a node of the first stage and survives stage switches.
class AndroidHelper : public platform::core::Component {
 public:
  static constexpr const char* SdkClassName = "com.qv.playadsdk.MainActivity";

  static platform::core::Handle<AndroidHelper> Ins;
  /// Cut-out height in interface units; 0 without a cut-out or before it is measured.
  static int32_t isScreenFlowSea;

  platform::bridge::BridgeObject sDKJavaObject;
  /// The host activity's class, looked up on first use.
  platform::bridge::BridgeClass hostActivityClass;
  /// The current host activity; null until it exists.
  platform::bridge::BridgeObject Context;
  bool InitFinished = false;
  bool GetFlowSea = false;

  /// The SDK entry object, made with no arguments on first use.
  const platform::bridge::BridgeObject& GetSDKJavaObject();
  void Init();
  platform::routine::Routine WaitForInitFinished();
  /// Measures the cut-out at once.
  void DetectionFullSceen();

  /// The helper's SDK entry object for the ad wrappers; a null object (logged once) without a helper.
  static const platform::bridge::BridgeObject& SdkObject();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  const platform::bridge::BridgeClass& HostActivityClass();
  bool _hostClassLooked = false;
};

}  // namespace kelvorin::services
