/*
 * Draws anti-aliased shapes, gradients and image copies into a pixel buffer in memory, stored row
 * by row with straight alpha. Most shapes take one path: clip a bounding box to the image,
 * evaluate a signed distance (negative inside) at each pixel centre, turn it into coverage and
 * blend the colour source-over. Rectangles and scaled copies take coverage from the overlap with
 * each pixel instead. Pixel x spans x to x + 1 with its centre at x + 0.5, and whatever falls
 * outside the image is skipped, so shapes may hang over its edges.
 */
#include "platform/render/image.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "platform/math/mathf.hpp"

namespace kelvorin::platform::render {

namespace Mathf = core::Mathf;
using core::Color;
using core::Rect;
using core::Vec2;

Rgba8 Rgba8::From(Color c) {
  // Clamping comes before the cast, so a channel above 1 saturates at 255 instead of wrapping.
  auto byte = [](float v) { return (uint8_t)Mathf::RoundToInt(Mathf::Clamp01(v) * 255.f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color Rgba8::ToColor() const {
  return Color::FromBytes(r, g, b, a);
}

Image::Image(int width, int height, Color fill) {
  assert(width >= 0 && height >= 0 && "image sizes cannot be negative");
  // With asserts compiled out, a negative size becomes an empty image. The sizes are widened
  // before multiplying so the product is not computed in int.
  _width = std::max(width, 0);
  _height = std::max(height, 0);
  _pixels.assign((size_t)_width * (size_t)_height, Rgba8::From(fill));
}

Rgba8 Image::At(int x, int y) const {
  // Reads outside give a value-initialised pixel, which lets Sample reach past the border without
  // checks of its own.
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
  return _pixels[(size_t)y * (size_t)_width + (size_t)x];
}

void Image::Set(int x, int y, Rgba8 pixel) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  _pixels[(size_t)y * (size_t)_width + (size_t)x] = pixel;
}

namespace {

// Source-over with straight alpha.
inline void BlendPixel(Rgba8& d, float sr, float sg, float sb, float sa) {
  if (sa <= 0.f) return;
  if (sa >= 1.f) {
    d = Rgba8::From({sr, sg, sb, 1.f});
    return;
  }
  float da = (float)d.a / 255.f;
  // Half alpha over half alpha gives 0.5 + 0.5 * 0.5 = 0.75. The colours are weighted by 0.5 and k
  // = 0.25 and divided by 0.75, so the source counts for two thirds.
  float outA = sa + da * (1.f - sa);
  if (outA <= 0.f) {
    d = {};
    return;
  }
  float k = da * (1.f - sa);
  float r = (sr * sa + ((float)d.r / 255.f) * k) / outA;
  float g = (sg * sa + ((float)d.g / 255.f) * k) / outA;
  float b = (sb * sa + ((float)d.b / 255.f) * k) / outA;
  d = Rgba8::From({r, g, b, outA});
}

// A ramp one pixel wide, centred on the edge: distance -0.5 or less is full, 0 is half, and 0.5 or
// more is nothing.
inline float Coverage(float signedDistance) {
  return Mathf::Clamp01(0.5f - signedDistance);
}

struct Bounds {
  int x0, y0, x1, y1;  // half-open
};

Bounds Clip(const Image& img, float minX, float minY, float maxX, float maxY) {
  // Rounds outwards so partly covered pixels are kept: 2.3 to 5.1 becomes 2 to 6, that is pixels 2
  // to 5. A box wholly outside comes out empty or inverted, and the loops over it do not run.
  Bounds b{Mathf::FloorToInt(minX), Mathf::FloorToInt(minY), Mathf::CeilToInt(maxX), Mathf::CeilToInt(maxY)};
  b.x0 = std::max(b.x0, 0);
  b.y0 = std::max(b.y0, 0);
  b.x1 = std::min(b.x1, img.Width());
  b.y1 = std::min(b.y1, img.Height());
  return b;
}

// The points' bounding box grown by `half` and one pixel of anti-aliasing, clipped to the image.
Bounds ClipAround(const Image& img, std::span<const Vec2> pts, float half) {
  // Needs at least one point; the polygon methods check their counts before calling.
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (Vec2 p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Clip(img, minX - half - 1.f, minY - half - 1.f, maxX + half + 1.f, maxY + half + 1.f);
}

// The function must return distances in pixels, as Coverage ramps over one pixel. Each pixel is
// blended once per shape, so a translucent stroke does not darken where its segments meet.
template <class Sdf>
void FillSdf(Image& img, Bounds b, Sdf&& sdf, Color color) {
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      float cov = Coverage(sdf(Vec2{(float)x + 0.5f, (float)y + 0.5f}));
      if (cov > 0.f) img.Blend(x, y, color, cov);
    }
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  Vec2 ap = p - a;
  float len2 = ab.SqrMagnitude();
  // Clamping t to the segment measures from its end points beyond them, which gives strokes round
  // ends. A segment of zero length is treated as the point a.
  float t = len2 > 0.f ? Mathf::Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0.f;
  Vec2 closest = a + ab * t;
  return (p - closest).Magnitude();
}

float RoundedRectDistance(Vec2 p, Rect r, float radius) {
  float hx = r.width * 0.5f;
  float hy = r.height * 0.5f;
  // A radius above half the shorter side would make the corner arcs overlap.
  radius = Mathf::Clamp(radius, 0.f, std::min(hx, hy));
  // qx and qy measure how far the point lies beyond the rectangle shrunk by the radius. For a 10
  // by 10 rectangle with radius 2, the middle of a side gives qx 2 and distance 2 - 2 = 0; the
  // centre gives -3 - 2 = -5.
  float qx = std::fabs(p.x - (r.x + hx)) - (hx - radius);
  float qy = std::fabs(p.y - (r.y + hy)) - (hy - radius);
  float ox = std::max(qx, 0.f);
  float oy = std::max(qy, 0.f);
  return Mathf::Sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

}  // namespace

void Image::Blend(int x, int y, Color color, float coverage) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  BlendPixel(_pixels[(size_t)y * (size_t)_width + (size_t)x], color.r, color.g, color.b,
             Mathf::Clamp01(color.a) * Mathf::Clamp01(coverage));
}

bool Image::IsOpaque() const {
  // An image without pixels counts as not opaque.
  if (_pixels.empty()) return false;
  for (const Rgba8& p : _pixels)
    if (p.a != 255) return false;
  return true;
}

void Image::Fill(Color color) {
  std::fill(_pixels.begin(), _pixels.end(), Rgba8::From(color));
}

void Image::FillRect(Rect rect, Color color) {
  Bounds b = Clip(*this, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      // Partial coverage of edge pixels, so fractional rectangles stay smooth.
      float cx = std::min((float)x + 1.f, rect.x + rect.width) - std::max((float)x, rect.x);
      float cy = std::min((float)y + 1.f, rect.y + rect.height) - std::max((float)y, rect.y);
      Blend(x, y, color, Mathf::Clamp01(cx) * Mathf::Clamp01(cy));
    }
}

void Image::FillCircle(Vec2 c, float radius, Color color) {
  Bounds b = Clip(*this, c.x - radius - 1.f, c.y - radius - 1.f, c.x + radius + 1.f, c.y + radius + 1.f);
  FillSdf(
      *this, b, [&](Vec2 p) { return (p - c).Magnitude() - radius; }, color);
}

void Image::Ring(Vec2 c, float radius, float thickness, Color color) {
  Bounds b = Clip(*this, c.x - radius - 1.f, c.y - radius - 1.f, c.x + radius + 1.f, c.y + radius + 1.f);
  float inner = radius - thickness;
  FillSdf(
      *this, b,
      [&](Vec2 p) {
        float d = (p - c).Magnitude();
        return std::max(d - radius, inner - d);
      },
      color);
}

void Image::FillEllipse(Vec2 c, Vec2 radii, Color color) {
  if (radii.x <= 0.f || radii.y <= 0.f) return;
  Bounds b = Clip(*this, c.x - radii.x - 1.f, c.y - radii.y - 1.f, c.x + radii.x + 1.f, c.y + radii.y + 1.f);
  FillSdf(
      *this, b,
      [&](Vec2 p) {
        Vec2 q = p - c;
        // k0 is 1 on the edge, and dividing by k1 scales the result to approximate pixels; for a
        // circle it reduces exactly to distance minus radius. At the centre k1 is zero, so the
        // smaller radius stands in.
        float k0 = Vec2{q.x / radii.x, q.y / radii.y}.Magnitude();
        float k1 = Vec2{q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)}.Magnitude();
        return k1 > 0.f ? k0 * (k0 - 1.f) / k1 : -std::min(radii.x, radii.y);
      },
      color);
}

void Image::FillRoundedRect(Rect r, float cornerRadius, Color color) {
  Bounds b = Clip(*this, r.x - 1.f, r.y - 1.f, r.x + r.width + 1.f, r.y + r.height + 1.f);
  FillSdf(
      *this, b, [&](Vec2 p) { return RoundedRectDistance(p, r, cornerRadius); }, color);
}

void Image::StrokeRoundedRect(Rect r, float cornerRadius, float thickness, Color color) {
  Bounds b = Clip(*this, r.x - 1.f, r.y - 1.f, r.x + r.width + 1.f, r.y + r.height + 1.f);
  float half = thickness * 0.5f;
  // Shifting the distance by half puts the whole band inside the rectangle: with thickness 4, the
  // stroke runs from distance -4 to 0. One extra pixel of bounds is therefore enough.
  FillSdf(
      *this, b, [&](Vec2 p) { return std::fabs(RoundedRectDistance(p, r, cornerRadius) + half) - half; },
      color);
}

// The size of the distance comes from the nearest edge and its sign from counting edge crossings
// to the right of the point. By this even-odd rule, areas a self-crossing outline encloses twice
// stay empty.
void Image::FillPolygon(std::span<const Vec2> pts, Color color) {
  if (pts.size() < 3) return;
  Bounds b = ClipAround(*this, pts, 0.f);
  size_t n = pts.size();
  FillSdf(
      *this, b,
      [&](Vec2 p) {
        float d = 1e30f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
          Vec2 a = pts[i], c = pts[j];
          d = std::min(d, SegmentDistance(p, a, c));
          // The comparison of the two ends counts a vertex lying exactly on the row once. It also
          // rejects horizontal edges before the division by c.y - a.y.
          if ((a.y > p.y) != (c.y > p.y) && p.x < (c.x - a.x) * (p.y - a.y) / (c.y - a.y) + a.x)
            inside = !inside;
        }
        return inside ? -d : d;
      },
      color);
}

void Image::StrokePolygon(std::span<const Vec2> pts, float thickness, Color color, bool closed) {
  if (pts.size() < 2) return;
  float half = thickness * 0.5f;
  Bounds b = ClipAround(*this, pts, half);
  size_t n = pts.size();
  size_t segments = closed ? n : n - 1;
  FillSdf(
      *this, b,
      [&](Vec2 p) {
        // Taking the nearest of all segments before subtracting half joins them into one shape
        // with rounded corners.
        float d = 1e30f;
        for (size_t i = 0; i < segments; ++i) d = std::min(d, SegmentDistance(p, pts[i], pts[(i + 1) % n]));
        return d - half;
      },
      color);
}

void Image::Line(Vec2 a, Vec2 b, float thickness, Color color) {
  float half = thickness * 0.5f;
  Bounds bb = Clip(*this, std::min(a.x, b.x) - half - 1.f, std::min(a.y, b.y) - half - 1.f,
                   std::max(a.x, b.x) + half + 1.f, std::max(a.y, b.y) + half + 1.f);
  FillSdf(
      *this, bb, [&](Vec2 p) { return SegmentDistance(p, a, b) - half; }, color);
}

// Unlike FillRect, edge pixels get no partial coverage: each touched pixel takes its full colour.
// A height of 4 starting at 0 gives t values 0.125, 0.375, 0.625 and 0.875; a side of one pixel or
// less uses `from` throughout.
void Image::FillLinearGradient(Rect r, Color from, Color to, bool vertical) {
  Bounds b = Clip(*this, r.x, r.y, r.x + r.width, r.y + r.height);
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      float t = vertical ? (r.height > 1.f ? ((float)y + 0.5f - r.y) / r.height : 0.f)
                         : (r.width > 1.f ? ((float)x + 0.5f - r.x) / r.width : 0.f);
      Blend(x, y, Mathf::Lerp(from, to, t));
    }
}

