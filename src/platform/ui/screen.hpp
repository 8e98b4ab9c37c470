#pragma once

#include <cstdint>

#include "platform/math/math.hpp"

namespace kelvorin::platform::ui {

/// The screen the interface is laid out on: the game's drawing area in pixels (the window's letterboxed
/// view, or the offscreen target in headless runs) and the device's safe area. The application sets the
/// size at start-up and whenever the view changes; canvases and safe-area panels follow on their next
/// layout pass.
class Screen {
 public:
  /// Pixels. Default 720×1280.
  static int Width();
  static int Height();
  static void SetSize(int width, int height);

  /// Insets of the safe area from the screen's edges, in pixels (a notch at the top, a home bar at the
  /// bottom). Default 0: the whole screen is safe, as on desktop.
  static void SetSafeAreaInsets(float top, float bottom, float left, float right);
  /// The safe area in pixels, origin at the bottom-left.
  static core::Rect SafeArea();

  /// Grows whenever the size or the safe area changes.
  static uint64_t Version();
  /// Back to 720×1280 with no insets (tests).
  static void Reset();
};

}  // namespace kelvorin::platform::ui
