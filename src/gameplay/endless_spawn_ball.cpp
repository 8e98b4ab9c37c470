#include "gameplay/endless_spawn_ball.hpp"

namespace kelvorin::gameplay {

void EndlessSpawnBall::Spawn() {}
void EndlessSpawnBall::SpawnBallFromSpawner(float, float) {}
platform::routine::Routine EndlessSpawnBall::BallSpawner() { co_return; }
platform::routine::Routine EndlessSpawnBall::DiffcultyUp() { co_return; }

}  // namespace kelvorin::gameplay
