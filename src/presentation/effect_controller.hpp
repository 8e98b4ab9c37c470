#pragma once

#include <cstdint>

#include "base/base_controller.hpp"
#include "platform/core/object.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/math.hpp"
#include "presentation/effect_ball.hpp"
#include "presentation/effect_boss.hpp"
#include "presentation/effect_boss_hit.hpp"

namespace kelvorin::gameplay {
class PlayController;
}

namespace kelvorin::presentation {

/// The play stage's effect spawner: every request makes a fresh copy of an effect template under the
/// controller's node (expected at the world origin, unrotated and unscaled), and each copy animates
/// and destroys itself. Reached as PlayController.EffectController. The play field's objects it starts
/// effects on sit above it: it reads them through EffectBall, EffectBossHit and EffectBoss.
class EffectController : public base::BaseController {
 public:
  // Scene-editor fields (set by the play stage's builder).
  platform::core::Handle<gameplay::PlayController> PlayController;
  platform::core::Template PrefabExplo;
  platform::core::Template PrefabDust;
  platform::core::Template Blood;
  platform::core::Template RocketEffect;
  platform::core::Template TextBlood;
  platform::core::Template PowerUp;

  /// A ball destroyed, or swept off the field when a boss is beaten.
  void StartExploEffect(const presentation::EffectBall* ball);
  /// A ball touches the ground.
  void StartDustEffect(const presentation::EffectBall* ball);
  /// Drops of the ball's colour; fewer the faster the cannon fires.
  void StartBleed(const presentation::EffectBall* ball);
  /// Drops of the boss's blood colour.
  void StartBleed(const presentation::EffectBossHit* bossHit);
  /// A floating damage number over the boss's hit zone.
  void StartTextBlood(int32_t value, const presentation::EffectBoss* boss);
  /// A copy of the bomb's own blast template at `position` (world units).
  void StartBombEff(platform::core::Vec3 position, const platform::core::Template& bombEffect);
  /// The rocket blast and its sound at `position` (world units).
  void StartRocketEff(platform::core::Vec3 position);
  /// The flash over the cannon at `position` (world units).
  void StartPowerUpEff(platform::core::Vec3 position);

  /// Fills the pools of dust, drops (each dust with all its puffs) and coin values so that a run at full
  /// fire makes none: called once the play stage starts.
  void Preload();
  static constexpr int32_t PRELOAD_DUST = 12;
  static constexpr int32_t PRELOAD_DROPS = 48;
  static constexpr int32_t PRELOAD_COIN_TEXTS = 12;

  /// Drops per hit at cannon fire speed `fireSpeed` (bullets per second): 1 from 50, 2 from 20, 3 from
  /// 10, else 4 or 5 (drawn at random), which bounds the short-lived objects at high fire rates.
  static int DropCount(float fireSpeed);

 private:
  void SpawnDrops(platform::core::Vec3 target, platform::core::Vec2 size, platform::core::Color color);
  platform::core::Node* Make(const platform::core::Template& effect);
  /// A copy's effect component; a copy without one is destroyed (logged once per template).
  template <class T>
  T* MakeEffect(const platform::core::Template& effect, bool pooled = false);
};

}  // namespace kelvorin::presentation
