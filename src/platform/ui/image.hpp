#pragma once

#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/graphic.hpp"

namespace kelvorin::platform::ui {

/// An interface picture: a sprite stretched over the rectangle (a plain quad of Color without one),
/// nine-sliced, or partly filled.
class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };

  /// Owned by the sprite registry; valid until its path is registered again.
  const render::Sprite* Sprite = nullptr;
  Type ImageType = Type::Simple;
  render::FillMethod FillMethod = render::FillMethod::Horizontal;
  /// See render::FillDesc: horizontal 0 left / 1 right, vertical 0 bottom / 1 top, radial 0 bottom,
  /// 1 right, 2 top, 3 left.
  int FillOrigin = 0;
  bool FillClockwise = true;
  /// Simple images keep the sprite's aspect inside the rectangle.
  bool PreserveAspect = false;

  /// 0–1; drawn only by filled images.
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  /// Sizes the rectangle to the sprite's size in pixels (anchors brought together).
  void SetNativeSize();

  void Draw(render::Renderer& renderer, const Canvas& canvas, float alpha) const override;

 private:
  float _fillAmount = 1.f;
};

}  // namespace kelvorin::platform::ui
