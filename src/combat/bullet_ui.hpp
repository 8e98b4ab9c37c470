#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::combat {

/// The decorative bullet of the cannon shop's preview: rises in the panel's local units and goes back to
/// the pool above 300. Idle until the shop's cannon preview fires it.
class BulletUI : public platform::core::Component {
 private:
  /// Panel units per second.
  platform::core::Vec3 _bulletVelocity{0.f, 800.f, 0.f};

 public:
  /// Slides the bullet's local x to `x` over `duration` seconds of game time (out-quad), the fan-out of a
  /// preview volley. The bullet runs the slide itself, so a volley allocates nothing.
  void SpreadTo(float x, float duration);

  void OnFixedUpdate() override;
  void OnUpdate() override;

 private:
  struct Slide {
    float From = 0.f;
    float To = 0.f;
    float Elapsed = 0.f;
    float Duration = 0.f;
    bool Active = false;
  };
  Slide _slide;
};

}  // namespace kelvorin::combat
