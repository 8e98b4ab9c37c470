/*
 * Turns Box2D contact callbacks into trigger and collision reports to components. BeginContact and
 * EndContact only record the state of a pair; Deliver later walks the pairs in the order they
 * began, sends trigger reports, then sends collisions in a second pass. Components run during that
 * walk and may cause Forget to end pairs, so a killed pair keeps its slot, marked dead, until
 * Compact runs after the outermost Deliver. Code that continues after a report must therefore look
 * at the pair's alive flag again.
 */
#include "platform/physics/contact_reports.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/node.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"

namespace kelvorin::platform::physics {
namespace {

// Relies on every fixture that reaches this code carrying its Collider2D in its user data.
Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

}  // namespace

ContactReports::ContactReports() : _map(512) {
  ResetLayerCollisions();
  _pairs.reserve(256);
  _order.reserve(256);
  _orderScratch.reserve(256);
  _free.reserve(256);
}

void ContactReports::SetLayerCollision(int a, int b, bool collide) {
  assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && "layer index outside 0-31");
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (collide) {
    // Both rows change together, so the answer does not depend on which fixture comes first: for
    // layers 2 and 5, bit 5 of row 2 and bit 2 of row 5.
    _rows[a] |= 1u << b;
    _rows[b] |= 1u << a;
  } else {
    _rows[a] &= ~(1u << b);
    _rows[b] &= ~(1u << a);
  }
}

void ContactReports::ResetLayerCollisions() {
  std::fill(std::begin(_rows), std::end(_rows), ~0u);
}

bool ContactReports::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  return LayersCollide(ColliderOf(fixtureA)->_layer, ColliderOf(fixtureB)->_layer);
}

uint64_t ContactReports::KeyOf(const Collider2D& x, const Collider2D& y) {
  // The smaller serial goes in the high half, so serials 7 and 3 give the same key in either
  // order: 3 above, 7 below.
  uint32_t lo = std::min(x._serial, y._serial), hi = std::max(x._serial, y._serial);
  return ((uint64_t)lo << 32) | hi;
}

void ContactReports::CaptureContactInfo(Pair& pair, b2Contact* contact) {
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  int count = contact->GetManifold()->pointCount;
  b2Vec2 point = count >= 2 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
  if (count == 0) point = contact->GetFixtureA()->GetBody()->GetPosition();
  b2Body* bodyA = contact->GetFixtureA()->GetBody();
  b2Body* bodyB = contact->GetFixtureB()->GetBody();
  // Velocities at the contact point, so the spin of each body counts as well as its movement.
  b2Vec2 rel = bodyA->GetLinearVelocityFromWorldPoint(point) - bodyB->GetLinearVelocityFromWorldPoint(point);
  // Box2D's normal points from fixture A to fixture B; ours from the pair's b to its a.
  bool aIsFixtureA = ColliderOf(contact->GetFixtureA()) == pair.a;
  pair.point = {point.x, point.y};
  pair.normal = aIsFixtureA ? core::Vec2{-wm.normal.x, -wm.normal.y} : core::Vec2{wm.normal.x, wm.normal.y};
  // The sign is chosen so that the result is the velocity of the pair's a minus that of its b,
  // whichever fixture Box2D lists first.
  pair.relativeVelocity = aIsFixtureA ? core::Vec2{rel.x, rel.y} : core::Vec2{-rel.x, -rel.y};
  pair.hasContactInfo = true;
}

