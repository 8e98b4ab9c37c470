#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/routine/routine.hpp"

namespace kelvorin::platform::core {

/// What a solid contact reports to both sides.
struct Collision {
  /// The other side's node and collider component.
  Node* Other = nullptr;
  Component* OtherCollider = nullptr;
  /// Contact point in world units and the normal pointing from the other side to this one.
  Vec2 Point;
  Vec2 Normal;
  /// Velocity of this body relative to the other, in world units per second.
  Vec2 RelativeVelocity;
  std::string_view OtherTag() const;
};

/// Base of everything attached to a node. The frame runner calls the lifecycle steps (see the frame
/// order in the engine notes): creation once on the first activation, enable/disable as the component
/// and its node change state, start once before the first update, then update, late update and fixed
/// step while active and enabled. Physics calls the contact reports; the application its pause and quit.
class Component : public Object {
 public:
  ~Component() override;

  Node* GetNode() const { return _node; }
  bool Enabled() const { return _enabled; }
  /// Disabling stops the update steps only; timed sequences and physics reports go on.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const {
    return _node->GetComponent<T>();
  }

  /// Starts a timed sequence owned by this component; it runs synchronously to its first wait. A
  /// component whose node is inactive cannot start one (logged once; the sequence is dropped).
  routine::RoutineHandle StartRoutine(routine::Routine routine);
  void StopRoutine(routine::RoutineHandle handle);
  /// Ends every sequence this component owns.
  void StopAllRoutines();

  // Lifecycle steps. The defaults do nothing; the three per-frame ones also tell the scene that this
  // component does not use that step, so it is not called again (an override never calls them).
  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { _unusedSteps |= UpdateStep; }
  virtual void OnLateUpdate() { _unusedSteps |= LateUpdateStep; }
  virtual void OnFixedUpdate() { _unusedSteps |= FixedUpdateStep; }
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// `other` is the other side's collider component. The defaults, like the per-frame ones, tell physics
  /// that this component leaves them empty, so its reports skip it from then on.
  virtual void OnTriggerEnter(Component& other) {
    (void)other;
    _unusedSteps |= TriggerEnterStep;
  }
  virtual void OnTriggerStay(Component& other) {
    (void)other;
    _unusedSteps |= TriggerStayStep;
  }
  virtual void OnTriggerExit(Component& other) {
    (void)other;
    _unusedSteps |= TriggerExitStep;
  }
  virtual void OnCollisionEnter(const Collision& collision) {
    (void)collision;
    _unusedSteps |= CollisionEnterStep;
  }
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

  /// Bits a subsystem's classes return to tell their components apart without a type test (the interface's
  /// canvas pass walks every node of every screen each frame); 0 for the others.
  virtual uint32_t KindBits() const { return 0; }

  bool HasStarted() const { return _started; }
  /// True once Destroy was called on it or its node (it lives until the frame's destroy pass).
  bool IsDestroying() const { return _destroying; }
  bool HasBeenCreated() const { return _created; }
  /// Whether the contact report `step` (one of the Trigger...Step and CollisionEnterStep bits) is known to
  /// be left to its empty default.
  bool LeavesEmpty(uint8_t step) const { return (_unusedSteps & step) != 0; }
  static constexpr uint8_t TriggerEnterStep = 8, TriggerStayStep = 16, TriggerExitStep = 32,
                           CollisionEnterStep = 64;

 protected:
  Component() = default;

 private:
  friend class Node;
  friend class Scene;
  Node* _node = nullptr;
  size_t _registryIndex = 0;
  bool _enabled = true;
  bool _created = false;
  bool _started = false;
  bool _enableDelivered = false;
  bool _destroying = false;
  static constexpr uint8_t UpdateStep = 1, LateUpdateStep = 2, FixedUpdateStep = 4;
  /// Per-frame steps and contact reports this component's class leaves to the (empty) defaults, found on
  /// their first call.
  uint8_t _unusedSteps = 0;
};

}  // namespace kelvorin::platform::core
