#pragma once

#include "platform/core/object.hpp"
#include "platform/ui/event.hpp"
#include "platform/ui/selectable.hpp"

namespace kelvorin::platform::ui {

class RectTransform;

/// A value between MinValue and MaxValue shown by a fill rectangle (and an optional handle), left to
/// right. Setting the value clamps it (and rounds it with WholeNumbers); listeners run when it changes.
/// While interactable the pointer sets it by pressing or dragging along the fill's area.
class Slider : public Selectable, public IDragHandler {
 public:
  /// Its right edge follows the value (its anchorMax.x is the normalised value); a filled image on it
  /// gets the fill amount instead, anchors over the whole area.
  core::Handle<RectTransform> FillRect;
  /// Its anchors sit at the normalised value.
  core::Handle<RectTransform> HandleRect;
  Event<float> OnValueChanged;

  float MinValue() const { return _min; }
  float MaxValue() const { return _max; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool whole);

  float Value() const { return _value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// The value mapped to [0, 1] (0 when min equals max).
  float NormalizedValue() const;
  void SetNormalizedValue(float v);

  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void SetFromPointer(core::Vec2 design);

  float _min = 0.f;
  float _max = 1.f;
  float _value = 0.f;
  bool _wholeNumbers = false;
};

}  // namespace kelvorin::platform::ui
