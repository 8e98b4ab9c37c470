#include "ui/dialog_rate_us.hpp"

#include "app/game_controller.hpp"
#include "platform/app/open_url.hpp"
#include "services/analytics_controller.hpp"

namespace kelvorin::ui {

namespace {

void LogEvent(std::string_view name) {
  if (services::AnalyticsController* analytics = app::GameController::AnalyticsController.Get())
    analytics->LogEvent(name);
}

}  // namespace

void DialogRateUs::OnStart() {
  Popup::OnStart();
  app::BindClick(Button14Stars, this, &DialogRateUs::Rate14Stars);
  app::BindClick(ButtonClose, this, &DialogRateUs::Close);
  app::BindClick(Button5Stars, this, &DialogRateUs::Rate5Stars);
}

void DialogRateUs::Rate14Stars() {
  LogEvent("rate_14_star");
  Hide();
}

void DialogRateUs::Close() {
  LogEvent("rate_close");
  Hide();
}

void DialogRateUs::Rate5Stars() {
  Hide();
  LogEvent("rate_5_star");
  // The address is built from the configuration and the package id only.
  platform::app::Url::Open(app::GameController::LinkGame());
}

}  // namespace kelvorin::ui
