#pragma once

#include "base/stage_controller.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::app {

/// The title stage ("Main"): one button that requests the play stage.
class MainController : public base::StageController {
 public:
  platform::core::Handle<platform::ui::Button> ButtonPlay;
  platform::core::Handle<platform::ui::RectTransform> LayoutRect;

  /// Requests the play stage.
  void Play();

  void OnStart() override;
};

}  // namespace kelvorin::app
