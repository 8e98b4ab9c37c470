#pragma once

#include "platform/core/component.hpp"

namespace kelvorin::combat {

/// Base of a cannon add-on: a child object of the cannon that the cannon shows while it fires and hides
/// when it stops. A hidden add-on does nothing.
class CanonPlugin : public platform::core::Component {
 public:
  virtual void SetVisible(bool visible);
};

}  // namespace kelvorin::combat
