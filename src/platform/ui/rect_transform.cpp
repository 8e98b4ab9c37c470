/*
 * Works out a rectangle's size and its node's local position from anchors, pivot and size delta.
 * Nearly everything goes through Sync: it brings the parent up to date, recomputes the size and
 * the anchor offset, and pushes a changed size down to the children. The public setters sync
 * before they change a field, so that a pending reparent is settled under the old values, and the
 * layout ones sync again afterwards. The anchored position is not stored: it is the local position
 * minus `_applied`.
 */
#include "platform/ui/rect_transform.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"
#include "platform/math/mathf.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_kind.hpp"

namespace kelvorin::platform::ui {

using core::Vec2;
using core::Vec3;

namespace {

// Each axis has its own t, and t is not clamped, so a pivot outside 0–1 extrapolates past the
// anchors.
Vec2 LerpUnclamped(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

void RectTransform::OnCreate() {
  Sync();
}

RectTransform* RectTransform::ParentRect() const {
  core::Node* parent = GetNode()->Parent();
  if (!parent) return nullptr;
  // The cached rectangle counts only while its node is still the parent, so a reparent forces a
  // new lookup. An empty result is not a hit either, so a rectangle added to the parent later is
  // found.
  RectTransform* cached = _parentRect.Get();
  if (cached && cached->GetNode() == parent) return cached;
  // A root canvas is the top of its interface tree even if it sits under other nodes.
  if (Canvas* canvas = _canvas.Get(); canvas && canvas->IsRootCanvas()) return nullptr;
  RectTransform* found = FirstOfKind<RectTransform>(*parent, CanvasKind::Rect);
  _parentRect = found;
  return found;
}

void RectTransform::Sync() const {
  SyncBelow(nullptr);
}

void RectTransform::SyncBelow(const RectTransform* parentSynced) const {
  // Ends the recursion when the parent's Sync changes size and calls back into this child halfway
  // through its own pass.
  if (_syncing) return;
  _syncing = true;
  core::Node* node = GetNode();
  if (Canvas* canvas = _canvas.Get()) canvas->Refresh();
  RectTransform* parentRect = ParentRect();
  Vec2 parentSize;
  Vec2 parentPivot;
  if (parentRect) {
    if (parentRect != parentSynced) parentRect->Sync();
    parentSize = parentRect->_size;
    parentPivot = parentRect->_pivot;
  }
  Vec2 oldSize = _size;
  // In a 400×200 parent with pivot (0.5, 0.5), anchors (0, 0) to (1, 0), pivot (0.5, 0) and size
  // delta (-20, 50) give size (380, 50) and offset (0, -100). An anchored position of (0, 10) is
  // then local (0, -90).
  _size = (_anchorMax - _anchorMin).Scale(parentSize) + _sizeDelta;
  Vec2 offset = (LerpUnclamped(_anchorMin, _anchorMax, _pivot) - parentPivot).Scale(parentSize);

  Vec3 local = node->LocalPosition();
  Vec2 target = local.xy();
  core::Node* parent = node->Parent();
  if (!_synced) {
    // Whatever the node's position was before it had a rectangle is its anchored position.
    target = local.xy() + offset;
  } else if (parent != _syncedParent) {
    // Reparented. An unchanged local position means the local values were kept: keep the anchored
    // position. A changed one means the node kept its world position: keep that.
    if (local.xy() == _seenLocal) target = local.xy() - _applied + offset;
  } else if (!(offset == _applied)) {
    // Local minus the old offset is the anchored position, moves made directly on the node
    // included. Local x 30 with offset 10 is anchored at 20; a new offset of 25 puts it at 45.
    target = local.xy() - _applied + offset;
  }
  _synced = true;
  _syncedParent = parent;
  _applied = offset;
  if (!(target == local.xy())) node->SetLocalPosition({target.x, target.y, local.z});
  // Kept so that the pass after a reparent can tell whether the local position was rewritten
  // meanwhile.
  _seenLocal = target;
  _syncing = false;

  // Each child's Sync comes back to this rectangle, finds the size settled and does not push it
  // down again.
  if (!(oldSize == _size)) {
    // Children anchored to this rectangle move and resize with it now, not on their next read.
    for (size_t i = 0; i < node->ChildCount(); ++i)
      if (RectTransform* child = FirstOfKind<RectTransform>(*node->Child(i), CanvasKind::Rect)) child->Sync();
  }
}

void RectTransform::AfterChange() {
  Sync();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Sync();
  _anchorMin = v;
  AfterChange();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Sync();
  _anchorMax = v;
  AfterChange();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Sync();
  _anchorMin = min;
  _anchorMax = max;
  AfterChange();
}

void RectTransform::SetPivot(Vec2 v) {
  Sync();
  _pivot = v;
  AfterChange();
}

Vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return GetNode()->LocalPosition().xy() - _applied;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  Sync();
  core::Node* node = GetNode();
  Vec3 local = node->LocalPosition();
  Vec2 target = v + _applied;
  node->SetLocalPosition({target.x, target.y, local.z});
  // Without this, a reparent that keeps local values would look like one that kept the world
  // position, and the anchored position would be lost.
  _seenLocal = target;
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Sync();
  _sizeDelta = v;
  AfterChange();
}

// Sets only the layout inputs, without a Sync; size and position follow at the next one.
void RectTransform::SetDrivenSize(Vec2 size) {
  _anchorMin = _anchorMax = _pivot = {0.5f, 0.5f};
  _sizeDelta = size;
}

Vec2 RectTransform::OffsetMin() const {
  Vec2 ap = AnchoredPosition();
  return ap - _sizeDelta.Scale(_pivot);
}

Vec2 RectTransform::OffsetMax() const {
  Vec2 ap = AnchoredPosition();
  return ap + _sizeDelta.Scale(Vec2{1.f, 1.f} - _pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and anchored position 0, going from -50 to -30 gives size delta 80 and position 10, so the
// far edge stays at 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 offset = v - OffsetMin();
  Vec2 sizeDelta = _sizeDelta - offset;
  Vec2 ap = AnchoredPosition() + offset.Scale(Vec2{1.f, 1.f} - _pivot);
  SetSizeDelta(sizeDelta);
  SetAnchoredPosition(ap);
}

// The mirror case: growth is added to the size delta, and the pivot's share of it shifts the
// position so that the lower-left corner stays.
void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - OffsetMax();
  Vec2 sizeDelta = _sizeDelta + offset;
  Vec2 ap = AnchoredPosition() + offset.Scale(_pivot);
  SetSizeDelta(sizeDelta);
  SetAnchoredPosition(ap);
}

void RectTransform::Stretch() {
  SetAnchors({0.f, 0.f}, {1.f, 1.f});
  SetOffsetMin({0.f, 0.f});
  SetOffsetMax({0.f, 0.f});
}

core::Rect RectTransform::GetRect() const {
  Vec2 s = Size();
  return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::Size() const {
  Sync();
  return _size;
}

void RectTransform::SetWidth(float size) {
  Sync();
  // What the anchors alone contribute. Anchors 0.25 to 0.75 in a parent 400 wide give 200, so a
  // width of 260 needs a size delta of 60.
  float parentWidth = _size.x - _sizeDelta.x;
  SetSizeDelta({size - parentWidth, _sizeDelta.y});
}

void RectTransform::SetHeight(float size) {
  Sync();
  float parentHeight = _size.y - _sizeDelta.y;
  SetSizeDelta({_sizeDelta.x, size - parentHeight});
}

void RectTransform::SetAsLastSibling() {
  GetNode()->SetAsLastSibling();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  core::Rect r = GetRect();
  const core::Node* node = GetNode();
  out[0] = node->TransformPoint({r.x, r.y, 0.f});
  out[1] = node->TransformPoint({r.x, r.y + r.height, 0.f});
  out[2] = node->TransformPoint({r.x + r.width, r.y + r.height, 0.f});
  out[3] = node->TransformPoint({r.x + r.width, r.y, 0.f});
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* canvas = GetNode()->GetComponentInParent<Canvas>();
  return canvas ? canvas->RootCanvas() : nullptr;
}

void RectTransform::GetCanvasCorners(Vec2 out[4]) const {
  Vec3 world[4];
  GetWorldCorners(world);
  Canvas* canvas = RootCanvas();
  // Outside a canvas the world x and y are returned unconverted.
  for (int i = 0; i < 4; ++i) out[i] = canvas ? canvas->WorldToCanvas(world[i]) : world[i].xy();
}

std::optional<core::Rect> RectTransform::ScreenRect() const {
  Canvas* canvas = RootCanvas();
  if (!canvas) return std::nullopt;
  Vec2 corners[4];
  GetCanvasCorners(corners);
  Vec2 lo = canvas->CanvasToDesign(corners[0]);
  Vec2 hi = lo;
  // All four corners are compared, since rotation can put an extreme at any of them and the design
  // y axis points down.
  for (int i = 1; i < 4; ++i) {
    Vec2 p = canvas->CanvasToDesign(corners[i]);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return core::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform* CreateRect(std::string name, core::Node* parent) {
  core::Node* node = core::CreateNode(std::move(name), parent);
  return node->AddComponent<RectTransform>();
}

std::optional<Vec2> ScreenCenter(const core::Node& node) {
  Canvas* canvas = node.GetComponentInParent<Canvas>();
  if (!canvas) return std::nullopt;
  canvas = canvas->RootCanvas();
  if (RectTransform* rect = node.GetComponent<RectTransform>()) {
    core::Rect r = rect->GetRect();
    // Local space has its origin at the pivot, so the centre must be offset from it: a 100×40
    // rectangle with pivot (0, 0) has its centre at (50, 20).
    return canvas->WorldToDesign(node.TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.f}));
  }
  return canvas->WorldToDesign(node.Position());
}

}  // namespace kelvorin::platform::ui
