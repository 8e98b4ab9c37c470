#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/physics/pair_map.hpp"

namespace kelvorin::platform::core {
class Node;
}

namespace kelvorin::platform::physics {

class Collider2D;

/// Tracks which collider pairs touch and turns that into the engine's reports. Box2D's begin and end
/// events only update the pair table during a step; after the step Deliver compares each pair with what
/// was last reported and sends enter, stay and exit (triggers) and collision enter (solid pairs), in the
/// order the pairs first touched, trigger reports first. It is also the world's contact filter (layer
/// matrix).
class ContactReports final : public b2ContactListener, public b2ContactFilter {
 public:
  ContactReports();

  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  /// Sends the reports of the step that just ran.
  void Deliver();
  /// The collider leaves the world: with `report`, pairs it was reported inside get their trigger exits
  /// now (the collider is still alive); then every pair naming it is forgotten.
  void Forget(Collider2D& collider, bool report);

  bool LayersCollide(int a, int b) const { return (_rows[a & 31] >> (b & 31)) & 1u; }
  void SetLayerCollision(int a, int b, bool collide);
  void ResetLayerCollisions();

  /// Pairs currently tracked (tests and benchmarks).
  size_t PairCount() const { return _map.Size(); }

 private:
  struct Pair {
    Collider2D* a = nullptr;  // the lower creation serial
    Collider2D* b = nullptr;
    uint64_t key = 0;
    b2Contact* contact = nullptr;
    core::Vec2 point;
    core::Vec2 normal;            // from b towards a
    core::Vec2 relativeVelocity;  // a relative to b
    bool touching = false;
    bool reported = false;
    bool reportedTrigger = false;
    bool alive = false;
    bool collisionPending = false;
    bool hasContactInfo = false;
  };
  enum class TriggerKind { Enter, Stay, Exit };

  static uint64_t KeyOf(const Collider2D& x, const Collider2D& y);
  void CaptureContactInfo(Pair& pair, b2Contact* contact);
  void Kill(uint32_t index);
  void SendTrigger(TriggerKind kind, Collider2D& self, Collider2D& other);
  void SendTriggerBoth(TriggerKind kind, uint32_t index);
  void SendCollision(uint32_t index);
  void Compact();

  uint32_t _rows[kLayerCount];
  std::vector<Pair> _pairs;
  std::vector<uint32_t> _free;
  /// Pair indices in the order the pairs began touching; dead ones are dropped after delivery.
  std::vector<uint32_t> _order;
  std::vector<uint32_t> _orderScratch;
  PairMap _map;
  int _delivering = 0;
  bool _needsCompact = false;
};

}  // namespace kelvorin::platform::physics
