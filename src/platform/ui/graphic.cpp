/*
 * Places a graphic's rectangle on the canvas, tests points against it and mixes its colour.
 * HitTest and Place both start from the RectTransform that OnCreate provides, and both give an
 * empty answer without one. Place turns y-up layout values into the y-down rectangle the renderer
 * takes.
 */
#include "platform/ui/graphic.hpp"

#include "platform/math/mathf.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_kind.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::platform::ui {

using core::Vec2;
using core::Vec3;

void Graphic::OnCreate() {
  if (!Rect()) GetNode()->AddComponent<RectTransform>();
}

RectTransform* Graphic::Rect() const {
  return FirstOfKind<RectTransform>(*GetNode(), CanvasKind::Rect);
}

// The inverse transform undoes rotation and scale, so a plain unrotated rectangle test is enough.
bool Graphic::HitTest(Vec3 world) const {
  RectTransform* rect = Rect();
  if (!rect) return false;
  Vec3 local = GetNode()->InverseTransformPoint(world);
  return rect->GetRect().Contains(local.xy());
}

core::Color Graphic::DrawColor(float alpha) const {
  core::Color c = Color * _tint;
  c.a *= alpha;
  return c;
}

GraphicPlacement Graphic::Place(const Canvas& canvas) const {
  GraphicPlacement p;
  RectTransform* rect = Rect();
  if (!rect) return p;
  const core::Node* node = GetNode();
  const core::Node* canvasNode = canvas.GetNode();
  core::Rect r = rect->GetRect();
  Vec2 pivot = rect->Pivot();
  Vec3 scale = node->LossyScale();
  Vec3 canvasScale = canvasNode->LossyScale();
  // A zero canvas scale gives 0 instead of a division by zero; Dest then has no extent on that
  // axis.
  p.Scale = {canvasScale.x != 0.f ? scale.x / canvasScale.x : 0.f,
             canvasScale.y != 0.f ? scale.y / canvasScale.y : 0.f};
  p.Angle = node->Angle() - canvasNode->Angle();
  float w = r.width * core::Mathf::Abs(p.Scale.x);
  float h = r.height * core::Mathf::Abs(p.Scale.y);
  // A negative scale mirrors the rectangle about its pivot.
  float px = p.Scale.x < 0.f ? 1.f - pivot.x : pivot.x;
  float py = p.Scale.y < 0.f ? 1.f - pivot.y : pivot.y;
  int mirror = (p.Scale.x < 0.f ? (int)render::Flip::X : 0) | (p.Scale.y < 0.f ? (int)render::Flip::Y : 0);
  p.Mirror = (render::Flip)mirror;
  Vec2 at = canvas.WorldToDesign(node->Position());
  p.Pivot = {px, 1.f - py};
  // An unscaled 200×100 rectangle with pivot (0.25, 0) at design point (300, 400) gets Pivot
  // (0.25, 1) and Dest (250, 300, 200, 100).
  p.Dest = {at.x - px * w, at.y - (1.f - py) * h, w, h};
  return p;
}

}  // namespace kelvorin::platform::ui
