#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/dirty_region.hpp"
#include "platform/render/soft_canvas.hpp"

namespace kelvorin::platform::render {

/// The software compositor's canvas for whole frames, with SoftCanvas's drawing calls.
///
/// Outside a frame, and in a frame begun full, every call draws at once. In a frame begun partial the calls
/// are kept instead, and EndFrame compares them with those of the frame before: where a drawing changed,
/// appeared or went away, the pixels it covered then and covers now are dirty, and only those are drawn
/// again, with every drawing of the frame in its order, clipped to them. Every other pixel would come out
/// as it already is, so the target ends holding exactly the frame a full redraw draws (as long as nothing
/// else wrote into it since the last frame: drawing into it outside a partial frame, or Invalidate, makes the
/// next frame whole; so does a frame drawn into another target, and another target may be drawn into
/// between frames).
///
/// A drawing is the same as one of the last frame when its kind, clip, place, tint and source are: a
/// picture by its serial, glyph coverage by its bytes (copied, so the glyph pages may change meanwhile).
/// The kept drawings of a frame stay within reserved buffers, so steady frames allocate nothing.
class FrameCanvas {
 public:
  FrameCanvas();

  void SetTarget(uint32_t* pixels, int pitchPixels, int width, int height);
  bool HasTarget() const { return _canvas.HasTarget(); }
  void SetClip(IntRect clip) { _canvas.SetClip(clip); }
  IntRect Clip() const { return _canvas.Clip(); }

  // As SoftCanvas's.
  void Clear(core::Color color);
  void FillRect(IntRect rect, core::Color color);
  void Blit(const SoftImage& image, PixelRect src, int x, int y, Tint tint);
  void BlitScaled(const SoftImage& image, PixelRect src, float x, float y, float w, float h, Tint tint);
  void BlitCoverage(const uint8_t* coverage, int stride, PixelRect src, int x, int y, Tint tint);
  void BlitCoverageScaled(const uint8_t* coverage, int stride, PixelRect src, float x, float y, float w,
                          float h, Tint tint);
  void BlitAffine(const SoftImage& image, PixelRect src, const SoftCanvas::AffineMap& map, IntRect bounds,
                  Tint tint);
  void BlitRadial(const SoftImage& image, int x, int y, Tint tint, core::Vec2 centre, float startDeg,
                  float sweepDeg);

  /// Starts a frame, drawn partly (kept and compared at EndFrame) or whole (drawn as it comes).
  void BeginFrame(bool partial);
  /// Ends the frame, drawing what changed in a partial one. The region drawn: the whole target for a frame
  /// drawn whole, nothing for a frame like the last.
  const DirtyRegion& EndFrame();
  /// The target no longer holds the last frame (it was made again, or shown elsewhere): the next partial
  /// frame is drawn whole.
  void Invalidate() { _previousValid = false; }
  /// Drawing calls kept by the last partial frame.
  size_t CommandCount() const { return _previous.size(); }

 private:
  enum class Op : uint8_t { Fill, Blit, Scaled, Coverage, CoverageScaled, Affine, Radial };
  struct Command {
    Op op = Op::Fill;
    /// The clip in force, and the pixels the drawing may change (within the clip).
    IntRect clip;
    IntRect area;
    const SoftImage* image = nullptr;
    uint64_t serial = 0;
    PixelRect src;
    Tint tint;
    core::Color color;
    /// Fill: the rectangle. Blit, Coverage, Radial: the corner in x, y.
    IntRect rect;
    /// Scaled, CoverageScaled: the rectangle drawn onto.
    float fx = 0.f, fy = 0.f, fw = 0.f, fh = 0.f;
    SoftCanvas::AffineMap map;
    IntRect bounds;
    core::Vec2 centre;
    float start = 0.f, sweep = 0.f;
    /// Coverage: where the copied bytes (src.width a row) start in the frame's coverage buffer.
    size_t offset = 0;
  };

  struct Target {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Target&) const = default;
  };

  /// A drawing went straight into the target: into the last frame's, it no longer holds that frame.
  void DrawnDirectly() {
    if (_target == _frameTarget) _previousValid = false;
  }
  /// A drawing of `image` in `tint`.
  static Command OfPicture(Op op, const SoftImage& image, Tint tint);
  /// Sets the rectangle a scaled drawing is drawn onto.
  static void PlaceOnto(Command& c, float x, float y, float w, float h);
  /// Keeps `c` when its area within its clip is not empty.
  void Keep(Command& c, IntRect area);
  /// Keeps a coverage drawing as `Keep` does, with a copy of its bytes (the glyph page may change before the
  /// frame ends).
  void KeepCoverage(Command& c, IntRect area, const uint8_t* coverage, int stride);
  /// `before` kept by the last frame, `now` by this one.
  bool Same(const Command& before, const Command& now) const;
  void Damage(const Command& c) { _dirty.Add(c.area); }
  void Diff();
  void Draw(const Command& c);
  size_t CopyCoverage(const uint8_t* coverage, int stride, PixelRect src);

  SoftCanvas _canvas;
  int _width = 0;
  int _height = 0;
  Target _target;
  /// The target the kept frame was drawn into.
  Target _frameTarget;
  bool _recording = false;
  bool _previousValid = false;
  std::vector<Command> _commands;
  std::vector<Command> _previous;
  std::vector<uint8_t> _coverage;
  std::vector<uint8_t> _previousCoverage;
  DirtyRegion _dirty;
};

}  // namespace kelvorin::platform::render
