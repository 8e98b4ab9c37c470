/*
 * Keeps node transforms and a Box2D world in agreement. A collider becomes a fixture on the body
 * of the nearest usable rigidbody at or above its node, or else on a static body of its own; a
 * BodyState ties body, node and colliders together. A step pushes node changes and pending
 * requests into the bodies, runs the simulation, writes the resulting poses back and then delivers
 * reports. Type changes are marked dirty and resolved at the next push. Report handlers can
 * re-enter this code, so removal looks at its state again after sending exits.
 */
#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::physics {
namespace {

using core::Node;
using core::Vec2;
using core::Vec3;
using core::Mathf::Deg2Rad;
using core::Mathf::Rad2Deg;

const b2Vec2 kDefaultGravity{0.f, -9.81f};
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
/// Shapes never shrink below this (world units), so a node scaled to zero keeps a valid shape.
constexpr float kMinExtent = 0.0005f;
/// Child colliders of a moving body are re-fitted only when their relative placement drifts this far.
constexpr float kFitTolerance = 1e-5f;

// Positive degrees turn counter-clockwise: (1, 0) turned by 90 becomes about (0, 1). A zero angle
// returns the input itself, so unrotated placements pick up no rounding.
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.f) return v;
  double r = (double)degrees * (double)Deg2Rad;
  float c = (float)std::cos(r), s = (float)std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// False for a body without colliders, so ResolveType treats an empty kinematic body like a
// trigger-only one.
bool HasSolidCollider(const BodyState& s) {
  for (const Collider2D* c : s.colliders)
    if (!c->IsTrigger()) return true;
  return false;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
  // Never destroyed: components deleted during program exit may still call in.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld() : _world(std::make_unique<b2World>(kDefaultGravity)) {
  // Box2D stores only the pointers, so _reports has to outlive any use of the world.
  _world->SetContactListener(&_reports);
  _world->SetContactFilter(&_reports);
  _active.reserve(256);
}

// States are owned by _states and recycled through _freeStates, so their addresses stay fixed
// while colliders and Box2D user data point at them. The caller still has to fill in the node and
// the body.
BodyState& PhysicsWorld::AcquireState() {
  BodyState* s;
  if (_freeStates.empty()) {
    _states.push_back(std::make_unique<BodyState>());
    s = _states.back().get();
    s->colliders.reserve(4);
  } else {
    s = _freeStates.back();
    _freeStates.pop_back();
  }
  s->activeIndex = _active.size();
  _active.push_back(s);
  return *s;
}

void PhysicsWorld::ReleaseState(BodyState& s) {
  assert(s.colliders.empty() && "a body left the world with colliders still on it");
  size_t i = s.activeIndex;
  assert(i < _active.size() && _active[i] == &s && "body state missing from the active list");
  // The last active state fills the gap, which is quick but changes the order: releasing A from A,
  // B, C leaves C, B, with C's activeIndex now 0. Releasing the last state just overwrites it with
  // itself before the pop.
  _active[i] = _active.back();
  _active[i]->activeIndex = i;
  _active.pop_back();
  s.body = nullptr;
  s.node = nullptr;
  s.rigidbody = nullptr;
  s.moving = false;
  s.hasChildColliders = false;
  s.typeDirty = true;
  s.massDirty = true;
  _freeStates.push_back(&s);
}

Rigidbody2D* PhysicsWorld::FindBodyFor(const Collider2D& collider, const Rigidbody2D* exclude) const {
  for (const Node* n = collider.GetNode(); n; n = n->Parent()) {
    Rigidbody2D* rb = n->GetComponent<Rigidbody2D>();
    // A body on its way out has _leaving set, so the search passes it and goes on to the next one
    // up.
    if (rb && rb != exclude && !rb->_leaving && rb->IsActiveAndEnabled() && !rb->IsDestroying()) return rb;
  }
  return nullptr;
}