void ContactReports::BeginContact(b2Contact* contact) {
  Collider2D* x = ColliderOf(contact->GetFixtureA());
  Collider2D* y = ColliderOf(contact->GetFixtureB());
  uint64_t key = KeyOf(*x, *y);
  uint32_t index = _map.Find(key);
  // A pair that parted and touched again before Deliver is still in the map and keeps its reported
  // state, so a trigger pair gets a Stay rather than an Exit and a new Enter.
  if (index == PairMap::kMissing) {
    if (_free.empty()) {
      index = (uint32_t)_pairs.size();
      _pairs.emplace_back();
    } else {
      index = _free.back();
      _free.pop_back();
    }
    Pair& p = _pairs[index];
    // A slot from the free list still holds its former pair.
    p = Pair{};
    bool xFirst = x->_serial < y->_serial;
    p.a = xFirst ? x : y;
    p.b = xFirst ? y : x;
    p.key = key;
    p.alive = true;
    ++p.a->_pairCount;
    ++p.b->_pairCount;
    _map.Insert(key, index);
    _order.push_back(index);
  }
  Pair& p = _pairs[index];
  p.touching = true;
  p.contact = contact;
  // Box2D calls this before it solves the contact, so the velocities are those of the approach; by
  // Deliver they would include the bounce. Sensor contacts have no contact points to read.
  if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor())
    CaptureContactInfo(p, contact);
}

void ContactReports::EndContact(b2Contact* contact) {
  Collider2D* x = ColliderOf(contact->GetFixtureA());
  Collider2D* y = ColliderOf(contact->GetFixtureB());
  uint32_t index = _map.Find(KeyOf(*x, *y));
  if (index == PairMap::kMissing) return;
  Pair& p = _pairs[index];
  // The pair may already follow a newer contact between the same colliders, and the end of the
  // older one must not part it.
  if (p.contact != contact) return;
  p.touching = false;
  p.contact = nullptr;
}

void ContactReports::Kill(uint32_t index) {
  Pair& p = _pairs[index];
  if (!p.alive) return;
  p.alive = false;
  p.contact = nullptr;
  --p.a->_pairCount;
  --p.b->_pairCount;
  // The key goes at once, so a new touch between the two gets a fresh pair. The slot keeps a and
  // b, which the exit report still reads.
  _map.Erase(p.key);
  _needsCompact = true;
}

void ContactReports::SendTrigger(TriggerKind kind, Collider2D& self, Collider2D& other) {
  core::Node* node = self.GetNode();
  core::Node* bodyNode = self._owner && self._owner->rigidbody ? self._owner->node : nullptr;
  for (core::Node* target : {node, bodyNode != node ? bodyNode : nullptr}) {
    if (!target || !target->ActiveInHierarchy()) continue;
    // The count is read again on each turn, since a report may change the node's components.
    for (size_t i = 0; i < target->ComponentCount(); ++i) {
      core::Component* c = target->ComponentAt(i);
      switch (kind) {
        case TriggerKind::Enter:
          if (!c->LeavesEmpty(core::Component::TriggerEnterStep)) c->OnTriggerEnter(other);
          break;
        case TriggerKind::Stay:
          if (!c->LeavesEmpty(core::Component::TriggerStayStep)) c->OnTriggerStay(other);
          break;
        case TriggerKind::Exit:
          if (!c->LeavesEmpty(core::Component::TriggerExitStep)) c->OnTriggerExit(other);
          break;
      }
    }
  }
}

void ContactReports::SendTriggerBoth(TriggerKind kind, uint32_t index) {
  Collider2D* a = _pairs[index].a;
  Collider2D* b = _pairs[index].b;
  SendTrigger(kind, *a, *b);
  // A report to the first side may take the second out of the world; it then had its exit already.
  if (kind != TriggerKind::Exit && !_pairs[index].alive) return;
  SendTrigger(kind, *b, *a);
}

