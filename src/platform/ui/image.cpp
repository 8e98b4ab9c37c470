/*
 * Draws a sprite, or a plain quad without one, in the rectangle that Place works out. Draw first
 * drops what would be invisible, then makes a single renderer call chosen by ImageType. A sliced
 * image whose sprite has no border takes the simple path, aspect handling included.
 */
#include "platform/ui/image.hpp"

#include "platform/math/mathf.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::platform::ui {

void Image::SetFillAmount(float amount) {
  _fillAmount = core::Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
  RectTransform* rect = Rect();
  if (!rect || !Sprite) return;
  // With the anchors together the parent's size no longer contributes, so the size delta set next
  // is the whole size.
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta({(float)Sprite->Width(), (float)Sprite->Height()});
}

void Image::Draw(render::Renderer& renderer, const Canvas& canvas, float alpha) const {
  core::Color color = DrawColor(alpha);
  if (color.a <= 0.f) return;
  GraphicPlacement p = Place(canvas);
  if (p.Dest.width <= 0.f || p.Dest.height <= 0.f) return;
  const render::Sprite* sprite = Sprite ? Sprite : render::Sprites::White();
  if (!Sprite) {
    renderer.DrawSprite(sprite, p.Dest, p.Angle, p.Pivot, color);
    return;
  }
  switch (ImageType) {
    case Type::Filled: {
      if (_fillAmount <= 0.f) return;
      render::FillDesc fill;
      fill.Method = FillMethod;
      fill.Amount = _fillAmount;
      fill.Origin = FillOrigin;
      fill.Clockwise = FillClockwise;
      renderer.DrawSpriteFilled(sprite, p.Dest, fill, color);
      return;
    }
    case Type::Sliced:
      if (!sprite->Border().IsZero()) {
        renderer.DrawSpriteSliced(sprite, p.Dest, color);
        return;
      }
      break;
    case Type::Simple:
      break;
  }
  core::Rect dest = p.Dest;
  // A 200×100 sprite (aspect 2) in a 300×300 rectangle keeps w = 300 and gets h = 150; with
  // Pivot.y 0.5, dest.y moves down by 75.
  if (PreserveAspect && sprite->Width() > 0 && sprite->Height() > 0) {
    float aspect = (float)sprite->Width() / (float)sprite->Height();
    float w = dest.width, h = dest.height;
    if (w / h > aspect)
      w = h * aspect;
    else
      h = w / aspect;
    // Shrinks towards the pivot, as the rectangle does.
    dest.x += (dest.width - w) * p.Pivot.x;
    dest.y += (dest.height - h) * p.Pivot.y;
    dest.width = w;
    dest.height = h;
  }
  renderer.DrawSprite(sprite, dest, p.Angle, p.Pivot, color, p.Mirror);
}

}  // namespace kelvorin::platform::ui
