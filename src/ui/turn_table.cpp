/*
 * Runs one spin of the wheel from the button to the payout. OnClick asks for a video, whose answer
 * reaches showRewardAdSuccess and leads to StartTurn, by way of the play controller when there is
 * one. StartTurn draws the prize first and then turns the wheel to an angle that matches it;
 * FinshTurn pays and opens the prize window. IsPause is false from the draw until the counter
 * calls ResetCD, which keeps a second spin from starting in between.
 */
#include "ui/turn_table.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/provided.hpp"
#include "base/shared_controllers.hpp"
#include "gameplay/lucky_wheel.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"
#include "record/preference.hpp"
#include "services/qv_randel.hpp"
#include "ui/hint_manager.hpp"
#include "ui/menu_ui.hpp"
#include "ui/reward_video.hpp"
#include "ui/start_turn_table.hpp"
#include "ui/turn_cd.hpp"
#include "ui/turn_reward.hpp"

namespace kelvorin::ui {

namespace core = platform::core;
namespace tween = platform::tween;
namespace log = platform::log;
using platform::random::Random;

core::Handle<TurnTable> TurnTable::Instance;

namespace {

constexpr const char* kNoMoreDraws = "There are\nno more draws today";
constexpr const char* kNotWatched = "No Watched";

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

void ShowHint(const char* text) {
  if (HintManager* hints = HintManager::Ins.Get()) hints->ShowHint(text);
}

/// The play controller's way to the wheel.
class LuckyWheel final : public gameplay::LuckyWheel {
 public:
  void StartTurn() const override {
    if (TurnTable* table = TurnTable::Instance.Get()) {
      table->StartTurn();
      return;
    }
    log::Once(log::Level::Error, "TurnTable.None", "TurnTable: a spin was asked for without a wheel");
  }
};
// Declared before the registration below because objects in one source file are initialised in
// order, so it already exists when Provide receives it.
const LuckyWheel kLuckyWheel;
[[maybe_unused]] const bool kLuckyWheelProvided = base::Provided<gameplay::LuckyWheel>::Provide(kLuckyWheel);

}  // namespace

// Of the rolls 1 to 100, the six bands take 5, 15, 20, 20, 20 and 20. At or below LowBandMaxLevel
// the band is mirrored, so a roll of 3 picks sector 5 instead of sector 0.
int32_t TurnTable::PrizeFor(int32_t roll, int32_t currentLevel) {
  // The bands share the sectors: the lower band's odds run from the biggest prize down, the upper band's
  // from the smallest up.
  int band = roll <= 5 ? 0 : roll <= 20 ? 1 : roll <= 40 ? 2 : roll <= 60 ? 3 : roll <= 80 ? 4 : 5;
  if (currentLevel <= LowBandMaxLevel) band = 5 - band;
  return Sectors[(size_t)band].Prize;
}

// StartTurn passes a prize taken from this same table, so the fallback to the first sector serves
// only a value that is not listed.
const TurnTable::Sector& TurnTable::SectorOf(int32_t prize) {
  for (const Sector& sector : Sectors)
    if (sector.Prize == prize) return sector;
  return Sectors[0];
}

void TurnTable::OnStart() {
  Popup::OnStart();
  Instance = this;
  if (TurnCD* counter = turnCD.Get()) GoNum = counter->GoNum;
  base::BindClick(GoButton, this, &TurnTable::OnClick);
  core::Handle<TurnTable> self(this);
  if (platform::ui::Button* close = CloseButton.Get())
    close->OnClick.AddListener([self] {
      if (TurnTable* table = self.Get()) table->Hide();
    });
  // The wheel is part of the scene from its start on, closed until its button opens it.
  if (!_shown) GetNode()->SetActive(false);
}

void TurnTable::OnDestroy() {
  // Cleared only while it still points here, so destroying an old wheel does not unhook a newer
  // one.
  if (Instance == this) Instance.Reset();
}

void TurnTable::Show() {
  _shown = true;
  Popup::Show();
  if (TurnCD* counter = turnCD.Get()) GoNum = counter->GoNum;
  SetGoText();
}

void TurnTable::SetGoText() {
  SetNumber(GoTxt.Get(), GoNum, "GO(", "/30)");
}

void TurnTable::RefreshCount() {
  if (TurnCD* counter = turnCD.Get()) GoNum = counter->GoNum;
  // During a spin or its cooldown the label is left alone, as the countdown is written on the GO
  // label; ResetCD paints the new count afterwards.
  if (IsPause) SetGoText();
}

void TurnTable::SetInteractable(const core::Handle<platform::ui::Button>& button, bool interactable) {
  if (platform::ui::Button* b = button.Get()) b->SetInteractable(interactable);
}

void TurnTable::OnClick() {
  TurnCD* counter = turnCD.Get();
  // The limit is checked before the video is requested, so that nobody watches one for a spin the
  // limit would refuse.
  if (!counter || counter->IsGoLimit()) {
    ShowHint(kNoMoreDraws);
    return;
  }
  RequestRewardVideo<StartTurnTable>(*this);
}

void TurnTable::showRewardAdSuccess(const std::string& Finish) {
  if (Finish == "true") {
    if (gameplay::PlayController* play = Play())
      play->StartTurn();
    else
      StartTurn();
    if (services::QVRandel* stats = services::QVRandel::Instance())
      stats->qvrandelSdk.Call("updateLuckWheel");
    log::Error("成功播放完视频");
    return;
  }
  ShowHint(kNotWatched);
  // Finish is not "true" here, so the call serves only to write the log line and its result is not
  // needed.
  RewardVideoFinished(Finish);
}

void TurnTable::rewardAdShowComplete(const std::string& Finish) {
  showRewardAdSuccess(Finish);
  log::Error("rewardAdShowComplete=======================================");
}

void TurnTable::rewardAdShowError(const std::string& Error) {
  (void)Error;
  ShowHint(static_cast<const char*>(nullptr));
  log::Error("rewardAdShowError====================================");
}

void TurnTable::StartTurn() {
  TurnCD* counter = turnCD.Get();
  // Checked again although OnClick has looked at the limit: the video's answer comes later, and
  // the play controller can ask for a spin without a click.
  if (!IsPause || !counter || counter->IsGoLimit()) return;
  core::Node* wheel = TurnTableTran.Get();
  // Back to zero, so that each spin covers its full turns from the same start and the end angle
  // can be given as an absolute one.
  if (wheel) wheel->SetLocalEulerAngles({0.f, 0.f, 0.f});
  SetInteractable(GoButton, false);
  SetInteractable(CloseButton, false);

  RdNum = Random::Range(1, 101);
  const int32_t level = Data().CurrentLevel;
  RewardNum = PrizeFor(RdNum, level);
  const Sector& sector = SectorOf(RewardNum);
  TargetAngels = Random::Range(sector.From, sector.To);
  IsPause = false;
  log::Info("current lv:" + std::to_string((int64_t)level + 1) + " ; rdNum:" + std::to_string(RdNum));

  _spinning = true;
  // The tween may finish after the wheel is destroyed; the handle then yields null and the finish
  // does nothing.
  core::Handle<TurnTable> self(this);
  auto finish = [self] {
    if (TurnTable* table = self.Get()) {
      table->_spinning = false;
      table->StartRoutine(table->FinshTurn());
    }
  };
  // Without a wheel node there is nothing to turn, but the drawn prize is still paid at once.
  if (!wheel) {
    finish();
    return;
  }
  // Taking off whole turns leaves the final angle unchanged: with two turns, a target of 30 would
  // become 30 - 720 = -690, which is the same direction as 30. FastBeyond360 makes the tween run
  // through those turns instead of taking the short way.
  const float end = (float)(TargetAngels - 360 * FullTurns);
  _turn = tween::LocalRotate(wheel, {0.f, 0.f, end}, SpinTime, tween::RotateMode::FastBeyond360)
              .SetEase(tween::Ease::OutQuad)
              .OnComplete(finish);
}

platform::routine::Routine TurnTable::FinshTurn() {
  TurnReward* window = RewardWnd.Get();
  if (window && window->RewardTxt) window->RewardTxt->SetText("+" + std::to_string(RewardNum));
  record::DataGame& data = Data();
  // Paid before the window opens, so the coins do not depend on the confirmation; that only counts
  // the spin and starts the cooldown.
  data.Coin = platform::core::Mathf::AddSaturated(data.Coin, RewardNum);
  if (window) {
    window->Show();
  } else if (TurnCD* counter = turnCD.Get()) {
    // Without a prize window there is nothing to confirm: the spin counts at once.
    counter->EnterCD();
  }
  if (gameplay::PlayController* play = Play())
    if (MenuUI* menu = play->MenuUI.Get()) menu->UpgradePrice();
  // Nothing follows this wait, but a co_await is what makes the function a coroutine that can
  // return a Routine.
  co_await platform::routine::NextFrame();
}

// Called by the counter once the spin is counted. Only the close button comes back here; the GO
// button stays off until ResetCD.
void TurnTable::EnterCD() {
  if (TurnCD* counter = turnCD.Get()) GoNum = counter->GoNum;
  SetInteractable(CloseButton, true);
}

void TurnTable::ResetCD() {
  IsPause = true;
  if (TurnCD* counter = turnCD.Get()) GoNum = counter->GoNum;
  // The countdown set its own font size on the label, so the normal one is restored before the
  // count is written.
  if (platform::ui::Text* label = GoTxt.Get()) label->FontSize = GoFontSize;
  SetGoText();
  SetInteractable(GoButton, true);
}

// The order matters: with IsPause false the wheel is turning, cooling down or, if neither holds,
// waiting for its prize to be confirmed.
const char* TurnTable::StateName() const {
  if (IsPause) return "idle";
  if (_spinning) return "spinning";
  if (const TurnCD* counter = turnCD.Get(); counter && counter->IsCD) return "cooldown";
  return "prize";
}

}  // namespace kelvorin::ui
