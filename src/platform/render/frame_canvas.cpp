/*
 * Records a partial frame's drawing calls and at its end replays those that touch changed pixels;
 * outside such a frame the calls go straight to the software canvas. While recording, a drawing
 * call becomes a Command carrying its clip and covered area, and coverage bytes are copied into a
 * side buffer. EndFrame compares this list with the last frame's, gathers the areas that differ,
 * redraws the commands over them and swaps the lists, so this frame becomes the next one's
 * reference. That reference counts only while the target still holds the frame it describes, which
 * a flag and the remembered target track. Calls belong between BeginFrame and EndFrame, and a
 * recorded image must live until EndFrame, since commands hold only a pointer to it.
 */
#include "platform/render/frame_canvas.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/math/mathf.hpp"

namespace kelvorin::platform::render {

namespace {

// Drawings a partial frame keeps without growing its buffers (a busy menu draws a few hundred).
constexpr size_t kReservedCommands = 2048;
// Room for 262144 copied coverage bytes, one a pixel. It is a starting size, not a limit: the
// vector grows past it.
constexpr size_t kReservedCoverageBytes = 256u << 10;
// How far ahead the comparison looks for the place where two frames agree again after a drawing came or
// went (an effect appearing among the others).
constexpr size_t kLookAhead = 8;

// Compares representations, not values: a NaN equals the same NaN, so it does not force a redraw
// each frame, while 0 and -0 count as different, which costs at most a needless redraw.
bool SameBits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
bool SameColor(core::Color a, core::Color b) {
  return SameBits(a.r, b.r) && SameBits(a.g, b.g) && SameBits(a.b, b.b) && SameBits(a.a, b.a);
}
bool SameRect(IntRect a, IntRect b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool SameTint(Tint a, Tint b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool SameMap(const SoftCanvas::AffineMap& a, const SoftCanvas::AffineMap& b) {
  return SameBits(a.originX, b.originX) && SameBits(a.originY, b.originY) && SameBits(a.dxX, b.dxX) &&
         SameBits(a.dxY, b.dxY) && SameBits(a.dyX, b.dyX) && SameBits(a.dyY, b.dyY);
}

// The rectangle from (x0, y0) to (x1, y1), computed wide so that a drawing flung far off the target does not
// overflow; the result is only ever intersected with the target.
IntRect Span(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  // With edges held to ±268435456, the widest span is 536870912, which still fits an int. Reversed
  // edges give a size of 0, which Keep then drops as empty.
  constexpr int64_t far = 1 << 28;
  x0 = std::clamp(x0, -far, far);
  y0 = std::clamp(y0, -far, far);
  x1 = std::clamp(x1, -far, far);
  y1 = std::clamp(y1, -far, far);
  return {(int)x0, (int)y0, (int)std::max<int64_t>(0, x1 - x0), (int)std::max<int64_t>(0, y1 - y0)};
}

// The rectangle at (x, y) of size w × h, as Span computes it.
IntRect SpanOf(int64_t x, int64_t y, int64_t w, int64_t h) {
  return Span(x, y, x + w, y + h);
}

// Where the software compositor rounds a scaled drawing's edges.
IntRect ScaledArea(float x, float y, float w, float h) {
  // Rounds both edges rather than the size: x = 10.4 with w = 5.3 spans 10 to 16, six pixels,
  // where rounding w alone would give five.
  return Span(core::Mathf::RoundToInt(x), core::Mathf::RoundToInt(y), core::Mathf::RoundToInt(x + w),
              core::Mathf::RoundToInt(y + h));
}

}  // namespace

FrameCanvas::FrameCanvas() = default;

void FrameCanvas::SetTarget(uint32_t* pixels, int pitchPixels, int width, int height) {
  _canvas.SetTarget(pixels, pitchPixels, width, height);
  // A null target gets size 0, whatever size was passed. This copy is also what later tells
  // whether the kept frame belongs to the current target.
  _target = {pixels, pitchPixels, pixels ? width : 0, pixels ? height : 0};
  _width = _target.width;
  _height = _target.height;
}

void FrameCanvas::BeginFrame(bool partial) {
  _recording = partial && _canvas.HasTarget();
  _commands.clear();
  _coverage.clear();
  // The last frame's drawings describe the target only when this is the target they were drawn into.
  if (!(_target == _frameTarget)) _previousValid = false;
  // A frame drawn whole leaves no list to compare with, so the first partial frame after it is
  // recorded but still redrawn entirely; comparison starts with the one after that.
  if (!_recording) {
    _previousValid = false;
    return;
  }
  // Happens once. Both pairs are reserved because EndFrame swaps them, and clearing a vector keeps
  // its capacity.
  if (_commands.capacity() == 0) {
    _commands.reserve(kReservedCommands);
    _previous.reserve(kReservedCommands);
    _coverage.reserve(kReservedCoverageBytes);
    _previousCoverage.reserve(kReservedCoverageBytes);
  }
}

// The returned region is a member that the next EndFrame resets, so read it before then.
const DirtyRegion& FrameCanvas::EndFrame() {
  _dirty.Reset(_width, _height);
  if (!_recording) {
    _dirty.AddAll();
    return _dirty;
  }
  _recording = false;
  if (_previousValid)
    Diff();
  else
    _dirty.AddAll();
  // Replaying changes the canvas clip for each command, so the caller's clip is saved here and put
  // back afterwards.
  const IntRect clip = _canvas.Clip();
  for (const IntRect& dirty : _dirty)
    for (const Command& c : _commands) {
      if (IsEmpty(Intersection(c.area, dirty))) continue;
      // Narrows the command's own clip to the dirty rectangle, so a large background touched by a
      // small change repaints only that part.
      _canvas.SetClip(Intersection(c.clip, dirty));
      Draw(c);
    }
  _canvas.SetClip(clip);
  // Commands refer to their coverage by offset, so the two lists must be swapped together with
  // their buffers. The old image pointers are not followed again: the comparison uses serials.
  std::swap(_commands, _previous);
  std::swap(_coverage, _previousCoverage);
  _commands.clear();
  _coverage.clear();
  _previousValid = true;
  _frameTarget = _target;
  return _dirty;
}

// Pairs the drawings of the two frames in order. A drawing of either frame left without an equal partner
// dirties the pixels it covers; the rest are drawn in the same order over the same pixels in both.
void FrameCanvas::Diff() {
  const size_t before = _previous.size(), now = _commands.size();
  size_t i = 0, j = 0;
  while (i < before && j < now) {
    // Once the whole target is dirty, further comparison cannot add anything.
    if (_dirty.Whole()) return;
    if (Same(_previous[i], _commands[j])) {
      ++i;
      ++j;
      continue;
    }
    size_t gone = 0, added = 0;
    // Looks for the nearest point where the lists agree again. With A B C before and A X B C now,
    // B against X fails, then at k = 1 the old B equals the new drawing after X, so added = 1 and
    // only X is dirtied.
    for (size_t k = 1; k <= kLookAhead && !gone && !added; ++k) {
      if (i + k < before && Same(_previous[i + k], _commands[j]))
        gone = k;
      else if (j + k < now && Same(_previous[i], _commands[j + k]))
        added = k;
    }
    if (gone) {
      for (size_t k = 0; k < gone; ++k) Damage(_previous[i + k]);
      i += gone;
    } else if (added) {
      for (size_t k = 0; k < added; ++k) Damage(_commands[j + k]);
      j += added;
    } else {
      // No match nearby, so the two are taken as one drawing that changed: a moved picture dirties
      // both its old and its new place.
      Damage(_previous[i++]);
      Damage(_commands[j++]);
    }
  }
  // One list has run out; what remains in the other went away or is new. This also catches
  // reordering: A B becoming B A drops the old A, pairs B, and dirties the new A here.
  for (; i < before; ++i) Damage(_previous[i]);
  for (; j < now; ++j) Damage(_commands[j]);
}

// `a` of the last frame, `b` of this one.
bool FrameCanvas::Same(const Command& a, const Command& b) const {
  // Cheap tests first. Equal areas also mean that a matched pair covers the same pixels, which is
  // what lets Diff leave them untouched.
  if (a.op != b.op || !SameRect(a.clip, b.clip) || !SameRect(a.area, b.area)) return false;
  switch (a.op) {
    case Op::Fill:
      return SameRect(a.rect, b.rect) && SameColor(a.color, b.color);
    case Op::Blit:
      return a.serial == b.serial && a.src == b.src && SameRect(a.rect, b.rect) && SameTint(a.tint, b.tint);
    case Op::Scaled:
      return a.serial == b.serial && a.src == b.src && SameTint(a.tint, b.tint) && SameBits(a.fx, b.fx) &&
             SameBits(a.fy, b.fy) && SameBits(a.fw, b.fw) && SameBits(a.fh, b.fh);
    case Op::Coverage:
    case Op::CoverageScaled:
      if (!(a.src == b.src) || !SameRect(a.rect, b.rect) || !SameTint(a.tint, b.tint)) return false;
      if (a.op == Op::CoverageScaled &&
          !(SameBits(a.fx, b.fx) && SameBits(a.fy, b.fy) && SameBits(a.fw, b.fw) && SameBits(a.fh, b.fh)))
        return false;
      // The argument order matters: `a` indexes the last frame's buffer and `b` this frame's.
      // Equal src rectangles, checked above, make one length right for both.
      return std::memcmp(_previousCoverage.data() + a.offset, _coverage.data() + b.offset,
                         (size_t)a.src.width * (size_t)a.src.height) == 0;
    case Op::Affine:
      return a.serial == b.serial && a.src == b.src && SameMap(a.map, b.map) &&
             SameRect(a.bounds, b.bounds) && SameTint(a.tint, b.tint);
    case Op::Radial:
      return a.serial == b.serial && SameRect(a.rect, b.rect) && SameTint(a.tint, b.tint) &&
             SameBits(a.centre.x, b.centre.x) && SameBits(a.centre.y, b.centre.y) &&
             SameBits(a.start, b.start) && SameBits(a.sweep, b.sweep);
  }
  return false;
}

// Takes the clip in force at the time of the call, so later SetClip calls do not affect a kept
// drawing.
void FrameCanvas::Keep(Command& c, IntRect area) {
  c.clip = _canvas.Clip();
  c.area = Intersection(area, c.clip);
  if (IsEmpty(c.area)) return;
  _commands.push_back(c);
}

FrameCanvas::Command FrameCanvas::OfPicture(Op op, const SoftImage& image, Tint tint) {
  Command c;
  c.op = op;
  c.image = &image;
  c.serial = image.Serial();
  c.tint = tint;
  return c;
}

void FrameCanvas::PlaceOnto(Command& c, float x, float y, float w, float h) {
  c.fx = x;
  c.fy = y;
  c.fw = w;
  c.fh = h;
}

// The list grows only if Keep accepted the drawing, so bytes are not copied for one that is
// clipped away. The offset goes into the stored copy, not into `c`.
void FrameCanvas::KeepCoverage(Command& c, IntRect area, const uint8_t* coverage, int stride) {
  const size_t count = _commands.size();
  Keep(c, area);
  if (_commands.size() > count) _commands.back().offset = CopyCoverage(coverage, stride, c.src);
}

// Packs the rows without the page's stride: a 10 × 12 glyph takes 120 bytes, and the next one
// starts 120 further on. It returns an offset because a later resize may move the buffer and leave
// a pointer dangling.
size_t FrameCanvas::CopyCoverage(const uint8_t* coverage, int stride, PixelRect src) {
  const size_t offset = _coverage.size();
  _coverage.resize(offset + (size_t)src.width * (size_t)src.height);
  uint8_t* out = _coverage.data() + offset;
  for (int y = 0; y < src.height; ++y)
    std::memcpy(out + (size_t)y * (size_t)src.width,
                coverage + (size_t)(src.y + y) * (size_t)stride + (size_t)src.x, (size_t)src.width);
  return offset;
}

// Goes to the canvas directly, under the clip EndFrame has set.
void FrameCanvas::Draw(const Command& c) {
  switch (c.op) {
    case Op::Fill:
      _canvas.FillRect(c.rect, c.color);
      return;
    case Op::Blit:
      _canvas.Blit(*c.image, c.src, c.rect.x, c.rect.y, c.tint);
      return;
    case Op::Scaled:
      _canvas.BlitScaled(*c.image, c.src, c.fx, c.fy, c.fw, c.fh, c.tint);
      return;
    case Op::Coverage:
      // The copy holds just the glyph, so its stride is the glyph's width and its source starts at
      // 0, 0 instead of the place in the page.
      _canvas.BlitCoverage(_coverage.data() + c.offset, c.src.width, {0, 0, c.src.width, c.src.height},
                           c.rect.x, c.rect.y, c.tint);
      return;
    case Op::CoverageScaled:
      _canvas.BlitCoverageScaled(_coverage.data() + c.offset, c.src.width, {0, 0, c.src.width, c.src.height},
                                 c.fx, c.fy, c.fw, c.fh, c.tint);
      return;
    case Op::Affine:
      _canvas.BlitAffine(*c.image, c.src, c.map, c.bounds, c.tint);
      return;
    case Op::Radial:
      _canvas.BlitRadial(*c.image, c.rect.x, c.rect.y, c.tint, c.centre, c.start, c.sweep);
      return;
  }
}

void FrameCanvas::Clear(core::Color color) {
  if (!_recording) {
    DrawnDirectly();
    _canvas.Clear(color);
    return;
  }
  // The whole target whatever the clip, as a fill of the same opaque colour.
  const IntRect clip = _canvas.Clip();
  // Keep reads the clip from the canvas, so it is widened for this one command and restored below.
  _canvas.SetClip({0, 0, _width, _height});
  Command c;
  c.op = Op::Fill;
  c.rect = {0, 0, _width, _height};
  c.color = color.WithAlpha(1.f);
  Keep(c, c.rect);
  _canvas.SetClip(clip);
}

void FrameCanvas::FillRect(IntRect rect, core::Color color) {
  if (!_recording) {
    DrawnDirectly();
    _canvas.FillRect(rect, color);
    return;
  }
  Command c;
  c.op = Op::Fill;
  c.rect = rect;
  c.color = color;
  Keep(c, SpanOf(rect.x, rect.y, rect.w, rect.h));
}

void FrameCanvas::Blit(const SoftImage& image, PixelRect src, int x, int y, Tint tint) {
  if (!_recording) {
    DrawnDirectly();
    _canvas.Blit(image, src, x, y, tint);
    return;
  }
  // An invisible drawing is not kept. If it was visible last frame, its old command finds no
  // partner and its pixels are dirtied, so a picture faded to 0 is erased.
  if (tint.a == 0) return;
  Command c = OfPicture(Op::Blit, image, tint);
  c.src = src;
  c.rect = {x, y, 0, 0};
  // The size comes from src, as the rect kept above holds only the corner.
  Keep(c, SpanOf(x, y, src.width, src.height));
}

void FrameCanvas::BlitScaled(const SoftImage& image, PixelRect src, float x, float y, float w, float h,
                             Tint tint) {
  if (!_recording) {
    DrawnDirectly();
    _canvas.BlitScaled(image, src, x, y, w, h, tint);
    return;
  }
  // These early returns apply only while recording; a direct call passes its arguments to the
  // canvas unchecked here.
  if (tint.a == 0 || w <= 0.f || h <= 0.f) return;
  Command c = OfPicture(Op::Scaled, image, tint);
  c.src = src;
  PlaceOnto(c, x, y, w, h);
  Keep(c, ScaledArea(x, y, w, h));
}

void FrameCanvas::BlitCoverage(const uint8_t* coverage, int stride, PixelRect src, int x, int y, Tint tint) {
  if (!_recording) {
    DrawnDirectly();
    _canvas.BlitCoverage(coverage, stride, src, x, y, tint);
    return;
  }
  // Rejecting empty sources here keeps the byte counts in CopyCoverage and Same from being
  // computed from negative sizes.
  if (tint.a == 0 || src.width <= 0 || src.height <= 0) return;
  Command c;
  c.op = Op::Coverage;
  c.src = src;
  c.rect = {x, y, 0, 0};
  c.tint = tint;
  KeepCoverage(c, SpanOf(x, y, src.width, src.height), coverage, stride);
}

void FrameCanvas::BlitCoverageScaled(const uint8_t* coverage, int stride, PixelRect src, float x, float y,
                                     float w, float h, Tint tint) {
  if (!_recording) {
    DrawnDirectly();
    _canvas.BlitCoverageScaled(coverage, stride, src, x, y, w, h, tint);
    return;
  }
  if (tint.a == 0 || w <= 0.f || h <= 0.f || src.width <= 0 || src.height <= 0) return;
  Command c;
  c.op = Op::CoverageScaled;
  c.src = src;
  c.tint = tint;
  PlaceOnto(c, x, y, w, h);
  KeepCoverage(c, ScaledArea(x, y, w, h), coverage, stride);
}

void FrameCanvas::BlitAffine(const SoftImage& image, PixelRect src, const SoftCanvas::AffineMap& map,
                             IntRect bounds, Tint tint) {
  if (!_recording) {
    DrawnDirectly();
    _canvas.BlitAffine(image, src, map, bounds, tint);
    return;
  }
  if (tint.a == 0 || src.width <= 0 || src.height <= 0) return;
  Command c = OfPicture(Op::Affine, image, tint);
  c.src = src;
  c.map = map;
  c.bounds = bounds;
  // The bounds stand for the drawing's whole extent: they must contain each pixel the map can
  // paint, or a change outside them would not be marked dirty.
  Keep(c, SpanOf(bounds.x, bounds.y, bounds.w, bounds.h));
}

void FrameCanvas::BlitRadial(const SoftImage& image, int x, int y, Tint tint, core::Vec2 centre,
                             float startDeg, float sweepDeg) {
  if (!_recording) {
    DrawnDirectly();
    _canvas.BlitRadial(image, x, y, tint, centre, startDeg, sweepDeg);
    return;
  }
  if (tint.a == 0) return;
  Command c = OfPicture(Op::Radial, image, tint);
  c.rect = {x, y, 0, 0};
  c.centre = centre;
  c.start = startDeg;
  c.sweep = sweepDeg;
  // Uses the full image rectangle whatever the sweep, so a changed angle dirties all of it,
  // including the part the sweep no longer covers.
  Keep(c, SpanOf(x, y, image.Width(), image.Height()));
}

}  // namespace kelvorin::platform::render
