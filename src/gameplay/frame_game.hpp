#pragma once

#include <vector>

#include "base/base_controller.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider2d.hpp"

namespace kelvorin::combat {
class Boss;
class BombBoss;
}  // namespace kelvorin::combat

namespace kelvorin::gameplay {

class Ball;
class Coin;
class PlayController;

/// The play field: the visible rectangle with a ground and two side walls fitted to the screen. It makes
/// every ball (wave releases, splits, boss throws), splits destroyed balls, drops coins, starts and ends
/// boss fights and notices a cleared level. Its centre is the world origin.
class FrameGame : public base::BaseController {
 public:
  // Scene-editor fields.
  /// Its node carries the tag "ground".
  platform::core::Handle<platform::physics::BoxCollider2D> Ground;
  platform::core::Handle<platform::physics::BoxCollider2D> LeftFrame;
  platform::core::Handle<platform::physics::BoxCollider2D> RightFrame;

  /// Half-height and half-width of the visible field, world units.
  float VertExtent = 0.f;
  float HorzExtent = 0.f;

  /// Live balls in creation order: the count the spawners and the boss read.
  std::vector<platform::core::Handle<gameplay::Ball>> Balls;
  std::vector<platform::core::Handle<gameplay::Coin>> Coins;
  platform::core::Handle<combat::Boss> Boss;
  /// Boss bombs still falling.
  std::vector<platform::core::Handle<combat::BombBoss>> BombBosss;
  platform::core::Handle<gameplay::PlayController> PlayController;

  void OnCreate() override;

  /// One ball of size `level` (0–3) sliding in from a random side, hit points drawn from
  /// [minHP, maxHP) after the losing-streak relief of level runs. nullptr when the template is missing.
  gameplay::Ball* SpawnBall(int32_t minHP, int32_t maxHP, int32_t level);
  /// Splits a ball whose hit points reached 0 into two of the next size, or cashes the smallest as a coin.
  void SplitBall(gameplay::Ball* ball, platform::core::Vec3 position);
  gameplay::Coin* SpawnCoin(platform::core::Vec3 position);
  /// A ball thrown out of the boss at `position`, always towards the left.
  gameplay::Ball* SpawnBallBoss(int32_t HP, int32_t level, platform::core::Vec3 position);
  void CreateBoss();
  /// The boss's health reached 0: clear balls and bombs and win the level.
  void EndBoss();
  /// Removes coins, bombs and the boss; balls are left alone.
  void ReSet();
  void InitFrame();

  /// Live balls on the field (handles of destroyed balls are skipped).
  int32_t BallCount() const;
};

}  // namespace kelvorin::gameplay
