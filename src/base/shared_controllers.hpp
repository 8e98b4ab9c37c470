#pragma once

#include "platform/core/object.hpp"

namespace kelvorin::app {
class ScreenManager;
}
namespace kelvorin::presentation {
class AudioController;
}
namespace kelvorin::services {
class AdsController;
class AnalyticsController;
}  // namespace kelvorin::services
namespace kelvorin::ui {
class DialogManager;
}

namespace kelvorin::base {

/// The controllers on the application root's children that everyone reaches, filled at the root's
/// creation step. The root (app::GameController) derives from this, so above the base they read as
/// GameController::AudioController and so on. A folder uses the slots of its own level and below; a slot
/// whose type sits higher stays opaque to it (its calls go through an interface of its own level).
struct SharedControllers {
  static platform::core::Handle<ui::DialogManager> DialogManager;
  static platform::core::Handle<app::ScreenManager> ScreenManager;
  static platform::core::Handle<presentation::AudioController> AudioController;
  static platform::core::Handle<services::AdsController> AdsController;
  static platform::core::Handle<services::AnalyticsController> AnalyticsController;
};

}  // namespace kelvorin::base
