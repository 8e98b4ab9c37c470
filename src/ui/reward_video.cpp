/*
 * Turns a rewarded video's text answers into outcomes: an error is logged and hinted if a hint
 * manager exists, and only the exact text "true" counts as watched.
 */
#include "ui/reward_video.hpp"

#include "platform/log/log.hpp"
#include "ui/hint_manager.hpp"

namespace kelvorin::ui {

void RewardVideoError(const std::string& Error) {
  platform::log::Error("**********no  ads***********" + Error);
  if (HintManager* hints = HintManager::Ins.Get()) hints->ShowHint(static_cast<const char*>(nullptr));
}

bool RewardVideoFinished(const std::string& Finish) {
  if (Finish == "true") return true;
  platform::log::Error("未成功播放完视频");
  return false;
}

}  // namespace kelvorin::ui
