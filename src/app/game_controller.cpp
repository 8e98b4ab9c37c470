/*
 * Sets up the application root and keeps the saved record stamped with the time of last use.
 * Creation fills the shared controller slots from the node's children and loads the preferences;
 * start then keeps the screen on and marks the node persistent. Pause and quit both write through
 * the same preference singleton. Menus get the store link through a provider registered here, so
 * they need not know this class.
 */
#include "app/game_controller.hpp"

#include "app/screen_manager.hpp"
#include "base/provided.hpp"
#include "base/store_page.hpp"
#include "platform/app/application.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/time/local_clock.hpp"
#include "platform/ui/screen.hpp"
#include "presentation/audio_controller.hpp"
#include "record/preference.hpp"
#include "services/ads_controller.hpp"
#include "services/analytics_controller.hpp"
#include "services/config_values.hpp"
#include "ui/dialog_manager.hpp"

namespace kelvorin::app {

using platform::core::Handle;
using platform::core::Node;

std::string GameController::PackageIdentifier;

namespace {

/// The store page for the menus and dialogs below the root.
class StorePage final : public base::StorePage {
 public:
  std::string LinkGame() const override { return GameController::LinkGame(); }
};
const StorePage kStorePage;
// Registration runs during static initialization. kStorePage is defined just above because objects
// in one source file are initialized in order.
[[maybe_unused]] const bool kStorePageProvided = base::Provided<base::StorePage>::Provide(kStorePage);

}  // namespace
Handle<app::GameController> GameController::_instance;

app::GameController* GameController::Instance() {
  // A failed search leaves the handle empty, so the next call searches the scene again.
  if (!_instance) _instance = platform::core::Scene::Instance().FindObjectOfType<app::GameController>();
  return _instance.Get();
}

void GameController::OnCreate() {
  if (platform::app::Application* application = platform::app::Application::Current())
    application->SetTargetFrameRate(60);
  // A screen 2560 pixels high gives 1280 / 2560 = 0.5; the cast keeps the division in floating
  // point.
  CanvasScale = SCREEN_GRAPHIC_HEIGHT / (float)platform::ui::Screen::Height();
  Node* node = GetNode();
  DialogManager = node->GetComponentInChildren<ui::DialogManager>(true);
  ScreenManager = node->GetComponentInChildren<app::ScreenManager>(true);
  AudioController = node->GetComponentInChildren<presentation::AudioController>(true);
  AdsController = node->GetComponentInChildren<services::AdsController>(true);
  AnalyticsController = node->GetComponentInChildren<services::AnalyticsController>(true);
  // Loaded (and held in its ranges) before anything shows it.
  record::Preference::Instance();
}

void GameController::OnStart() {
  base::BaseController::OnStart();
  if (platform::app::Application* application = platform::app::Application::Current())
    application->SetScreenSleepAllowed(false);
  platform::core::Scene::Instance().MarkPersistent(GetNode());
}

void GameController::OnApplicationPause(bool paused) {
  record::Preference& preference = record::Preference::Instance();
  // Resuming also saves but leaves the stamp from the pause in place.
  if (paused) preference.DataGame.LastOnlineTime = platform::time::LocalClock::NowTicks();
  preference.SaveData();
}

void GameController::OnApplicationQuit() {
  record::Preference& preference = record::Preference::Instance();
  preference.DataGame.LastOnlineTime = platform::time::LocalClock::NowTicks();
  preference.SaveData();
}

std::string GameController::LinkGame() {
  platform::log::Error("评价");
  // Nothing is inserted between the parts, so the configured prefix must already end where the id
  // begins.
  return services::ConfigValues::Get().StoreAddressPrefix + PackageIdentifier;
}

}  // namespace kelvorin::app
