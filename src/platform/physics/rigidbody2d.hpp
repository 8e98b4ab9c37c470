#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

class b2Body;

namespace kelvorin::platform::physics {

struct BodyState;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class ForceMode2D {
  /// Accumulates until the next fixed step, which changes the velocity by F·0.02/m.
  Force,
  /// Changes the velocity by I/m at once.
  Impulse,
};

/// A 2D body on a node; the colliders on its node and below move with it. It joins the physics world
/// while the component is enabled and its node active. Every fixed step (0.02 s of scaled game time)
/// first pushes node poses that code or tweens changed to their bodies (a teleport that keeps the
/// velocity; kinematic bodies travel there during the step), then steps the world, then writes the
/// poses of moving bodies back to their nodes.
///
/// Dynamic bodies fall with gravity (0, −9.81) × GravityScale and respond to contacts. Kinematic ones
/// move only by their velocity or by code and push dynamic bodies aside. A kinematic body whose colliders
/// are all triggers reports triggers against every other kind of body; one that carries a solid collider
/// reports only against dynamic bodies and trigger-only kinematic bodies.
class Rigidbody2D final : public core::Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D BodyType() const { return _type; }
  /// Takes effect at the next fixed step.
  void SetBodyType(RigidbodyType2D type);
  bool IsKinematic() const { return _type == RigidbodyType2D::Kinematic; }
  /// true: kinematic; false: dynamic. Takes effect at the next fixed step.
  void SetIsKinematic(bool kinematic);

  /// Multiplies gravity for this body. Default 1.
  float GravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  /// World units per second.
  core::Vec2 Velocity() const;
  void SetVelocity(core::Vec2 velocity);
  /// Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Mass in physics units. 1 unless set, or the colliders' area × 1 with automatic mass.
  float Mass() const;
  void SetMass(float mass);
  bool UseAutoMass() const { return _autoMass; }
  void SetUseAutoMass(bool autoMass);
  /// Linear damping: every step v ← v / (1 + 0.02·drag). Default 0.
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  /// Angular damping, same model. Default 0.05.
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  /// Keeps the body from turning (contacts and angular velocity leave its rotation alone).
  bool FreezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze);
  /// A body that is not simulated leaves the world (sending trigger exits) but keeps its settings.
  bool Simulated() const { return _simulated; }
  void SetSimulated(bool simulated);

  /// Force mode adds to the force of the next fixed step (calls from several updates add up); impulse
  /// mode changes the velocity at once. Only dynamic bodies respond.
  void AddForce(core::Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Moves the body to a world position during the next fixed step, with the velocity that reaches it
  /// (meant for kinematic bodies); the velocity is restored afterwards.
  void MovePosition(core::Vec2 position);
  /// As MovePosition, for the rotation in degrees.
  void MoveRotation(float degrees);

  /// The body's world position as physics has it (before pushed node changes reach it).
  core::Vec2 Position() const;
  /// The body's rotation in degrees as physics has it.
  float Rotation() const;
  bool IsAwake() const;
  void WakeUp();
  /// Whether the body is in the physics world now.
  bool IsInWorld() const { return _body != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  RigidbodyType2D _type = RigidbodyType2D::Dynamic;
  float _gravityScale = 1.f;
  core::Vec2 _velocity;
  float _angularVelocity = 0.f;
  float _mass = 1.f;
  bool _autoMass = false;
  float _drag = 0.f;
  float _angularDrag = 0.05f;
  bool _freezeRotation = false;
  bool _simulated = true;

  // Physics world side.
  b2Body* _body = nullptr;
  BodyState* _state = nullptr;
  core::Vec2 _pendingForce;
  bool _hasMovePosition = false;
  bool _hasMoveRotation = false;
  core::Vec2 _movePosition;
  float _moveRotation = 0.f;
  /// Inside OnDisable: colliders looking for a body pass this one over.
  bool _leaving = false;
};

}  // namespace kelvorin::platform::physics
