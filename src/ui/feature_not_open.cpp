/*
 * A popup with one message and one button: OnStart makes the button hide the popup, and the
 * maintenance variant adds a second action that ends the application.
 */
#include "ui/feature_not_open.hpp"

#include "platform/app/application.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::ui {

void FeatureNotOpen::OnStart() {
  Popup::OnStart();
  if (platform::ui::Button* button = ButtonDone.Get()) {
    platform::core::Handle<FeatureNotOpen> self(this);
    button->OnClick.AddListener([self] {
      if (self) self->Hide();
    });
  }
}

void FeatureNotOpen::ShowNotOpen() {
  Popup::Show();
  if (platform::ui::Text* text = TextContent.Get()) text->SetText("This feature is not open yet");
}

void FeatureNotOpen::ShowGameMintain() {
  Popup::Show();
  if (platform::ui::Text* text = TextContent.Get()) text->SetText("The game is being maintained");
  if (platform::ui::Button* button = ButtonDone.Get()) {
    platform::core::Handle<FeatureNotOpen> self(this);
    // This listener joins the one from OnStart and does not replace it, so one press both hides
    // the popup and quits.
    button->OnClick.AddListener([self] {
      if (self) self->Quit();
    });
  }
}

void FeatureNotOpen::Quit() {
  platform::log::Info("QUIT");
  if (platform::app::Application* application = platform::app::Application::Current()) application->Quit();
}

}  // namespace kelvorin::ui
