#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/game_state.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::gameplay {

/// The in-play panel, open while a run is PLAYING. A level run shows "Lv n", the next level number, the
/// progress bar and its percentage; a survival run shows the score and the best score. The coin balance
/// is always shown.
class PlayUI : public base::GameState {
 public:
  // Scene-editor fields.
  /// "Lv " and the level number; its parent node is the level badge.
  platform::core::Handle<platform::ui::Text> TextCurrentLevel;
  platform::core::Handle<platform::ui::Text> TextNextLevel;
  /// The percentage in a level run, the score in a survival run.
  platform::core::Handle<platform::ui::Text> TextScore;
  /// The best survival score; its parent node is the best-score badge.
  platform::core::Handle<platform::ui::Text> TextHighScore;
  platform::core::Handle<platform::ui::Text> TextCoin;
  /// Level progress, 0 to 100.
  platform::core::Handle<platform::ui::Slider> Progress;

 private:
  /// The ball target of the level: the count that stands for 100 %.
  int32_t _numberOfBallToSpawn = 0;

 public:
  /// In a level run the percentage shown (0–100); in a survival run the run's score. The play controller
  /// reads it to decide whether a revival is offered.
  int32_t Score = 0;
  /// Top elements lowered below a screen cut-out.
  std::vector<platform::core::Handle<platform::core::Node>> PlayTopNeedToMove;

  /// The base's closed layout and the cut-out adjustment; the panel then stays inactive until opened.
  void OnStart() override;
  void OnUpdate() override;
  void Open() override;

  void SetLevel(int32_t level);
  void SetMaxBall(int32_t maxBall);
  /// After the destroyed ball of index `ball` of a level run; the percentage stays at 99 or below.
  void UpdateProgress(int32_t ball);
  /// The boss's share of health lost, 0 to 100.
  void UpdateProgress2(float value);
  /// Shows `score` (at most 100) followed by "%" and keeps it in Score.
  void SetPercent(int32_t score);
  /// Survival points: adds to Score and raises the record's HighScore with it.
  void AddScore(int32_t score);

  int32_t NumberOfBallToSpawn() const { return _numberOfBallToSpawn; }

 private:
  void DeactivateUnlessOpen();
  /// Shows the level badge and the progress bar in a level run, the best-score badge in a survival run.
  void ShowBadges(bool survival);
  /// Slides the progress bar to `value` over 0.3 s of game time.
  void AnimateProgress(float value);

  platform::tween::Tween _progressTween;
  /// The coin count the coin label was last written from, and its text, so that an unchanged count is not
  /// formatted again every frame.
  int64_t _labelCoins = 0;
  bool _labelMade = false;
  std::string _coinLabel;
};

}  // namespace kelvorin::gameplay
