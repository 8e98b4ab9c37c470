#pragma once

#include <string>

#include "base/base_controller.hpp"
#include "base/shared_controllers.hpp"
#include "platform/core/object.hpp"

namespace kelvorin::app {

class ScreenManager;

/// The application root: one persistent node whose children carry the shared controllers, reached by
/// everyone through the static slots (base::SharedControllers) filled at its creation step. It fixes the
/// frame rate, keeps the screen awake, and stamps and saves the record when the application is paused,
/// resumed or quits.
class GameController : public base::BaseController, public base::SharedControllers {
 public:
  static constexpr float SCREEN_GRAPHIC_WIDTH = 720.f;
  static constexpr float SCREEN_GRAPHIC_HEIGHT = 1280.f;

  /// SCREEN_GRAPHIC_HEIGHT over the screen height in pixels, as measured at creation.
  float CanvasScale = 1.f;
  float HexaScale = 1.f;

  /// The application's package id, which the store page ends with (set by the content at start-up).
  static std::string PackageIdentifier;

  /// The root, looked up by type the first time (and again once the cached one is gone); nullptr while
  /// none is loaded.
  static app::GameController* Instance();
  /// The store page of this game: the configured store address prefix followed by the package id.
  static std::string LinkGame();

  void OnCreate() override;
  void OnStart() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static platform::core::Handle<app::GameController> _instance;
};

}  // namespace kelvorin::app
