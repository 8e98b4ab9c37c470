/*
 * Derives a visual state from the interactable flag, the groups above and the pointer, and tints
 * the target graphic to match. OnUpdate polls that state, so a change in a group or in the hovered
 * node needs no notification. ApplyState sets up a fade to the colour for _shown, and OnUpdate
 * then advances it.
 */
#include "platform/ui/selectable.hpp"

#include "platform/math/mathf.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"

namespace kelvorin::platform::ui {

void Selectable::OnCreate() {
  if (!TargetGraphic) TargetGraphic = GetNode()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // Set before ApplyState, which reads it; OnUpdate then sees no change and starts no fade.
  _shown = CurrentState();
  ApplyState(true);
}

void Selectable::OnDisable() {
  _pointerDown = false;
  if (Graphic* g = TargetGraphic.Get(); g && TransitionMode == Transition::ColorTint)
    g->SetTint(core::Color::White());
}

void Selectable::SetInteractable(bool interactable) {
  if (_interactable == interactable) return;
  _interactable = interactable;
  if (IsActiveAndEnabled()) {
    _shown = CurrentState();
    ApplyState(false);
  }
}

bool Selectable::IsInteractable() const {
  return _interactable && EffectiveGroupState(*GetNode()).Interactable;
}

bool Selectable::IsPressed() const {
  // _pointerDown stays set when the pointer slides off, so sliding back on counts as pressed
  // again.
  if (!_pointerDown) return false;
  core::Node* over = EventSystem::Hovered();
  return over && over->IsChildOf(GetNode());
}

void Selectable::OnPointerDown(PointerEvent&) {
  if (!IsInteractable()) return;
  _pointerDown = true;
}

void Selectable::OnPointerUp(PointerEvent&) {
  _pointerDown = false;
}

Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (IsPressed()) return State::Pressed;
  return State::Normal;
}

void Selectable::OnUpdate() {
  State now = CurrentState();
  if (now != _shown) {
    _shown = now;
    ApplyState(false);
  }
  if (_fadeElapsed < _fadeDuration) {
    _fadeElapsed += time::Time::unscaledDeltaTime();
    // From t = 1 on, _fadeTo itself is used, so a long frame still ends on the exact colour.
    float t = _fadeDuration > 0.f ? _fadeElapsed / _fadeDuration : 1.f;
    if (Graphic* g = TargetGraphic.Get())
      g->SetTint(t >= 1.f ? _fadeTo : core::Mathf::Lerp(_fadeFrom, _fadeTo, t));
  }
}

void Selectable::ApplyState(bool instant) {
  Graphic* g = TargetGraphic.Get();
  if (!g || TransitionMode != Transition::ColorTint) return;
  core::Color c = _shown == State::Disabled  ? Colors.Disabled
                  : _shown == State::Pressed ? Colors.Pressed
                                             : Colors.Normal;
  c = c * core::Color(Colors.ColorMultiplier, Colors.ColorMultiplier, Colors.ColorMultiplier,
                      Colors.ColorMultiplier);
  // Starting from the tint on show lets a state change in mid-fade go on without a jump. A
  // duration of 0 makes the elapsed-time test in OnUpdate fail, so the tint is set here.
  _fadeFrom = g->Tint();
  _fadeTo = c;
  _fadeElapsed = 0.f;
  _fadeDuration = instant ? 0.f : Colors.FadeDuration;
  if (_fadeDuration <= 0.f) g->SetTint(c);
}

}  // namespace kelvorin::platform::ui
