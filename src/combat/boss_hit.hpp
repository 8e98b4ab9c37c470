#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/physics/collider2d.hpp"

namespace kelvorin::combat {

class Boss;

/// A boss's hit zone. Its node carries the tag "bosshit"; bullets, rockets and lasers find the boss
/// through it.
class BossHit : public platform::core::Component {
 public:
  platform::core::Handle<combat::Boss> Boss;
  /// Tints the boss's thrown balls at birth and colours its hit effect.
  platform::core::Color BloodColor = platform::core::Color::FromBytes(255, 64, 96);
  platform::core::Handle<platform::physics::CircleCollider2D> CircleShape;
};

}  // namespace kelvorin::combat
