#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"

namespace kelvorin::gameplay {

class PlayController;

/// The survival spawner: a ball every 2.5 s with no end, and every 10 s a rise of the factor that scales
/// the balls' maximum hit points.
class EndlessSpawnBall : public platform::core::Component {
 public:
  platform::core::Handle<gameplay::PlayController> PlayController;

 private:
  /// A release is skipped while more balls than this are on the field.
  int32_t _difficultNumber = 8;

 public:
  /// Growth factor of the balls' maximum hit points.
  float Number = 1.5f;

  /// Restarts both cycles and releases a first ball at once.
  void Spawn();
  void SpawnBallFromSpawner(float min, float max);
  platform::routine::Routine BallSpawner();
  platform::routine::Routine DiffcultyUp();
};

}  // namespace kelvorin::gameplay