// Marks the node's current pose as known to physics, so that PushTransforms reacts only to later
// changes. Box2D has no z, so it is kept here for WriteBack to restore.
void PhysicsWorld::SyncToNode(BodyState& s) {
  Vec3 p = s.node->Position();
  s.syncedVersion = s.node->TransformVersion();
  s.syncedPosition = p.xy();
  s.syncedZ = p.z;
  s.syncedAngle = s.node->Angle();
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider2D& c) {
  if (c._fixture || c._awaitingBody) return;
  Rigidbody2D* rb = FindBodyFor(c, nullptr);
  if (rb && !rb->_body) {
    // Its body is enabled in this same activation and attaches the collider then.
    c._awaitingBody = true;
    return;
  }
  if (rb) {
    Attach(c, *rb->_state);
    return;
  }
  // With no rigidbody above, the collider gets a static body to itself. Its state has a null
  // rigidbody, which Detach takes as the sign that body and collider go together.
  BodyState& s = AcquireState();
  s.node = c.GetNode();
  SyncToNode(s);
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(s.syncedPosition.x, s.syncedPosition.y);
  def.angle = s.syncedAngle * Deg2Rad;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
  s.body = _world->CreateBody(&def);
  s.typeDirty = s.massDirty = false;
  Attach(c, s);
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool report) {
  // Once this flag is clear and there is no fixture, AttachBodyColliders passes the collider by.
  c._awaitingBody = false;
  if (c._fixture) Detach(c, report);
}

void PhysicsWorld::Attach(Collider2D& c, BodyState& s) {
  assert(!c._fixture && "collider attached twice");
  c._owner = &s;
  // Each attachment takes a new serial, so a collider that moves to another body ranks as the
  // newest wherever ties are settled by serial, as in Raycast.
  c._serial = _nextSerial++;
  c._layer = c.GetNode()->Layer;
  c._awaitingBody = false;
  float fit[5];
  // The return value is ignored because the fit is stored whether or not it matches the previous
  // one.
  ComputeFit(c, s, fit);
  std::copy(fit, fit + 5, c._fit);
  c._fitVersion = c.GetNode()->TransformVersion();

  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef def;
  if (c._kind == Collider2D::ShapeKind::Circle) {
    circle.m_p.Set(fit[0], fit[1]);
    circle.m_radius = fit[2];
    def.shape = &circle;
  } else {
    box.SetAsBox(fit[2], fit[3], b2Vec2(fit[0], fit[1]), fit[4]);
    def.shape = &box;
  }
  // Triggers add no mass. Solid shapes weigh as much as their area, so a 2 by 3 box has mass 6
  // when the body works out its own mass.
  def.density = c._isTrigger ? 0.f : 1.f;
  def.friction = c._material.Friction;
  def.restitution = c._material.Bounciness;
  // Contacts that close more slowly than 1 unit per second do not bounce, which lets bouncy bodies
  // come to rest.
  def.restitutionThreshold = 1.f;
  def.isSensor = c._isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c._fixture = s.body->CreateFixture(&def);
  s.colliders.push_back(&c);
  // Lets PushTransforms skip the placement check for bodies whose colliders all sit on the body's
  // own node.
  if (c.GetNode() != s.node) s.hasChildColliders = true;
  s.typeDirty = s.massDirty = s.rigidbody != nullptr;
}

void PhysicsWorld::Detach(Collider2D& c, bool report) {
  // Reports come first because exit handlers run while the collider is still attached. Destroying
  // the fixture makes Box2D end its contacts, and by then no tracked pair names the collider.
  _reports.Forget(c, report);
  if (!c._fixture) return;  // a report handler took it out already
  BodyState& s = *c._owner;
  s.body->DestroyFixture(c._fixture);
  c._fixture = nullptr;
  c._owner = nullptr;
  s.colliders.erase(std::find(s.colliders.begin(), s.colliders.end(), &c));
  // A state without a rigidbody carries this one collider only, so its body has no further use.
  if (!s.rigidbody) {
    _world->DestroyBody(s.body);
    ReleaseState(s);
    return;
  }
  s.hasChildColliders = false;
  for (const Collider2D* other : s.colliders)
    if (other->GetNode() != s.node) s.hasChildColliders = true;
  // Losing a collider changes the mass, and losing the last solid one changes how a kinematic body
  // is simulated.
  s.typeDirty = s.massDirty = true;
}

