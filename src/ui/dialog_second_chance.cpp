/*
 * Runs the revival countdown and settles it one of two ways: game over when time runs out, or a
 * second chance after a finished video. Show arms the timer, OnUpdate drains it, and the video's
 * result comes back through Resurrection and the static Ins handle to showRewardAdSuccess. Both
 * outcomes test and set _end, so a showing cannot both end and revive the run.
 */
#include "ui/dialog_second_chance.hpp"

#include <cstdio>
#include <memory>

#include "base/shared_controllers.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/math/mathf.hpp"
#include "platform/time/game_time.hpp"
#include "record/preference.hpp"
#include "services/ads_manager.hpp"
#include "services/analytics_controller.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/reward_video.hpp"

namespace kelvorin::ui {

namespace core = platform::core;

core::Handle<DialogSecondChance> DialogSecondChance::Ins;

namespace {}  // namespace

void DialogSecondChance::Resurrection::rewardAdShowComplete(const std::string& Finish) {
  // The callback keeps no dialog pointer of its own; if the dialog is gone by the time the video
  // ends, the result is ignored.
  if (DialogSecondChance* dialog = Ins.Get()) dialog->showRewardAdSuccess(Finish);
}

void DialogSecondChance::Resurrection::rewardAdShowError(const std::string& Error) {
  RewardVideoError(Error);
}

void DialogSecondChance::OnCreate() {
  Popup::OnCreate();
  Ins = this;
}

void DialogSecondChance::OnStart() {
  Popup::OnStart();
  base::BindClick(ButtonSecondChance, this, &DialogSecondChance::SecondChance);
}

void DialogSecondChance::Show() {
  Popup::Show();
  _end = false;
  _time = CountdownSeconds;
}

void DialogSecondChance::OnUpdate() {
  if (_end) return;
  _time -= platform::time::Time::deltaTime();
  if (TextTime) {
    char digit[12];
    // The last step usually overshoots, for example 0.01 - 0.02 = -0.01, so negative time is shown
    // as 0.
    int32_t shown = core::Mathf::SaturateToInt(_time > 0.f ? _time : 0.f);
    int n = std::snprintf(digit, sizeof digit, "%d", shown);
    TextTime->SetText(std::string_view(digit, (size_t)n));
  }
  if (_time <= 0.f) {
    _time = 0.f;
    // Set before Hide and GameOver, so a video result arriving from here on is refused.
    _end = true;
    Hide();
    if (gameplay::PlayController* play = Play()) play->GameOver();
  }
}

void DialogSecondChance::SecondChance() {
  if (_end) return;
  RequestRewardVideo<Resurrection>(*this);
}

void DialogSecondChance::showRewardAdSuccess(const std::string& Finish) {
  if (!RewardVideoFinished(Finish)) return;
  // A video that ends after the countdown ran out revives nothing: the run is already over.
  if (_end) return;
  // Stops OnUpdate from calling GameOver after the revival.
  _end = true;
  Hide();
  gameplay::PlayController* play = Play();
  if (play) play->SecondChance();
  if (services::AnalyticsController* analytics = base::SharedControllers::AnalyticsController.Get())
    analytics->LogEvent("use_second_chance", "level",
                        (float)record::Preference::Instance().DataGame.CurrentLevel);
}

}  // namespace kelvorin::ui
