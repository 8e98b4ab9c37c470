#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/canvas_kind.hpp"

namespace kelvorin::platform::ui {

class Canvas;
class RectTransform;

/// Where a graphic lands on the screen, in design pixels: its rectangle before rotation, the rotation in
/// degrees (counter-clockwise) about `Pivot` (normalised in Dest, origin top-left), a mirror for negative
/// scales, and its scale relative to the canvas.
struct GraphicPlacement {
  core::Rect Dest;
  float Angle = 0.f;
  core::Vec2 Pivot{0.5f, 0.5f};
  render::Flip Mirror = render::Flip::None;
  core::Vec2 Scale{1.f, 1.f};
};

/// Base of everything an interface canvas draws. Needs a RectTransform on its node (added at creation if
/// missing). Drawn colour = Color × the tint a selectable's transition sets × the groups' alpha.
class Graphic : public core::Component {
 public:
  uint32_t KindBits() const override { return CanvasKind::Graphic; }
  core::Color Color = core::Color::White();
  /// Takes pointer hits (and so blocks what lies below). Off: the pointer passes through.
  bool RaycastTarget = true;

  RectTransform* Rect() const;
  /// The multiplier a button's colour transition drives (white when no selectable drives it).
  core::Color Tint() const { return _tint; }
  void SetTint(core::Color tint) { _tint = tint; }
  /// The alpha of Color.
  float Alpha() const { return Color.a; }
  void SetAlpha(float alpha) { Color.a = alpha; }

  /// Whether a world-space point falls on this graphic: inside its rectangle, rotation and scale included.
  virtual bool HitTest(core::Vec3 world) const;
  /// Draws the graphic; `alpha` is what the groups above it multiply in. Runs in the renderer's canvas
  /// pass, after the layout is brought up to date.
  virtual void Draw(render::Renderer& renderer, const Canvas& canvas, float alpha) const = 0;
  /// The placement of the rectangle on the screen of `canvas` (a root canvas).
  GraphicPlacement Place(const Canvas& canvas) const;
  /// Color × tint with the alpha multiplied by `alpha`.
  core::Color DrawColor(float alpha) const;

  void OnCreate() override;

 private:
  core::Color _tint = core::Color::White();
};

}  // namespace kelvorin::platform::ui