// Fills out with the center in body space, then radius, 0, 0 for a circle, or half width, half
// height and angle in radians for a box. Returns whether this differs from the fit stored on the
// collider.
bool PhysicsWorld::ComputeFit(const Collider2D& c, const BodyState& s, float out[5]) const {
  const Node* node = c.GetNode();
  Vec3 scale = node->LossyScale();
  Vec2 center;
  float angle = 0.f;
  if (node == s.node) {
    // On the body's own node the body supplies the rotation, so only scale is applied to the
    // offset.
    center = {c._offset.x * scale.x, c._offset.y * scale.y};
  } else {
    Vec3 world = node->TransformPoint(Vec3(c._offset));
    Vec3 origin = s.node->Position();
    float bodyAngle = s.node->Angle();
    // Undoes the body's pose. For a body at (10, 0) turned by 90 degrees and a collider center at
    // world (10, 2), the difference (0, 2) turned by -90 gives (2, 0).
    center = Rotate({world.x - origin.x, world.y - origin.y}, -bodyAngle);
    angle = (node->Angle() - bodyAngle) * Deg2Rad;
  }
  out[0] = center.x;
  out[1] = center.y;
  if (c._kind == Collider2D::ShapeKind::Circle) {
    float radius = static_cast<const CircleCollider2D&>(c).Radius();
    // A circle cannot be stretched, so the larger axis scale decides: radius 0.5 at scale (2, -3)
    // becomes 1.5.
    out[2] = std::max(radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), kMinExtent);
    out[3] = 0.f;
    out[4] = 0.f;
  } else {
    Vec2 size = static_cast<const BoxCollider2D&>(c).Size();
    // SetAsBox takes half extents, and fabs keeps mirrored nodes valid: size 2 at scale -3 gives
    // 3.
    out[2] = std::max(std::fabs(scale.x * size.x) * 0.5f, kMinExtent);
    out[3] = std::max(std::fabs(scale.y * size.y) * 0.5f, kMinExtent);
    out[4] = angle;
  }
  // A child's fit is derived from world poses and picks up rounding as the body moves, so small
  // differences are ignored. On the body's own node nothing is derived that way, and an exact
  // comparison works.
  float tolerance = node == s.node ? 0.f : kFitTolerance;
  for (int i = 0; i < 5; ++i)
    if (std::fabs(out[i] - c._fit[i]) > tolerance) return true;
  return false;
}

// Edits the shape inside the live fixture, which keeps the fixture and its contacts. The caller
// then has to refresh the bounds through SetTransform and mark the mass dirty.
void PhysicsWorld::ApplyFit(Collider2D& c, const float fit[5]) {
  std::copy(fit, fit + 5, c._fit);
  b2Shape* shape = c._fixture->GetShape();
  if (c._kind == Collider2D::ShapeKind::Circle) {
    auto* circle = static_cast<b2CircleShape*>(shape);
    circle->m_p.Set(fit[0], fit[1]);
    circle->m_radius = fit[2];
  } else {
    static_cast<b2PolygonShape*>(shape)->SetAsBox(fit[2], fit[3], b2Vec2(fit[0], fit[1]), fit[4]);
  }
}

void PhysicsWorld::RefitCollider(Collider2D& c) {
  // Outside the world there is nothing to update, since Attach computes a fresh fit.
  if (!c._fixture) return;
  BodyState& s = *c._owner;
  float fit[5];
  if (!ComputeFit(c, s, fit)) return;
  ApplyFit(c, fit);
  // Moving the body onto its own pose refreshes the shape's bounds in the broad phase.
  s.body->SetTransform(s.body->GetPosition(), s.body->GetAngle());
  s.massDirty = s.rigidbody != nullptr;
}

void PhysicsWorld::ColliderTriggerChanged(Collider2D& c) {
  if (!c._fixture) return;
  c._fixture->SetSensor(c._isTrigger);
  // SetDensity alone leaves the body's mass as it was; the dirty flag set below has it recomputed.
  // The type is marked too, because a kinematic body depends on whether it has a solid collider.
  c._fixture->SetDensity(c._isTrigger ? 0.f : 1.f);
  BodyState& s = *c._owner;
  s.typeDirty = s.massDirty = s.rigidbody != nullptr;
}

