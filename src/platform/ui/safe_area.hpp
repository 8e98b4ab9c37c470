#pragma once

#include <cstdint>

#include "platform/core/component.hpp"

namespace kelvorin::platform::ui {

/// Fits its node's rectangle to the device's safe area (Screen::SafeArea): anchors min = position /
/// screen size, max = (position + size) / screen size, offsets 0. Applied when enabled and again in the
/// per-frame step after the screen or its safe area changes.
class SafeArea final : public core::Component {
 public:
  void Apply();
  void OnEnable() override;
  void OnUpdate() override;

 private:
  uint64_t _appliedVersion = 0;
};

}  // namespace kelvorin::platform::ui
