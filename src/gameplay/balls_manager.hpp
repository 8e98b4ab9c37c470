#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"

namespace kelvorin::gameplay {

class PlayController;

/// The level wave: built from the level number and the two upgrades when a level run starts, then
/// released one entry at a time on a timer while fewer than 8 balls are on the field. An entry is the
/// number of balls one release produces in all (1, 3, 7 or 15 for sizes 0 to 3).
class BallsManager : public platform::core::Component {
 public:
  platform::core::Handle<gameplay::PlayController> PlayController;

 private:
  /// The 1-based level number being played.
  int32_t _currentLevel = 0;
  /// The wave, one entry per release, in release order.
  std::vector<int32_t> _normalSpawnBall;
  std::array<int32_t, 2> _smallBallNumber{1, 3};
  std::array<int32_t, 2> _bigBallNumber{7, 15};

 public:
  int32_t NumberOfBallToSpawn = 0;
  /// Position of the next entry to release; Spawn sets it to 0.
  int32_t CurrentBallIndex = 1;
  /// Seconds between releases after the first.
  float waitTime = 3.5f;

 private:
  float _currentDamage = 0.f;
  int32_t _currentBulletPerSecond = 0;
  /// Releases need fewer balls than this on the field.
  int32_t _difficultNumber = 0;
  float _t1 = 0.f;
  /// Hit-point multiplier; carries over from cycle to cycle.
  float _t2 = 0.f;

 public:
  /// Balls created in the current level: +1 per release, +2 per split, +1 per boss ball.
  static int32_t CurrentBall;
  /// The number of balls the whole wave produces.
  static int32_t TotalBallInLevel;

  /// Builds a fresh wave and starts releasing it (a pending release of an earlier Spawn is dropped).
  void Spawn();
  void SetLevelStats();
  /// One release cycle; starts the next one until the last entry is out.
  platform::routine::Routine SpawnBall();
  /// Turns a wave entry into a size and asks the field for the ball.
  void SpawnFormSpawner(int32_t min, int32_t max, int32_t size);

  void OnCreate() override;
  void OnDisable() override;

  const std::vector<int32_t>& Wave() const { return _normalSpawnBall; }
  int32_t CurrentLevelNumber() const { return _currentLevel; }
  float T2() const { return _t2; }
  /// The maximum hit points the current cycle gives its release.
  int32_t MaxHearth() const;
};

}  // namespace kelvorin::gameplay