void PhysicsWorld::ColliderMaterialChanged(Collider2D& c) {
  if (!c._fixture) return;
  c._fixture->SetFriction(c._material.Friction);
  c._fixture->SetRestitution(c._material.Bounciness);
  // A Box2D contact mixes friction and restitution when it is created and keeps the result, so
  // contacts that already exist have to be told to mix them again.
  for (b2ContactEdge* e = c._owner->body->GetContactList(); e; e = e->next) {
    b2Contact* contact = e->contact;
    if (contact->GetFixtureA() == c._fixture || contact->GetFixtureB() == c._fixture) {
      contact->ResetFriction();
      contact->ResetRestitution();
    }
  }
}

// ---- bodies ----

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  if (rb._body) return;
  BodyState& s = AcquireState();
  s.node = rb.GetNode();
  s.rigidbody = &rb;
  SyncToNode(s);
  b2BodyDef def;
  // Kinematic bodies start out dynamic here; ResolveType settles them once their colliders are
  // known.
  def.type = rb._type == RigidbodyType2D::Static ? b2_staticBody : b2_dynamicBody;
  def.position.Set(s.syncedPosition.x, s.syncedPosition.y);
  def.angle = s.syncedAngle * Deg2Rad;
  def.linearVelocity.Set(rb._velocity.x, rb._velocity.y);
  def.angularVelocity = rb._angularVelocity * Deg2Rad;
  def.fixedRotation = rb._freezeRotation;
  def.enabled = rb._simulated;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
  s.body = _world->CreateBody(&def);
  rb._body = s.body;
  rb._state = &s;
  // The order matters: ResolveType needs the colliders in place to recognise a trigger-only body,
  // and ResetMass acts only on a body whose final type is dynamic.
  AttachBodyColliders(*s.node, rb);
  ResolveType(s);
  ResetMass(s);
}

void PhysicsWorld::AttachBodyColliders(Node& node, Rigidbody2D& rb) {
  if (!node.ActiveInHierarchy()) return;
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    core::Component* component = node.ComponentAt(i);
    auto* c =
        component->KindBits() & Collider2D::ColliderKind ? static_cast<Collider2D*>(component) : nullptr;
    if (!c || !c->IsActiveAndEnabled() || c->IsDestroying() || c->_owner == rb._state) continue;
    if (!c->_fixture && !c->_awaitingBody) continue;  // not enabled yet: it attaches itself
    // A rigidbody further down the tree keeps the colliders below it, because it is nearer to
    // them.
    if (FindBodyFor(*c, nullptr) != &rb) continue;
    // A collider that sat on a static body or on a rigidbody further up gets its trigger exits
    // before it changes owner.
    if (c->_fixture) Detach(*c, true);
    if (!rb._body) return;  // a report handler took the body out meanwhile
    Attach(*c, *rb._state);
  }
  for (size_t i = 0; i < node.ChildCount(); ++i)
    if (Node* child = node.Child(i)) AttachBodyColliders(*child, rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb, bool report) {
  if (!rb._body) return;
  BodyState& s = *rb._state;
  // Keeps FindBodyFor from handing this body back to its own colliders when they are added again
  // below.
  rb._leaving = true;
  // AddBody starts from these stored values, so a body that re-enters the world carries on with
  // the motion it had. The angular velocity is stored in degrees.
  rb._velocity = {s.body->GetLinearVelocity().x, s.body->GetLinearVelocity().y};
  rb._angularVelocity = s.body->GetAngularVelocity() * Rad2Deg;
  // Exits first, while every collider is still in place; handlers may take colliders out themselves.
  for (size_t i = 0; i < s.colliders.size(); ++i) _reports.Forget(*s.colliders[i], report);
  if (!rb._body) {
    rb._leaving = false;
    return;  // a report handler took the body out already
  }
  for (Collider2D* c : s.colliders) {
    // This pass sends nothing; it clears pairs that are still tracked after the handlers ran.
    // DestroyBody frees the fixtures, so the colliders' pointers to them are dropped first.
    _reports.Forget(*c, false);
    c->_fixture = nullptr;
    c->_owner = nullptr;
  }
  _world->DestroyBody(s.body);
  rb._body = nullptr;
  rb._state = nullptr;
  // Colliders that stay enabled fall back to a body further up, or become static.
  for (Collider2D* c : s.colliders) {
    if (c->IsActiveAndEnabled() && !c->IsDestroying() && !c->GetNode()->IsDestroying()) _orphans.push_back(c);
  }
  // The colliders wait in _orphans because ReleaseState requires an empty list, and because
  // AddCollider may take this very state from the free list and fill it again.
  s.colliders.clear();
  ReleaseState(s);
  while (!_orphans.empty()) {
    Collider2D* c = _orphans.back();
    _orphans.pop_back();
    AddCollider(*c);
  }
  rb._leaving = false;
}

