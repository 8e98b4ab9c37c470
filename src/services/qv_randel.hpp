#pragma once

#include "platform/bridge/bridge.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace kelvorin::services {

/// Starts the maker's statistics library and holds its entry object, through which the level-clear and
/// lucky-wheel progress events are sent ("updateLevel"(level), "updateLuckWheel"()).
class QVRandel : public platform::core::Component {
 public:
  static constexpr const char* LibraryClass = "com.qvrandel.qvstatisticslib.LaunchActivity";

  /// The first QVRandel created (while it lives); later ones do nothing.
  static platform::core::Handle<QVRandel> instance;
  static QVRandel* Instance() { return instance.Get(); }

  platform::bridge::BridgeObject qvrandelSdk;

  void OnCreate() override;
};

}  // namespace kelvorin::services
