#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::combat {

/// The decorative bullet of the cannon shop's preview: rises in the panel's local units and goes back to
/// the pool above 300.
class BulletUI : public platform::core::Component {
 private:
  /// Panel units per second.
  platform::core::Vec3 _bulletVelocity{0.f, 800.f, 0.f};

 public:
  void OnFixedUpdate() override;
};

}  // namespace kelvorin::combat
