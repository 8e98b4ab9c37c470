/*
 * Paints the pictures of cannons, bullets, bosses and the bomb from code, as stacks of coloured
 * layers in pixel coordinates with y growing downwards. Outlines of shapes are signed distance
 * functions: a point belongs to a shape where its function is negative, so shapes are joined, cut
 * and clipped with min and max before Image fills them. A draw function starts from a fresh Image
 * and works back to front, because a later fill covers an earlier one, and returns that image to
 * the caller. The cannon pictures take their colours and sizes from one row of the Looks table
 * through Look, so the parts of a model match.
 */
#include "content/combat_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/math/mathf.hpp"

namespace kelvorin::content::combat_art {

namespace core = platform::core;
using core::Color;
using core::Vec2;
using platform::render::Image;

namespace {

using Sdf = std::function<float(Vec2)>;

// The dark edge shared by the outlined pictures; only the glowing bullets use a darkened shade of
// their own colour instead.
const Color Ink = Color::FromBytes(32, 22, 52);

Color Rgb(int r, int g, int b, int a = 255) {
  return Color::FromBytes(r, g, b, a);
}
// Multiplies the colour channels and keeps alpha, so a factor below 1 darkens without making the
// colour more transparent. Nothing is clamped here; the callers in this file pass factors below 1.
Color Scaled(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Mix(Color a, Color b, float t) {
  return core::Mathf::Lerp(a, b, t);
}

// Signed distances in pixels, negative inside.
float Circle(Vec2 p, Vec2 c, float r) {
  return (p - c).Magnitude() - r;
}
// Stretches space until the ellipse is a unit circle, then scales back by the smaller radius. The
// result is zero exactly on the edge but too small along the longer axis: with radii 116 and 22, a
// point 11.6 px beyond the side gives 0.1 * 22 = 2.2. A band cut as |d| - 6 is therefore 6 px to
// either side at top and bottom, but about 32 px at the left and right ends. Both radii must be
// non-zero.
float Ellipse(Vec2 p, Vec2 c, Vec2 radii) {
  Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
  return (q.Magnitude() - 1.f) * std::min(radii.x, radii.y);
}
// `half` includes the rounding: the box is shrunk by r and the distance then reduced by r. For
// half {11, 32} and r 11, a point 11 px to the right of the centre gives qx = 11, qy = -21 and 11
// + 0 - 11 = 0, right on the edge. Keep r no larger than the smaller half size, or the shrunken
// box turns inside out.
float RoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
  float qx = std::fabs(p.x - c.x) - half.x + r;
  float qy = std::fabs(p.y - c.y) - half.y + r;
  float outside = Vec2(std::max(qx, 0.f), std::max(qy, 0.f)).Magnitude();
  // The first term measures points beyond the shrunken box, corners included; the second is the
  // negative depth for points within it. One of the two is zero at a given point.
  return outside + std::min(std::max(qx, qy), 0.f) - r;
}
/// A convex polygon given clockwise on screen (y down); exact inside, close enough outside for the edge.
float Convex(Vec2 p, const std::vector<Vec2>& pts) {
  // Starts far below a real distance so that the first edge replaces it. An empty list would keep
  // this value and count as inside everywhere.
  float d = -1e9f;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 a = pts[i];
    Vec2 b = pts[(i + 1) % pts.size()];
    Vec2 e = (b - a).Normalized();
    // For corners listed clockwise with y down this normal points inwards: an edge running right,
    // e = {1, 0}, gives n = {0, 1}, which is down. Listing the corners the other way round would
    // swap inside and outside.
    Vec2 n{-e.y, e.x};
    // The largest edge distance wins, since a point is inside only when it is behind all the
    // edges. A point 10 px above a top edge has the dot product -10, hence the distance 10. The
    // same rule keeps corners sharp when a caller subtracts a margin to grow the polygon.
    d = std::max(d, -((p.x - a.x) * n.x + (p.y - a.y) * n.y));
  }
  return d;
}
// The smaller distance is negative as soon as the point is inside one of the two shapes.
float Union(float a, float b) {
  return std::min(a, b);
}
// The larger distance is negative only where the point is inside both shapes.
float Inter(float a, float b) {
  return std::max(a, b);
}

/// Fills the part of `shape` that also lies inside `clip`.
void FillClipped(Image& image, const Sdf& clip, const Sdf& shape, Color color) {
  // Since only the sign decides what is inside, callers can also pass half planes and stripes:
  // `p.y - 72` is everything above y 72, `fabs(p.y - 112) - 8` the stripe from 104 to 120.
  image.FillShape([&](Vec2 p) { return Inter(clip(p), shape(p)); }, color);
}

// Lays out two corners per point, alternating between the outer and the inner radius. Five points
// give ten corners 36 degrees apart, the first of them at the top. `turn` is in radians and
// rotates clockwise on screen.
void Star(Image& image, Vec2 c, float outer, float inner, int points, float turn, Color color) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    float a = turn + (float)i * core::Mathf::PI / (float)points;
    // Sine for x and minus cosine for y put angle zero straight up, because y grows downwards.
    pts.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
  }
  image.FillPolygon(pts, color);
}

