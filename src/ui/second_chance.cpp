/*
 * Relays a video's answers: a completion restores the time scale even when no dialog can be found,
 * then passes the finish text on unjudged, while an error goes to the shared error path.
 */
#include "ui/second_chance.hpp"

#include "base/shared_controllers.hpp"
#include "platform/time/game_time.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_second_chance.hpp"
#include "ui/reward_video.hpp"

namespace kelvorin::ui {

void SecondChance::rewardAdShowComplete(const std::string& Finish) {
  platform::time::Time::SetTimeScale(1.f);
  if (DialogManager* dialogs = base::SharedControllers::DialogManager.Get())
    if (DialogSecondChance* dialog = dialogs->DialogSecondChance()) dialog->showRewardAdSuccess(Finish);
}

void SecondChance::rewardAdShowError(const std::string& Error) {
  RewardVideoError(Error);
}

}  // namespace kelvorin::ui
