#include "ui/toast.hpp"

namespace kelvorin::ui {

void Toast::Show(std::string_view text) {
  Popup::Show();
  if (platform::ui::Text* label = Text.Get()) label->SetText(text);
}

void Toast::OnShowComplete() {
  Popup::OnShowComplete();
  // A toast closed before it had opened needs no countdown to close it.
  if (!IsHiding()) StartRoutine(HideSoon());
}

platform::routine::Routine Toast::HideSoon() {
  co_await platform::routine::Wait(0.5f);
  Hide();
}

}  // namespace kelvorin::ui