// ---- Cannons ----------------------------------------------------------------------------------------

const std::array<CanonLook, 10> Looks{{
    {0, Rgb(232, 69, 60), Rgb(255, 200, 70), Rgb(90, 96, 120), 1, 0.2f, 0.62f, 0.2f, 16.f},
    {1, Rgb(61, 190, 90), Rgb(230, 255, 120), Rgb(70, 110, 86), 2, 0.14f, 0.6f, 0.2f, 16.f},
    {2, Rgb(58, 123, 239), Rgb(150, 235, 255), Rgb(60, 72, 130), 1, 0.26f, 0.5f, 0.19f, 15.f},
    {3, Rgb(242, 194, 48), Rgb(120, 70, 40), Rgb(110, 100, 70), 1, 0.2f, 0.66f, 0.24f, 17.f},
    {4, Rgb(155, 77, 224), Rgb(255, 150, 240), Rgb(80, 60, 120), 1, 0.22f, 0.64f, 0.2f, 17.f},
    {5, Rgb(255, 111, 181), Rgb(255, 240, 120), Rgb(140, 80, 150), 1, 0.2f, 0.56f, 0.19f, 16.f},
    {6, Rgb(53, 208, 232), Rgb(225, 255, 255), Rgb(60, 120, 160), 3, 0.11f, 0.6f, 0.2f, 18.f},
    {7, Rgb(255, 200, 58), Rgb(235, 50, 90), Rgb(200, 140, 40), 1, 0.22f, 0.66f, 0.2f, 18.f},
    {8, Rgb(209, 51, 30), Rgb(255, 176, 40), Rgb(60, 40, 50), 2, 0.17f, 0.6f, 0.21f, 19.f},
    {9, Rgb(75, 42, 140), Rgb(120, 230, 255), Rgb(50, 40, 100), 1, 0.18f, 0.74f, 0.2f, 20.f},
}};

// The coordinates in BodyShape and DrawCanonBody are written for this canvas, so its size cannot
// change without moving them. At CanonPpu it covers 1.2 by 0.75 template units, which leaves a
// margin around the silhouettes.
constexpr int BodyW = 240;
constexpr int BodyH = 150;

// Returns the silhouette for a CanonLook::Body value. DrawCanonBody uses the same function to fill
// the body, to clip its decoration and to limit its shade, so a change here carries through to
// these.
Sdf BodyShape(int kind) {
  switch (kind) {
    case 1:
      // Subtracting 8 moves the four edges outwards by 8 px, so the trapezoid reaches from y 22 to
      // y 138 instead of 30 to 130.
      return [](Vec2 p) { return Convex(p, {{56, 30}, {184, 30}, {216, 130}, {24, 130}}) - 8.f; };
    case 2:
      // A circle reaching from y 20 to 228, cut flat at y 136 to leave the dome.
      return [](Vec2 p) { return Inter(Circle(p, {120, 124}, 104), p.y - 136.f); };
    case 3:
      return [](Vec2 p) {
        // The hull covers y 64 to 136 and the turret y 26 to 90; the overlap makes them one
        // silhouette.
        return Union(RoundBox(p, {120, 100}, {110, 36}, 18), RoundBox(p, {120, 58}, {56, 32}, 22));
      };
    case 4:
      return [](Vec2 p) {
        return Convex(p, {{22, 80}, {72, 20}, {168, 20}, {218, 80}, {168, 140}, {72, 140}}) - 6.f;
      };
    case 5:
      return [](Vec2 p) { return Ellipse(p, {120, 80}, {106, 64}); };
    case 6:
      return [](Vec2 p) { return Convex(p, {{120, 14}, {212, 58}, {194, 138}, {46, 138}, {28, 58}}) - 6.f; };
    case 7:
      return [](Vec2 p) {
        // The band begins at y 62, above the feet of the three peaks at 76 and 72, so the union
        // has no gaps between them.
        float d = RoundBox(p, {120, 100}, {102, 38}, 20);
        d = Union(d, Convex(p, {{30, 76}, {62, 20}, {94, 76}}) - 3.f);
        d = Union(d, Convex(p, {{86, 72}, {120, 8}, {154, 72}}) - 3.f);
        return Union(d, Convex(p, {{146, 76}, {178, 20}, {210, 76}}) - 3.f);
      };
    case 8:
      return [](Vec2 p) {
        float d = RoundBox(p, {120, 102}, {102, 36}, 20);
        d = Union(d, Ellipse(p, {68, 66}, {26, 44}));
        d = Union(d, Ellipse(p, {120, 54}, {32, 56}));
        return Union(d, Ellipse(p, {172, 66}, {26, 44}));
      };
    case 9:
      return [](Vec2 p) { return Ellipse(p, {120, 78}, {86, 62}); };
    default:
      // Serves kind 0 and also a number without a case of its own.
      return [](Vec2 p) { return RoundBox(p, {120, 82}, {102, 52}, 26); };
  }
}

}  // namespace

