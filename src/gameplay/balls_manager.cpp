#include "gameplay/balls_manager.hpp"

namespace kelvorin::gameplay {

int32_t BallsManager::CurrentBall = 0;
int32_t BallsManager::TotalBallInLevel = 0;

void BallsManager::Spawn() {}
void BallsManager::SetLevelStats() {}
platform::routine::Routine BallsManager::SpawnBall() { co_return; }
void BallsManager::SpawnFormSpawner(int32_t, int32_t, int32_t) {}
void BallsManager::OnCreate() { _difficultNumber = 8; }
void BallsManager::OnDisable() { CurrentBall = 0; }
int32_t BallsManager::MaxHearth() const { return 0; }

}  // namespace kelvorin::gameplay
