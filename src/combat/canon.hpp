#pragma once

#include <cstdint>
#include <string>

#include "combat/slot_ref.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/tween/tween.hpp"

namespace kelvorin::gameplay {
class PlayController;
}

namespace kelvorin::combat {

class CanonPlugin;

/// The player's cannon: stands on the ground, follows the pointer sideways while it is held and the run is
/// PLAYING or WAIT, fires volleys of pooled bullets straight up while it is held and the run is PLAYING,
/// and ends the run when a ball or a boss bomb touches it (unless it is still invulnerable after a
/// revival). Its node carries the tag "canon". Every cannon model is a template that sets the fields below.
class Canon : public platform::core::Component {
 public:
  /// The model's id (0 to 9), index of its entry in the record's cannon list.
  int32_t CanonId = 0;
  /// The model's add-on, or empty.
  platform::core::Handle<combat::CanonPlugin> CanonPlugin;
  std::string AnimName = "fire";
  std::string IdleName = "idle";
  /// Damage of one bullet; copied from the record by Reset.
  float FirePower = 1.f;
  /// Bullets per second; copied from the record by Reset.
  float FireSpeed = 5.f;
  /// Only y is used: world units per second, upward.
  platform::core::Vec2 BulletVelocity{0.f, 16.f};
  /// Most volleys per second.
  float MaxSpeed = 40.f;

 private:
  platform::core::Vec2 _destination;
  float _speed = 30.f;

 public:
  /// The body shape; a trigger that balls and bombs enter.
  platform::core::Handle<platform::physics::BoxCollider2D> BoxShape;
  platform::core::Handle<gameplay::PlayController> PlayController;
  /// The bullet template handed to the pool.
  platform::core::Template Bullet;
  /// The muzzle, where volleys start.
  platform::core::Handle<platform::core::Node> BulletEmiter;

 private:
  float _timeSpawn = 0.f;
  float _oddSpeed = 0.f;

 public:
  platform::core::Handle<platform::anim::SkeletonAnimation> BodyAnimation;

 private:
  float _canonScale = 1.f;
  bool _shoot = false;

 public:
  /// The slots "laser_l" and "laser_r", where laser add-ons attach.
  SlotRef LeftArm;
  SlotRef RightArm;
  /// The slots "Wheel_L" and "Wheel_R".
  SlotRef LeftWheel;
  SlotRef RightWheel;
  /// Seconds of invulnerability left: 0 normally, 3 after a revival.
  float TimeImmortal = 0.f;

  void OnCreate() override;
  void OnFixedUpdate() override;
  void OnTriggerEnter(platform::core::Component& other) override;
  void OnDestroy() override;

  /// Slides back to the middle and reloads the upgrades from the record.
  void Reset();
  /// Fires volleys while the pointer is held and the run is PLAYING (once per physics step).
  void Shoot();
  /// One volley of `num` bullets in a row centred on `position`.
  void SpawnBullet(platform::core::Vec3 position, int32_t num);
  /// Steering towards the pointer and the wheels' roll (once per physics step).
  void Movement();
  /// Plays `animName` looping on the first track; a name the model lacks clears the tracks instead.
  void SetAnim(const std::string& animName);
  /// Shake and glow after an upgrade.
  void PowerUp();

  /// The uniform scale that fits the model to the field; bosses and bombs take it too.
  float CanonScale() const { return _canonScale; }
  /// The fraction of a bullet carried to the next volley.
  float OddSpeed() const { return _oddSpeed; }
  /// Game time after which the next volley may fire.
  float TimeSpawn() const { return _timeSpawn; }
  /// The firing animation is on.
  bool Shooting() const { return _shoot; }
  platform::core::Vec2 Destination() const { return _destination; }
  /// The field's half-width the cannon steers within (the play field's, or the main camera's without one).
  float HorzExtent() const;

 private:
  gameplay::PlayController* Controller();
  /// The power-up shake, completed before a new one starts so rapid upgrades never leave the scale off.
  platform::tween::Tween _powerUp;
  void ShowPlugin(bool visible);
  void RegisterProvider();
};

}  // namespace kelvorin::combat