const CanonLook& Look(int model) {
  // Out-of-range models get the nearest row: -1 gives model 0 and 12 gives model 9. The reference
  // points into the constant table, so callers may keep it.
  return Looks[(size_t)std::clamp(model, 0, 9)];
}

Image DrawCanonBody(int model) {
  const CanonLook& look = Look(model);
  Image image(BodyW, BodyH);
  // The silhouette follows the row's Body value, not the model number, so two models could share
  // one shape.
  Sdf body = BodyShape(look.Body);
  // The ring of the ringed model passes behind the body, then in front of it.
  Sdf ring = [](Vec2 p) { return std::fabs(Ellipse(p, {120, 96}, {116, 22})) - 6.f; };
  // Only the half of the ring with y above 96, the lower one on screen, is painted here, darkened.
  // The body then covers its middle and leaves the ends showing; the other half follows in case 9,
  // over the body.
  if (look.Body == 9)
    FillClipped(
        image, [](Vec2 p) { return 96.f - p.y; }, ring, Scaled(look.Accent, 0.8f));

  image.FillShape(body, look.Main);
  if (look.Body == 8)  // the flames burn from yellow at the tips to the body's red
    FillClipped(
        image, body, [](Vec2 p) { return p.y - 72.f; }, look.Accent);
  // A belt from y 104 to 120 in a darker body colour. The crown gets its own belt below, from y 94
  // to 114, and the flame and ringed bodies have none.
  if (look.Body != 8 && look.Body != 9 && look.Body != 7)
    FillClipped(
        image, body, [](Vec2 p) { return std::fabs(p.y - 112.f) - 8.f; }, Scaled(look.Main, 0.7f));
  if (look.Body == 7)
    FillClipped(
        image, body, [](Vec2 p) { return std::fabs(p.y - 104.f) - 10.f; }, Scaled(look.Main, 0.78f));

  {
    // Shade the silhouette only: lighter at the top, deeper at the bottom.
    Image shade(BodyW, BodyH);
    // The fresh image holds the body alone, so a ring already painted on the main picture stays
    // out of the shade. Both have the same size, hence the blit at 0, 0.
    shade.FillShape(body, Color::White());
    shade.ShadeVertical(Color(1.f, 1.f, 1.f, 0.f), Color(0.f, 0.f, 0.f, 0.35f));
    image.Blit(shade, 0, 0, Color::Black());
  }
  // A soft highlight at the upper left, clipped because its ellipse would spill over the narrower
  // silhouettes.
  FillClipped(
      image, body,
      [](Vec2 p) {
        return Ellipse(p, {86, 44}, {46, 14});
      },
      Color(1.f, 1.f, 1.f, 0.38f));

  // Details come after the shade and the highlight, so these do not dull them, and before the
  // outline.
  switch (look.Body) {
    case 0:
      image.FillCircle({120, 74}, 22, look.Accent);
      Star(image, {120, 74}, 16, 7, 5, 0.f, Color::White());
      break;
    case 1:
      // Centred on y 112, the middle of the belt.
      for (float x : {64.f, 120.f, 176.f}) image.FillCircle({x, 112}, 6, look.Accent);
      break;
    case 2:
      // The darker disc is 6 px larger in radius than the lens painted over it, which leaves a
      // rim.
      image.FillCircle({120, 84}, 26, Scaled(look.Main, 0.55f));
      image.FillCircle({120, 84}, 20, look.Accent);
      image.FillEllipse({112, 76}, {8, 5}, Color(1.f, 1.f, 1.f, 0.8f));
      break;
    case 3:
      for (float x : {40.f, 80.f, 120.f, 160.f, 200.f}) image.FillCircle({x, 118}, 7, look.Accent);
      image.FillRoundedRect({92, 46, 56, 12}, 6, Scaled(look.Main, 0.72f));
      break;
    case 4:
      image.FillPolygon(std::vector<Vec2>{{120, 56}, {146, 80}, {120, 104}, {94, 80}}, look.Accent);
      break;
    case 5:
      image.FillCircle({150, 56}, 12, Color(1.f, 1.f, 1.f, 0.55f));
      image.FillCircle({168, 72}, 5, Color(1.f, 1.f, 1.f, 0.55f));
      break;
    case 6:
      FillClipped(
          image, body,
          [](Vec2 p) {
            return Convex(p, {{120, 14}, {160, 58}, {120, 138}, {80, 58}});
          },
          Color(1.f, 1.f, 1.f, 0.22f));
      break;
    case 7:
      image.FillCircle({62, 24}, 9, look.Accent);
      // The blue gems are fixed colours; changing the model's row in Looks recolours only the two
      // outer ones.
      image.FillCircle({120, 12}, 10, Rgb(60, 170, 255));
      image.FillCircle({178, 24}, 9, look.Accent);
      image.FillCircle({120, 104}, 11, Rgb(60, 170, 255));
      break;
    case 8:
      FillClipped(
          image, body,
          [](Vec2 p) {
            return Ellipse(p, {120, 60}, {14, 30});
          },
          Rgb(255, 240, 160));
      break;
    case 9:
      // The stars come before the front half of the ring, so the ring passes over them where they
      // meet.
      for (Vec2 s : {Vec2{84, 58}, Vec2{150, 46}, Vec2{132, 84}, Vec2{96, 100}, Vec2{170, 80}})
        Star(image, s, 6, 2.5f, 4, 0.f, Color(1.f, 1.f, 1.f, 0.9f));
      FillClipped(
          image, [](Vec2 p) { return p.y - 96.f; }, ring, look.Accent);
      break;
  }
  image.Outline(6.f, Ink);
  return image;
}

