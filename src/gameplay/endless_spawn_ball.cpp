/*
 * Feeds survival play with balls from two endless routines. BallSpawner releases balls on its
 * timer, DiffcultyUp raises Number on a slower one, and Number is the link between them: it scales
 * the upper hit-point bound of later releases. Spawn stops both before restarting them, so a
 * restart never leaves two pairs running.
 */
#include "gameplay/endless_spawn_ball.hpp"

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

namespace {
const record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}
}  // namespace

void EndlessSpawnBall::Spawn() {
  StopAllRoutines();
  _difficultNumber = 8;
  Number = 1.5f;
  StartRoutine(BallSpawner());
  StartRoutine(DiffcultyUp());
  SpawnBallFromSpawner(Data().FirePower, Data().FirePower * 1.5f);
}

void EndlessSpawnBall::SpawnBallFromSpawner(float min, float max) {
  const int32_t size = Random::Range(0, 4);
  const gameplay::PlayController* play = PlayController.Get();
  if (FrameGame* frame = play ? play->FrameGame.Get() : nullptr)
    frame->SpawnBall(Mathf::SaturateToInt(min), Mathf::SaturateToInt(max), size);
}

routine::Routine EndlessSpawnBall::BallSpawner() {
  for (;;) {
    co_await routine::Wait(2.5f);
    const gameplay::PlayController* play = PlayController.Get();
    const FrameGame* frame = play ? play->FrameGame.Get() : nullptr;
    // The limit itself still passes: with 8 balls out a ninth is released. A skipped release is
    // not made up; the next try comes 2.5 s later.
    if (frame && frame->BallCount() <= _difficultNumber && play->GameStatus == Game_Status::PLAYING) {
      const record::DataGame& data = Data();
      // With power 10, speed 4 and Number 1.5 the bounds are 20 and 60.
      SpawnBallFromSpawner(data.FirePower * 2.f, Number * (data.FirePower * (float)data.FireSpeed));
    }
  }
}

routine::Routine EndlessSpawnBall::DiffcultyUp() {
  for (;;) {
    co_await routine::Wait(10.f);
    // Read anew each time, so upgrades count at once. Stronger firepower slows the growth: power
    // 10 and speed 4 give 40, so Number rises by 0.3.
    const float p = Data().FirePower * (float)Data().FireSpeed;
    if (p <= 10.f)
      Number += 0.4f;
    else if (p <= 80.f)
      Number += 0.3f;
    else if (p <= 200.f)
      Number += 0.2f;
    else
      Number += 0.1f;
  }
}

}  // namespace kelvorin::gameplay
