/*
 * Holds the icon as one table of shapes in a 256-unit square and renders it in two ways. DrawIcon
 * scales the shapes to the wanted size and paints pixels; IconSvg writes the same numbers as SVG
 * elements. Both walk the table in order, so later shapes cover earlier ones, and both make
 * borders by laying a smaller filled shape over an inked one. A new kind of shape or a changed
 * rule has to go into both, or the two icons drift apart.
 */
#include "content/icon_art.hpp"

#include <array>
#include <cstdio>

#include "platform/math/mathf.hpp"

namespace kelvorin::content {

namespace render = platform::render;
using platform::core::Color;
using platform::core::Rect;
using platform::core::Vec2;

namespace {

// The design is laid out on a 256-unit square.
constexpr float kUnits = 256.f;

// Colour kept as whole numbers from 0 to 255, so that one value serves both Hex for the SVG and
// ToColor for the pixels.
struct Rgb {
  int r, g, b;
  Color ToColor(float alpha = 1.f) const {
    // Adding 0.5 rounds to the nearest step: alpha 0.45 is 114.75 and becomes 115.
    return Color::FromBytes(r, g, b, platform::core::Mathf::SaturateToInt(alpha * 255.f + 0.5f));
  }
};

constexpr Rgb kInk{34, 18, 58};
constexpr Rgb kTileTop{56, 34, 140};
constexpr Rgb kTileBottom{18, 118, 222};

enum class Kind { Tile, Disc, Box };

/// One shape: a disc (centre and radius) or a box (rectangle and corner radius), filled, with an inked
/// border `border` units wide inside its edge; the tile is a box filled with a vertical gradient.
struct Shape {
  Kind kind;
  // For a disc x and y are the centre, and width and height stay 0; for the other kinds it is the
  // rectangle with its top-left corner.
  Rect box;
  float radius;
  Rgb fill;
  float border;
  // Applies to the fill; the inked border is drawn opaque.
  float alpha = 1.f;
};

// Painting order, back to front. The array size has to follow the number of entries: with too few,
// the rest would be filled with empty shapes of the first kind, Tile.
constexpr std::array<Shape, 14> kShapes{{
    {Kind::Tile, {8, 8, 240, 240}, 56, kTileTop, 0},
    // The ball, and the glint on it.
    {Kind::Disc, {128, 86, 0, 0}, 58, {255, 63, 129}, 7},
    {Kind::Disc, {107, 65, 0, 0}, 16, {255, 255, 255}, 0, 0.45f},
    // The two halves it will split into.
    {Kind::Disc, {50, 142, 0, 0}, 26, {9, 213, 255}, 5},
    {Kind::Disc, {206, 142, 0, 0}, 26, {135, 225, 9}, 5},
    {Kind::Disc, {42, 134, 0, 0}, 7, {255, 255, 255}, 0, 0.45f},
    {Kind::Disc, {198, 134, 0, 0}, 7, {255, 255, 255}, 0, 0.45f},
    // A bullet on its way up, the barrel, the carriage and its wheels.
    {Kind::Box, {120, 146, 16, 26}, 8, {246, 146, 40}, 4},
    {Kind::Box, {115, 168, 26, 36}, 6, {160, 170, 186}, 5},
    {Kind::Box, {68, 194, 120, 38}, 17, {230, 62, 62}, 5},
    {Kind::Box, {84, 202, 40, 8}, 4, {255, 255, 255}, 0, 0.35f},
    {Kind::Disc, {98, 232, 0, 0}, 15, {58, 44, 86}, 5},
    {Kind::Disc, {158, 232, 0, 0}, 15, {58, 44, 86}, 5},
    {Kind::Disc, {128, 213, 0, 0}, 7, {255, 214, 64}, 0},
}};

// Writes "#rrggbb", which with the closing zero just fills the 8 characters. Components must be 0
// to 255 to take two digits each; kInk gives "#22123a".
std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// %g drops trailing zeros, so 8 is written as "8" and 0.45 as "0.45".
std::string Number(float v) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", (double)v);
  return text;
}

}  // namespace