void Image::FillRadialGradient(Vec2 c, float radius, Color inner, Color outer) {
  // Also protects the division by radius below.
  if (radius <= 0.f) return;
  Bounds b = Clip(*this, c.x - radius - 1.f, c.y - radius - 1.f, c.x + radius + 1.f, c.y + radius + 1.f);
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      float d = (Vec2{(float)x + 0.5f, (float)y + 0.5f} - c).Magnitude();
      float cov = Coverage(d - radius);
      if (cov > 0.f) Blend(x, y, Mathf::Lerp(inner, outer, d / radius), cov);
    }
}

void Image::FillShape(const std::function<float(Vec2)>& signedDistance, Color color) {
  // The extent of an arbitrary function is unknown, so each pixel of the image is evaluated,
  // however small the shape.
  FillSdf(*this, Bounds{0, 0, _width, _height}, signedDistance, color);
}

void Image::Tint(Color c) {
  // Multiplies the stored pixels without blending; From clamps the result, so factors above one
  // saturate.
  for (Rgba8& p : _pixels) p = Rgba8::From(p.ToColor() * c);
}

void Image::ShadeVertical(Color top, Color bottom) {
  for (int y = 0; y < _height; ++y) {
    // Dividing by the height less one makes the last row exactly `bottom`: three rows get 0, 0.5
    // and 1. A single row takes `top`.
    Color k = Mathf::Lerp(top, bottom, _height > 1 ? (float)y / (float)(_height - 1) : 0.f);
    for (int x = 0; x < _width; ++x) {
      Rgba8& p = _pixels[(size_t)y * (size_t)_width + (size_t)x];
      p = Rgba8::From(p.ToColor() * k);
    }
  }
}

