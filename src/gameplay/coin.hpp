#pragma once

#include <array>
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace kelvorin::gameplay {

class FrameGame;

/// A dropped coin: flies up out of a destroyed ball, falls onto the ground and is collected when the
/// cannon (tag "canon") enters its trigger. It stays until collected or until the field is reset.
class Coin : public platform::core::Component {
 public:
  // Template fields.
  platform::core::Handle<platform::render::SpriteRenderer> Picture;
  /// The collection trigger.
  platform::core::Handle<platform::physics::CircleCollider2D> CircleShape;
  platform::core::Handle<platform::physics::Rigidbody2D> Body;

 private:
  int32_t _coinValue = 0;
  /// World radius.
  float _size = 0.f;
  platform::core::Handle<gameplay::FrameGame> _frameGame;
  std::array<const char*, 4> _sprite{"coin1", "coin2", "coin3", "coin4"};

 public:
  /// Places the coin, scales it to world radius `size`, pushes it up and gives it a random picture.
  void InitCoin(int32_t value, platform::core::Vec3 position, float size, gameplay::FrameGame* frameGame);
  int32_t CoinValue() const { return _coinValue; }

  void OnTriggerEnter(platform::core::Component& other) override;

 private:
  bool _collected = false;
};

}  // namespace kelvorin::gameplay
