/*
 * Keeps a collider's settings and tells PhysicsWorld when they change. Each setter returns early
 * on an equal value, and otherwise stores the new one before the call, so that the world can read
 * it from the collider.
 */
#include "platform/physics/collider2d.hpp"

#include <box2d/box2d.h>

#include "platform/physics/physics_world.hpp"

namespace kelvorin::platform::physics {

// A collider with no fixture that waits for no body has nothing to remove.
Collider2D::~Collider2D() {
  if (_fixture || _awaitingBody) PhysicsWorld::Instance().RemoveCollider(*this, false);
}

void Collider2D::OnEnable() {
  PhysicsWorld::Instance().AddCollider(*this);
}

void Collider2D::OnDisable() {
  PhysicsWorld::Instance().RemoveCollider(*this, true);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  PhysicsWorld::Instance().ColliderTriggerChanged(*this);
}

void Collider2D::SetOffset(core::Vec2 offset) {
  if (_offset == offset) return;
  _offset = offset;
  ShapeChanged();
}

void Collider2D::SetMaterial(PhysicsMaterial2D material) {
  if (_material == material) return;
  _material = material;
  PhysicsWorld::Instance().ColliderMaterialChanged(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  // An owner may have no Rigidbody2D, so both pointers are checked.
  return _owner ? _owner->rigidbody : nullptr;
}

// False while there is no fixture.
bool Collider2D::OverlapPoint(core::Vec2 point) const {
  return _fixture && _fixture->TestPoint(b2Vec2(point.x, point.y));
}

void Collider2D::ShapeChanged() {
  PhysicsWorld::Instance().RefitCollider(*this);
}

void CircleCollider2D::SetRadius(float radius) {
  if (_radius == radius) return;
  _radius = radius;
  ShapeChanged();
}

void BoxCollider2D::SetSize(core::Vec2 size) {
  if (_size == size) return;
  _size = size;
  ShapeChanged();
}

}  // namespace kelvorin::platform::physics