// Draws one, two or three tubes standing on the bottom edge of the picture, where its pivot is.
// The canvas is 0.6 by 0.8 template units; the longest barrel in the table, 0.74, takes 148 of the
// 160 px, so longer ones need a taller canvas.
Image DrawCanonBarrel(int model) {
  const CanonLook& look = Look(model);
  const int w = 120;
  const int h = 160;
  Image image(w, h);
  // Template units to pixels: model 6 with 0.11 by 0.6 gives tubes of 22 by 120 px.
  float bw = look.BarrelWidth * CanonPpu;
  float bl = look.BarrelLength * CanonPpu;
  std::vector<float> offsets;
  // Counts other than 2 and 3 are drawn as a single tube. With three, the right one of model 6 is
  // centred at 60 + 32 = 92 and its muzzle ring ends at 92 + 11 + 5 = 108, within the 120 px
  // width.
  if (look.Barrels == 2)
    offsets = {-24.f, 24.f};
  else if (look.Barrels == 3)
    offsets = {-32.f, 0.f, 32.f};
  else
    offsets = {0.f};
  for (float off : offsets) {
    float cx = (float)w * 0.5f + off;
    // The muzzle's height on the canvas: a 124 px barrel starts at y 36.
    float top = (float)h - bl;
    Sdf tube;
    if (look.Body == 4)  // tapered
      tube = [=](Vec2 p) {
        // Starting at top + 4 and growing by 4 brings the muzzle edge back to `top`.
        return Convex(p, {{cx - bw * 0.32f, top + 4.f},
                          {cx + bw * 0.32f, top + 4.f},
                          {cx + bw * 0.5f, (float)h},
                          {cx - bw * 0.5f, (float)h}}) -
               4.f;
      };
    else
      tube = [=](Vec2 p) {
        // Shifted down by 4 px, so the tube's lower edge lies below the canvas and the barrel runs
        // straight off the bottom.
        return RoundBox(p, {cx, top + bl * 0.5f + 4.f}, {bw * 0.5f, bl * 0.5f}, bw * 0.3f);
      };
    image.FillShape(tube, look.Barrel);
    // A light stripe left of the middle, from 0.30 to 0.06 of the width away, and then a dark one
    // at the right, from 0.2 to 0.4. Both scale with the tube, which makes it look round at
    // different widths.
    FillClipped(
        image, tube, [=](Vec2 p) { return std::fabs(p.x - (cx - bw * 0.18f)) - bw * 0.12f; },
        Color(1.f, 1.f, 1.f, 0.35f));
    FillClipped(
        image, tube, [=](Vec2 p) { return std::fabs(p.x - (cx + bw * 0.3f)) - bw * 0.1f; },
        Color(0.f, 0.f, 0.f, 0.22f));
    // Muzzle ring and a band halfway down, in the body's colour.
    float ring = look.Body == 4 ? bw * 0.36f : bw * 0.5f + 5.f;
    // Spans y top + 1 to top + 19. It stands out 5 px on either side of a straight tube and is
    // narrower on the tapered one to suit its muzzle.
    image.FillShape([=](Vec2 p) { return RoundBox(p, {cx, top + 10.f}, {ring, 9.f}, 6.f); }, look.Main);
    image.FillShape(
        [=](Vec2 p) {
          return RoundBox(p, {cx, top + bl * 0.45f}, {bw * 0.5f + 2.f, 5.f}, 3.f);
        },
        Scaled(look.Main, 0.8f));
  }
  image.Outline(5.f, Ink);
  return image;
}

