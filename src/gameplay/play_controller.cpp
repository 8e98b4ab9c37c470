#include "gameplay/play_controller.hpp"

namespace kelvorin::gameplay {

const char* PlayController::Game_StatusName(Game_Status status) {
  switch (status) {
    case Game_Status::PLAYING: return "PLAYING";
    case Game_Status::PAUSE: return "PAUSE";
    case Game_Status::START: return "START";
    case Game_Status::GAMEOVER: return "GAMEOVER";
    case Game_Status::WAIT: return "WAIT";
  }
  return "PLAYING";
}

void PlayController::OnCreate() {}
void PlayController::OnStart() { app::StageController::OnStart(); }
void PlayController::OnUpdate() {}
void PlayController::OnDestroy() {}
void PlayController::OnApplicationPause(bool) {}
void PlayController::OnApplicationQuit() {}
void PlayController::OnStageOpen() { app::StageController::OnStageOpen(); }
void PlayController::OnStageClose() { app::StageController::OnStageClose(); }
void PlayController::SetGameStatus(Game_Status status) { GameStatus = status; }
void PlayController::StartGame() {}
void PlayController::SetLevelStat(int32_t) {}
void PlayController::NextLevel() {}
void PlayController::GameOver() {}
void PlayController::SecondChance() {}
void PlayController::ContinueGameOver() {}
void PlayController::PauseGame() {}
void PlayController::ResumeGame() {}
void PlayController::SetBackground(int32_t id) { _backgroundId = id; }
void PlayController::SetCanon(int32_t) {}
void PlayController::CheckSpriteBullet() {}
void PlayController::CheckAvaiableCanon() {}
void PlayController::CheckOfflineEarn() {}
bool PlayController::DailyRewardAvailable() const { return false; }
void PlayController::SavePlayData() {}
void PlayController::StartTurn() {}
platform::routine::Routine PlayController::WinSequence() { co_return; }
void PlayController::RegisterProviders() {}
void PlayController::UnregisterProviders() {}

}  // namespace kelvorin::gameplay
