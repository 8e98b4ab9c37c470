/*
 * Shows the result of a lost run, raises the stored best and pays the run's coins once, either
 * plainly through Continue or doubled after a finished video. Show adds the loss bonus to the play
 * controller's CurrentCoin, and both payouts read the amount back from there. Whichever payout
 * comes first sets _paid, which turns the other into a no-op.
 */
#include "ui/dialog_game_over.hpp"

#include <algorithm>
#include <memory>

#include "base/shared_controllers.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_ui.hpp"
#include "platform/log/log.hpp"
#include "record/format_util.hpp"
#include "record/preference.hpp"
#include "services/ads_manager.hpp"
#include "ui/hint_manager.hpp"
#include "ui/menu_ui.hpp"
#include "ui/reward_video.hpp"

namespace kelvorin::ui {

namespace core = platform::core;
using record::FormatUtil;

core::Handle<DialogGameOver> DialogGameOver::Ins;

namespace {}  // namespace

// The callback keeps no pointer to the dialog; it looks it up through Ins when the answer arrives
// and drops the answer if the handle is empty.
void DialogGameOver::DoubleRewardForLevel::rewardAdShowComplete(const std::string& Finish) {
  if (DialogGameOver* dialog = Ins.Get()) dialog->showRewardAdSuccess(Finish);
}

void DialogGameOver::DoubleRewardForLevel::rewardAdShowError(const std::string& Error) {
  RewardVideoError(Error);
}

void DialogGameOver::OnCreate() {
  Popup::OnCreate();
  Ins = this;
}

void DialogGameOver::OnStart() {
  Popup::OnStart();
  base::BindClick(ButtonContinue, this, &DialogGameOver::Continue);
  base::BindClick(ButtonX2Coin, this, &DialogGameOver::WatchX2);
}

void DialogGameOver::OnEnable() {
  if (services::AdsManager* ads = services::AdsManager::Ins.Get()) ads->HideBannerAd();
}

void DialogGameOver::Show() {
  Popup::Show();
  // The flag starts out true, so neither payout works until a showing clears it here.
  _paid = false;
  gameplay::PlayController* play = Play();
  if (!play) return;
  gameplay::PlayUI* hud = play->PlayUI.Get();
  int32_t score = hud ? hud->Score : 0;
  record::DataGame& data = record::Preference::Instance().DataGame;
  if (play->SurvivalMode) {
    if (TextScore) TextScore->SetText(FormatUtil::FormatMoneyDetail(score));
    // The best is raised before its label is written, so a new record shows up at once.
    data.HighScore = std::max(score, data.HighScore);
    if (TextHightScore) TextHightScore->SetText(FormatUtil::FormatMoneyDetail(data.HighScore));
    platform::log::Info("GameController.ScreenManager.PlayController.CurrentCoin" +
                        std::to_string(play->CurrentCoin));
  } else {
    // The loss bonus: 2 on the first level, 4 on the second...
    int64_t bonus = (int64_t)data.CurrentLevel * 2 + 2;
    // Summed in 64 bits and clamped, so the total cannot wrap. Level index 3 adds 3 * 2 + 2 = 8.
    play->CurrentCoin =
        (int32_t)std::clamp<int64_t>((int64_t)play->CurrentCoin + bonus, INT32_MIN, INT32_MAX);
    if (TextScore) TextScore->SetText(std::to_string(score) + "%");
    data.HighPercent = std::max(score, data.HighPercent);
    if (TextHightScore) TextHightScore->SetText(std::to_string(data.HighPercent) + "%");
  }
  if (TextCoin) TextCoin->SetText(FormatUtil::FormatMoneyDetail(play->CurrentCoin));
}

void DialogGameOver::Continue() {
  if (_paid) return;
  // Set before the play controller is looked up: without one the dialog still closes and nothing
  // is paid.
  _paid = true;
  Hide();
  gameplay::PlayController* play = Play();
  if (!play) return;
  play->ContinueGameOver();
  PayCoins(play->CurrentCoin);
  if (record::Preference::Instance().DataGame.CurrentLevel > 1)
    if (services::AdsManager* ads = services::AdsManager::Ins.Get()) ads->ShowInterPageAd();
}

// Leaves _paid alone, so Continue can still pay while the video is pending.
void DialogGameOver::WatchX2() {
  RequestRewardVideo<DoubleRewardForLevel>(*this);
}

void DialogGameOver::showRewardAdSuccess(const std::string& Finish) {
  // An unfinished video returns before the flag is set, so the plain reward can still be taken.
  if (!RewardVideoFinished(Finish) || _paid) return;
  _paid = true;
  Hide();
  gameplay::PlayController* play = Play();
  if (!play) return;
  play->ContinueGameOver();
  // Widened before doubling, since 1,500,000,000 coins would give 3,000,000,000, beyond int32_t.
  PayCoins((int64_t)play->CurrentCoin * 2);
}

void DialogGameOver::rewardAdShowComplete(const std::string& Finish) {
  showRewardAdSuccess(Finish);
}

void DialogGameOver::rewardAdShowError(const std::string& Error) {
  RewardVideoError(Error);
}

}  // namespace kelvorin::ui