Image DrawCanonWheel(int model) {
  const CanonLook& look = Look(model);
  const float r = look.WheelRadius * CanonPpu;
  // Leaves about 7 px around the wheel for the outline: a radius of 0.2 units is 40 px and gives a
  // canvas of about 94.
  const int size = core::Mathf::SaturateToInt(2.f * r) + 14;
  Image image(size, size);
  Vec2 c{(float)size * 0.5f, (float)size * 0.5f};
  image.FillCircle(c, r, Rgb(46, 40, 62));
  image.FillCircle(c, r * 0.64f, Mix(look.Main, Color::White(), 0.15f));
  image.Ring(c, r * 0.64f, 3.f, Scaled(look.Main, 0.6f));
  // Three lines through the centre make six spokes. Steps of 120 degrees give 0, 120 and 240, and
  // the last is the same line as 60, so the spokes end up 60 degrees apart.
  for (int i = 0; i < 3; ++i) {
    float a = (float)i * core::Mathf::PI * 2.f / 3.f;
    Vec2 d{std::cos(a), std::sin(a)};
    image.Line(c - d * (r * 0.58f), c + d * (r * 0.58f), 6.f, Scaled(look.Main, 0.55f));
  }
  image.FillCircle(c, r * 0.24f, look.Accent);
  for (int i = 0; i < 8; ++i) {
    float a = (float)i * core::Mathf::PI / 4.f;
    // Studs on the dark tyre, between the hub disc at 0.64 r and the rim, 45 degrees apart.
    image.FillCircle(c + Vec2(std::cos(a), std::sin(a)) * (r * 0.86f), 3.f, Rgb(90, 84, 110));
  }
  image.Outline(3.f, Ink);
  return image;
}

Image DrawMuzzleFlash() {
  Image image(110, 110);
  Vec2 c{55, 60};
  image.FillRadialGradient(c, 52, Color(1.f, 0.95f, 0.6f, 0.85f), Color(1.f, 0.6f, 0.2f, 0.f));
  Star(image, c, 40, 14, 6, 0.f, Color(1.f, 0.85f, 0.3f, 0.95f));
  // Turned by 0.3 radians, about 17 degrees, so that its points do not lie on those of the larger
  // star.
  Star(image, c, 22, 9, 6, 0.3f, Color(1.f, 1.f, 0.9f, 1.f));
  return image;
}

Image DrawArmPod(int model) {
  // Of the model's row only the accent colour is used; size and shape are the same for all models.
  const CanonLook& look = Look(model);
  Image image(44, 52);
  image.FillRoundedRect({8, 6, 28, 40}, 12, look.Accent);
  image.FillRoundedRect({14, 10, 8, 26}, 4, Color(1.f, 1.f, 1.f, 0.45f));
  image.Outline(4.f, Ink);
  return image;
}

