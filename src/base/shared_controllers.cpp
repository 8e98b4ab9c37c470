/*
 * Holds the storage for the shared controller handles; each is empty until something assigns it,
 * so a reader has to check it before use.
 */
#include "base/shared_controllers.hpp"

namespace kelvorin::base {

using platform::core::Handle;

Handle<ui::DialogManager> SharedControllers::DialogManager;
Handle<app::ScreenManager> SharedControllers::ScreenManager;
Handle<presentation::AudioController> SharedControllers::AudioController;
Handle<services::AdsController> SharedControllers::AdsController;
Handle<services::AnalyticsController> SharedControllers::AnalyticsController;

}  // namespace kelvorin::base
