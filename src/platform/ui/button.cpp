/*
 * Gates clicks on the control being active and interactable, then runs the listeners; a toggle
 * flips its state first.
 */
#include "platform/ui/button.hpp"

#include "platform/ui/graphic.hpp"

namespace kelvorin::platform::ui {

void Button::OnPointerClick(PointerEvent&) {
  Press();
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  OnClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
  if (_isOn == on) return;
  // The state and graphic change before the listeners run, so they see the new value.
  SetIsOnWithoutNotify(on);
  OnValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEvent&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Brings the graphic into line with the stored state, without notifying.
  UpdateGraphic();
}

void Toggle::UpdateGraphic() {
  if (ui::Graphic* g = Graphic.Get()) g->SetEnabled(_isOn);
}

}  // namespace kelvorin::platform::ui
