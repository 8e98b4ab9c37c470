#pragma once

#include "platform/ui/event.hpp"
#include "platform/ui/selectable.hpp"

namespace kelvorin::platform::ui {

/// A clickable control. A click is a press and a release over the button without a drag in between;
/// listeners run in the input phase of the release's frame, and only while the button is active and
/// interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> OnClick;
  /// The button keys and pads answer as a dialog's default (Return, the pad's south button, Space) or its
  /// way back (Escape, the pad's east button or Back), while a click on it would reach it (see
  /// EventSystem).
  bool IsDefault = false;
  bool IsCancel = false;

  void OnPointerClick(PointerEvent& event) override;
  /// Runs the listeners as a click would (scenarios and keyboard shortcuts), if active and interactable.
  void Press();
};

/// A control that switches on and off with each click. Its graphic (a check mark) is shown while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  /// Shown while on; may be empty.
  core::Handle<ui::Graphic> Graphic;
  Event<bool> OnValueChanged;

  bool IsOn() const { return _isOn; }
  /// Runs the listeners when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEvent& event) override;
  void OnEnable() override;

 private:
  void UpdateGraphic();
  bool _isOn = true;
};

}  // namespace kelvorin::platform::ui
