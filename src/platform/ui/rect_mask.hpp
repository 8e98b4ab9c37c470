#pragma once

#include "platform/core/component.hpp"
#include "platform/ui/canvas_kind.hpp"

namespace kelvorin::platform::ui {

/// Clips the graphics of this node's subtree to the node's rectangle, for drawing and for pointer hits;
/// nested masks intersect. A scroll area's viewport carries one. The clip is the
/// axis-aligned box around the rectangle on the canvas.
class RectMask final : public core::Component {
 public:
  uint32_t KindBits() const override { return CanvasKind::Mask; }
};

}  // namespace kelvorin::platform::ui
