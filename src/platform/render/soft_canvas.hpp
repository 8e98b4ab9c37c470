#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"

namespace kelvorin::platform::render {

/// Pixels prepared for the software compositor: premultiplied, packed 0xAARRGGBB, with the extent of
/// visible pixels of each row so blits skip transparent margins.
class SoftImage {
 public:
  explicit SoftImage(const Image& image);
  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Opaque() const { return _opaque; }
  /// Every pixel of the outermost rows and columns is transparent (a soft round puff, not a panel's slice).
  bool ClearBorder() const { return _clearBorder; }
  /// Every visible pixel's centre lies within this distance (pixels) of the picture's centre.
  double VisibleRadius() const { return _visibleRadius; }
  const uint32_t* Row(int y) const { return _pixels.data() + (size_t)y * (size_t)_width; }
  /// Visible pixels of row y lie in [RowStart(y), RowEnd(y)).
  int RowStart(int y) const { return _rowStart[(size_t)y]; }
  int RowEnd(int y) const { return _rowEnd[(size_t)y]; }
  size_t Bytes() const { return _pixels.size() * 4u; }
  /// A process-unique number for these pixels, which never change (a copy keeps it): a frame drawn from
  /// the same serials draws the same pixels.
  uint64_t Serial() const { return _serial; }
  /// The pixels back as a straight-alpha image (colours of faint pixels rounded).
  Image ToImage() const;

 private:
  int _width = 0;
  int _height = 0;
  bool _opaque = false;
  bool _clearBorder = true;
  double _visibleRadius = 0.0;
  uint64_t _serial = 0;
  std::vector<uint32_t> _pixels;
  std::vector<int> _rowStart;
  std::vector<int> _rowEnd;
};

/// A colour multiplier for premultiplied pixels: channel factors 0–255 (colour × alpha, and alpha).
struct Tint {
  uint16_t r = 255, g = 255, b = 255, a = 255;
  bool Identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
  static Tint From(core::Color c);
};

/// An integer rectangle in target pixels.
struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// Draws into a 32-bit 0xAARRGGBB pixel buffer (the offscreen surface or a window's surface): copies,
/// source-over blends of premultiplied images with a tint, solid rectangles. Everything is clipped to
/// the clip rectangle. Allocates nothing.
class SoftCanvas {
 public:
  void SetTarget(uint32_t* pixels, int pitchPixels, int width, int height);
  bool HasTarget() const { return _pixels != nullptr; }
  void SetClip(IntRect clip);
  IntRect Clip() const { return _clip; }

  /// Fills the whole target (ignores the clip).
  void Clear(core::Color color);
  void FillRect(IntRect rect, core::Color color);
  /// Copies `src` of the image with its top-left corner at (x, y), unscaled.
  void Blit(const SoftImage& image, PixelRect src, int x, int y, Tint tint);
  /// Nearest-neighbour scaling of `src` onto the rectangle (x, y, w, h).
  void BlitScaled(const SoftImage& image, PixelRect src, float x, float y, float w, float h, Tint tint);
  /// Glyph coverage (one byte a pixel, `stride` bytes a row) drawn in the tint: each pixel is the tint times
  /// its coverage, blended over the target. Unscaled, and nearest-neighbour scaled onto (x, y, w, h).
  void BlitCoverage(const uint8_t* coverage, int stride, PixelRect src, int x, int y, Tint tint);
  void BlitCoverageScaled(const uint8_t* coverage, int stride, PixelRect src, float x, float y, float w,
                          float h, Tint tint);
  /// Draws `src` mapped onto the target by an affine map, sampled bilinearly (16.16 fixed point) straight
  /// into the target: `map` takes a target pixel position to source pixel coordinates (the sampled point of
  /// target pixel (tx, ty) is map(tx + 0.5, ty + 0.5)). Pixels outside `src` count as transparent, so the
  /// edges of an opaque rectangle come out anti-aliased over about a pixel. `bounds` limits the target
  /// pixels visited (the drawn shape's bounding box).
  struct AffineMap {
    /// Source position = origin + x · dx + y · dy, for a target position (x, y).
    double originX = 0.0, originY = 0.0;
    double dxX = 1.0, dxY = 0.0;
    double dyX = 0.0, dyY = 1.0;
  };
  void BlitAffine(const SoftImage& image, PixelRect src, const AffineMap& map, IntRect bounds, Tint tint);
  /// Whether the blits may use the processor's vector instructions (four or, with AVX2, eight pixels at a
  /// time); off, every blit takes its plain path, which draws exactly the same pixels (tests compare them).
  static void SetVectorPaths(bool allowed);
  /// The widest vector paths allowed, in pixels at a time (4 with SSE2, 8 with AVX2, 16 with AVX-512; 16,
  /// the widest, by default), so that each can be compared with the plain path on a processor that has a
  /// wider one.
  static void LimitVectorWidth(int pixels);
  /// As Blit for a whole image, but only pixels whose direction from `centre` (target pixels) lies in the
  /// sweep from `startDeg` over `sweepDeg` (counter-clockwise, y up; negative sweeps run clockwise).
  void BlitRadial(const SoftImage& image, int x, int y, Tint tint, core::Vec2 centre, float startDeg,
                  float sweepDeg);

 private:
  uint32_t* _pixels = nullptr;
  int _pitch = 0;
  int _width = 0;
  int _height = 0;
  IntRect _clip;
};

}  // namespace kelvorin::platform::render
