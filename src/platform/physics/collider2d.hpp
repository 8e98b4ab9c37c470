#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

class b2Fixture;

namespace kelvorin::platform::physics {

class Rigidbody2D;
struct BodyState;
class PhysicsWorld;

/// Surface of a collider. Pairs combine friction as √(f₁·f₂) and bounciness as the larger of the two.
struct PhysicsMaterial2D {
  float Friction = 0.4f;
  /// 0 = no bounce, 1 = full bounce; applied only when the approach speed exceeds 1 unit per second.
  float Bounciness = 0.f;
  constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

/// A 2D collision shape on a node. It joins the physics world while the component is enabled and its
/// node active, attached to the nearest enabled Rigidbody2D on its node or an ancestor; without one it
/// is static. Shapes follow the node's world scale (box per axis, circle by the larger of |sx| and
/// |sy|); scale and pose changes made by code or tweens reach physics just before the next fixed step.
/// Disabling, deactivating or destroying it sends trigger exits for the pairs it was inside.
///
/// Reports go to every component of the collider's node (enabled or not, while the node is active) and
/// of its body's node when that is another one: OnTriggerEnter/Stay/Exit with the other collider when
/// either side is a trigger, OnCollisionEnter when both are solid and a dynamic body is involved.
class Collider2D : public core::Component {
 public:
  ~Collider2D() override;

  bool IsTrigger() const { return _isTrigger; }
  /// Takes effect at once; a pair already touching switches its kind of report at the next step.
  void SetIsTrigger(bool trigger);
  /// Centre of the shape in the node's local units (scaled with the node).
  core::Vec2 Offset() const { return _offset; }
  void SetOffset(core::Vec2 offset);
  const PhysicsMaterial2D& Material() const { return _material; }
  void SetMaterial(PhysicsMaterial2D material);
  /// The body this collider moves with, or nullptr while it is static or out of the world.
  Rigidbody2D* AttachedRigidbody() const;
  /// Whether the collider is in the physics world now.
  bool IsInWorld() const { return _fixture != nullptr; }
  /// Whether a world point lies inside the shape as physics last placed it.
  bool OverlapPoint(core::Vec2 point) const;

  void OnEnable() override;
  void OnDisable() override;
  /// Physics finds the colliders of a node by this bit (no type tests when a body joins the world).
  static constexpr uint32_t ColliderKind = 1u << 16;
  uint32_t KindBits() const override { return ColliderKind; }

 protected:
  enum class ShapeKind { Circle, Box };
  explicit Collider2D(ShapeKind kind) : _kind(kind) {}
  /// Re-fits the shape to the new size at once, if the collider is in the world.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class ContactReports;

  ShapeKind _kind;
  bool _isTrigger = false;
  core::Vec2 _offset;
  PhysicsMaterial2D _material;

  // Physics world side.
  b2Fixture* _fixture = nullptr;
  BodyState* _owner = nullptr;
  /// Creation order among colliders; orders report delivery and ties.
  uint32_t _serial = 0;
  int _layer = 0;
  /// Waiting for the Rigidbody2D on its node or above to be enabled in the same activation.
  bool _awaitingBody = false;
  /// Node transform version at the last fit, for colliders on a child node of their body.
  uint64_t _fitVersion = 0;
  /// The fitted shape in body coordinates: centre, then radius or half extents and angle.
  float _fit[5] = {0.f, 0.f, 0.f, 0.f, 0.f};
  /// Contact pairs that name this collider.
  uint32_t _pairCount = 0;
};

/// A circle collider. Radius in the node's local units.
class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() : Collider2D(ShapeKind::Circle) {}
  float Radius() const { return _radius; }
  void SetRadius(float radius);

 private:
  float _radius = 0.5f;
};

/// A box collider. Size in the node's local units.
class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() : Collider2D(ShapeKind::Box) {}
  core::Vec2 Size() const { return _size; }
  void SetSize(core::Vec2 size);

 private:
  core::Vec2 _size{1.f, 1.f};
};

}  // namespace kelvorin::platform::physics
