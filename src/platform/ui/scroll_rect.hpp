#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/event.hpp"
#include "platform/ui/pointer.hpp"

namespace kelvorin::platform::ui {

class RectTransform;

/// A scroll area: the pointer drags Content inside Viewport (this node's rectangle when empty; give it a
/// RectMask to clip). Content positions are its anchored position, in design units.
///
/// While dragged the content follows the pointer, rubber-banding past the edges (elastic movement). Once
/// released it coasts with its velocity decaying by DecelerationRate per second (inertia) and springs back
/// inside the bounds over about Elasticity seconds. Movement runs in the late step on the real (unscaled)
/// clock. OnValueChanged runs in the late step of every frame in which the content moved, for whatever
/// reason (drag, inertia, code, tweens), with the normalised position.
class ScrollRect : public core::Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  core::Handle<RectTransform> Content;
  core::Handle<RectTransform> Viewport;
  bool Horizontal = true;
  bool Vertical = true;
  MovementType Movement = MovementType::Elastic;
  /// Seconds the spring back into the bounds takes, roughly.
  float Elasticity = 0.1f;
  bool Inertia = true;
  /// The fraction of velocity kept after one second of coasting.
  float DecelerationRate = 0.135f;
  Event<core::Vec2> OnValueChanged;

  /// Design units per second.
  core::Vec2 Velocity() const { return _velocity; }
  void SetVelocity(core::Vec2 v) { _velocity = v; }
  void StopMovement() { _velocity = {}; }
  bool IsDragging() const { return _dragging; }

  /// 0 when the content's left (bottom) edge is at the viewport's, 1 at its right (top) edge.
  core::Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(core::Vec2 v);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);

  RectTransform* ViewRect() const;

  void OnInitializePotentialDrag(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

 protected:
  struct Bounds {
    core::Vec2 min;
    core::Vec2 max;
    core::Vec2 Size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  void UpdateBounds() const;
  /// How far the content must move to sit inside the bounds after moving by `delta`.
  core::Vec2 CalculateOffset(core::Vec2 delta) const;
  void SetContentAnchoredPosition(core::Vec2 position);
  bool PointerToViewLocal(core::Vec2 design, core::Vec2& out) const;
  void SetNormalizedAxis(float value, int axis);

 private:
  mutable Bounds _contentBounds;
  mutable Bounds _viewBounds;
  core::Vec2 _velocity;
  bool _dragging = false;
  core::Vec2 _pointerStart;
  core::Vec2 _contentStart;
  core::Vec2 _prevPosition;
  Bounds _prevContentBounds;
  Bounds _prevViewBounds;
  bool _hasPrev = false;
};

}  // namespace kelvorin::platform::ui
