/*
 * Turns a label's settings into a render style that measuring and drawing both go through, so the
 * two agree on the layout, and skips the draw when nothing would show.
 */
#include "platform/ui/text.hpp"

#include "platform/math/mathf.hpp"

namespace kelvorin::platform::ui {

render::TextStyle Text::Style(float alpha) const {
  render::TextStyle style;
  style.Font = Font;
  style.Size = (float)FontSize;
  style.Color = DrawColor(alpha);
  // The anchor's number is read as a grid of three columns, row by row: 5 gives column 2 and row
  // 1, so right and middle.
  int column = (int)Alignment % 3;
  int row = (int)Alignment / 3;
  style.Align = column == 0   ? render::TextAlign::Left
                : column == 1 ? render::TextAlign::Center
                              : render::TextAlign::Right;
  style.VAlign = row == 0   ? render::VerticalAlign::Top
                 : row == 1 ? render::VerticalAlign::Middle
                            : render::VerticalAlign::Bottom;
  style.OutlineWidth = OutlineWidth;
  style.OutlineColor = OutlineColor;
  style.OutlineColor.a *= alpha * Tint().a;
  style.LineSpacing = LineSpacing;
  return style;
}

core::Vec2 Text::PreferredSize() const {
  return render::Fonts::Measure(_text, Style(1.f));
}

void Text::Draw(render::Renderer& renderer, const Canvas& canvas, float alpha) const {
  if (_text.empty()) return;
  render::TextStyle style = Style(alpha);
  // Clear glyphs alone are no reason to skip, since an outline with some width and alpha still
  // shows.
  if (style.Color.a <= 0.f && (style.OutlineWidth <= 0.f || style.OutlineColor.a <= 0.f)) return;
  GraphicPlacement p = Place(canvas);
  // The sign is dropped, so a mirrored label does not hand the renderer a negative text scale.
  renderer.DrawText(_text, p.Dest, style, core::Mathf::Abs(p.Scale.y));
}

}  // namespace kelvorin::platform::ui
