#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace kelvorin::services {

/// A test control for the hint display: a button placed in a scene can call TestHint. Idle: no stage
/// places one, and nothing else calls it.
class AdsTest : public platform::core::Component {
 public:
  /// The first AdsTest created.
  static platform::core::Handle<AdsTest> Instance;

  /// Shows the hint "There are\nno more draws today".
  void TestHint();

  void OnCreate() override;
};

}  // namespace kelvorin::services
