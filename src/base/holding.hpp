#pragma once

#include "platform/core/component.hpp"

namespace kelvorin::base {

/// Keeps its node (with its whole tree) across stage switches.
class Holding : public platform::core::Component {
 public:
  void OnCreate() override;
};

}  // namespace kelvorin::base
