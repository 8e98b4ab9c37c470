#include "platform/render/dirty_region.hpp"

#include <algorithm>

namespace kelvorin::platform::render {

namespace {

// Two rectangles closer than this many pixels of wasted area are drawn as one: each rectangle redrawn walks
// the frame's whole drawing again, which costs about as much as filling this many pixels.
constexpr int64_t kMergeSlack = 32 * 32;

}  // namespace

IntRect Intersection(IntRect a, IntRect b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

IntRect Union(IntRect a, IntRect b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

void DirtyRegion::Reset(int width, int height) {
  _width = std::max(width, 0);
  _height = std::max(height, 0);
  _count = 0;
}

bool DirtyRegion::Whole() const {
  return _count == 1 && _rects[0].x == 0 && _rects[0].y == 0 && _rects[0].w == _width &&
         _rects[0].h == _height;
}

int64_t DirtyRegion::Area() const {
  int64_t area = 0;
  for (const IntRect& r : *this) area += AreaOf(r);
  return area;
}

void DirtyRegion::RemoveAt(size_t i) {
  _rects[i] = _rects[_count - 1];
  --_count;
}

void DirtyRegion::Add(IntRect rect) {
  rect = Intersection(rect, {0, 0, _width, _height});
  if (IsEmpty(rect)) return;
  Insert(rect);
  while (_count > MaxRects) {
    // Too many: the pair whose union adds the least area becomes one.
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < _count; ++i)
      for (size_t j = i + 1; j < _count; ++j) {
        int64_t waste = AreaOf(Union(_rects[i], _rects[j])) - AreaOf(_rects[i]) - AreaOf(_rects[j]);
        if (waste < best) {
          best = waste;
          bi = i;
          bj = j;
        }
      }
    IntRect merged = Union(_rects[bi], _rects[bj]);
    RemoveAt(bj);  // bj > bi: removing it first leaves bi in place
    RemoveAt(bi);
    Insert(merged);
  }
}

// Adds a rectangle inside the frame, merging it with every rectangle it overlaps or lies close to, until it
// overlaps none.
void DirtyRegion::Insert(IntRect rect) {
  for (size_t i = 0; i < _count;) {
    const IntRect& other = _rects[i];
    IntRect both = Union(rect, other);
    bool overlaps = !IsEmpty(Intersection(rect, other));
    if (overlaps || AreaOf(both) - AreaOf(rect) - AreaOf(other) <= kMergeSlack) {
      rect = both;
      RemoveAt(i);
      i = 0;  // the larger rectangle may now reach ones already passed
      continue;
    }
    ++i;
  }
  _rects[_count++] = rect;
}

}  // namespace kelvorin::platform::render
