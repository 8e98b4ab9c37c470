/*
 * Hands the video's finish text to the current wheel, or drops it when there is none; errors take
 * the shared path.
 */
#include "ui/start_turn_table.hpp"

#include "ui/reward_video.hpp"
#include "ui/turn_table.hpp"

namespace kelvorin::ui {

void StartTurnTable::rewardAdShowComplete(const std::string& Finish) {
  if (TurnTable* table = TurnTable::Instance.Get()) table->showRewardAdSuccess(Finish);
}

void StartTurnTable::rewardAdShowError(const std::string& Error) {
  RewardVideoError(Error);
}

}  // namespace kelvorin::ui