// Spreads the ink's alpha into a separate layer and then draws the original over it. The image
// keeps its size, so an outline reaching past the border is cut off and the ink needs a margin for
// it.
void Image::Outline(float thickness, Color color) {
  if (thickness <= 0.f || Empty()) return;
  int reach = Mathf::CeilToInt(thickness + 0.5f);
  // The kernel's taps nearest first, each with its weight: a pixel's coverage is the largest of ink alpha
  // times weight over the taps, and once a tap's weight is no more than the best found, no later one wins.
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> taps;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      float dist = Mathf::Sqrt((float)(dx * dx + dy * dy));
      // For thickness 2 the weight is 1 up to distance 1.5, 0.5 at distance 2 and 0 from 2.5 on,
      // which softens the outer edge.
      float w = Mathf::Clamp01(thickness + 0.5f - dist);
      if (w > 0.f) taps.push_back({dx, dy, w});
    }
  std::stable_sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.weight > b.weight; });
  // Columns of ink in each row, so pixels out of reach of any ink are skipped.
  std::vector<int> inkStart((size_t)_height, _width), inkEnd((size_t)_height, -1);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x)
      if (_pixels[(size_t)y * (size_t)_width + (size_t)x].a) {
        inkStart[(size_t)y] = std::min(inkStart[(size_t)y], x);
        inkEnd[(size_t)y] = x;
      }
  // The taps must read the untouched alpha of the ink; drawing in place would let fresh outline
  // pixels spread further.
  Image layer(_width, _height);
  for (int y = 0; y < _height; ++y) {
    // Rows without ink hold _width and -1, which leave this minimum and maximum unchanged. If
    // near1 is still negative, no row within reach has ink.
    int near0 = _width, near1 = -1;
    for (int ry = std::max(0, y - reach); ry <= std::min(_height - 1, y + reach); ++ry) {
      near0 = std::min(near0, inkStart[(size_t)ry]);
      near1 = std::max(near1, inkEnd[(size_t)ry]);
    }
    if (near1 < 0) continue;
    for (int x = std::max(0, near0 - reach); x <= std::min(_width - 1, near1 + reach); ++x) {
      float best = 0.f;
      for (const Tap& t : taps) {
        if (t.weight <= best) break;
        int sx = x + t.dx, sy = y + t.dy;
        if (sx < 0 || sy < 0 || sx >= _width || sy >= _height) continue;
        uint8_t a = _pixels[(size_t)sy * (size_t)_width + (size_t)sx].a;
        if (a == 0) continue;
        best = std::max(best, ((float)a / 255.f) * t.weight);
      }
      if (best > 0.f) layer.Blend(x, y, color, best);
    }
  }
  layer.Blit(*this, 0, 0);
  // Exchanges the buffers without copying; the old pixels are freed with the layer.
  _pixels.swap(layer._pixels);
}

