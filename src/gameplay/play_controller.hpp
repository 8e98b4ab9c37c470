#pragma once

#include <cstdint>
#include <vector>

#include "base/stage_controller.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/core/templates.hpp"
#include "platform/render/sprite.hpp"
#include "platform/routine/routine.hpp"
#include "record/data_game.hpp"

namespace kelvorin::base {
class GameState;
}
namespace kelvorin::combat {
class Canon;
}
namespace kelvorin::presentation {
class EffectController;
}
namespace kelvorin::ui {
class MenuUI;
}

namespace kelvorin::gameplay {

class FrameGame;
class BallsManager;
class EndlessSpawnBall;
class PlayUI;

/// The play stage's controller and the referee of a run: it holds the play status every moving part
/// consults, starts level and survival runs, ends them by level clear, loss or revival, picks the
/// background, cannon, bullet and ball pictures, and keeps exactly one of the two play panels open.
class PlayController : public base::StageController {
 public:
  enum class Game_Status : int32_t {
    PLAYING = 0,
    PAUSE = 1,
    START = 2,
    GAMEOVER = 3,
    WAIT = 4,
  };
  /// "PLAYING", "PAUSE", "START", "GAMEOVER" or "WAIT".
  static const char* Game_StatusName(Game_Status status);

  // Scene-editor fields (set by the play stage's builder).
  platform::core::Handle<gameplay::FrameGame> FrameGame;
  platform::core::Handle<gameplay::BallsManager> BallsManager;
  platform::core::Handle<gameplay::EndlessSpawnBall> EndlessSpawnBall;
  platform::core::Handle<platform::core::Node> CanonParent;
  platform::core::Handle<platform::core::Node> BackgroundParent;
  platform::core::Handle<platform::core::Node> Shield;
  /// The current background copy.
  platform::core::Handle<platform::core::Node> Background;
  /// The current cannon copy.
  platform::core::Handle<combat::Canon> Canon;
  platform::core::Handle<presentation::EffectController> EffectController;
  platform::core::Handle<gameplay::PlayUI> PlayUI;
  platform::core::Handle<ui::MenuUI> MenuUI;

 private:
  platform::core::Handle<base::GameState> _currentGameState;

 public:
  /// PLAYING until the stage opens.
  Game_Status GameStatus = Game_Status::PLAYING;

 private:
  bool _secondChance = false;
  /// The ordinary game-over path has run in this run (a later GameOver call is ignored).
  bool _lost = false;

 public:
  /// Coins picked up in this run; paid out only by the game-over dialog of a lost run.
  int32_t CurrentCoin = 0;
  /// One cannon template per cannon id 0 to 9.
  std::vector<platform::core::Template> CanonPrefabs;
  /// Index 3 takes a grey score text; 1, 5 and 6 go with the second bullet-picture family.
  std::vector<platform::core::Template> BackgroundPrefabs;
  std::vector<platform::core::Template> BossPrefabs;
  /// At least 11 bullet pictures.
  std::vector<const platform::render::Sprite*> BulletSprites;
  /// This run's ball picture, read by every ball.
  const platform::render::Sprite* BallSprite = nullptr;
  /// The current bullet picture, read by the cannon.
  const platform::render::Sprite* BulletSprite = nullptr;
  bool BossFighting = false;

 private:
  float _timePlay = 0.f;

 public:
  /// Show the upgrade tutorial the next time the menu opens.
  bool Tutorial = false;
  bool SurvivalMode = false;

 private:
  int32_t _backgroundId = 0;

 public:
  /// Top-of-screen elements lowered below a screen cut-out.
  std::vector<platform::core::Handle<platform::core::Node>> MenuTopNeedToMove;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void OnStageOpen() override;
  void OnStageClose() override;

  /// Only PLAYING and START are passed here; the other statuses are set by the run's end paths.
  void SetGameStatus(Game_Status status);
  void StartGame();
  void SetLevelStat(int32_t maxBall);
  /// The wave is cleared or the boss is dead: WAIT, then the win sequence.
  void NextLevel();
  /// The cannon was hit, or the revival offer ran out.
  void GameOver();
  /// The revival video was watched.
  void SecondChance();
  /// The game-over dialog was closed: clear the field and go back to the menu.
  void ContinueGameOver();
  void PauseGame();
  void ResumeGame();
  /// An id outside the background templates is taken to the nearest one (logged once).
  void SetBackground(int32_t id);
  /// An id outside the cannon templates is taken to the nearest one (logged once).
  void SetCanon(int32_t id);
  void CheckSpriteBullet();
  void CheckAvaiableCanon();
  void CheckOfflineEarn();
  bool DailyRewardAvailable() const;
  void SavePlayData();
  /// Spins the lucky wheel (after its video).
  void StartTurn();

  /// The highest level index the formulas are fed; a record beyond it plays this level.
  static constexpr int32_t MaxLevelIndex = record::DataGame::MaxLevelIndex;
  /// The record's CurrentLevel held within [0, MaxLevelIndex] (a value outside is logged once).
  static int32_t CurrentLevelIndex();

  /// Seconds spent in PLAYING during this run.
  float TimePlay() const { return _timePlay; }
  int32_t BackgroundId() const { return _backgroundId; }
  /// Whether the revival offer of this run has been made.
  bool SecondChanceOffered() const { return _secondChance; }
  base::GameState* CurrentGameState() const { return _currentGameState.Get(); }

 private:
  platform::routine::Routine WinSequence();
  /// The current cannon's id: the copy's, or the record's before a copy exists.
  int32_t CurrentCanonId() const;
  void RegisterProviders();
  static void UnregisterProviders();
};

}  // namespace kelvorin::gameplay
