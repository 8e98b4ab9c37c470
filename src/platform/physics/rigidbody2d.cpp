/*
 * Holds the settings of a 2D body and passes them on to Box2D. While _body is set, velocity and
 * pose are read from the Box2D body; without one, the stored velocity and the node's pose answer
 * instead. Settings that need more than one Box2D call are stored first and then announced to
 * PhysicsWorld, which reads them back from this object. Angles are degrees here and radians in
 * Box2D, so they are converted on each crossing.
 */
#include "platform/physics/rigidbody2d.hpp"

#include <box2d/box2d.h>

#include "platform/math/mathf.hpp"
#include "platform/physics/physics_world.hpp"

namespace kelvorin::platform::physics {

using core::Mathf::Deg2Rad;
using core::Mathf::Rad2Deg;

Rigidbody2D::~Rigidbody2D() {
  // The world's state for this body points back to this object, so a body that is still in the
  // world has to leave it before the memory goes.
  if (_body) PhysicsWorld::Instance().RemoveBody(*this, false);
}

void Rigidbody2D::OnEnable() {
  PhysicsWorld::Instance().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  PhysicsWorld::Instance().RemoveBody(*this, true);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (_type == type) return;
  _type = type;
  PhysicsWorld::Instance().BodyTypeChanged(*this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  // Passing false makes a static body dynamic too, not just a kinematic one.
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (_gravityScale == scale) return;
  _gravityScale = scale;
  PhysicsWorld::Instance().BodyParametersChanged(*this);
}

core::Vec2 Rigidbody2D::Velocity() const {
  if (!_body) return _velocity;
  b2Vec2 v = _body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(core::Vec2 velocity) {
  // Stored even when a body exists, but Velocity() returns this copy only while there is none.
  _velocity = velocity;
  if (_body) _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
  return _body ? _body->GetAngularVelocity() * Rad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  _angularVelocity = degreesPerSecond;
  if (_body) _body->SetAngularVelocity(degreesPerSecond * Deg2Rad);
}

float Rigidbody2D::Mass() const {
  // Box2D gives static and kinematic bodies a mass of 0, so those fall through to the stored mass.
  if (_autoMass && _body && _body->GetType() == b2_dynamicBody) return _body->GetMass();
  return _mass;
}

void Rigidbody2D::SetMass(float mass) {
  _mass = mass;
  PhysicsWorld::Instance().BodyMassChanged(*this);
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
  if (_autoMass == autoMass) return;
  _autoMass = autoMass;
  PhysicsWorld::Instance().BodyMassChanged(*this);
}

void Rigidbody2D::SetDrag(float drag) {
  _drag = drag;
  PhysicsWorld::Instance().BodyParametersChanged(*this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  _angularDrag = drag;
  PhysicsWorld::Instance().BodyParametersChanged(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  if (_freezeRotation == freeze) return;
  _freezeRotation = freeze;
  PhysicsWorld::Instance().BodyParametersChanged(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (_simulated == simulated) return;
  _simulated = simulated;
  PhysicsWorld::Instance().BodySimulatedChanged(*this);
}

void Rigidbody2D::AddForce(core::Vec2 force, ForceMode2D mode) {
  if (mode == ForceMode2D::Force) {
    // Summed before the type check, so forces of (1, 0) and (2, 0) leave (3, 0) pending whatever
    // the body type.
    _pendingForce += force;
    return;
  }
  if (_type != RigidbodyType2D::Dynamic) return;
  if (_body) {
    _body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  } else {
    // An impulse of (4, 0) on a mass of 2 adds (2, 0) to the stored velocity.
    _velocity += force / Mass();
  }
}

void Rigidbody2D::MovePosition(core::Vec2 position) {
  // A later call before the step replaces the target; targets don't add up as forces do.
  _movePosition = position;
  _hasMovePosition = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
  _moveRotation = degrees;
  _hasMoveRotation = true;
}

core::Vec2 Rigidbody2D::Position() const {
  if (!_body) return GetNode()->Position().xy();
  b2Vec2 p = _body->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
  return _body ? _body->GetAngle() * Rad2Deg : GetNode()->Angle();
}

bool Rigidbody2D::IsAwake() const {
  return _body && _body->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (_body) _body->SetAwake(true);
}

}  // namespace kelvorin::platform::physics
