#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/pointer.hpp"

namespace kelvorin::platform::ui {

class Graphic;

/// The tint colours of a selectable's states; the target graphic's tint fades to the state's colour ×
/// ColorMultiplier over FadeDuration real seconds (unscaled clock).
struct ColorBlock {
  core::Color Normal = core::Color::White();
  core::Color Pressed = core::Color::FromBytes(200, 200, 200);
  core::Color Disabled = core::Color::FromBytes(200, 200, 200, 128);
  float ColorMultiplier = 1.f;
  float FadeDuration = 0.1f;
};

/// Base of the controls the pointer works: buttons, toggles, sliders. It is interactable while its own
/// flag is set and no group above it (up to one that ignores its parents) says otherwise. It tints its
/// target graphic (by default the graphic on its own node) for the normal, pressed and disabled states.
class Selectable : public core::Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint };

  Transition TransitionMode = Transition::ColorTint;
  ColorBlock Colors;
  /// Set by builders; when empty at creation, the graphic on this node.
  core::Handle<Graphic> TargetGraphic;

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  /// Its own flag and the groups above it allow interaction.
  bool IsInteractable() const;
  /// Held by the pointer, which is still over it.
  bool IsPressed() const;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 protected:
  enum class State { Normal, Pressed, Disabled };
  State CurrentState() const;
  /// Applies the state's tint, at once or fading.
  void ApplyState(bool instant);

 private:
  bool _interactable = true;
  bool _pointerDown = false;
  State _shown = State::Normal;
  core::Color _fadeFrom = core::Color::White();
  core::Color _fadeTo = core::Color::White();
  float _fadeElapsed = 0.f;
  float _fadeDuration = 0.f;
};

}  // namespace kelvorin::platform::ui