void PhysicsWorld::ResolveType(BodyState& s) {
  s.typeDirty = false;
  Rigidbody2D* rb = s.rigidbody;
  if (!rb) return;
  // Stays dynamic for Dynamic bodies and for kinematic ones without a solid collider.
  b2BodyType want = b2_dynamicBody;
  bool dynamic = rb->_type == RigidbodyType2D::Dynamic;
  if (rb->_type == RigidbodyType2D::Static) want = b2_staticBody;
  // A trigger-only kinematic body is simulated as a weightless dynamic one so that Box2D, which pairs
  // only bodies of which one is dynamic, still finds its overlaps with static and kinematic colliders.
  if (rb->_type == RigidbodyType2D::Kinematic && HasSolidCollider(s)) want = b2_kinematicBody;
  b2Body* body = s.body;
  // A kinematic body simulated as dynamic must not fall or slow down, so gravity and damping are
  // zero for anything but a Dynamic rigidbody.
  body->SetGravityScale(dynamic ? rb->_gravityScale : 0.f);
  body->SetLinearDamping(dynamic ? rb->_drag : 0.f);
  body->SetAngularDamping(dynamic ? rb->_angularDrag : 0.f);
  if (body->GetType() == want) return;
  // SetType recomputes the mass center, which can alter the linear velocity, so both velocities
  // are saved and put back. A static body keeps none.
  b2Vec2 v = body->GetLinearVelocity();
  float w = body->GetAngularVelocity();
  body->SetType(want);
  if (want != b2_staticBody) {
    body->SetLinearVelocity(v);
    body->SetAngularVelocity(w);
  }
  // Changing type drops the body's contacts; moving it onto its own pose has them found again in the
  // next step, so pairs that go on touching report stay rather than exit and enter.
  body->SetTransform(body->GetPosition(), body->GetAngle());
  // SetType also replaces the mass data with values taken from the shapes, so a mass set on the
  // rigidbody has to be applied again.
  s.massDirty = true;
}

void PhysicsWorld::ResetMass(BodyState& s) {
  s.massDirty = false;
  Rigidbody2D* rb = s.rigidbody;
  if (!rb || s.body->GetType() != b2_dynamicBody) return;
  // Starts from the shapes' own mass, center and inertia. Automatic mass stops there; otherwise,
  // and for a kinematic body simulated as dynamic, the rigidbody's mass replaces the total.
  s.body->ResetMassData();
  if (rb->_autoMass && rb->_type == RigidbodyType2D::Dynamic) return;
  b2MassData data;
  s.body->GetMassData(&data);
  float mass = std::max(rb->_mass, 1e-4f);
  // Inertia grows in proportion to mass: shapes giving mass 4 and inertia 8, with a wanted mass of
  // 2, end with inertia 4. Shapes without mass offer no ratio, so the inertia is left alone.
  if (data.mass > 0.f) data.I *= mass / data.mass;
  data.mass = mass;
  s.body->SetMassData(&data);
}

void PhysicsWorld::BodyTypeChanged(Rigidbody2D& rb) {
  // Only marks the change, so several changes before a step cost one type switch, which drops
  // contacts.
  if (rb._state) rb._state->typeDirty = true;
}

void PhysicsWorld::BodyParametersChanged(Rigidbody2D& rb) {
  if (!rb._body) return;
  rb._body->SetFixedRotation(rb._freezeRotation);
  rb._state->typeDirty = true;  // gravity scale and damping are set with the type
  rb._state->massDirty = true;
}

void PhysicsWorld::BodyMassChanged(Rigidbody2D& rb) {
  // Applied at once, unlike a type change. A rigidbody outside the world has no state yet and gets
  // its mass in AddBody.
  if (rb._state) ResetMass(*rb._state);
}

