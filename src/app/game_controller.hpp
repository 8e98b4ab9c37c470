#pragma once

#include <string>

#include "app/base_controller.hpp"
#include "platform/core/object.hpp"

namespace kelvorin::ui {
class DialogManager;
}
namespace kelvorin::presentation {
class AudioController;
}
namespace kelvorin::services {
class AdsController;
class AnalyticsController;
}  // namespace kelvorin::services

namespace kelvorin::app {

class ScreenManager;

/// The application root: one persistent node whose children carry the shared controllers, reached by
/// everyone through the static slots filled at its creation step. It fixes the frame rate, keeps the
/// screen awake, and stamps and saves the record when the application is paused, resumed or quits.
class GameController : public BaseController {
 public:
  static constexpr float SCREEN_GRAPHIC_WIDTH = 720.f;
  static constexpr float SCREEN_GRAPHIC_HEIGHT = 1280.f;

  static platform::core::Handle<ui::DialogManager> DialogManager;
  static platform::core::Handle<app::ScreenManager> ScreenManager;
  static platform::core::Handle<presentation::AudioController> AudioController;
  static platform::core::Handle<services::AdsController> AdsController;
  static platform::core::Handle<services::AnalyticsController> AnalyticsController;

  /// SCREEN_GRAPHIC_HEIGHT over the screen height in pixels, as measured at creation.
  float CanvasScale = 1.f;
  float HexaScale = 1.f;

  /// The application's package id, which the store page ends with (set by the content at start-up).
  static std::string PackageIdentifier;

  /// The root (BaseController::GameController).
  static app::GameController* Instance() { return BaseController::GameController(); }
  /// The store page of this game: the configured store address prefix followed by the package id.
  static std::string LinkGame();

  void OnCreate() override;
  void OnStart() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace kelvorin::app
