/*
 * Builds a level's wave of balls and releases it on a timer. Spawn rewinds the index and has
 * SetLevelStats draw the wave before it starts the SpawnBall routine, which reads both. Each pass
 * of the routine sets the multiplier _t2, waits, then hands one entry to the play field if there
 * is room and play is running. An entry that finds no room keeps its place and is tried again on
 * the next pass.
 */
#include "gameplay/balls_manager.hpp"

#include <algorithm>

#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "record/preference.hpp"

namespace kelvorin::gameplay {

namespace Mathf = platform::core::Mathf;
namespace routine = platform::routine;
using platform::random::Random;
using Game_Status = PlayController::Game_Status;

int32_t BallsManager::CurrentBall = 0;
int32_t BallsManager::TotalBallInLevel = 0;

void BallsManager::OnCreate() {
  _difficultNumber = 8;
}

void BallsManager::OnDisable() {
  CurrentBall = 0;
}

void BallsManager::Spawn() {
  CurrentBallIndex = 0;
  SetLevelStats();
  StopAllRoutines();
  StartRoutine(SpawnBall());
}

void BallsManager::SetLevelStats() {
  const record::DataGame& data = record::Preference::Instance().DataGame;
  _currentDamage = data.FirePower;
  _currentBulletPerSecond = data.FireSpeed;
  const int32_t i = PlayController::CurrentLevelIndex();
  _currentLevel = i + 1;
  waitTime = i == 0 ? 2.5f : (i == 1 ? 3.f : 3.5f);

  // The count runs from 5 to 14 and repeats every ten levels: level 1 gives 6, level 9 gives 14,
  // level 10 gives 5.
  const int32_t n = _currentLevel % 10 + 5;
  NumberOfBallToSpawn = n;
  _normalSpawnBall.assign((size_t)n, 0);
  TotalBallInLevel = 0;
  // Even positions get a small entry; the odd ones keep 0, which the next loop takes as the mark
  // for a big entry.
  for (int32_t p = 0; p < n; p += 2)
    _normalSpawnBall[(size_t)p] = _smallBallNumber[(size_t)Random::Range(0, 2)];
  for (int32_t p = 0; p < n; ++p) {
    int32_t& entry = _normalSpawnBall[(size_t)p];
    if (entry == 0) entry = _currentLevel <= 3 ? 7 : _bigBallNumber[(size_t)Random::Range(0, 2)];
    TotalBallInLevel = Mathf::AddSaturated(TotalBallInLevel, entry);
  }
  CurrentBall = 0;
}

int32_t BallsManager::MaxHearth() const {
  // The 0.5 floor matters for low damage: 1 gives 0.1, raised to 0.5, while 5 gives 2.1.
  const float m = Mathf::Max(0.5f, Mathf::Sqrt(_currentDamage - 1.f) + 0.1f);
  const float root = Mathf::Sqrt((float)((int64_t)_currentLevel * _currentBulletPerSecond));
  const int64_t levelTerm = (int64_t)_currentLevel * _currentLevel / 3;
  const int64_t sum = (int64_t)Mathf::SaturateToInt(_t2 * m * 3.f * root) + levelTerm;
  return (int32_t)std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX);
}

routine::Routine BallsManager::SpawnBall() {
  // One cycle per pass: choose the multiplier, wait, release at most one entry.
  for (;;) {
    _t1 = _currentDamage * (float)(_currentBulletPerSecond - 1) * 10.f / (float)_currentLevel;
    // A _t1 from 1 up to the level number matches no branch, so _t2 keeps its last value. The
    // first pass still gets one, because CurrentBall is 0 then and the override below sets 1.2 or
    // 1.3.
    if (_t1 >= (float)_currentLevel) {
      _t2 = _t1 >= 2.f ? 1.55f : Random::Range(1.55f, 1.6f);
    } else if (_t1 <= 0.5f) {
      _t2 = Random::Range(1.6f, 1.62f);
    } else if (_t1 < 1.f) {
      _t2 = Random::Range(1.62f, 1.65f);
    }
    if (_currentLevel < 6)
      _t2 = 1.2f;
    else if (CurrentBall <= 10)
      _t2 = 1.3f;

    co_await routine::Wait(CurrentBallIndex == 0 ? 1.5f : waitTime);

    const gameplay::PlayController* play = PlayController.Get();
    const FrameGame* frame = play ? play->FrameGame.Get() : nullptr;
    if (frame && frame->BallCount() < _difficultNumber && play->GameStatus == Game_Status::PLAYING &&
        CurrentBallIndex < NumberOfBallToSpawn) {
      SpawnFormSpawner(_currentLevel, MaxHearth(), _normalSpawnBall[(size_t)CurrentBallIndex]);
      ++CurrentBallIndex;
    }
    // Ends right after the last release. FrameGame::SplitBall reads the same index to tell that
    // nothing more is coming.
    if (CurrentBallIndex > NumberOfBallToSpawn - 1) co_return;
  }
}

void BallsManager::SpawnFormSpawner(int32_t min, int32_t max, int32_t size) {
  int32_t ballSize = 0;
  int32_t maximum = max;
  switch (size) {
    case 3:
      ballSize = 1;
      break;
    case 7:
      ballSize = 2;
      // Before any losing-streak relief, level 1 draws from [1, 2), so 1, and level 2 from [2, 4),
      // so 2 or 3.
      if (_currentLevel == 1)
        maximum = 2;
      else if (_currentLevel == 2)
        maximum = 4;
      break;
    case 15:
      ballSize = 3;
      break;
    default:
      ballSize = 0;
      break;
  }
  const gameplay::PlayController* play = PlayController.Get();
  if (FrameGame* frame = play ? play->FrameGame.Get() : nullptr) frame->SpawnBall(min, maximum, ballSize);
}

}  // namespace kelvorin::gameplay
