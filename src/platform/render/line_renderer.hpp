#pragma once

#include "platform/math/math.hpp"
#include "platform/render/world_drawable.hpp"

namespace kelvorin::platform::render {

/// A straight segment between two points with a width and a colour (aim guides, beams).
class LineRenderer : public WorldDrawable {
 public:
  /// In world units, or in the node's local space when UseWorldSpace is false.
  core::Vec3 Start;
  core::Vec3 End;
  bool UseWorldSpace = true;
  /// World units.
  float Width = 0.05f;
  core::Color Color = core::Color::White();

  void SetPositions(core::Vec3 start, core::Vec3 end) {
    Start = start;
    End = end;
  }
  void Draw(const Camera& camera) override;
};

}  // namespace kelvorin::platform::render
