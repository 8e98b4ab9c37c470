#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace kelvorin::combat {

class Canon;

/// One shot of the cannon: flies straight up at the cannon's bullet speed, hits the first ball on the field
/// or boss hit zone it enters, and goes back to the pool; one that leaves the top of the field is recycled.
class Bullet : public platform::core::Component {
 private:
  float _damage = 0.f;
  platform::core::Vec3 _velocity;
  float _yLimit = 0.f;

 public:
  /// The bullet's trigger shape.
  platform::core::Handle<platform::physics::BoxCollider2D> BoxShape;
  platform::core::Handle<platform::render::SpriteRenderer> Picture;

 private:
  /// The short sideways slide of a fired bullet from the muzzle to its place in the row (world x, 0.1 s of
  /// game time, out-quad). The bullet runs it itself, so a volley allocates nothing.
  struct SpreadSlide {
    float From = 0.f;
    float To = 0.f;
    float Elapsed = 0.f;
    bool Active = false;
  };
  SpreadSlide _tween;

 public:
  /// Spacing of bullets in a volley: 1.25 scaled collider widths, world units.
  float Width() const;
  /// Arms the bullet with the cannon's speed and damage; its x fans out from the muzzle to its slot in the
  /// row over 0.1 s.
  void SetInfo(combat::Canon* canon, float yLimit);
  /// Flight by `deltaTime` seconds and recycling above the field.
  void BulletBehavior(float deltaTime);
  /// Back to the pool.
  void Despawn();

  float Damage() const { return _damage; }

  void OnFixedUpdate() override;
  void OnUpdate() override;
  void OnTriggerEnter(platform::core::Component& other) override;
};

}  // namespace kelvorin::combat
