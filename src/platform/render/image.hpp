#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/math/math.hpp"

namespace kelvorin::platform::render {

class Font;

/// A straight-alpha colour with 8 bits per channel.
struct Rgba8 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
  /// Components clamped to [0, 1], then rounded to the nearest byte.
  static Rgba8 From(core::Color c);
  core::Color ToColor() const;
};

enum class TextAlign : uint8_t { Left, Center, Right };
enum class VerticalAlign : uint8_t { Top, Middle, Bottom };

/// Where a text sits: a world text relative to its node's position, an interface text in its rectangle.
/// Rows top to bottom, columns left to right (column = value % 3, row = value / 3).
enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// A CPU image of RGBA8 pixels with straight alpha. Coordinates are pixels with the origin at the top-left
/// corner and y growing downwards; pixel (x, y) covers [x, x+1) × [y, y+1), so its centre is (x+0.5, y+0.5).
/// Every drawing operation blends source-over and anti-aliases shape edges over about one pixel. The
/// content layer draws the game's art with these once, at start-up; Sprites turns the result into textures.
class Image {
 public:
  Image() = default;
  Image(int width, int height, core::Color fill = core::Color::Clear());

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Empty() const { return _width == 0 || _height == 0; }
  /// Transparent black outside the image.
  Rgba8 At(int x, int y) const;
  /// Ignored outside the image.
  void Set(int x, int y, Rgba8 pixel);
  std::span<const Rgba8> Pixels() const { return _pixels; }
  std::span<Rgba8> Pixels() { return _pixels; }
  /// Blends `color` over pixel (x, y) with its alpha times `coverage` (0–1). Ignored outside the image.
  void Blend(int x, int y, core::Color color, float coverage = 1.f);
  /// True when every pixel has alpha 255.
  bool IsOpaque() const;

  /// Replaces every pixel (no blending).
  void Fill(core::Color color);
  void FillRect(core::Rect rect, core::Color color);
  void FillCircle(core::Vec2 centre, float radius, core::Color color);
  /// A ring whose outer edge is at `radius` and which is `thickness` pixels wide, inwards.
  void Ring(core::Vec2 centre, float radius, float thickness, core::Color color);
  void FillEllipse(core::Vec2 centre, core::Vec2 radii, core::Color color);
  void FillRoundedRect(core::Rect rect, float cornerRadius, core::Color color);
  /// A border `thickness` pixels wide inside the rounded rectangle's edge.
  void StrokeRoundedRect(core::Rect rect, float cornerRadius, float thickness, core::Color color);
  /// Any simple or self-intersecting polygon (even-odd rule), in pixel coordinates.
  void FillPolygon(std::span<const core::Vec2> points, core::Color color);
  /// Strokes the polygon's edges with round joins, `thickness` pixels wide, centred on the edges.
  void StrokePolygon(std::span<const core::Vec2> points, float thickness, core::Color color,
                     bool closed = true);
  /// A segment with round caps, `thickness` pixels wide.
  void Line(core::Vec2 a, core::Vec2 b, float thickness, core::Color color);
  /// Fills the rectangle with a gradient from `from` (top or left edge) to `to` (bottom or right edge).
  void FillLinearGradient(core::Rect rect, core::Color from, core::Color to, bool vertical = true);
  /// A disc fading from `inner` at the centre to `outer` at `radius`.
  void FillRadialGradient(core::Vec2 centre, float radius, core::Color inner, core::Color outer);
  /// Fills where `signedDistance` (pixels; negative inside) is below zero, anti-aliased across the edge.
  /// The building block of the shapes above, for art they do not cover.
  void FillShape(const std::function<float(core::Vec2)>& signedDistance, core::Color color);
  /// Multiplies every pixel's colour (alpha included) by `color`.
  void Tint(core::Color color);
  /// Multiplies colours by a vertical gradient, `top` on the first row to `bottom` on the last: shading
  /// an already drawn shape without changing its outline.
  void ShadeVertical(core::Color top, core::Color bottom);
  /// Draws a border `thickness` pixels wide around everything already drawn (its alpha), behind it.
  void Outline(float thickness, core::Color color);
  /// Blends `source` with its top-left corner at (x, y), its colours multiplied by `tint`.
  void Blit(const Image& source, int x, int y, core::Color tint = core::Color::White());
  /// Blends `source` scaled into `dest` with bilinear filtering.
  void BlitScaled(const Image& source, core::Rect dest, core::Color tint = core::Color::White());
  /// Draws UTF-8 text whose first line's top sits at `position.y`; `position.x` is the left edge, centre
  /// or right edge by `align`. `pixelSize` is the font's em size; with `outline` > 0 the glyphs get a
  /// border of that many pixels in `outlineColor`. Lines break at '\n'; glyphs the font lacks are skipped.
  /// A null font means the default font; without any font nothing is drawn.
  void DrawText(std::string_view utf8, core::Vec2 position, const Font* font, float pixelSize,
                core::Color color, TextAlign align = TextAlign::Left, float outline = 0.f,
                core::Color outlineColor = core::Color::Black());

  /// A copy mirrored horizontally and/or vertically.
  Image Flipped(bool flipX, bool flipY) const;
  /// Bilinear sample at pixel coordinates (x, y); transparent outside.
  core::Color Sample(float x, float y) const;

 private:
  int _width = 0;
  int _height = 0;
  std::vector<Rgba8> _pixels;
};

}  // namespace kelvorin::platform::render