// Copies at the same scale, blending over what is there. The offsets may be negative or past the
// far edge, as rows and columns outside are skipped.
void Image::Blit(const Image& src, int ox, int oy, Color tint) {
  for (int y = 0; y < src._height; ++y) {
    int dy = oy + y;
    if (dy < 0 || dy >= _height) continue;
    for (int x = 0; x < src._width; ++x) {
      int dx = ox + x;
      if (dx < 0 || dx >= _width) continue;
      Rgba8 s = src._pixels[(size_t)y * (size_t)src._width + (size_t)x];
      if (s.a == 0) continue;
      Color c = s.ToColor() * tint;
      BlendPixel(_pixels[(size_t)dy * (size_t)_width + (size_t)dx], c.r, c.g, c.b, Mathf::Clamp01(c.a));
    }
  }
}

// Coordinates are in pixels with centres at 0.5: (0.5, 0.5) returns pixel (0, 0) alone, while (1,
// 0.5) mixes pixels 0 and 1 of that row equally.
Color Image::Sample(float x, float y) const {
  // Premultiplied interpolation keeps transparent neighbours from darkening edges.
  float fx = x - 0.5f, fy = y - 0.5f;
  int x0 = Mathf::FloorToInt(fx), y0 = Mathf::FloorToInt(fy);
  float tx = fx - (float)x0, ty = fy - (float)y0;
  float acc[4] = {0.f, 0.f, 0.f, 0.f};
  const float w[4] = {(1.f - tx) * (1.f - ty), tx * (1.f - ty), (1.f - tx) * ty, tx * ty};
  const int ox[4] = {0, 1, 0, 1}, oy[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    Rgba8 p = At(x0 + ox[i], y0 + oy[i]);
    float a = (float)p.a / 255.f * w[i];
    acc[0] += (float)p.r / 255.f * a;
    acc[1] += (float)p.g / 255.f * a;
    acc[2] += (float)p.b / 255.f * a;
    acc[3] += a;
  }
  // With no alpha there is no colour to recover, and the division below would be by zero.
  if (acc[3] <= 0.f) return Color::Clear();
  return {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]};
}

