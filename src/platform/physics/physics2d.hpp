#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/node.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace kelvorin::platform::physics {

/// The nearest collider a ray met.
struct RaycastHit2D {
  Collider2D* Collider = nullptr;
  /// The collider's body node when it has a body, else the collider's own node.
  core::Node* Node = nullptr;
  /// World point and surface normal at the hit; for a ray that starts inside a collider the origin and
  /// the reversed direction.
  core::Vec2 Point;
  core::Vec2 Normal;
  /// World units from the origin.
  float Distance = 0.f;
  /// Distance as a fraction of the ray's length (0 for a ray that starts inside).
  float Fraction = 0.f;
  explicit operator bool() const { return Collider != nullptr; }
};

/// Queries and settings of the 2D physics world.
class Physics2D {
 public:
  /// Every layer except 2 ("Ignore Raycast").
  static constexpr int32_t DefaultRaycastLayers = ~(1 << 2);
  /// Rays longer than this (world units) are cut to it.
  static constexpr float MaxRayDistance = 100000.f;

  /// The nearest collider on a layer in `layerMask` (`mask & (1 << layer)`) along the ray, triggers
  /// included; a ray that starts inside a collider hits it at fraction 0. It sees the poses of the last
  /// fixed step: node moves made since then reach physics at the next step. `direction` need not be unit.
  static RaycastHit2D Raycast(core::Vec2 origin, core::Vec2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              int32_t layerMask = DefaultRaycastLayers);

  /// Whether colliders on layers a and b meet (contacts and reports). All pairs do by default. A change
  /// applies from the next fixed step; pairs touching then end with exits.
  static void SetLayerCollision(int a, int b, bool collide);
  static bool GetLayerCollision(int a, int b);
  /// Same as SetLayerCollision(a, b, !ignore).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true) { SetLayerCollision(a, b, !ignore); }

  /// World units per second squared. Default (0, −9.81).
  static core::Vec2 Gravity();
  static void SetGravity(core::Vec2 gravity);

  /// One fixed step of the world: push moved nodes, step 0.02 s (8 velocity and 3 position iterations),
  /// write poses back, deliver trigger then collision reports. The frame hook calls it.
  static void Step();

  /// Gravity, layer matrix and layer names back to their defaults (tests).
  static void ResetSettings();
};

/// Installs the physics step into the frame runner's fixed-step loop (FrameRunner::Hooks().physicsStep).
void InstallFrameHook();

}  // namespace kelvorin::platform::physics
