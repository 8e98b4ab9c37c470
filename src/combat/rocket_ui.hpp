#pragma once

#include "platform/core/component.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::combat {

/// A decorative rocket of the cannon shop's preview: rises in the panel's local units, trailing pooled
/// smoke puffs, and goes back to the pool above local y 300. It deals no damage.
class RocketUI : public platform::core::Component {
 public:
  platform::core::Color Color1 = platform::core::Color::FromBytes(255, 196, 72);
  platform::core::Color Color2 = platform::core::Color::FromBytes(150, 140, 150);

 private:
  /// Panel units per second.
  platform::core::Vec3 _velocity{0.f, 400.f, 0.f};

 public:
  /// Smoke-puff image templates, picked with even odds.
  platform::core::Template Dust1;
  platform::core::Template Dust2;

 private:
  float _time = 0.f;

 public:
  /// One smoke puff just below the rocket.
  void SpawnDust();

  void OnUpdate() override;
};

}  // namespace kelvorin::combat
