/*
 * Keeps the list of enabled canvases, puts them in draw order, and converts between screen,
 * design, canvas and world coordinates. Enabling and disabling edit a process-wide registry, from
 * which Layers builds the order on request. A root canvas also drives its own rectangle to the
 * size that the screen gives.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>

#include "platform/ui/canvas_kind.hpp"
#include "platform/ui/canvas_pass.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

namespace kelvorin::platform::ui {

using core::Vec2;
using core::Vec3;

namespace {

struct Registry {
  std::vector<Canvas*> enabled;
  std::vector<Canvas*> layers;
  // Grows with each enabling and settles the order among canvases with equal SortingOrder.
  uint64_t serial = 0;
};

Registry& R() {
  static Registry registry;
  return registry;
}

}  // namespace

float Canvas::ScaleFactor() {
  return (float)Screen::Height() / ReferenceHeight;
}

Vec2 Canvas::CanvasSize() {
  float scale = ScaleFactor();
  return {(float)Screen::Width() / scale, ReferenceHeight};
}

Vec2 Canvas::ScreenToDesign(Vec2 pixels) {
  return pixels / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
  for (core::Node* n = GetNode()->Parent(); n; n = n->Parent())
    if (FirstOfKind<Canvas>(*n, CanvasKind::Canvas)) return false;
  return true;
}

Canvas* Canvas::RootCanvas() const {
  // The walk goes on to the top, so the highest canvas found replaces any nearer one.
  Canvas* root = const_cast<Canvas*>(this);
  for (core::Node* n = GetNode()->Parent(); n; n = n->Parent())
    if (Canvas* c = FirstOfKind<Canvas>(*n, CanvasKind::Canvas)) root = c;
  return root;
}

RectTransform* Canvas::Rect() const {
  return FirstOfKind<RectTransform>(*GetNode(), CanvasKind::Rect);
}

void Canvas::OnCreate() {
  InstallCanvasPass();
  // A canvas needs a rectangle, so one is added if the node has none; it is sized before Sync lays
  // it out.
  RectTransform* rect = Rect();
  if (!rect) rect = GetNode()->AddComponent<RectTransform>();
  rect->_canvas = this;
  Refresh();
  rect->Sync();
}

void Canvas::Refresh() const {
  if (!IsRootCanvas()) return;
  RectTransform* rect = Rect();
  if (!rect) return;
  Vec2 size = CanvasSize();
  // Skips SetDrivenSize when the size, pivot and anchors already match.
  if (!(rect->_sizeDelta == size) || !(rect->_pivot == Vec2{0.5f, 0.5f}) ||
      !(rect->_anchorMin == Vec2{0.5f, 0.5f}) || !(rect->_anchorMax == Vec2{0.5f, 0.5f}))
    rect->SetDrivenSize(size);
}

void Canvas::OnEnable() {
  Registry& r = R();
  // A fresh serial on each enabling puts a canvas that was switched off and on after its equals.
  _enableSerial = ++r.serial;
  if (std::find(r.enabled.begin(), r.enabled.end(), this) == r.enabled.end()) r.enabled.push_back(this);
}

void Canvas::OnDisable() {
  Registry& r = R();
  r.enabled.erase(std::remove(r.enabled.begin(), r.enabled.end(), this), r.enabled.end());
}

void Canvas::OnDestroy() {
  // Removes the pointer from the registry even if the canvas was not disabled first; a repeat
  // finds nothing to erase.
  OnDisable();
}

// Each call refills the same vector, so a reference kept from an earlier call sees the new
// contents.
const std::vector<Canvas*>& Canvas::Layers() {
  Registry& r = R();
  r.layers.clear();
  for (Canvas* c : r.enabled) {
    if (!c->OverrideSorting && !c->IsRootCanvas()) continue;
    // Insertion keeps equal orders in enabling order and allocates nothing once the list has grown.
    auto before = [c](const Canvas* o) {
      return c->SortingOrder < o->SortingOrder ||
             (c->SortingOrder == o->SortingOrder && c->_enableSerial < o->_enableSerial);
    };
    // Goes in front of the first canvas that must draw later: adding order 5 to 0, 10 gives 0, 5,
    // 10.
    r.layers.insert(std::find_if(r.layers.begin(), r.layers.end(), before), c);
  }
  return r.layers;
}

Vec2 Canvas::DesignToCanvas(Vec2 design) const {
  Vec2 size = CanvasSize();
  // On a 720 by 1280 canvas the design corner (0, 0) maps to (-360, 640), and (360, 640) to the
  // centre.
  return {design.x - size.x * 0.5f, size.y * 0.5f - design.y};
}

Vec2 Canvas::CanvasToDesign(Vec2 canvas) const {
  Vec2 size = CanvasSize();
  return {canvas.x + size.x * 0.5f, size.y * 0.5f - canvas.y};
}

Vec2 Canvas::WorldToCanvas(Vec3 world) const {
  return RootCanvas()->GetNode()->InverseTransformPoint(world).xy();
}

Vec3 Canvas::CanvasToWorld(Vec2 canvas) const {
  return RootCanvas()->GetNode()->TransformPoint({canvas.x, canvas.y, 0.f});
}

}  // namespace kelvorin::platform::ui