void Image::BlitScaled(const Image& src, Rect dest, Color tint) {
  if (src.Empty() || dest.width <= 0.f || dest.height <= 0.f) return;
  Bounds b = Clip(*this, dest.x, dest.y, dest.x + dest.width, dest.y + dest.height);
  // Source pixels per destination pixel: 8 columns drawn 16 wide give 0.5, so the first
  // destination centre at 0.5 samples the source at 0.25.
  float sx = (float)src._width / dest.width;
  float sy = (float)src._height / dest.height;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      float cx = std::min((float)x + 1.f, dest.x + dest.width) - std::max((float)x, dest.x);
      float cy = std::min((float)y + 1.f, dest.y + dest.height) - std::max((float)y, dest.y);
      Color c = src.Sample(((float)x + 0.5f - dest.x) * sx, ((float)y + 0.5f - dest.y) * sy) * tint;
      Blend(x, y, c, Mathf::Clamp01(cx) * Mathf::Clamp01(cy));
    }
}

// Returns a new image and leaves this one as it is. In a width of 4, column 0 reads column 3; both
// flags together turn the image by 180 degrees.
Image Image::Flipped(bool flipX, bool flipY) const {
  Image out(_width, _height);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x)
      out._pixels[(size_t)y * (size_t)_width + (size_t)x] =
          At(flipX ? _width - 1 - x : x, flipY ? _height - 1 - y : y);
  return out;
}

}  // namespace kelvorin::platform::render
