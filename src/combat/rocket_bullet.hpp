#pragma once

#include <cstdint>

#include "base/base_controller.hpp"
#include "platform/core/object.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider2d.hpp"

namespace kelvorin::combat {

/// A rocket of a rocket launcher: flies straight up at a fixed speed, trailing pooled smoke puffs, bursts
/// on the first ball on the field or boss hit zone it enters (dealing its whole damage there) and goes
/// back to the pool; one that leaves the top of the field is recycled. It does not seek targets.
class RocketBullet : public base::BaseController {
 public:
  /// First and middle colour of the smoke puffs (they end white).
  platform::core::Color Color1 = platform::core::Color::FromBytes(255, 196, 72);
  platform::core::Color Color2 = platform::core::Color::FromBytes(150, 140, 150);

 private:
  float _damage = 0.f;

 public:
  /// The two smoke-puff templates, picked with even odds.
  platform::core::Template Dust1;
  platform::core::Template Dust2;

 private:
  /// World units per second.
  platform::core::Vec3 _velocity{0.f, 5.f, 0.f};
  float _yExplo = 0.f;

 public:
  /// The rocket's trigger shape.
  platform::core::Handle<platform::physics::BoxCollider2D> BoxShape;

 private:
  /// Seconds since the last smoke puff.
  float _time = 0.f;

 public:
  /// Places the rocket at `position` (world units) and arms it: recycled above `yExplo`, hitting for
  /// `damage`.
  void SetInfo(platform::core::Vec3 position, float yExplo, float damage);
  /// Back to the pool.
  void Despawn();
  /// One smoke puff just below the rocket.
  void SpawnDust();

  float Damage() const { return _damage; }
  float YExplo() const { return _yExplo; }
  /// Rockets in flight now (active copies).
  static int32_t LiveCount() { return _live; }

  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(platform::core::Component& other) override;

 private:
  void Burst();
  static int32_t _live;
};

}  // namespace kelvorin::combat
