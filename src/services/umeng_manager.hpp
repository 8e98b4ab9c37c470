#pragma once

#include "platform/core/component.hpp"

namespace kelvorin::services {

/// Starts the Umeng analytics service when its node starts, with the configured app key and the channel
/// "GooglePlay", and turns the service's own logging off.
class UmengManager : public platform::core::Component {
 public:
  /// The class the phone build exposes the service's start through (static "init"(appKey, channel) and
  /// "setLogEnabled"(bool)).
  static constexpr const char* AgentClass = "com.kelvorin.game.UmengAgent";
  static constexpr const char* Channel = "GooglePlay";

  void OnStart() override;
};

}  // namespace kelvorin::services
