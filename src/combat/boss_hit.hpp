#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider2d.hpp"
#include "presentation/effect_boss_hit.hpp"

namespace kelvorin::combat {

class Boss;

/// A boss's hit zone. Its node carries the tag "bosshit"; bullets, rockets and lasers find the boss
/// through it.
class BossHit : public platform::core::Component, public presentation::EffectBossHit {
 public:
  platform::core::Handle<combat::Boss> Boss;
  /// Tints the boss's thrown balls at birth and colours its hit effect.
  platform::core::Color BloodColor = platform::core::Color::FromBytes(255, 64, 96);
  platform::core::Handle<platform::physics::CircleCollider2D> CircleShape;

  platform::core::Node* EffectNode() const override { return GetNode(); }
  const platform::physics::CircleCollider2D* EffectCircle() const override { return CircleShape.Get(); }
  platform::core::Color EffectBloodColor() const override { return BloodColor; }

  /// What a shot met: the boss behind `node` when it is a hit zone (tagged "bosshit"), else nullptr.
  static combat::Boss* BossFrom(const platform::core::Node& node);
};

}  // namespace kelvorin::combat