void PhysicsWorld::BodySimulatedChanged(Rigidbody2D& rb) {
  if (!rb._body || rb._body->IsEnabled() == rb._simulated) return;
  BodyState& s = *rb._state;
  if (!rb._simulated) {
    // Exits go out while the body is still enabled. The silent pass further down then clears what
    // is left, before disabling makes Box2D destroy the contacts.
    for (size_t i = 0; i < s.colliders.size(); ++i) _reports.Forget(*s.colliders[i], true);
    if (!rb._body) return;
    for (Collider2D* c : s.colliders) _reports.Forget(*c, false);
    rb._body->SetEnabled(false);
  } else {
    // Nothing is reported here, because Box2D looks for the body's contacts in the next step.
    rb._body->SetEnabled(true);
  }
}

// ---- stepping ----

void PhysicsWorld::Step() {
  // Write-back comes before delivery so that report handlers see nodes at the poses of the step
  // that caused the reports.
  PushTransforms();
  _world->Step(time::Time::fixedDeltaTime, kVelocityIterations, kPositionIterations);
  _stepMilliseconds += (double)_world->GetProfile().step;
  WriteBack();
  _reports.Deliver();
}

void PhysicsWorld::PushTransforms() {
  const float dt = time::Time::fixedDeltaTime;
  for (size_t i = 0; i < _active.size(); ++i) {
    BodyState& s = *_active[i];
    b2Body* body = s.body;
    Rigidbody2D* rb = s.rigidbody;
    s.moving = false;

    for (Collider2D* c : s.colliders) {
      int layer = c->GetNode()->Layer;
      // Layers are compared once per step, so a changed node layer takes effect here, before the
      // simulation runs.
      if (layer != c->_layer) {
        c->_layer = layer;
        Refilter(*c);
      }
    }
    if (s.typeDirty) ResolveType(s);

    uint64_t version = s.node->TransformVersion();
    bool nodeChanged = version != s.syncedVersion;
    if (nodeChanged || s.hasChildColliders) {
      bool refitted = false;
      for (Collider2D* c : s.colliders) {
        // While the body's node is unchanged, a child with the version of its last fit can be
        // skipped. Once the body's node has changed, its colliders are all fitted again, because
        // scale or relative placement may differ.
        if (!nodeChanged && c->GetNode() != s.node && c->GetNode()->TransformVersion() == c->_fitVersion)
          continue;
        c->_fitVersion = c->GetNode()->TransformVersion();
        float fit[5];
        if (ComputeFit(*c, s, fit)) {
          ApplyFit(*c, fit);
          refitted = true;
        }
      }
      if (refitted) {
        body->SetTransform(body->GetPosition(), body->GetAngle());
        if (rb) s.massDirty = true;
      }
    }
    // Comes after the type and the fits, since both can mark the mass dirty.
    if (s.massDirty) ResetMass(s);

    // hasTarget means the body has somewhere to go, travel that it should get there by velocity
    // during the step rather than jump, and fromNode that the node already holds the target pose.
    bool hasTarget = false;
    bool travel = false;
    bool fromNode = false;
    b2Vec2 target = body->GetPosition();
    float targetAngle = body->GetAngle();
    if (nodeChanged) {
      Vec3 p = s.node->Position();
      float angle = s.node->Angle();
      // A new version alone does not move the body. Only a position or angle that differs from the
      // synced one sets a target, and the part that did not change keeps the body's own value.
      if (p.x != s.syncedPosition.x || p.y != s.syncedPosition.y) {
        target.Set(p.x, p.y);
        hasTarget = true;
      }
      if (angle != s.syncedAngle) {
        targetAngle = angle * Deg2Rad;
        hasTarget = true;
      }
      s.syncedVersion = version;
      s.syncedPosition = p.xy();
      s.syncedZ = p.z;
      s.syncedAngle = angle;
      // A kinematic body sweeps to its node's new pose; a dynamic one moved through its node is
      // teleported.
      travel = rb && rb->_type == RigidbodyType2D::Kinematic;
      fromNode = hasTarget;
    }
    // An explicit move request overrides the node's pose for the parts it names and is used up by
    // one step. Clearing fromNode makes WriteBack carry the reached pose to the node.
    if (rb && (rb->_hasMovePosition || rb->_hasMoveRotation)) {
      if (rb->_hasMovePosition) target.Set(rb->_movePosition.x, rb->_movePosition.y);
      if (rb->_hasMoveRotation) targetAngle = rb->_moveRotation * Deg2Rad;
      hasTarget = travel = true;
      fromNode = false;
      rb->_hasMovePosition = rb->_hasMoveRotation = false;
    }
    if (hasTarget) {
      b2Vec2 delta = target - body->GetPosition();
      float turn = targetAngle - body->GetAngle();
      // Box2D caps a step's travel; a longer move is a teleport so that the body still gets there.
      bool reachable = delta.LengthSquared() <= b2_maxTranslationSquared && std::fabs(turn) <= b2_maxRotation;
      if (travel && reachable && body->IsEnabled() && body->GetType() != b2_staticBody) {
        s.moving = true;
        s.movingFromNode = fromNode;
        // The travel velocity exists for one step only; WriteBack restores these values
        // afterwards.
        s.keptVelocity = body->GetLinearVelocity();
        s.keptAngularVelocity = body->GetAngularVelocity();
        // Picks the speed that covers the distance in exactly one step: 0.1 units with a dt of
        // 0.02 gives 5 units per second.
        body->SetLinearVelocity((1.f / dt) * delta);
        body->SetAngularVelocity(turn / dt);
        body->SetAwake(true);
      } else {
        body->SetTransform(target, targetAngle);
        if (body->GetType() == b2_staticBody)
          WakeOverlapping(s);
        else if (body->IsEnabled())
          body->SetAwake(true);
      }
    }
    if (rb && (rb->_pendingForce.x != 0.f || rb->_pendingForce.y != 0.f)) {
      if (rb->_type == RigidbodyType2D::Dynamic && body->IsEnabled())
        body->ApplyForceToCenter(b2Vec2(rb->_pendingForce.x, rb->_pendingForce.y), true);
      // Cleared even when it was not applied, so a force requested on a kinematic or disabled body
      // does not act later.
      rb->_pendingForce = {};
    }
    // Taken after the pushes above, so WriteBack can tell the simulation's own movement from what
    // was set here.
    s.stepPosition = body->GetPosition();
    s.stepAngle = body->GetAngle();
  }
}

