/*
 * Compares the content and view rectangles in the view's local space and turns any gap between
 * them into a shift of the content's anchored position. UpdateBounds refreshes the two cached
 * rectangles, CalculateOffset reads them, and SetContentAnchoredPosition writes the result. A drag
 * places the content from the values saved in OnBeginDrag, while OnLateUpdate handles coasting,
 * springing back and change events. CalculateOffset does not refresh the bounds itself, so callers
 * must run UpdateBounds first.
 */
#include "platform/ui/scroll_rect.hpp"

#include <algorithm>
#include <limits>

#include "platform/math/mathf.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::platform::ui {

using core::Vec2;
using core::Vec3;
namespace Mathf = core::Mathf;

namespace {

float& Axis(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

/// How far past an edge a rubber band lets the content go for an overstretch of `over`.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0.f) return 0.f;
  // The result nears viewSize as the overstretch grows but does not reach it. For over = 100 and
  // viewSize = 500, it is (1 − 1/1.11) × 500 ≈ 49.5.
  return (1.f - (1.f / ((Mathf::Abs(over) * 0.55f / viewSize) + 1.f))) * viewSize * Mathf::Sign(over);
}

/// A critically damped spring towards `target` (the engine's smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // The step went past the target, so it lands there instead of swinging back. The division relies
  // on dt > 0, which OnLateUpdate checks before calling.
  if ((originalTo - current > 0.f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / dt;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = Viewport.Get()) return v;
  return GetNode()->GetComponent<RectTransform>();
}

// Const because it fills mutable caches, which lets NormalizedPosition refresh them. The corners
// pass through world space since the content may be scaled or rotated against the view.
void ScrollRect::UpdateBounds() const {
  RectTransform* view = ViewRect();
  RectTransform* content = Content.Get();
  if (!view) return;
  core::Rect vr = view->GetRect();
  _viewBounds = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
  if (!content) {
    _contentBounds = {};
    return;
  }
  Vec3 corners[4];
  content->GetWorldCorners(corners);
  const core::Node* viewNode = view->GetNode();
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (const Vec3& c : corners) {
    Vec2 p = viewNode->InverseTransformPoint(c).xy();
    lo = {Mathf::Min(lo.x, p.x), Mathf::Min(lo.y, p.y)};
    hi = {Mathf::Max(hi.x, p.x), Mathf::Max(hi.y, p.y)};
  }
  // Content smaller than the view counts as the view's size, placed by the content's pivot.
  Vec2 size = hi - lo;
  Vec2 centre = (lo + hi) * 0.5f;
  Vec2 viewSize = _viewBounds.Size();
  Vec2 pivot = content->Pivot();
  // For a view 500 wide and content spanning 0 to 300 with pivot x 0, excess is 200, the centre
  // moves from 150 to 250 and the bounds become 0 to 500, so the left edge stays put.
  Vec2 excess = viewSize - size;
  if (excess.x > 0.f) {
    centre.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewSize.x;
  }
  if (excess.y > 0.f) {
    centre.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewSize.y;
  }
  _contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (Movement == MovementType::Unrestricted) return offset;
  Vec2 min = _contentBounds.min;
  Vec2 max = _contentBounds.max;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? Horizontal : Vertical)) continue;
    Axis(min, axis) += Axis(delta, axis);
    Axis(max, axis) += Axis(delta, axis);
    float maxOffset = Axis(_viewBounds.max, axis) - Axis(max, axis);
    float minOffset = Axis(_viewBounds.min, axis) - Axis(min, axis);
    // With a view of 0 to 500 and content of 0 to 800, a delta of +50 opens a gap at the left and
    // gives −50. The low edge is tested first, and gaps up to 0.001 count as none.
    if (minOffset < -0.001f)
      Axis(offset, axis) = minOffset;
    else if (maxOffset > 0.001f)
      Axis(offset, axis) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* content = Content.Get();
  if (!content) return;
  Vec2 current = content->AnchoredPosition();
  if (!Horizontal) position.x = current.x;
  if (!Vertical) position.y = current.y;
  if (!(position == current)) {
    content->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

bool ScrollRect::PointerToViewLocal(Vec2 design, Vec2& out) const {
  RectTransform* view = ViewRect();
  Canvas* canvas = view ? view->RootCanvas() : nullptr;
  if (!canvas) return false;
  out = view->GetNode()->InverseTransformPoint(canvas->DesignToWorld(design)).xy();
  return true;
}

Vec2 ScrollRect::NormalizedPosition() const {
  UpdateBounds();
  Vec2 result;
  for (int axis = 0; axis < 2; ++axis) {
    float contentSize = Axis(_contentBounds.Size(), axis);
    float viewSize = Axis(_viewBounds.Size(), axis);
    float viewMin = Axis(_viewBounds.min, axis);
    float contentMin = Axis(_contentBounds.min, axis);
    // Content that fits has no scroll range to divide by, so the result is one end or the other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
      Axis(result, axis) = viewMin > contentMin ? 1.f : 0.f;
    else
      Axis(result, axis) = (viewMin - contentMin) / (contentSize - viewSize);
  }
  return result;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* content = Content.Get();
  if (!content) return;
  UpdateBounds();
  float hidden = Axis(_contentBounds.Size(), axis) - Axis(_viewBounds.Size(), axis);
  // With the view at 0 to 500 and content 800 wide, 300 is hidden, so value 0.5 puts the content's
  // low edge at −150.
  float contentMinTarget = Axis(_viewBounds.min, axis) - value * hidden;
  Vec2 anchored = content->AnchoredPosition();
  float newPosition = Axis(anchored, axis) + contentMinTarget - Axis(_contentBounds.min, axis);
  if (Mathf::Abs(Axis(anchored, axis) - newPosition) > 0.01f) {
    Axis(anchored, axis) = newPosition;
    content->SetAnchoredPosition(anchored);
    Axis(_velocity, axis) = 0.f;
    UpdateBounds();
  }
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetNormalizedAxis(v.x, 0);
  SetNormalizedAxis(v.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  SetNormalizedAxis(v, 0);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
  SetNormalizedAxis(v, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEvent&) {
  // OnLateUpdate coasts until _dragging is set, so the speed is dropped here already.
  _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEvent& event) {
  RectTransform* content = Content.Get();
  if (!content || !IsActiveAndEnabled()) return;
  UpdateBounds();
  // PointerToViewLocal leaves its output alone when it fails, so the start of an earlier drag must
  // not linger.
  _pointerStart = {};
  PointerToViewLocal(event.Position, _pointerStart);
  _contentStart = content->AnchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEvent& event) {
  RectTransform* content = Content.Get();
  if (!_dragging || !content || !IsActiveAndEnabled()) return;
  Vec2 cursor;
  if (!PointerToViewLocal(event.Position, cursor)) return;
  UpdateBounds();
  // Measured from the drag's start, not from the last event, so the rubber band's shortening does
  // not add up from event to event.
  Vec2 position = _contentStart + (cursor - _pointerStart);
  Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
  position += offset;
  if (Movement == MovementType::Elastic) {
    // The offset has put the content back on the edge, and subtracting the band lets it out again
    // in part. Pulled 100 past in a view of 500, it shows 49.5 past.
    if (offset.x != 0.f) position.x = position.x - RubberDelta(offset.x, _viewBounds.Size().x);
    if (offset.y != 0.f) position.y = position.y - RubberDelta(offset.y, _viewBounds.Size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEvent&) {
  _dragging = false;
}

void ScrollRect::OnEnable() {
  _hasPrev = false;
}

void ScrollRect::OnDisable() {
  _dragging = false;
  _velocity = {};
}

void ScrollRect::OnLateUpdate() {
  RectTransform* content = Content.Get();
  if (!content) return;
  UpdateBounds();
  float dt = time::Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  if (dt > 0.f) {
    if (!_dragging && (!(offset == Vec2{}) || !(_velocity == Vec2{}))) {
      Vec2 position = content->AnchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        float& v = Axis(_velocity, axis);
        if (Movement == MovementType::Elastic && Axis(offset, axis) != 0.f) {
          float p = Axis(position, axis);
          Axis(position, axis) = SmoothDamp(p, p + Axis(offset, axis), v, Elasticity, dt);
          if (Mathf::Abs(v) < 1.f) v = 0.f;
        } else if (Inertia) {
          // Raising to dt makes the decay independent of frame rate: two steps of 0.5 s at 0.135
          // keep 0.367 × 0.367 ≈ 0.135.
          v *= Mathf::Pow(DecelerationRate, dt);
          if (Mathf::Abs(v) < 1.f) v = 0.f;
          Axis(position, axis) += v * dt;
        } else {
          v = 0.f;
        }
      }
      // Coasting may have crossed an edge. The cached bounds still describe the content before
      // this step, so the delta is taken from its current anchored position.
      if (Movement == MovementType::Clamped)
        position += CalculateOffset(position - content->AnchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (_dragging && Inertia) {
      // _prevPosition still holds the last step's position, as it is updated further down.
      // Blending by dt × 10, a sixth at 60 frames per second, evens out jerky motion.
      Vec2 fresh = (content->AnchoredPosition() - _prevPosition) / dt;
      _velocity = Mathf::Lerp(_velocity, fresh, dt * 10.f);
    }
  }
  Vec2 anchored = content->AnchoredPosition();
  if (!_hasPrev || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
      !(anchored == _prevPosition)) {
    // Saved before the event, so that a move made by a listener is seen as a change in the next
    // late step.
    _hasPrev = true;
    _prevPosition = anchored;
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
    OnValueChanged.Invoke(NormalizedPosition());
  }
}

}  // namespace kelvorin::platform::ui
