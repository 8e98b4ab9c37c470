/*
 * Measures text in font pixels, converts it to world or design units, and draws it with its anchor
 * point on the node's position. Measuring and drawing build the same style, so the layouts agree.
 */
#include "platform/render/world_text.hpp"

#include <cmath>

#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"

namespace kelvorin::platform::render {

namespace {

TextStyle StyleOf(const WorldText& t) {
  TextStyle style;
  style.Font = t.Font;
  style.Size = (float)t.FontSize;
  style.Color = t.Color;
  style.Align = t.Alignment;
  // The anchor already positions the whole block vertically, in a rectangle exactly as tall as the
  // text.
  style.VAlign = VerticalAlign::Top;
  style.OutlineWidth = t.OutlineWidth;
  style.OutlineColor = t.OutlineColor;
  style.LineSpacing = t.LineSpacing;
  return style;
}

// World units of one font pixel at scale 1.
float UnitsPerFontPixel(const WorldText& t) {
  // With FontSize 40 and CharacterSize 0.1, the em is 40 × 0.01 = 0.4 units.
  return t.CharacterSize * 0.1f;
}

}  // namespace

core::Vec2 WorldText::WorldSize() const {
  if (Text.empty() || FontSize <= 0) return {};
  core::Vec2 m = Fonts::Measure(Text, StyleOf(*this));
  core::Vec3 s = GetNode()->LossyScale();
  float k = UnitsPerFontPixel(*this);
  return {m.x * k * std::fabs(s.x), m.y * k * std::fabs(s.y)};
}

void WorldText::Draw(const Camera& camera) {
  if (Text.empty() || FontSize <= 0 || Color.a <= 0.f) return;
  const core::Node* node = GetNode();
  core::Vec3 s = node->LossyScale();
  // Design pixels per font pixel.
  float scale = UnitsPerFontPixel(*this) * std::fabs(s.y) * camera.PixelsPerUnit();
  if (scale <= 0.f) return;
  TextStyle style = StyleOf(*this);
  core::Vec2 size = Fonts::Measure(Text, style) * scale;
  int a = (int)Anchor;
  // Relies on TextAnchor counting row by row from the top left: value 5 gives column 2 and row 1,
  // so ax = 1 and ay = 0.5, right edge and middle.
  float ax = (float)(a % 3) * 0.5f, ay = (float)(a / 3) * 0.5f;  // 0 left/top, 0.5 centre, 1 right/bottom
  core::Vec2 at = camera.WorldToDesign(node->Position());
  Renderer::Instance().DrawText(Text, {at.x - ax * size.x, at.y - ay * size.y, size.x, size.y}, style, scale);
}

}  // namespace kelvorin::platform::render