void PhysicsWorld::WakeOverlapping(BodyState& s) {
  // Static colliders moved by code would otherwise slide past sleeping bodies unseen.
  struct Waker final : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override {
      fixture->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  // SetTransform has already updated these bounds to the new pose. They are boxes around the
  // shapes, so a body that is merely close may be woken too.
  for (b2Fixture* f = s.body->GetFixtureList(); f; f = f->GetNext())
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
      _world->QueryAABB(&waker, f->GetAABB(child));
}

void PhysicsWorld::WriteBack() {
  for (size_t i = 0; i < _active.size(); ++i) {
    BodyState& s = *_active[i];
    if (!s.rigidbody) continue;
    b2Body* body = s.body;
    if (s.moving) {
      // Removes the speed that was set only to reach the target, so the body does not drift on in
      // the next step.
      body->SetLinearVelocity(s.keptVelocity);
      body->SetAngularVelocity(s.keptAngularVelocity);
      s.moving = false;
      if (s.movingFromNode) continue;  // the node already holds the pose that code gave it
    }
    if (body->GetType() == b2_staticBody) continue;
    b2Vec2 p = body->GetPosition();
    float a = body->GetAngle();
    bool moved = p.x != s.stepPosition.x || p.y != s.stepPosition.y;
    bool turned = a != s.stepAngle;
    // The comparison is exact on purpose: a body the step did not move keeps identical values, and
    // its node is left untouched.
    if (!moved && !turned) continue;
    Node* node = s.node;
    if (moved) node->SetPosition({p.x, p.y, s.syncedZ});
    if (turned) {
      Vec3 e = node->LocalEulerAngles();
      node->SetEulerAngles({e.x, e.y, a * Rad2Deg});
    }
    // Records the version after these writes; otherwise the next push would take them for a move
    // made by code.
    s.syncedVersion = node->TransformVersion();
    // Read back from the node rather than copied from the body, because the next push compares
    // against the node's value, which may be rounded differently.
    if (moved) s.syncedPosition = node->Position().xy();
    if (turned) s.syncedAngle = node->Angle();
  }
}

// ---- queries and settings ----

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int32_t layerMask) {
  RaycastHit2D hit;
  Vec2 dir = direction.Normalized();
  if (dir.x == 0.f && dir.y == 0.f) return hit;
  // Written as a negation so that a NaN distance is rejected along with negative ones.
  if (!(distance >= 0.f)) return hit;
  // Also turns the default infinite distance into a finite end point, which the ray cast needs.
  distance = std::min(distance, Physics2D::MaxRayDistance);
  uint32_t mask = (uint32_t)layerMask;
  auto fill = [&hit](Collider2D* c, b2Vec2 point, b2Vec2 normal, float dist, float fraction) {
    hit.Collider = c;
    hit.Node = c->_owner && c->_owner->rigidbody ? c->_owner->node : c->GetNode();
    hit.Point = {point.x, point.y};
    hit.Normal = {normal.x, normal.y};
    hit.Distance = dist;
    hit.Fraction = fraction;
  };

  // A ray that starts inside a collider hits it at once (Box2D's ray casts skip such shapes).
  struct Inside final : b2QueryCallback {
    b2Vec2 point;
    uint32_t mask;
    Collider2D* best = nullptr;
    bool ReportFixture(b2Fixture* fixture) override {
      auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
      // The query matches bounding boxes only, so TestPoint decides whether the origin is really
      // inside the shape.
      if (!((mask >> (c->_layer & 31)) & 1u) || !fixture->TestPoint(point)) return true;
      // Among overlapping colliders the earliest attached wins, which makes the result independent
      // of the query's visiting order.
      if (!best || c->_serial < best->_serial) best = c;
      return true;
    }
  } inside;
  inside.point.Set(origin.x, origin.y);
  inside.mask = mask;
  b2AABB box;
  box.lowerBound = inside.point;
  box.upperBound = inside.point;
  _world->QueryAABB(&inside, box);
  if (inside.best) {
    fill(inside.best, inside.point, b2Vec2(-dir.x, -dir.y), 0.f, 0.f);
    return hit;
  }
  if (distance == 0.f) return hit;

  struct Nearest final : b2RayCastCallback {
    uint32_t mask = 0;
    Collider2D* best = nullptr;
    b2Vec2 point, normal;
    // Real fractions run from 0 to 1, so 2 lets the first hit through, and best is set before the
    // tie comparison reads it.
    float fraction = 2.f;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
      auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
      // A return of -1 tells Box2D to ignore this fixture and go on with the ray at its present
      // length.
      if (!((mask >> (c->_layer & 31)) & 1u)) return -1.f;
      if (f < fraction || (f == fraction && c->_serial < best->_serial)) {
        best = c;
        point = p;
        normal = n;
        fraction = f;
      }
      // Shortens the ray to this hit, so Box2D can skip whatever lies farther away.
      return f;
    }
  } nearest;
  nearest.mask = mask;
  b2Vec2 p1(origin.x, origin.y);
  b2Vec2 p2(origin.x + dir.x * distance, origin.y + dir.y * distance);
  _world->RayCast(&nearest, p1, p2);
  // The segment is as long as distance, so a fraction of 0.25 on a ray of 8 units is a hit 2 units
  // away.
  if (nearest.best)
    fill(nearest.best, nearest.point, nearest.normal, nearest.fraction * distance, nearest.fraction);
  return hit;
}

void PhysicsWorld::Refilter(Collider2D& c) {
  // The collider must be attached. Box2D marks the fixture's contacts for filtering and ends the
  // disallowed ones in the next step.
  c._fixture->Refilter();
  // Moving the body onto its own pose makes the next step look for new pairs before it collides, so
  // pairs the change allows report in that step rather than the one after.
  b2Body* body = c._fixture->GetBody();
  body->SetTransform(body->GetPosition(), body->GetAngle());
}

void PhysicsWorld::RefilterAll() {
  // _active holds the state of each body in the world, so this reaches the colliders on lone
  // static bodies as well.
  for (BodyState* s : _active)
    for (Collider2D* c : s->colliders) Refilter(*c);
}

void PhysicsWorld::ResetSettings() {
  _world->SetGravity(kDefaultGravity);
  _reports.ResetLayerCollisions();
  LayerMask::ResetNames();
  // Existing contacts were accepted under the old layer matrix, so they are filtered again under
  // the restored one.
  RefilterAll();
}

}  // namespace kelvorin::platform::physics