// ---- Bullets ----------------------------------------------------------------------------------------

Image DrawBullet(int index) {
  // About 0.37 by 0.68 template units at BulletPpu. The shapes below are written in these pixels,
  // with the front of the shot at the top.
  constexpr int W = 48;
  constexpr int H = 88;
  Image image(W, H);
  struct Style {
    Color core;
    bool glow;
    int shape;  // 0 capsule, 1 bolt, 2 flame, 3 orb
  };
  // Row n is the picture for index n. The clamp below ends at 10, so a new row needs that limit
  // raised too.
  static const std::array<Style, 11> styles{{
      {Rgb(255, 138, 30), false, 0},
      {Rgb(255, 225, 77), true, 0},
      {Rgb(255, 61, 110), true, 0},
      {Rgb(80, 230, 255), true, 0},
      {Rgb(150, 255, 90), true, 0},
      {Rgb(255, 196, 40), false, 1},
      {Rgb(255, 214, 90), true, 1},
      {Rgb(255, 90, 30), false, 2},
      {Rgb(255, 150, 50), true, 2},
      {Rgb(170, 80, 255), false, 3},
      {Rgb(200, 150, 255), true, 3},
  }};
  const Style& s = styles[(size_t)std::clamp(index, 0, 10)];
  Vec2 c{W * 0.5f, H * 0.5f};
  Sdf shape;
  switch (s.shape) {
    case 1:
      shape = [](Vec2 p) { return Convex(p, {{24, 8}, {36, 26}, {36, 76}, {12, 76}, {12, 26}}) - 3.f; };
      break;
    case 2:
      shape = [](Vec2 p) {
        // The triangle's foot at y 50 lies within the ellipse, which starts at y 34, so the flame
        // tapers without a break to its tip at y 8.
        return Union(Ellipse(p, {24, 56}, {13, 22}), Convex(p, {{24, 8}, {35, 50}, {13, 50}}));
      };
      break;
    case 3:
      shape = [](Vec2 p) {
        return Union(Circle(p, {24, 30}, 14), Convex(p, {{14, 34}, {34, 34}, {26, 80}, {22, 80}}));
      };
      break;
    default:
      // A corner radius equal to half the width turns both ends into half circles.
      shape = [c](Vec2 p) { return RoundBox(p, c, {11, 32}, 11); };
      break;
  }
  // Painted first so that the shot covers its middle. Fading to the same colour at zero alpha
  // keeps the halo's hue out to its edge.
  if (s.glow) image.FillRadialGradient(c, 40, s.core.WithAlpha(0.55f), s.core.WithAlpha(0.f));
  image.FillShape(shape, s.core);
  // A bright core towards the front of the shot.
  FillClipped(
      image, shape,
      [](Vec2 p) {
        return Ellipse(p, {24, 36}, {6, 20});
      },
      Mix(s.core, Color::White(), s.glow ? 0.85f : 0.55f));
  // Plain bullets get the shade and a thick dark edge; glowing ones stay evenly bright with a thin
  // edge in their own colour.
  if (!s.glow) {
    Image shade(W, H);
    shade.FillShape(shape, Color::White());
    shade.ShadeVertical(Color(1.f, 1.f, 1.f, 0.f), Color(0.f, 0.f, 0.f, 0.3f));
    image.Blit(shade, 0, 0, Color::Black());
    image.Outline(4.f, Ink);
  } else {
    image.Outline(2.f, Scaled(s.core, 0.45f));
  }
  return image;
}

// ---- Bosses and the bomb ----------------------------------------------------------------------------

