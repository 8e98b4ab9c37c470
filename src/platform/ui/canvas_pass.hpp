#pragma once

#include <vector>

#include "platform/math/math.hpp"

namespace kelvorin::platform::ui {

class Canvas;
class Graphic;

/// One graphic as the canvas pass meets it, in draw order.
struct CanvasItem {
  ui::Graphic* Graphic = nullptr;
  /// The root canvas it is drawn on (conversions to design pixels).
  const ui::Canvas* Canvas = nullptr;
  /// The product of the group alphas above it.
  float Alpha = 1.f;
  /// False when a group above it lets the pointer through.
  bool BlocksRaycasts = true;
  /// The intersection of the masks above it, in design pixels, when HasClip.
  bool HasClip = false;
  core::Rect Clip;
};

/// Every enabled graphic on an active node of every canvas layer, in draw order: layers by sorting order,
/// each depth first in hierarchy order. Brings each visited rectangle's layout up to date on the way.
/// Reuses `out`'s storage.
void CollectCanvasItems(std::vector<CanvasItem>& out);

/// Draws every canvas layer with the renderer (the canvas pass): group alpha applied, masked subtrees
/// clipped. Allocates nothing once its list has grown.
void DrawCanvases();

/// Adds DrawCanvases to the renderer's canvas pass, once per process.
void InstallCanvasPass();

}  // namespace kelvorin::platform::ui
