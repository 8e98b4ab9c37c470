#pragma once

#include <cstdint>

#include "platform/core/component.hpp"

namespace kelvorin::platform::render {

class Camera;

/// Base of everything the world pass draws (sprites, world text, lines, skeletons). While enabled on an
/// active node it is drawn every frame, by SortingOrder, then in creation order of the components — a
/// stable, deterministic order.
///
/// Subclasses that override OnEnable, OnDisable or OnDestroy call these versions too.
class WorldDrawable : public core::Component {
 public:
  WorldDrawable();
  ~WorldDrawable() override;
  /// Higher draws later (on top).
  int SortingOrder = 0;
  /// Creation order among drawables; breaks SortingOrder ties.
  uint64_t DrawSerial() const { return _serial; }

  /// Draws through the renderer's design-pixel API; `camera` maps the world.
  virtual void Draw(const Camera& camera) = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Unlist();
  uint64_t _serial;
  bool _listed = false;
};

/// Draws every listed drawable through the main camera; the renderer runs it as its world pass.
void DrawWorld();

}  // namespace kelvorin::platform::render