Image DrawBoss1Body() {
  const Color main = Rgb(142, 63, 214);
  const Color horn = Rgb(255, 236, 196);
  Image image(340, 300);
  Sdf body = [](Vec2 p) { return Ellipse(p, {170, 176}, {142, 116}); };
  Sdf hornL = [](Vec2 p) { return Convex(p, {{60, 118}, {46, 24}, {118, 82}}) - 4.f; };
  Sdf hornR = [](Vec2 p) { return Convex(p, {{280, 118}, {222, 82}, {294, 24}}) - 4.f; };
  Sdf finL = [](Vec2 p) { return Ellipse(p, {34, 200}, {30, 44}); };
  Sdf finR = [](Vec2 p) { return Ellipse(p, {306, 200}, {30, 44}); };
  // Horns and fins go before the body, which hides their roots.
  image.FillShape(hornL, horn);
  image.FillShape(hornR, horn);
  image.FillShape(finL, Scaled(main, 0.75f));
  image.FillShape(finR, Scaled(main, 0.75f));
  image.FillShape(body, main);
  FillClipped(
      image, body,
      [](Vec2 p) {
        return Ellipse(p, {170, 236}, {96, 56});
      },
      Rgb(200, 130, 245));
  {
    Image shade(340, 300);
    shade.FillShape(body, Color::White());
    shade.ShadeVertical(Color(1.f, 1.f, 1.f, 0.f), Color(0.f, 0.f, 0.f, 0.3f));
    image.Blit(shade, 0, 0, Color::Black());
  }
  FillClipped(
      image, body,
      [](Vec2 p) {
        return Ellipse(p, {118, 96}, {46, 18});
      },
      Color(1.f, 1.f, 1.f, 0.3f));
  for (Vec2 s : {Vec2{96, 170}, Vec2{250, 160}, Vec2{232, 220}, Vec2{104, 226}})
    image.FillCircle(s, 10, Scaled(main, 0.7f));
  // Eye socket and mouth, filled by the eye and jaw slots.
  image.FillEllipse({170, 132}, {64, 52}, Scaled(main, 0.45f));
  image.FillEllipse({170, 238}, {72, 30}, Rgb(70, 10, 40));
  image.Outline(7.f, Ink);
  return image;
}

Image DrawBoss1Jaw() {
  Image image(170, 80);
  // The second part keeps only y beyond 14, which gives the jaw its straight upper edge.
  Sdf jaw = [](Vec2 p) { return Inter(Ellipse(p, {85, 18}, {70, 48}), 14.f - p.y); };
  image.FillShape(jaw, Rgb(112, 44, 176));
  for (int i = 0; i < 5; ++i) {
    // Teeth at 35, 60, 85, 110 and 135, centred on the 170 px picture. They are 20 px wide, which
    // leaves gaps of 5.
    float x = 35.f + 25.f * (float)i;
    image.FillPolygon(std::vector<Vec2>{{x - 10, 16}, {x + 10, 16}, {x, 36}}, Rgb(255, 250, 235));
  }
  image.Outline(5.f, Ink);
  return image;
}

Image DrawBossEye(bool open) {
  // Open and closed eye share the canvas and the 54 by 44 ellipse, so exchanging one for the other
  // does not shift the eye.
  Image image(140, 120);
  Vec2 c{70, 60};
  if (open) {
    image.FillEllipse(c, {54, 44}, Color::White());
    image.FillRadialGradient(c + Vec2(0, 4), 28, Rgb(255, 230, 80), Rgb(240, 60, 40));
    image.FillCircle(c + Vec2(0, 4), 12, Rgb(20, 10, 30));
    image.FillCircle(c + Vec2(-9, -6), 6, Color(1.f, 1.f, 1.f, 0.9f));
  } else {
    // A lid in the body's colour with the lashes' curve across it.
    Sdf lid = [c](Vec2 p) { return Ellipse(p, c, {54, 44}); };
    image.FillShape(lid, Rgb(120, 50, 190));
    // A stripe 4 px to either side of an ellipse's edge. That ellipse is centred 30 px above the
    // lid's centre, so its lower arc crosses the lid at about y 70.
    FillClipped(
        image, lid,
        [c](Vec2 p) {
          return std::fabs(Ellipse(p, c + Vec2(0, -30), {46, 40})) - 4.f;
        },
        Ink);
  }
  image.Outline(5.f, Ink);
  return image;
}

Image DrawEyeGlow() {
  Image image(220, 220);
  // The radius of 108 ends just short of the canvas edge at 110, so the glow fades out before it
  // could be cut off square.
  image.FillRadialGradient({110, 110}, 108, Color(1.f, 0.35f, 0.2f, 0.85f), Color(1.f, 0.2f, 0.1f, 0.f));
  image.FillRadialGradient({110, 110}, 50, Color(1.f, 0.9f, 0.6f, 0.7f), Color(1.f, 0.6f, 0.3f, 0.f));
  return image;
}

