/*
 * Takes the stage from the menu through a run and back. StartGame resets the run and releases a
 * wave, a boss or the endless spawner; the run ends through NextLevel and its win routine, or
 * through GameOver, which may offer one revival before the loss counts. ContinueGameOver then
 * clears the field and reopens the menu. GameStatus and _lost drop repeated end reports, while
 * lasting progress sits in the shared record that these methods edit in place. Dialogs and menu
 * are reached through base::Provided and passed over when there is none.
 */
#include "gameplay/play_controller.hpp"

#include <algorithm>
#include <string>

#include "base/data_resources.hpp"
#include "base/game_state.hpp"
#include "base/play_controller_lookup.hpp"
#include "base/provided.hpp"
#include "base/shared_controllers.hpp"
#include "combat/canon.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/balls_manager.hpp"
#include "gameplay/endless_spawn_ball.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/lucky_wheel.hpp"
#include "gameplay/play_dialogs.hpp"
#include "gameplay/play_menu.hpp"
#include "gameplay/play_ui.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/time/date_time.hpp"
#include "platform/time/game_time.hpp"
#include "platform/time/local_clock.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/canon_fire_speed.hpp"
#include "presentation/effect_controller.hpp"
#include "presentation/vemo_pool.hpp"
#include "record/preference.hpp"
#include "services/ads_manager.hpp"
#include "services/analytics_controller.hpp"
#include "services/android_helper.hpp"
#include "services/qv_randel.hpp"

