#pragma once

#include <cstdint>

namespace kelvorin::platform::core {
class Node;
}
namespace kelvorin::platform::physics {
class CircleCollider2D;
}
namespace kelvorin::platform::render {
class SpriteRenderer;
}

namespace kelvorin::presentation {

/// A ball as the effects read it (gameplay::Ball, which sits above them, implements it).
class EffectBall {
 public:
  /// The ball's node: where its effects start, and its local scale.
  virtual platform::core::Node* EffectNode() const = 0;
  /// Its size, 0 (the largest) to 3.
  virtual int32_t EffectSize() const = 0;
  virtual const platform::physics::CircleCollider2D* EffectCircle() const = 0;
  virtual const platform::render::SpriteRenderer* EffectPicture() const = 0;

 protected:
  ~EffectBall() = default;
};

}  // namespace kelvorin::presentation