Image DrawBoss2Body() {
  const Color main = Rgb(31, 184, 154);
  Image image(360, 300);
  Sdf shell = [](Vec2 p) { return Ellipse(p, {180, 178}, {152, 108}); };
  for (int i = 0; i < 5; ++i) {
    float x = 64.f + 58.f * (float)i;
    // The middle spike is raised by 20 px and its neighbours by 10, so the bases go 104, 94, 84,
    // 94, 104 and follow the curve of the shell, which then covers their feet.
    float y = 104.f - (i == 2 ? 20.f : (i == 1 || i == 3 ? 10.f : 0.f));
    image.FillShape(
        [=](Vec2 p) {
          return Convex(p, {{x - 26, y + 30}, {x, y - 56}, {x + 26, y + 30}}) - 4.f;
        },
        Rgb(255, 214, 90));
  }
  image.FillShape(shell, main);
  // Plates on the shell.
  for (int i = 0; i < 3; ++i)
    FillClipped(
        image, shell,
        [i](Vec2 p) {
          // One hexagon moved 70 px per plate, with centres at x 110, 180 and 250; the clip trims
          // the outer two to the shell.
          return Convex(p, {{110.f + 70.f * i, 210},
                            {140.f + 70.f * i, 230},
                            {140.f + 70.f * i, 262},
                            {110.f + 70.f * i, 280},
                            {80.f + 70.f * i, 262},
                            {80.f + 70.f * i, 230}});
        },
        Rgb(120, 230, 200));
  {
    Image shade(360, 300);
    shade.FillShape(shell, Color::White());
    shade.ShadeVertical(Color(1.f, 1.f, 1.f, 0.f), Color(0.f, 0.f, 0.f, 0.32f));
    image.Blit(shade, 0, 0, Color::Black());
  }
  FillClipped(
      image, shell,
      [](Vec2 p) {
        return Ellipse(p, {120, 104}, {56, 18});
      },
      Color(1.f, 1.f, 1.f, 0.3f));
  for (float x : {126.f, 234.f}) {
    image.FillCircle({x, 150}, 30, Color::White());
    // The same offset for both pupils, not a mirrored one, so the two eyes look in one direction.
    image.FillCircle({x + 4, 156}, 15, Rgb(20, 30, 40));
    image.FillCircle({x - 6, 144}, 6, Color(1.f, 1.f, 1.f, 0.9f));
  }
  image.FillEllipse({92, 196}, {18, 10}, Rgb(255, 120, 140, 160));
  image.FillEllipse({268, 196}, {18, 10}, Rgb(255, 120, 140, 160));
  image.FillEllipse({180, 220}, {64, 24}, Rgb(10, 60, 50));
  image.Outline(7.f, Ink);
  return image;
}

Image DrawBoss2Jaw() {
  Image image(150, 70);
  Sdf jaw = [](Vec2 p) { return Inter(Ellipse(p, {75, 14}, {60, 40}), 10.f - p.y); };
  image.FillShape(jaw, Rgb(22, 140, 118));
  for (int i = 0; i < 4; ++i) {
    // Teeth at 36, 62, 88 and 114, centred on the 150 px picture with gaps of 8 px.
    float x = 36.f + 26.f * (float)i;
    image.FillPolygon(std::vector<Vec2>{{x - 9, 12}, {x + 9, 12}, {x, 30}}, Rgb(255, 250, 235));
  }
  image.Outline(5.f, Ink);
  return image;
}

Image DrawBomb() {
  Image image(80, 88);
  Vec2 c{40, 50};
  // The neck goes first, so the ball covers its lower end.
  image.FillRoundedRect({33, 10, 14, 16}, 4, Rgb(90, 84, 110));
  image.Line({40, 12}, {50, 2}, 4.f, Rgb(160, 120, 80));
  image.FillCircle(c, 30, Rgb(48, 40, 64));
  // The red stripe from y 50 to 62, cut to the ball's circle.
  image.FillShape([c](Vec2 p) { return Inter(Circle(p, c, 30), std::fabs(p.y - 56.f) - 6.f); },
                  Rgb(235, 50, 70));
  image.FillEllipse({30, 40}, {10, 7}, Color(1.f, 1.f, 1.f, 0.45f));
  image.Outline(4.f, Ink);
  // Drawn after the outline so that the spark on the fuse has no dark edge.
  Star(image, {51, 6}, 8, 3, 5, 0.2f, Rgb(255, 230, 90));
  return image;
}

}  // namespace kelvorin::content::combat_art
