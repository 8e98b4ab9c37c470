#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/frame_canvas.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/soft_canvas.hpp"

namespace kelvorin::platform::render {

/// A copy of part of a texture filtered to the size it is drawn at, made for the software compositor: an
/// unscaled copy blits at full speed, and turned or mirrored sprites drawn smaller than their pixels are
/// sampled from it.
struct TransformKey {
  uint32_t serial = 0;
  PixelRect src;
  int width = 0;
  int height = 0;
  bool operator==(const TransformKey&) const = default;
};

struct TransformKeyHash {
  size_t operator()(const TransformKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(k.serial);
    mix((uint64_t)(uint32_t)k.src.x | ((uint64_t)(uint32_t)k.src.y << 32));
    mix((uint64_t)(uint32_t)k.src.width | ((uint64_t)(uint32_t)k.src.height << 32));
    mix((uint64_t)(uint32_t)k.width | ((uint64_t)(uint32_t)k.height << 32));
    return (size_t)h;
  }
};

struct TransformEntry {
  std::unique_ptr<SoftImage> image;
  uint64_t lastFrame = 0;
};

struct Pass {
  uint32_t id = 0;
  int order = 0;
  std::function<void()> draw;
};

struct Renderer::Impl {
  bool software = false;
  // Software targets: the offscreen surface, or the window's surface (drawn through `staging` when its
  // format is not 32-bit xRGB), and a design-size surface for captures of a window.
  SDL_Surface* surface = nullptr;
  SDL_Surface* staging = nullptr;
  SDL_Surface* windowSurface = nullptr;
  SDL_Surface* captureSurface = nullptr;
  SDL_Texture* captureTarget = nullptr;
  FrameCanvas canvas;
  /// Frames are drawn where they differ from the last one (see Renderer::SetPartialRedraw).
  bool partialRedraw = false;
  /// Each partial frame is checked against a whole redraw into `checkSurface` (KELVORIN_REDRAW=check).
  bool checkRedraw = false;
  SDL_Surface* checkSurface = nullptr;
  int64_t redrawMismatches = 0;
  /// The rectangles of a frame shown in the window.
  std::array<SDL_Rect, DirtyRegion::MaxRects> presentRects{};

  // Design pixels to output pixels.
  float scale = 1.f;
  float offsetX = 0.f;
  float offsetY = 0.f;
  SDL_Rect viewportPx{0, 0, DesignWidth, DesignHeight};
  int outputWidth = DesignWidth;
  int outputHeight = DesignHeight;
  bool barsDirty = true;
  bool pendingClear = false;
  bool captureActive = false;

  std::vector<Pass> passes;
  uint32_t nextPassId = 1;
  bool passesRemoved = false;
  std::vector<SDL_Rect> clips;

  std::unordered_map<TransformKey, TransformEntry, TransformKeyHash> cache;
  size_t cacheBytes = 0;
  uint64_t frame = 1;
  // Keys of scaled draws that missed the cache this frame and the last: a size seen on two frames in a row
  // is worth a filtered copy, one that changes every frame (a scale tween) is drawn unfiltered.
  std::array<size_t, 512> missesNow{};
  std::array<size_t, 512> missesPrev{};
  size_t missesNowCount = 0;
  size_t missesPrevCount = 0;

  std::vector<SDL_Vertex> vertices;

  /// The filtered copies stay within this many bytes (what this frame and the last drew is kept).
  static constexpr size_t CacheBudgetBytes = 16u << 20;
  static constexpr size_t CacheMaxEntries = 1024;
  /// Each size of the filtered copies that turned sprites are sampled from is this much of the last.
  static constexpr float RotationLevelStep = 0.94f;
  /// Upright pictures drawn larger than they are over at most this many pixels are resampled into the frame
  /// instead of drawn from a copy of their size.
  static constexpr float DirectResampleMaxArea = 160.f * 160.f;
  /// Such a picture drawn at one size on this many frames in a row is drawn from a copy of that size from
  /// then on (held pictures, not the short-lived effects of random sizes).
  static constexpr uint32_t SteadyResampleFrames = 90;
  /// The resampled pictures of this frame and the last: each one's copy key and its frames in a row.
  struct Streak {
    size_t hash = 0;
    uint32_t frames = 0;
  };
  std::array<Streak, 256> streaksNow{};
  std::array<Streak, 256> streaksPrev{};
  size_t streaksNowCount = 0;
  size_t streaksPrevCount = 0;
  /// Angles within half a degree of upright are drawn upright (a crisp copy instead of a resample).
  static constexpr int AngleBuckets = 360;

  void ClearCache();
  void ApplyClip(SDL_Renderer* r);
  /// Points the compositor at the surface frames are drawn into.
  void BindTarget(SDL_Surface* target);
};

}  // namespace kelvorin::platform::render
