#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::platform::render {

/// An orthographic camera looking down the z axis at its node's position (rotation is ignored). The main
/// camera is the first enabled camera in creation order; the world pass draws through it.
///
/// Screen points are in the game's screen pixels — the design resolution, 720×1280 — with the origin at
/// the bottom-left corner and y up, as the engine's screen space has it. (The interface draw API and the
/// scenario runner use design pixels with the origin at the top-left; DesignToWorld/WorldToDesign convert
/// those directly.)
class Camera : public core::Component {
 public:
  /// Half the visible height in world units.
  float OrthographicSize = 5.f;
  /// Fills the screen before the world is drawn.
  core::Color BackgroundColor = core::Color::FromBytes(49, 77, 121);

  /// The first enabled camera on an active node, or nullptr.
  static Camera* Main();

  /// Width over height of the screen: 0.5625.
  float Aspect() const;
  /// Half the visible width in world units: OrthographicSize × Aspect.
  float HalfWidth() const { return OrthographicSize * Aspect(); }
  /// Design pixels per world unit: 1280 / (2 × OrthographicSize).
  float PixelsPerUnit() const;
  /// Visible world rectangle (minimum corner and size).
  core::Rect WorldBounds() const;

  /// World position to screen pixels (origin bottom-left); z is the distance in front of the camera.
  core::Vec3 WorldToScreenPoint(core::Vec3 world) const;
  /// Screen pixels (origin bottom-left) to the world; the result's z is the camera's z plus `screen.z`.
  core::Vec3 ScreenToWorldPoint(core::Vec3 screen) const;
  /// World position to design pixels, origin top-left.
  core::Vec2 WorldToDesign(core::Vec3 world) const;
  /// Design pixels (origin top-left) to the world, at z 0.
  core::Vec3 DesignToWorld(core::Vec2 design) const;

  Camera();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  uint64_t _serial;
};

}  // namespace kelvorin::platform::render
