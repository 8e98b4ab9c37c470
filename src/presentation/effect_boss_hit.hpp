#pragma once

#include "platform/math/math.hpp"

namespace kelvorin::platform::core {
class Node;
}
namespace kelvorin::platform::physics {
class CircleCollider2D;
}

namespace kelvorin::presentation {

/// A boss's hit zone as the effects read it (combat::BossHit, which sits above them, implements it).
class EffectBossHit {
 public:
  /// The zone's node: where its drops start.
  virtual platform::core::Node* EffectNode() const = 0;
  virtual const platform::physics::CircleCollider2D* EffectCircle() const = 0;
  virtual platform::core::Color EffectBloodColor() const = 0;

 protected:
  ~EffectBossHit() = default;
};

}  // namespace kelvorin::presentation
