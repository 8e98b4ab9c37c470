#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/canvas_kind.hpp"

namespace kelvorin::platform::ui {

class RectTransform;

/// A screen-space interface canvas, drawn above the world. Its rectangle is 1280 design units high and as
/// wide as the screen's aspect gives, scaled to the screen by height:
///
///   scale = screenHeight / 1280,  canvas width = screenWidth / scale
///
/// (1080×1920 → 1.5 and 720 wide; 1080×2400 → 1.875 and 576 wide). The canvas node's local space is the
/// canvas space: origin at the centre, y up, in design units; keep the node's own transform at identity.
/// Its subtree draws depth first in hierarchy order. Root canvases draw in ascending SortingOrder (dialogs
/// above panels), equal orders in the order they were enabled. A canvas under another canvas draws as
/// part of it unless OverrideSorting is set, which makes it a layer of its own at its SortingOrder.
///
/// "Design pixels" are canvas units measured from the top-left corner, y down: the coordinates of the
/// pointer and of the scenario runner (screen pixels = design pixels × scale).
class Canvas final : public core::Component {
 public:
  uint32_t KindBits() const override { return CanvasKind::Canvas; }
  static constexpr float ReferenceWidth = 720.f;
  static constexpr float ReferenceHeight = 1280.f;

  int SortingOrder = 0;
  bool OverrideSorting = false;

  /// Screen pixels per design unit, for the current Screen size.
  static float ScaleFactor();
  /// The canvas size in design units for the current Screen size.
  static core::Vec2 CanvasSize();

  /// True when no canvas is above this one.
  bool IsRootCanvas() const;
  /// This canvas's root (itself for a root canvas).
  Canvas* RootCanvas() const;
  RectTransform* Rect() const;

  /// Design pixels (top-left origin) to canvas space (the root canvas's local space: centre origin, y up)
  /// and back.
  core::Vec2 DesignToCanvas(core::Vec2 design) const;
  core::Vec2 CanvasToDesign(core::Vec2 canvas) const;
  /// A world point under this canvas to canvas space, and back.
  core::Vec2 WorldToCanvas(core::Vec3 world) const;
  core::Vec3 CanvasToWorld(core::Vec2 canvas) const;
  core::Vec2 WorldToDesign(core::Vec3 world) const { return CanvasToDesign(WorldToCanvas(world)); }
  core::Vec3 DesignToWorld(core::Vec2 design) const { return CanvasToWorld(DesignToCanvas(design)); }
  /// Screen pixels (top-left origin) to design pixels.
  static core::Vec2 ScreenToDesign(core::Vec2 pixels);

  /// Canvases that draw as layers (root canvases and overriding ones), enabled, in draw order. The list
  /// is rebuilt when canvases are enabled, disabled or change order; reading it allocates nothing.
  static const std::vector<Canvas*>& Layers();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Brings the rectangle of a root canvas up to date with the screen.
  void Refresh() const;

 private:
  uint64_t _enableSerial = 0;
};

}  // namespace kelvorin::platform::ui