render::Image DrawIcon(int size) {
  render::Image image(size, size);
  // Pixels per design unit: at size 64 this is 0.25, and the tile's box of 8, 8, 240, 240 becomes
  // 2, 2, 60, 60.
  const float k = (float)size / kUnits;
  for (const Shape& s : kShapes) {
    const Color fill = s.fill.ToColor(s.alpha);
    const Rect box{s.box.x * k, s.box.y * k, s.box.width * k, s.box.height * k};
    switch (s.kind) {
      case Kind::Tile: {
        // The gradient is applied to a whole image, so the tile is shaded on a separate one and
        // then copied in; shading `image` itself would also recolour whatever was already there.
        render::Image tile(size, size);
        tile.FillRoundedRect(box, s.radius * k, Color::White());
        tile.ShadeVertical(kTileTop.ToColor(), kTileBottom.ToColor());
        image.Blit(tile, 0, 0);
        break;
      }
      case Kind::Disc:
        if (s.border > 0.f) image.FillCircle({box.x, box.y}, s.radius * k, kInk.ToColor());
        // The ink disc keeps the full radius and the fill is smaller by the border: the ball's 51
        // units over 58 leave a ring of 7.
        image.FillCircle({box.x, box.y}, (s.radius - s.border) * k, fill);
        break;
      case Kind::Box: {
        if (s.border > 0.f) image.FillRoundedRect(box, s.radius * k, kInk.ToColor());
        const float b = s.border * k;
        // The inset takes the border off both sides and off the corner radius, which keeps the ink
        // evenly wide round the corners. The barrel, 26 by 36 with border 5, gets a fill of 16 by
        // 26.
        image.FillRoundedRect({box.x + b, box.y + b, box.width - 2.f * b, box.height - 2.f * b},
                              (s.radius - s.border) * k, fill);
        break;
      }
    }
  }
  return image;
}

std::string IconSvg() {
  // The viewBox equals the design square, so table values are written without scaling. The
  // gradient runs over the full height of 256, not just over the tile's box.
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
      "  <defs>\n"
      "    <linearGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" "
      "y2=\"256\">\n"
      "      <stop offset=\"0\" stop-color=\"" +
      Hex(kTileTop) + "\"/>\n      <stop offset=\"1\" stop-color=\"" + Hex(kTileBottom) +
      "\"/>\n"
      "    </linearGradient>\n"
      "  </defs>\n";
  for (const Shape& s : kShapes) {
    // Left out for opaque shapes, and added to the fill element alone.
    const std::string opacity = s.alpha < 1.f ? " fill-opacity=\"" + Number(s.alpha) + "\"" : "";
    switch (s.kind) {
      case Kind::Tile:
        svg += "  <rect x=\"" + Number(s.box.x) + "\" y=\"" + Number(s.box.y) + "\" width=\"" +
               Number(s.box.width) + "\" height=\"" + Number(s.box.height) + "\" rx=\"" + Number(s.radius) +
               "\" fill=\"url(#tile)\"/>\n";
        break;
      case Kind::Disc:
        if (s.border > 0.f)
          svg += "  <circle cx=\"" + Number(s.box.x) + "\" cy=\"" + Number(s.box.y) + "\" r=\"" +
                 Number(s.radius) + "\" fill=\"" + Hex(kInk) + "\"/>\n";
        svg += "  <circle cx=\"" + Number(s.box.x) + "\" cy=\"" + Number(s.box.y) + "\" r=\"" +
               Number(s.radius - s.border) + "\" fill=\"" + Hex(s.fill) + "\"" + opacity + "/>\n";
        break;
      case Kind::Box:
        if (s.border > 0.f)
          svg += "  <rect x=\"" + Number(s.box.x) + "\" y=\"" + Number(s.box.y) + "\" width=\"" +
                 Number(s.box.width) + "\" height=\"" + Number(s.box.height) + "\" rx=\"" + Number(s.radius) +
                 "\" fill=\"" + Hex(kInk) + "\"/>\n";
        svg += "  <rect x=\"" + Number(s.box.x + s.border) + "\" y=\"" + Number(s.box.y + s.border) +
               "\" width=\"" + Number(s.box.width - 2.f * s.border) + "\" height=\"" +
               Number(s.box.height - 2.f * s.border) + "\" rx=\"" + Number(s.radius - s.border) +
               "\" fill=\"" + Hex(s.fill) + "\"" + opacity + "/>\n";
        break;
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace kelvorin::content