namespace kelvorin::gameplay {

namespace core = platform::core;
namespace tween = platform::tween;
namespace routine = platform::routine;
namespace Mathf = platform::core::Mathf;
namespace log = platform::log;
using base::DATA_RESOURCES;
using platform::random::Random;

namespace {

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

presentation::AudioController* Audio() {
  return base::SharedControllers::AudioController.Get();
}
const PlayDialogs* Dialogs() {
  return base::Provided<PlayDialogs>::Get();
}
const PlayMenu* Menu() {
  return base::Provided<PlayMenu>::Get();
}

/// Lets the panels below the play field find the play controller.
class Lookup final : public base::PlayControllerLookup {
 public:
  // The scene is searched at each call and nothing is kept, so no stale controller is handed out.
  core::Handle<PlayController> Find() const override {
    return core::Scene::Instance().FindObjectOfType<PlayController>();
  }
};
const Lookup kLookup;
// The flag exists only to run Provide during static initialisation. The object it registers is
// defined just above, so it is constructed first.
[[maybe_unused]] const bool kLookupProvided = base::Provided<base::PlayControllerLookup>::Provide(kLookup);

/// Lets the effects read the current cannon's fire speed.
class FireSpeed final : public presentation::CanonFireSpeed {
 public:
  std::optional<float> Of(const PlayController& play) const override {
    if (const combat::Canon* canon = play.Canon.Get()) return canon->FireSpeed;
    // An empty result tells the caller that there is no cannon, which a speed of 0 could not.
    return std::nullopt;
  }
};
const FireSpeed kFireSpeed;
[[maybe_unused]] const bool kFireSpeedProvided =
    base::Provided<presentation::CanonFireSpeed>::Provide(kFireSpeed);

void LogEvent(std::string_view name) {
  if (services::AnalyticsController* a = base::SharedControllers::AnalyticsController.Get())
    a->LogEvent(name);
}
void LogEvent(std::string_view name, std::string_view param, float value) {
  if (services::AnalyticsController* a = base::SharedControllers::AnalyticsController.Get())
    a->LogEvent(name, param, value);
}

void HideBanner() {
  if (services::AdsManager* ads = services::AdsManager::Ins.Get()) ads->HideBannerAd();
}

/// `id` held within [0, count − 1]; `what` names the list in the log line when it was not.
int32_t ClampIndex(int32_t id, size_t count, const char* key, const char* what) {
  // The cast comes before the subtraction because an unsigned 0 − 1 would wrap. With ten entries,
  // id 12 becomes 9 and id −2 becomes 0. An empty list gives 0, which is no valid index either, so
  // callers test for an empty list themselves.
  const int32_t last = (int32_t)count - 1;
  if (id >= 0 && id <= last) return id;
  const int32_t held = Mathf::Clamp(id, 0, last < 0 ? 0 : last);
  log::Once(log::Level::Error, key,
            std::string("PlayController: ") + what + " " + std::to_string(id) + " does not exist, " +
                std::to_string(held) + " is used");
  return held;
}

}  // namespace

const char* PlayController::Game_StatusName(Game_Status status) {
  switch (status) {
    case Game_Status::PLAYING:
      return "PLAYING";
    case Game_Status::PAUSE:
      return "PAUSE";
    case Game_Status::START:
      return "START";
    case Game_Status::GAMEOVER:
      return "GAMEOVER";
    case Game_Status::WAIT:
      return "WAIT";
  }
  return "PLAYING";
}

int32_t PlayController::CurrentLevelIndex() {
  const int32_t level = Data().CurrentLevel;
  if (level >= 0 && level <= MaxLevelIndex) return level;
  // Only the returned value is held in range; the record keeps its own until a win writes the next
  // level.
  const int32_t held = Mathf::Clamp(level, 0, MaxLevelIndex);
  log::Once(log::Level::Error, "PlayController.CurrentLevel",
            "PlayController: the record's CurrentLevel " + std::to_string(level) +
                " is out of range, level index " + std::to_string(held) + " is played");
  return held;
}

int32_t PlayController::CurrentCanonId() const {
  if (const combat::Canon* canon = Canon.Get()) return canon->CanonId;
  return Data().CurrenCanon;
}

void PlayController::OnStart() {
  base::StageController::OnStart();
  const int32_t notch = services::AndroidHelper::isScreenFlowSea;
  const services::AndroidHelper* helper = services::AndroidHelper::Ins.Get();
  if (notch != 0 && helper && helper->GetFlowSea) {
    log::Error("刘海!=0,设置ui位置");
    for (const auto& handle : MenuTopNeedToMove) {
      core::Node* node = handle.Get();
      if (!node) continue;
      const core::Vec3 p = node->LocalPosition();
      node->SetLocalPosition({p.x, p.y - (float)notch, p.z});
    }
  }
  SetBackground(Random::Range(0, (int)BackgroundPrefabs.size()));
  SetCanon(Data().CurrenCanon);
  // Needs the copy SetCanon has just made, because the bullet to preload is read from it.
  if (const combat::Canon* canon = Canon.Get())
    presentation::VemoPool::Preload(canon->Bullet, FrameGame ? FrameGame->GetNode() : nullptr, 20);
  if (presentation::EffectController* effects = EffectController.Get()) effects->Preload();
  Tutorial = false;
}

void PlayController::OnUpdate() {
  if (GameStatus == Game_Status::PLAYING) _timePlay += platform::time::Time::deltaTime();
}

void PlayController::OnStageOpen() {
  base::StageController::OnStageOpen();
  // GameStatus begins as PLAYING, and CheckOfflineEarn returns at once in that status, so START
  // has to be set first.
  SetGameStatus(Game_Status::START);
  CheckOfflineEarn();
}

void PlayController::OnStageClose() {
  SavePlayData();
  base::StageController::OnStageClose();
}

void PlayController::OnApplicationPause(bool paused) {
  // Saving happens on the way out and on the way back; the offline check is for the return only.
  SavePlayData();
  if (!paused) CheckOfflineEarn();
}

void PlayController::OnApplicationQuit() {
  SavePlayData();
}

void PlayController::SetGameStatus(Game_Status status) {
  GameStatus = status;
  // The old panel closes before the new one opens, so two are not open together. A status other
  // than PLAYING or START would leave no panel open.
  if (base::GameState* open = _currentGameState.Get()) open->Close();
  _currentGameState.Reset();
  base::GameState* panel = nullptr;
  if (status == Game_Status::PLAYING) {
    panel = PlayUI.Get();
  } else if (status == Game_Status::START) {
    // Done before the menu panel opens, so the menu meets the cannon the player may really use.
    CheckAvaiableCanon();
    if (presentation::AudioController* audio = Audio()) {
      // StartGame picks one of these two loops at random, so both are stopped.
      audio->StopBackgroundMusic(DATA_RESOURCES::AUDIO::BACKGROUND);
      audio->StopBackgroundMusic(DATA_RESOURCES::AUDIO::BACKGROUND2);
    }
    const PlayMenu* menu = Menu();
    panel = menu && MenuUI ? menu->Panel(*MenuUI.Get()) : nullptr;
  }
  _currentGameState = panel;
  if (panel) panel->Open();
}

void PlayController::StartGame() {
  // Chosen before anything spawns, since the balls read their picture from here.
  BallSprite =
      platform::render::Sprites::Get("Images/Gameplay/Ball/ball_" + std::to_string(Random::Range(1, 5)));
  SetGameStatus(Game_Status::PLAYING);
  record::DataGame& data = Data();
  const int32_t level = CurrentLevelIndex();
  if (gameplay::PlayUI* hud = PlayUI.Get()) hud->SetLevel(level);

  // With both flags cleared, this run can offer its own revival and count its own loss.
  _secondChance = false;
  _lost = false;
  if (combat::Canon* canon = Canon.Get()) canon->Reset();
  if (gameplay::FrameGame* frame = FrameGame.Get()) frame->ReSet();
  CurrentCoin = 0;
  _timePlay = 0.f;

  const int32_t id = CurrentCanonId();
  if (id >= 0 && (size_t)id < data.CannonStatuses.size()) {
    record::CannonStatus& status = data.CannonStatuses[(size_t)id];
    // A cannon that is not open is on trial, and each started run uses up one try. With NumTry 1
    // the count drops to 0, this run is still played with it, and CheckAvaiableCanon swaps it for
    // cannon 0 when the menu returns.
    if (!status.IsOpen) status.NumTry = Mathf::Max(0, status.NumTry - 1);
  }
  // Saturated, so a full counter stays at its maximum instead of overflowing.
  data.NumPlay = Mathf::AddSaturated(data.NumPlay, 1);

  if (presentation::AudioController* audio = Audio())
    audio->PlayLoop(Random::Range(0, 2) == 1 ? DATA_RESOURCES::AUDIO::BACKGROUND
                                             : DATA_RESOURCES::AUDIO::BACKGROUND2);

  // Survival leaves before the boss test and SetLevelStat, which belong to level runs.
  if (SurvivalMode) {
    if (gameplay::EndlessSpawnBall* spawner = EndlessSpawnBall.Get()) spawner->Spawn();
    LogEvent("start_game_surviral");
    return;
  }
  const int32_t n = level + 1;
  // Counted from one, so each fifth level is a boss: level index 4 gives n = 5 and a boss, index 5
  // gives n = 6 and an ordinary wave.
  BossFighting = n % 5 == 0;
  if (!BossFighting) {
    if (gameplay::BallsManager* wave = BallsManager.Get()) wave->Spawn();
  } else if (gameplay::FrameGame* frame = FrameGame.Get()) {
    frame->CreateBoss();
  }
  SetLevelStat(BallsManager::TotalBallInLevel);
  LogEvent("start_game", "level", (float)data.CurrentLevel);
}

void PlayController::SetLevelStat(int32_t maxBall) {
  if (gameplay::PlayUI* hud = PlayUI.Get()) hud->SetMaxBall(maxBall);
}

void PlayController::GameOver() {
  // Only the first call, or the one that ends the revival offer, goes on; a stray later call would pay
  // the run and count the loss again.
  if (_lost) return;
  HideBanner();
  log::Info("FailLevel.................................." + std::to_string(Data().CurrentLevel + 1LL));
  // Copied before the flag can change below, so the call that makes the offer and the later one
  // that ends it take different paths.
  const bool offered = _secondChance;
  GameStatus = Game_Status::GAMEOVER;

  record::DataGame& data = Data();
  const gameplay::PlayUI* hud = PlayUI.Get();
  const int32_t score = hud ? hud->Score : 0;
  // The offer comes once per run, needs a score above 0 and is withheld until the player has lost
  // a run before. It returns with _lost still false, so the next GameOver call can finish the
  // loss.
  if (!offered && data.FirstDie && score > 0) {
    _secondChance = true;
    PauseGame();
    if (const PlayDialogs* dialogs = Dialogs()) dialogs->ShowSecondChance();
    return;
  }
  _lost = true;
  if (!data.FirstDie) {
    data.FirstDie = true;
    Tutorial = true;
  }
  PauseGame();
  // Closed by hand rather than through SetGameStatus, because no panel follows; the menu opens
  // only in ContinueGameOver.
  if (base::GameState* open = _currentGameState.Get()) open->Close();
  _currentGameState.Reset();

  if (const PlayDialogs* dialogs = Dialogs()) dialogs->ShowGameOver();
  if (SurvivalMode) {
    LogEvent("lose_game_survival", "score", (float)score);
    // Survival losses stay out of NumLose, which counts level losses since the last win.
    return;
  }
  data.NumLose = Mathf::AddSaturated(data.NumLose, 1);
  LogEvent("lose_game", "time_play", _timePlay);
  // Highest threshold first, so one event at most is logged: 17 losses in a row give lose_game_15,
  // and fewer than 10 give none.
  if (data.NumLose >= 25)
    LogEvent("lose_game_25");
  else if (data.NumLose >= 20)
    LogEvent("lose_game_20");
  else if (data.NumLose >= 15)
    LogEvent("lose_game_15");
  else if (data.NumLose >= 10)
    LogEvent("lose_game_10");
}

void PlayController::SecondChance() {
  GameStatus = Game_Status::PLAYING;
  // Set before the balls move again, since the one that hit the cannon may still be touching it.
  // _secondChance stays true, so the next hit ends the run.
  if (combat::Canon* canon = Canon.Get()) canon->TimeImmortal = 3.f;
  ResumeGame();
}

void PlayController::NextLevel() {
  // The level is won once: a second clear report in the same frame (or after a loss) is ignored.
  if (GameStatus != Game_Status::PLAYING) return;
  GameStatus = Game_Status::WAIT;
  if (gameplay::PlayUI* hud = PlayUI.Get()) hud->SetPercent(100);
  StartRoutine(WinSequence());
  // The record advances only after WinSequence's wait, so CurrentLevelIndex still names the level
  // just won. Index 3 is level 4, and + 2 sends 5, the level that comes next.
  if (services::QVRandel* stats = services::QVRandel::Instance())
    stats->qvrandelSdk.Call("updateLevel", (int32_t)(CurrentLevelIndex() + 2));
}

routine::Routine PlayController::WinSequence() {
  HideBanner();
  log::Info("FinishLevel.................................." + std::to_string(Data().CurrentLevel));
  // The status stays WAIT during this pause, longer after a boss, so further NextLevel calls are
  // ignored until the rest of the sequence runs.
  co_await routine::Wait(BossFighting ? 4.f : 1.5f);

  GameStatus = Game_Status::GAMEOVER;
  if (presentation::AudioController* audio = Audio()) audio->PlayOneShot(DATA_RESOURCES::AUDIO::REWARD);
  LogEvent("win_game", "time_play", _timePlay);
  record::DataGame& data = Data();
  // The cases are level indexes, one below the number in the event name. This has to come before
  // CurrentLevel moves on.
  switch (data.CurrentLevel) {
    case 0:
      LogEvent("win_game_level_1");
      break;
    case 2:
      LogEvent("win_game_level_3");
      break;
    case 4:
      LogEvent("win_game_level_5");
      break;
    case 9:
      LogEvent("win_game_level_10");
      break;
    default:
      break;
  }
  data.HighPercent = 0;
  data.NumLose = 0;
  // Built on the held index, so a win also repairs a record outside the range: −3 was played as
  // index 0 and becomes 1.
  data.CurrentLevel = CurrentLevelIndex() + 1;

  if (const PlayDialogs* dialogs = Dialogs()) dialogs->ShowLevelClear();
  if (combat::Canon* canon = Canon.Get()) canon->Reset();
  if (gameplay::FrameGame* frame = FrameGame.Get()) frame->ReSet();
}

void PlayController::ContinueGameOver() {
  // The spawners stop first, so no new ball enters a field that is being emptied.
  if (gameplay::BallsManager* wave = BallsManager.Get()) wave->StopAllRoutines();
  if (gameplay::EndlessSpawnBall* spawner = EndlessSpawnBall.Get()) spawner->StopAllRoutines();
  gameplay::FrameGame* frame = FrameGame.Get();
  if (frame) {
    // All balls are paused in a pass of their own, so none is still moving while the others are
    // destroyed.
    for (const auto& ball : frame->Balls)
      if (ball) ball->Pause();
    for (const auto& ball : frame->Balls)
      if (ball) ball->DestroyBall();
  }
  SetBackground(Random::Range(0, (int)BackgroundPrefabs.size()));
  if (frame) {
    // Emptied only after both loops, which walk this list.
    frame->Balls.clear();
    frame->ReSet();
  }
  SetGameStatus(Game_Status::START);
  // Comes after START, because CheckAvaiableCanon may have replaced the cannon there; the reset
  // then reaches the one now in use.
  if (combat::Canon* canon = Canon.Get()) canon->Reset();
}

void PlayController::PauseGame() {
  if (gameplay::FrameGame* frame = FrameGame.Get())
    for (const auto& ball : frame->Balls)
      if (ball) ball->Pause();
}

void PlayController::ResumeGame() {
  if (gameplay::FrameGame* frame = FrameGame.Get())
    for (const auto& ball : frame->Balls)
      if (ball) ball->Resume();
}

void PlayController::SetBackground(int32_t id) {
  if (!BackgroundPrefabs.empty())
    id = ClampIndex(id, BackgroundPrefabs.size(), "PlayController.SetBackground", "background");
  // Stored before CheckSpriteBullet runs at the end, which chooses the bullet family from it.
  _backgroundId = id;
  const PlayMenu* menu = Menu();
  if (menu && MenuUI)
    if (platform::ui::Text* text = menu->TextSwipeToPlay(*MenuUI.Get()))
      text->Color = core::Color(0.313f, 0.313f, 0.313f, 1.f);
  if (gameplay::PlayUI* hud = PlayUI.Get())
    if (platform::ui::Text* text = hud->TextScore.Get())
      text->Color = id == 3 ? core::Color(0.43529412f, 0.43529412f, 0.43529412f, 1.f) : core::Color::White();

  if (core::Node* old = Background.Get()) core::Destroy(old);
  // Cleared at once, so the handle stays empty if no new copy is made.
  Background.Reset();
  if (BackgroundPrefabs.empty()) {
    log::Once(log::Level::Error, "PlayController.SetBackground.none",
              "PlayController: no background templates");
  } else if (core::Node* copy = BackgroundPrefabs[(size_t)id].Instantiate(BackgroundParent.Get())) {
    copy->SetLocalPosition({0.f, 0.f, 0.f});
    copy->SetLocalScale({1.3f, 1.3f, 1.3f});
    Background = copy;
  }
  if (platform::render::Camera* camera = platform::render::Camera::Main())
    camera->GetNode()->SetPosition({0.f, 0.f, -10.f});
  // The bullet family depends on the background, so each change of background picks the bullet
  // again. SetCanon does the same for the cannon.
  CheckSpriteBullet();
}

void PlayController::SetCanon(int32_t id) {
  if (CanonPrefabs.empty()) {
    log::Once(log::Level::Error, "PlayController.SetCanon.none", "PlayController: no cannon templates");
    return;
  }
  id = ClampIndex(id, CanonPrefabs.size(), "PlayController.SetCanon", "cannon");
  // The held id is what gets recorded: with ten templates, a request for 12 is stored as 9.
  Data().CurrenCanon = id;
  if (combat::Canon* old = Canon.Get()) core::Destroy(old->GetNode());
  // While this is empty, CurrentCanonId falls back to the record, which already names the new
  // cannon, so the id stays right even if no copy is made.
  Canon.Reset();
  core::Node* copy = CanonPrefabs[(size_t)id].Instantiate(CanonParent.Get());
  if (copy) {
    // The copy starts 3 units up and the tween drops it to 0 with a bounce.
    copy->SetLocalPosition({0.f, 3.f, copy->LocalPosition().z});
    Canon = copy->GetComponent<combat::Canon>();
    tween::LocalMoveY(copy, 0.f, 0.5f).SetEase(tween::Ease::OutBounce).SetDelay(0.05f);
  }
  CheckSpriteBullet();
}

void PlayController::CheckSpriteBullet() {
  const bool second = _backgroundId == 1 || _backgroundId == 5 || _backgroundId == 6;
  int32_t pick = second ? Random::Range(1, 5) : Random::Range(0, 3);
  // Cannons 7, 8 and 9 have a fixed picture per family and override the random pick: cannon 8
  // takes picture 8 on background 5 and picture 7 on background 2.
  switch (CurrentCanonId()) {
    case 7:
      pick = second ? 6 : 5;
      break;
    case 8:
      pick = second ? 8 : 7;
      break;
    case 9:
      pick = second ? 10 : 9;
      break;
    default:
      break;
  }
  // When the list is too short, the previous bullet picture stays in place.
  if ((size_t)pick < BulletSprites.size()) {
    BulletSprite = BulletSprites[(size_t)pick];
  } else {
    log::Once(log::Level::Error, "PlayController.CheckSpriteBullet",
              "PlayController: no bullet picture " + std::to_string(pick));
  }
}

void PlayController::CheckAvaiableCanon() {
  const int32_t id = CurrentCanonId();
  const auto& statuses = Data().CannonStatuses;
  // An id without a status entry cannot be checked for ownership or tries, so it falls back to
  // cannon 0. SetCanon also writes that choice to the record.
  if (id < 0 || (size_t)id >= statuses.size()) {
    SetCanon(0);
    return;
  }
  const record::CannonStatus& status = statuses[(size_t)id];
  if (!status.IsOpen && status.NumTry <= 0) SetCanon(0);
}

bool PlayController::DailyRewardAvailable() const {
  const int64_t last = Data().DailyRewardLastTime;
  if (last == 0) return true;
  // Calendar days are compared, not 24 hours: a reward taken at 23:50 is followed by the next one
  // at midnight, ten minutes later.
  return platform::time::DateTime(last).Date() != platform::time::DateTime::Today();
}

void PlayController::CheckOfflineEarn() {
  // Keeps the dialogs from opening over a run in progress.
  if (GameStatus == Game_Status::PLAYING) return;
  record::DataGame& data = Data();
  const PlayDialogs* dialogs = Dialogs();
  const int64_t now = platform::time::LocalClock::NowTicks();
  // A stamp outside the calendar (an edited record) is measured from the calendar's nearest end.
  const int64_t last = std::clamp<int64_t>(data.LastOnlineTime, 0, platform::time::MaxTicks);
  // A stamp of 0 means no earlier visit; without that test the gap would count from the calendar's
  // start. The limit is ten minutes and strict: 600 seconds show nothing, 601 do. A stamp in the
  // future gives a negative gap and no dialog.
  if (data.LastOnlineTime != 0 && now - last > 600 * platform::time::TicksPerSecond)
    if (dialogs) dialogs->ShowIdleEarn();
  if (DailyRewardAvailable()) {
    // The cycle count is read before ResetDailyReward touches the record, and the menu's missions
    // are updated after it, so they work from the reset state.
    if (dialogs) dialogs->ShowDailyReward(data.DailyRewardCycleCount);
    data.ResetDailyReward();
    const PlayMenu* menu = Menu();
    if (menu && MenuUI) menu->UpdateMission(*MenuUI.Get());
  }
}

void PlayController::SavePlayData() {
  record::Preference::Instance().SaveData();
}

void PlayController::StartTurn() {
  if (const LuckyWheel* wheel = base::Provided<LuckyWheel>::Get()) {
    wheel->StartTurn();
    return;
  }
  log::Once(log::Level::Error, "PlayController.StartTurn",
            "PlayController.StartTurn: there is no lucky wheel");
}

}  // namespace kelvorin::gameplay
