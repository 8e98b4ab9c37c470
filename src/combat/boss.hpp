#pragma once

#include <cstdint>
#include <string>

#include "base/base_controller.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/routine/routine.hpp"
#include "presentation/effect_boss.hpp"

namespace kelvorin::gameplay {
class FrameGame;
class PlayController;
}  // namespace kelvorin::gameplay

namespace kelvorin::combat {

class BossHit;

/// The boss of every fifth level. The play field creates it, sets its health and drops it in; it then
/// fires on one timer and throws numbered balls on another while the run is PLAYING, takes hits through its
/// hit zone, showers coins once at half health and again when it dies, and reports the share of health
/// taken to the progress bar. At zero health it ends the fight (FrameGame::EndBoss) and plays its death.
class Boss : public base::BaseController, public presentation::EffectBoss {
 public:
  /// Where thrown balls appear.
  platform::core::Handle<platform::core::Node> BallPosition;
  std::string IdleName = "idle";
  std::string FireName = "fire";
  std::string DieName = "die";

 protected:
  float _time = 0.f;
  float _timeSpawnBall = 0.f;

 public:
  /// Seconds between fires and between thrown balls; the play field sets them for the level.
  float TimeFire = 1.f;
  float TimeSpawnBall = 3.5f;
  platform::core::Handle<platform::physics::Rigidbody2D> Body;
  platform::core::Handle<combat::BossHit> BossHit;
  platform::core::Handle<platform::anim::SkeletonAnimation> BodyAnimation;
  /// Health at creation, truncated.
  int32_t OrigilHearth = 0;
  /// Current health, never below 0.
  float Hearth = 0.f;

 private:
  float _damageHurt = 0.f;
  bool _spwanCoin = false;

 public:
  void OnCreate() override;
  void OnUpdate() override;
  platform::core::Node* EffectNode() const override { return GetNode(); }
  platform::core::Node* EffectHitNode() const override;
  /// The firing animation, once.
  virtual void Fire();
  /// Feedback of one hit.
  virtual void HitEffect() {}
  /// Called by the play field when the boss has landed.
  virtual void StartMove() {}

  void SetOrigilHearth(float hearth);
  /// Sets the health; at 0 the boss dies and the fight ends. Reports the share taken to the progress bar.
  void SetHearth(float hearth);
  /// One hit of `power`; ignored unless the run is PLAYING.
  void Bleed(float power);
  /// Throws one ball, unless more than 6 are on the field.
  void SpawnBall();

  /// Damage gathered since the last floating number.
  float DamageHurt() const { return _damageHurt; }
  /// The half-health coin shower has happened.
  bool CoinShowerDone() const { return _spwanCoin; }
  /// The death sequence has begun.
  bool Dying() const { return _dying; }

 protected:
  platform::routine::Routine _Fire();
  platform::routine::Routine _Die();
  gameplay::PlayController* Controller();
  gameplay::FrameGame* Field();
  /// Drops coins around the boss: before each coin an integer is drawn from [least, bound) and the shower
  /// stops once that many have fallen.
  void DropCoins(int32_t least, int32_t bound);
  void PlaySound(const char* path);

 private:
  platform::core::Handle<gameplay::PlayController> _playController;
  bool _dying = false;
};

}  // namespace kelvorin::combat
