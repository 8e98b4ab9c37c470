#pragma once

#include "base/stage_controller.hpp"
#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::app {

/// The loading screen of the first stage. Its sequence fills the progress bar in three steps, waits for
/// the device helper, measures the screen cut-out and opens the play stage.
class LoadController : public base::StageController {
 public:
  /// Filled image: 0.6, 0.9, then 1.
  platform::core::Handle<platform::ui::Image> Pmgressbar;
  /// "60%", "90%", "100%".
  platform::core::Handle<platform::ui::Text> ScheduleText;

  /// The cut-out height as the loading screen keeps it: results of 75 and more lose 35.
  static int CorrectCutOut(int measured) { return measured >= 75 ? measured - 35 : measured; }

  void OnStart() override;

 private:
  platform::routine::Routine StartGame();
  void ShowProgress(float fill, const char* text);
};

}  // namespace kelvorin::app
