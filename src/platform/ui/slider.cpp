/*
 * Keeps a value between two limits and shows it by moving anchors or a fill amount. Value changes
 * go through Set, which clamps, stores, redraws and then notifies if asked, but stops early when
 * the result is the same. Pointer input first becomes a fraction of the track, which
 * SetNormalizedValue maps to the range.
 */
#include "platform/ui/slider.hpp"

#include "platform/math/mathf.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::platform::ui {

using core::Mathf::Clamp;

float Slider::ClampValue(float v) const {
  // The limits may be given in reverse, such as 10 to 0, so they are sorted for the clamp.
  float lo = _min < _max ? _min : _max;
  float hi = _min < _max ? _max : _min;
  v = Clamp(v, lo, hi);
  if (_wholeNumbers) v = core::Mathf::Round(v);
  return v;
}

void Slider::SetMinValue(float v) {
  if (_min == v) return;
  _min = v;
  Set(_value, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (_max == v) return;
  _max = v;
  Set(_value, true);
  // Needed even if the value stays, because its fraction changes: 5 is 0.5 of 0 to 10 but 0.25 of
  // 0 to 20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (_wholeNumbers == whole) return;
  _wholeNumbers = whole;
  Set(_value, true);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  float clamped = ClampValue(v);
  if (clamped == _value) return;
  _value = clamped;
  UpdateVisuals();
  if (notify) OnValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const {
  if (core::Mathf::Approximately(_min, _max)) return 0.f;
  return core::Mathf::InverseLerp(_min, _max, _value);
}

void Slider::SetNormalizedValue(float v) {
  SetValue(core::Mathf::Lerp(_min, _max, v));
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(_value, false);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  if (RectTransform* fill = FillRect.Get()) {
    Image* image = fill->GetNode()->GetComponent<Image>();
    // A filled image keeps the full rectangle and shows t as its fill amount; otherwise the right
    // anchor sets the width.
    if (image && image->ImageType == Image::Type::Filled) {
      fill->SetAnchors({0.f, 0.f}, {1.f, 1.f});
      image->SetFillAmount(t);
    } else {
      fill->SetAnchors({0.f, 0.f}, {t, 1.f});
    }
  }
  if (RectTransform* handle = HandleRect.Get()) handle->SetAnchors({t, 0.f}, {t, 1.f});
}

void Slider::SetFromPointer(core::Vec2 design) {
  RectTransform* area = nullptr;
  // The fill's anchors are fractions of its parent, so the pointer is measured against that same
  // rectangle.
  if (RectTransform* fill = FillRect.Get()) area = fill->ParentRect();
  if (!area) area = GetNode()->GetComponent<RectTransform>();
  Canvas* canvas = area ? area->RootCanvas() : nullptr;
  if (!canvas) return;
  core::Vec3 local = area->GetNode()->InverseTransformPoint(canvas->DesignToWorld(design));
  core::Rect r = area->GetRect();
  if (r.width <= 0.f) return;
  // With r.x = −100 and a width of 200, local x 50 gives 0.75.
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (IsInteractable()) SetFromPointer(event.Position);
}

void Slider::OnDrag(PointerEvent& event) {
  if (IsInteractable()) SetFromPointer(event.Position);
}

}  // namespace kelvorin::platform::ui
