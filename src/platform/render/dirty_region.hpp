#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/render/soft_canvas.hpp"

namespace kelvorin::platform::render {

/// The part of a frame to draw again: a few rectangles that never overlap, so each pixel inside is drawn
/// once. Rectangles added are kept within the frame and merged with those they touch (or lie close to,
/// where one larger rectangle costs less to draw than two); past MaxRects the two whose union wastes least
/// become one. Allocates nothing.
class DirtyRegion {
 public:
  static constexpr size_t MaxRects = 24;

  /// Empties the region, for a frame of this size.
  void Reset(int width, int height);
  void Add(IntRect rect);
  /// The whole frame.
  void AddAll() { Add({0, 0, _width, _height}); }
  bool Empty() const { return _count == 0; }
  /// The region is the whole frame.
  bool Whole() const;
  size_t Size() const { return _count; }
  const IntRect& operator[](size_t i) const { return _rects[i]; }
  const IntRect* begin() const { return _rects.data(); }
  const IntRect* end() const { return _rects.data() + _count; }
  /// Pixels inside.
  int64_t Area() const;

 private:
  void Insert(IntRect rect);
  void RemoveAt(size_t i);

  int _width = 0;
  int _height = 0;
  std::array<IntRect, MaxRects + 1> _rects{};
  size_t _count = 0;
};

/// The overlap of two rectangles (w or h 0 when they do not overlap).
IntRect Intersection(IntRect a, IntRect b);
/// The smallest rectangle holding both (of an empty one, the other).
IntRect Union(IntRect a, IntRect b);
inline bool IsEmpty(IntRect r) {
  return r.w <= 0 || r.h <= 0;
}
inline int64_t AreaOf(IntRect r) {
  return IsEmpty(r) ? 0 : (int64_t)r.w * (int64_t)r.h;
}

}  // namespace kelvorin::platform::render
