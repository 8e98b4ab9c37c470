/*
 * Turns the three buttons of the rating prompt into one logged answer per showing. Show clears the
 * answered flag, and the button handlers go through Answer first, so whichever button is pressed
 * first wins and later presses return early.
 */
#include "ui/dialog_rate_us.hpp"

#include "base/provided.hpp"
#include "base/shared_controllers.hpp"
#include "base/store_page.hpp"
#include "platform/app/open_url.hpp"
#include "services/analytics_controller.hpp"

namespace kelvorin::ui {

namespace {

void LogEvent(std::string_view name) {
  // Without an analytics controller the event is dropped and the prompt still closes.
  if (services::AnalyticsController* analytics = base::SharedControllers::AnalyticsController.Get())
    analytics->LogEvent(name);
}

}  // namespace

void DialogRateUs::OnStart() {
  Popup::OnStart();
  base::BindClick(Button14Stars, this, &DialogRateUs::Rate14Stars);
  base::BindClick(ButtonClose, this, &DialogRateUs::Close);
  base::BindClick(Button5Stars, this, &DialogRateUs::Rate5Stars);
}

void DialogRateUs::Show() {
  // Cleared on each showing, because the same dialog object is reused.
  _answered = false;
  Popup::Show();
}

bool DialogRateUs::Answer() {
  if (_answered) return false;
  _answered = true;
  return true;
}

void DialogRateUs::Rate14Stars() {
  if (!Answer()) return;
  LogEvent("rate_14_star");
  Hide();
}

void DialogRateUs::Close() {
  if (!Answer()) return;
  LogEvent("rate_close");
  Hide();
}

void DialogRateUs::Rate5Stars() {
  if (!Answer()) return;
  Hide();
  LogEvent("rate_5_star");
  // The address is built from the configuration and the package id only.
  if (const base::StorePage* store = base::Provided<base::StorePage>::Get())
    platform::app::Url::Open(store->LinkGame());
}

}  // namespace kelvorin::ui