void ContactReports::SendCollision(uint32_t index) {
  Pair& p = _pairs[index];
  // A pair that began as a trigger and turned solid while touching had nothing captured at its
  // start.
  if (!p.hasContactInfo && p.contact) CaptureContactInfo(p, p.contact);
  Collider2D* sides[2] = {p.a, p.b};
  for (int s = 0; s < 2; ++s) {
    Pair& q = _pairs[index];
    // The report to the first side may have ended the pair; the second side then gets none.
    if (!q.alive) return;
    Collider2D& self = *sides[s];
    Collider2D& other = *sides[1 - s];
    // The stored values are from a's side, so b gets them reversed: a normal of (0, 1) for a is
    // (0, -1) for b.
    float sign = s == 0 ? 1.f : -1.f;
    core::Collision collision;
    collision.Other = other._owner && other._owner->rigidbody ? other._owner->node : other.GetNode();
    collision.OtherCollider = &other;
    collision.Point = q.point;
    collision.Normal = q.normal * sign;
    collision.RelativeVelocity = q.relativeVelocity * sign;
    core::Node* node = self.GetNode();
    core::Node* bodyNode = self._owner && self._owner->rigidbody ? self._owner->node : nullptr;
    for (core::Node* target : {node, bodyNode != node ? bodyNode : nullptr}) {
      if (!target || !target->ActiveInHierarchy()) continue;
      for (size_t i = 0; i < target->ComponentCount(); ++i)
        if (core::Component* c = target->ComponentAt(i); !c->LeavesEmpty(core::Component::CollisionEnterStep))
          c->OnCollisionEnter(collision);
    }
  }
}

void ContactReports::Deliver() {
  ++_delivering;
  // Reports cannot start new pairs (only a step can), so the list does not grow while it is walked.
  const size_t count = _order.size();
  for (size_t i = 0; i < count; ++i) {
    uint32_t index = _order[i];
    Pair& p = _pairs[index];
    if (!p.alive) continue;
    bool trigger = p.a->_isTrigger || p.b->_isTrigger;
    if (!p.touching) {
      // Only trigger pairs whose Enter was sent get an Exit. One that began and ended between two
      // deliveries passes unreported.
      bool exit = p.reported && p.reportedTrigger;
      // Killed before the report, so a Forget called from within it skips this pair and sends no
      // second exit.
      Kill(index);
      if (exit) SendTriggerBoth(TriggerKind::Exit, index);
      continue;
    }
    if (p.reported && p.reportedTrigger != trigger) {
      // The pair changed kind while touching (a collider's trigger flag flipped): end the old kind.
      p.reported = false;
      // The reported flag is already cleared, so a Forget during this exit sends no other. The
      // pair then goes on below as new: from trigger to solid it gets its Exit now and its
      // collision in the second pass.
      if (p.reportedTrigger) {
        SendTriggerBoth(TriggerKind::Exit, index);
        if (!_pairs[index].alive) continue;
      }
    }
    Pair& q = _pairs[index];
    if (!q.reported) {
      q.reported = true;
      q.reportedTrigger = trigger;
      if (trigger)
        SendTriggerBoth(TriggerKind::Enter, index);
      else
        q.collisionPending = true;
    } else if (trigger) {
      SendTriggerBoth(TriggerKind::Stay, index);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    uint32_t index = _order[i];
    // An earlier report may have killed the pair since it was marked.
    if (!_pairs[index].alive || !_pairs[index].collisionPending) continue;
    _pairs[index].collisionPending = false;
    SendCollision(index);
  }
  --_delivering;
  // Compact rewrites the order list, which an outer Deliver would still be walking.
  if (_delivering == 0 && _needsCompact) Compact();
}

void ContactReports::Forget(Collider2D& collider, bool report) {
  if (collider._pairCount == 0) return;
  // Stops as soon as the collider's last pair is gone, which may also happen through a nested call
  // from an exit report.
  for (size_t i = 0; i < _order.size() && collider._pairCount > 0; ++i) {
    uint32_t index = _order[i];
    Pair& p = _pairs[index];
    if (!p.alive || (p.a != &collider && p.b != &collider)) continue;
    // Without report the pairs end silently.
    bool exit = report && p.reported && p.reportedTrigger;
    Kill(index);
    if (exit) SendTriggerBoth(TriggerKind::Exit, index);
  }
}

// Drops dead pairs from the order and frees their slots, keeping the rest in sequence: with 7
// dead, 4, 7, 2 becomes 4, 2 and slot 7 can be reused.
void ContactReports::Compact() {
  _orderScratch.clear();
  for (uint32_t index : _order) {
    if (_pairs[index].alive)
      _orderScratch.push_back(index);
    else
      _free.push_back(index);
  }
  _order.swap(_orderScratch);
  _needsCompact = false;
}

}  // namespace kelvorin::platform::physics
