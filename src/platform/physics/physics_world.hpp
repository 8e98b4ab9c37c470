#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/node.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/contact_reports.hpp"
#include "platform/physics/physics2d.hpp"

namespace kelvorin::platform::physics {

/// One Box2D body: a Rigidbody2D's, or the static body of one collider that has none.
struct BodyState {
  b2Body* body = nullptr;
  core::Node* node = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  std::vector<Collider2D*> colliders;
  size_t activeIndex = 0;
  /// The node's transform version and world pose when physics and node last agreed.
  uint64_t syncedVersion = 0;
  core::Vec2 syncedPosition;
  float syncedZ = 0.f;
  float syncedAngle = 0.f;
  /// Pose at the start of the step, to tell which bodies the step moved.
  b2Vec2 stepPosition{0.f, 0.f};
  float stepAngle = 0.f;
  /// Travelling to a new pose this step (pushed from the node, or asked by MovePosition); the velocity
  /// to restore afterwards.
  bool moving = false;
  bool movingFromNode = false;
  b2Vec2 keptVelocity{0.f, 0.f};
  float keptAngularVelocity = 0.f;
  bool hasChildColliders = false;
  bool typeDirty = true;
  bool massDirty = true;
};

/// Owns the b2World and every body in it; Rigidbody2D, Collider2D and Physics2D call in here. Not part
/// of the API the game uses.
class PhysicsWorld {
 public:
  static PhysicsWorld& Instance();

  b2World& World() { return *_world; }
  ContactReports& Reports() { return _reports; }
  void Step();
  /// Milliseconds Box2D's own step took (its profile) since the last call, summed over the steps run.
  double TakeStepMilliseconds() { return std::exchange(_stepMilliseconds, 0.0); }

  void AddCollider(Collider2D& collider);
  /// `report`: send trigger exits first (false only for destructors).
  void RemoveCollider(Collider2D& collider, bool report);
  void RefitCollider(Collider2D& collider);
  void ColliderTriggerChanged(Collider2D& collider);
  void ColliderMaterialChanged(Collider2D& collider);

  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body, bool report);
  void BodyTypeChanged(Rigidbody2D& body);
  void BodyParametersChanged(Rigidbody2D& body);
  void BodyMassChanged(Rigidbody2D& body);
  void BodySimulatedChanged(Rigidbody2D& body);

  RaycastHit2D Raycast(core::Vec2 origin, core::Vec2 direction, float distance, int32_t layerMask);
  void Refilter(Collider2D& collider);
  void RefilterAll();
  void ResetSettings();

  /// Bodies in the world (tests and benchmarks).
  size_t BodyCount() const { return _active.size(); }

 private:
  double _stepMilliseconds = 0.0;
  PhysicsWorld();
  BodyState& AcquireState();
  void ReleaseState(BodyState& state);
  Rigidbody2D* FindBodyFor(const Collider2D& collider, const Rigidbody2D* exclude) const;
  void AttachBodyColliders(core::Node& node, Rigidbody2D& body);
  void Attach(Collider2D& collider, BodyState& state);
  void Detach(Collider2D& collider, bool report);
  /// Computes the collider's shape in body coordinates; true when it differs from the fitted one.
  bool ComputeFit(const Collider2D& collider, const BodyState& state, float out[5]) const;
  void ApplyFit(Collider2D& collider, const float fit[5]);
  void ResolveType(BodyState& state);
  void ResetMass(BodyState& state);
  void SyncToNode(BodyState& state);
  void PushTransforms();
  void WriteBack();
  void WakeOverlapping(BodyState& state);

  std::unique_ptr<b2World> _world;
  ContactReports _reports;
  std::vector<BodyState*> _active;
  std::vector<std::unique_ptr<BodyState>> _states;
  std::vector<BodyState*> _freeStates;
  std::vector<Collider2D*> _orphans;
  uint32_t _nextSerial = 1;
};

}  // namespace kelvorin::platform::physics
