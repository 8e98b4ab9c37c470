/*
 * Drives the panel shown during a run, in two modes chosen by the controller's SurvivalMode. In a
 * level run, SetLevel and SetMaxBall reset the display, then UpdateProgress or UpdateProgress2
 * moves the bar and the percentage. In a survival run, AddScore accumulates points instead. Both
 * modes write the same Score field and TextScore label, so a percentage call during a survival run
 * would overwrite the points. The coin label follows the saved balance on its own, every frame.
 */
#include "gameplay/play_ui.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "gameplay/play_controller.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "presentation/floating_text_area.hpp"
#include "record/format_util.hpp"
#include "record/preference.hpp"
#include "services/android_helper.hpp"

namespace kelvorin::gameplay {

namespace core = platform::core;
namespace tween = platform::tween;
using platform::core::Node;
using platform::core::Vec3;
using record::FormatUtil;

namespace {

// Returns a reference into the shared preference record, so assignments through it change the
// game's data directly.
record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

/// The parent node of a text: the badge that shows or hides it as a whole.
Node* BadgeOf(const core::Handle<platform::ui::Text>& text) {
  platform::ui::Text* label = text.Get();
  return label ? label->GetNode()->Parent() : nullptr;
}

void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

void PlayUI::OnStart() {
  base::GameState::OnStart();
  // Floating texts keep below the top strip, lowered with it below a screen cut-out.
  float stripDrop = 0.f;
  // The value is both the flag and the distance: 0 means no adjustment, and any other value is
  // subtracted from the y of each listed element.
  if (services::AndroidHelper::isScreenFlowSea != 0) {
    services::AndroidHelper* helper = services::AndroidHelper::Ins.Get();
    if (helper && helper->GetFlowSea) {
      platform::log::Error("刘海!=0,设置ui位置");
      float drop = (float)services::AndroidHelper::isScreenFlowSea;
      stripDrop = drop;
      for (const auto& handle : PlayTopNeedToMove)
        if (Node* node = handle.Get()) {
          Vec3 p = node->LocalPosition();
          node->SetLocalPosition({p.x, p.y - drop, p.z});
        }
    }
  }
  // Includes the drop applied above, so the floating texts stay under the strip where it now sits:
  // a strip 120 high lowered by 40 gives an inset of 160.
  if (platform::ui::RectTransform* top = Top.Get())
    presentation::FloatingTextArea::TopInset = top->SizeDelta().y + stripDrop;
  DeactivateUnlessOpen();
}

// Closed until a run opens it: only the open panel's texts are on the screen (and in scenarios' reach).
void PlayUI::DeactivateUnlessOpen() {
  gameplay::PlayController* play = PlayController();
  // A run may already have opened this panel before OnStart runs; deactivating it then would hide
  // the panel in use.
  if (!play || play->CurrentGameState() != this) GetNode()->SetActive(false);
}

void PlayUI::OnUpdate() {
  platform::ui::Text* coin = TextCoin.Get();
  if (!coin) return;
  const int64_t coins = Data().Coin;
  // _labelMade covers the first frame: _labelCoins starts at 0, so a balance of 0 would otherwise
  // look unchanged and leave the label empty.
  if (!_labelMade || coins != _labelCoins) {
    _coinLabel = FormatUtil::FormatMoney(coins);
    _labelCoins = coins;
    _labelMade = true;
  }
  coin->SetText(_coinLabel);
}

void PlayUI::Open() {
  base::GameState::Open();
  gameplay::PlayController* play = PlayController();
  // Without a controller this counts as a level run.
  ShowBadges(play && play->SurvivalMode);
}

void PlayUI::ShowBadges(bool survival) {
  SetActive(BadgeOf(TextCurrentLevel), !survival);
  if (platform::ui::Slider* progress = Progress.Get()) progress->GetNode()->SetActive(!survival);
  SetActive(BadgeOf(TextHighScore), survival);
}

void PlayUI::SetLevel(int32_t level) {
  gameplay::PlayController* play = PlayController();
  if (play && play->SurvivalMode) {
    Score = 0;
    // Adding nothing still writes both labels, so the old score is replaced by 0 and the best
    // score appears. The early return leaves the saved CurrentLevel untouched.
    AddScore(0);
    SetActive(BadgeOf(TextCurrentLevel), false);
    return;
  }
  Data().CurrentLevel = level;
  // Levels are stored from 0 and shown from 1: level 4 reads "Lv 5", with 6 as the next. The sum
  // is made in 64 bits so the largest level cannot overflow.
  SetNumber(TextCurrentLevel.Get(), (int64_t)level + 1, "Lv ", "");
  SetNumber(TextNextLevel.Get(), (int64_t)level + 2, "", "");
  // A slide still running would write its own value over the 0 set next.
  _progressTween.Kill();
  if (platform::ui::Slider* progress = Progress.Get()) progress->SetValue(0.f);
  SetPercent(0);
  SetActive(BadgeOf(TextCurrentLevel), true);
}

void PlayUI::SetMaxBall(int32_t maxBall) {
  _numberOfBallToSpawn = maxBall;
  SetPercent(0);
  AnimateProgress(0.f);
}

void PlayUI::UpdateProgress(int32_t ball) {
  int32_t n = _numberOfBallToSpawn;
  // Until SetMaxBall has given a target there is nothing to divide by, so bar and percentage stay
  // as they are.
  if (n == 0) return;
  // The index counts from 0, hence the + 1: ball 4 of 20 moves the bar to 25. The last ball, 19,
  // moves it to 100 while the text below stops at 99.
  AnimateProgress((float)(ball + 1) * 100.f / (float)n);
  // In 64 bits: a huge ball index must not wrap the percentage around.
  int64_t percent = ((int64_t)ball * 100 + 100) / n;
  SetPercent((int32_t)std::clamp<int64_t>(percent, INT32_MIN, 99));
}

void PlayUI::UpdateProgress2(float value) {
  AnimateProgress(value);
  SetPercent(core::Mathf::SaturateToInt(value));
}

void PlayUI::SetPercent(int32_t score) {
  // Only the upper end is capped; a negative value is shown and stored as it is.
  score = std::min(score, 100);
  SetNumber(TextScore.Get(), score, "", "%");
  Score = score;
}

void PlayUI::AddScore(int32_t score) {
  // The sum is made in 64 bits and clamped, so a score near the int32 limit stays there instead of
  // wrapping to a negative number.
  Score = (int32_t)std::clamp<int64_t>((int64_t)Score + score, INT32_MIN, INT32_MAX);
  if (platform::ui::Text* text = TextScore.Get()) text->SetText(FormatUtil::FormatMoneyDetail(Score));
  record::DataGame& data = Data();
  data.HighScore = std::max(data.HighScore, Score);
  if (platform::ui::Text* best = TextHighScore.Get())
    best->SetText(FormatUtil::FormatHighScore(data.HighScore));
}

void PlayUI::AnimateProgress(float value) {
  platform::ui::Slider* progress = Progress.Get();
  if (!progress) return;
  // Stops the previous slide so that two do not write the slider at once. The new one starts from
  // the value the getter reads, so the bar moves on from where it was.
  _progressTween.Kill();
  _progressTween = tween::To([progress] { return progress->Value(); },
                             [progress](float v) { progress->SetValue(v); }, value, 0.3f)
                       .SetTarget(*progress);
}

}  // namespace kelvorin::gameplay
