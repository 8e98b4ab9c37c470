/*
 * Forwards static calls to the single PhysicsWorld, converting between engine and Box2D vectors on
 * the way.
 */
#include "platform/physics/physics2d.hpp"

#include "platform/core/frame.hpp"
#include "platform/physics/physics_world.hpp"

namespace kelvorin::platform::physics {

RaycastHit2D Physics2D::Raycast(core::Vec2 origin, core::Vec2 direction, float distance, int32_t layerMask) {
  return PhysicsWorld::Instance().Raycast(origin, direction, distance, layerMask);
}

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
  PhysicsWorld& world = PhysicsWorld::Instance();
  // Refiltering visits each attached collider, so a call that changes nothing stops here.
  if (world.Reports().LayersCollide(a, b) == collide) return;
  world.Reports().SetLayerCollision(a, b, collide);
  // Contacts that already exist keep their earlier filter result until their fixtures are
  // refiltered.
  world.RefilterAll();
}

bool Physics2D::GetLayerCollision(int a, int b) {
  return PhysicsWorld::Instance().Reports().LayersCollide(a, b);
}

core::Vec2 Physics2D::Gravity() {
  b2Vec2 g = PhysicsWorld::Instance().World().GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(core::Vec2 gravity) {
  PhysicsWorld::Instance().World().SetGravity(b2Vec2(gravity.x, gravity.y));
}

void Physics2D::Step() {
  PhysicsWorld::Instance().Step();
}

void Physics2D::ResetSettings() {
  PhysicsWorld::Instance().ResetSettings();
}

void InstallFrameHook() {
  // The lambda looks the world up when it runs, so installing the hook does not create it.
  core::FrameRunner::Hooks().physicsStep = [] { PhysicsWorld::Instance().Step(); };
}

}  // namespace kelvorin::platform::physics
