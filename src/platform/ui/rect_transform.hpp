#pragma once

#include <optional>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/canvas_kind.hpp"

namespace kelvorin::platform::ui {

class Canvas;

/// The rectangle of an interface node, laid out in its parent's rectangle. Lengths are canvas design
/// units (the canvas is 1280 units high, y up). Anchors are normalised in the parent, the pivot in the
/// rectangle itself:
///
///   size  = (anchorMax − anchorMin)∘parentSize + sizeDelta
///   local = anchoredPosition + (lerp(anchorMin, anchorMax, pivot) − parentPivot)∘parentSize
///
/// The node's local position (origin at the parent's pivot) is written from these and kept up to date
/// when the anchors, pivot, anchored position or the parent's size change, at once. Moving the node by
/// code or a tween (LocalPosition, Position) moves its anchored position with it. Rotation and scale stay
/// the node's own.
class RectTransform final : public core::Component {
 public:
  uint32_t KindBits() const override { return CanvasKind::Rect; }
  core::Vec2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(core::Vec2 v);
  core::Vec2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(core::Vec2 v);
  void SetAnchors(core::Vec2 min, core::Vec2 max);
  core::Vec2 Pivot() const { return _pivot; }
  void SetPivot(core::Vec2 v);
  /// The pivot's offset from its anchor reference point in the parent.
  core::Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(core::Vec2 v);
  core::Vec2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(core::Vec2 v);
  /// The lower-left corner relative to the lower-left anchor: anchoredPosition − sizeDelta∘pivot.
  core::Vec2 OffsetMin() const;
  void SetOffsetMin(core::Vec2 v);
  /// The upper-right corner relative to the upper-right anchor: anchoredPosition + sizeDelta∘(1 − pivot).
  core::Vec2 OffsetMax() const;
  void SetOffsetMax(core::Vec2 v);
  /// Anchors over the whole parent, offsets 0.
  void Stretch();

  /// In the node's local space: x = −pivot.x·width, y = −pivot.y·height.
  core::Rect GetRect() const;
  core::Vec2 Size() const;
  float Width() const { return Size().x; }
  float Height() const { return Size().y; }
  /// Sets sizeDelta so that the width (or height) is `size` with the current anchors.
  void SetWidth(float size);
  void SetHeight(float size);

  /// Moves the node to the end of its parent's children: drawn above its siblings, first for hits.
  void SetAsLastSibling();

  /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(core::Vec3 out[4]) const;
  /// Corners in the root canvas's local space (origin at the canvas centre, y up), same order.
  void GetCanvasCorners(core::Vec2 out[4]) const;
  /// The axis-aligned box around the rectangle in design pixels (origin at the screen's top-left, y down),
  /// or nothing outside a canvas.
  std::optional<core::Rect> ScreenRect() const;
  /// The canvas this rectangle is drawn on (the nearest root canvas up the chain), or nullptr.
  Canvas* RootCanvas() const;

  /// The parent's rectangle, or nullptr at a canvas root or outside an interface tree.
  RectTransform* ParentRect() const;
  /// Brings the size and the node's local position up to date (done by every read; the canvas pass runs
  /// it for every rectangle each frame).
  void Sync() const;
  /// The same, for a pass down the tree that has just brought `parentSynced` (the parent's rectangle, or
  /// nullptr) up to date: it is not brought up to date again, as that would change nothing.
  void SyncBelow(const RectTransform* parentSynced) const;

  void OnCreate() override;

 private:
  friend class Canvas;
  void SetDrivenSize(core::Vec2 size);
  void AfterChange();

  core::Vec2 _anchorMin{0.5f, 0.5f};
  core::Vec2 _anchorMax{0.5f, 0.5f};
  core::Vec2 _pivot{0.5f, 0.5f};
  core::Vec2 _sizeDelta{100.f, 100.f};

  // Layout cache.
  mutable core::Vec2 _size{100.f, 100.f};
  /// The anchor offset last written into the node's local position.
  mutable core::Vec2 _applied;
  mutable core::Vec2 _seenLocal;
  mutable core::Node* _syncedParent = nullptr;
  mutable core::Handle<RectTransform> _parentRect;
  /// The canvas on this node, if any (set by the canvas).
  core::Handle<Canvas> _canvas;
  mutable bool _synced = false;
  mutable bool _syncing = false;
};

/// A new active interface node under `parent` with a rectangle (anchors and pivot centred, size 100×100).
RectTransform* CreateRect(std::string name, core::Node* parent);

/// The centre of a node in design pixels (origin top-left, y down): its rectangle's centre, or its
/// position for a node without one. Nothing if the node is not under a canvas.
std::optional<core::Vec2> ScreenCenter(const core::Node& node);

}  // namespace kelvorin::platform::ui
