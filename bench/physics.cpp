// One fixed physics step of the game's peak scene, raw Box2D against the physics layer, side by side:
// 10 balls (dynamic, a solid circle bouncing on the ground and walls plus a trigger circle), 20 coins
// (dynamic circles, solid and trigger) and a column of bullets (kinematic trigger boxes moved up by
// code every step, 60 at peak; 200 shows the cost of syncing many code-moved bodies). Balls never meet
// balls, bullets meet only balls, coins meet only the ground, the walls and each other. As in the game, a
// ball that lands has its fall speed cancelled and is pushed up for one step, so the balls keep bouncing to a
// fixed height and never fall asleep. Each benchmark also counts heap allocations over its timed steps and
// the bodies awake at the end.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string_view>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/physics_world.hpp"

namespace {

namespace core = kelvorin::platform::core;
namespace physics = kelvorin::platform::physics;

constexpr float kHalfWidth = 2.8125f;  // 5 × 720 / 1280
constexpr float kHalfHeight = 5.f;
constexpr int kBalls = 10;
constexpr int kCoins = 20;
constexpr float kBulletSpeed = 10.f;
constexpr float kStep = 0.02f;
constexpr int kWarmupSteps = 1500;
constexpr float kGroundForce = 456.5f;

struct BallDesc {
  float x, y, radius, vx;
};
struct BulletDesc {
  float x, y;
};

/// The same scene for both sides, laid out without randomness.
struct SceneDesc {
  std::vector<BallDesc> balls, coins;
  std::vector<BulletDesc> bullets;
  explicit SceneDesc(int bulletCount) {
    for (int i = 0; i < kBalls; ++i)
      balls.push_back({-2.3f + 0.5f * (float)i, 0.5f + 0.35f * (float)(i % 4), 0.25f + 0.05f * (float)(i % 4),
                       i % 2 ? 1.5f : -1.5f});
    for (int i = 0; i < kCoins; ++i)
      coins.push_back({-2.4f + 0.25f * (float)i, -4.f + 0.1f * (float)(i % 3), 0.15f, 0.f});
    int columns = 6;
    for (int i = 0; i < bulletCount; ++i) {
      int rows = (bulletCount + columns - 1) / columns;
      bullets.push_back(
          {-1.5f + 0.6f * (float)(i % columns), -4.5f + 9.5f * (float)(i / columns) / (float)rows});
    }
  }
};

float NextBulletY(float y) {
  y += kBulletSpeed * kStep;
  return y > kHalfHeight ? y - 9.5f : y;
}

// ---- raw Box2D ----

constexpr uint16_t kDefaultBits = 0x1, kBallBits = 0x2, kBulletBits = 0x4, kCoinBits = 0x8;
constexpr uintptr_t kGroundTag = 1;

/// The game's contact handling on the raw side: counts begins and ends, and notes landed balls.
struct RawListener final : b2ContactListener {
  int begun = 0, ended = 0;
  std::vector<b2Body*> landed;
  void BeginContact(b2Contact* contact) override {
    ++begun;
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->IsSensor() || b->IsSensor()) return;
    if (a->GetUserData().pointer == kGroundTag && b->GetFilterData().categoryBits == kBallBits)
      landed.push_back(b->GetBody());
    if (b->GetUserData().pointer == kGroundTag && a->GetFilterData().categoryBits == kBallBits)
      landed.push_back(a->GetBody());
  }
  void EndContact(b2Contact*) override { ++ended; }
};

int AwakeBodies(b2World& world) {
  int awake = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    awake += b->IsAwake() && b->GetType() != b2_staticBody;
  return awake;
}

b2Body* RawStatic(b2World& world, float x, float y, float hw, float hh, uintptr_t tag) {
  b2BodyDef def;
  def.position.Set(x, y);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(hw, hh);
  b2FixtureDef fd;
  fd.shape = &box;
  fd.friction = 0.f;
  fd.restitution = 1.f;
  fd.filter.categoryBits = kDefaultBits;
  fd.userData.pointer = tag;
  body->CreateFixture(&fd);
  return body;
}

b2Body* RawCircleBody(b2World& world, const BallDesc& s, uint16_t bits, uint16_t mask, float bounce,
                      float gravity) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(s.x, s.y);
  def.linearVelocity.Set(s.vx, 0.f);
  def.gravityScale = gravity;
  def.angularDamping = 0.05f;
  b2Body* body = world.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = s.radius;
  b2FixtureDef solid;
  solid.shape = &circle;
  solid.density = 1.f;
  solid.friction = 0.f;
  solid.restitution = bounce;
  solid.filter.categoryBits = bits;
  solid.filter.maskBits = mask;
  body->CreateFixture(&solid);
  b2FixtureDef sensor = solid;
  sensor.density = 0.f;
  sensor.isSensor = true;
  body->CreateFixture(&sensor);
  b2MassData md;
  body->GetMassData(&md);
  md.I *= 1.f / md.mass;
  md.mass = 1.f;
  body->SetMassData(&md);
  return body;
}

void BM_RawBox2dStep(benchmark::State& state) {
  SceneDesc desc((int)state.range(0));
  b2World world(b2Vec2(0.f, -9.81f));
  RawListener listener;
  listener.landed.reserve(kBalls);
  world.SetContactListener(&listener);
  RawStatic(world, 0.f, -kHalfHeight - 0.25f, kHalfWidth + 0.5f, 0.25f, kGroundTag);
  RawStatic(world, -kHalfWidth - 0.25f, 0.f, 0.25f, 2.f * kHalfHeight, 0);
  RawStatic(world, kHalfWidth + 0.25f, 0.f, 0.25f, 2.f * kHalfHeight, 0);
  for (const BallDesc& b : desc.balls)
    RawCircleBody(world, b, kBallBits, (uint16_t)(kDefaultBits | kBulletBits), 1.f, 0.7f);
  for (const BallDesc& c : desc.coins)
    RawCircleBody(world, c, kCoinBits, (uint16_t)(kDefaultBits | kCoinBits), 0.3f, 1.f);
  std::vector<b2Body*> bullets;
  for (const BulletDesc& s : desc.bullets) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(s.x, s.y);
    def.linearVelocity.Set(0.f, kBulletSpeed);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.04f, 0.125f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = true;
    fd.filter.categoryBits = kBulletBits;
    fd.filter.maskBits = kBallBits;
    body->CreateFixture(&fd);
    bullets.push_back(body);
  }
  auto step = [&] {
    world.Step(kStep, 8, 3);
    for (b2Body* b : listener.landed) {
      b->SetLinearVelocity(b2Vec2(b->GetLinearVelocity().x, 0.f));
      b->ApplyForceToCenter(b2Vec2(0.f, kGroundForce), true);
    }
    listener.landed.clear();
    for (b2Body* b : bullets) {
      b2Vec2 p = b->GetPosition();
      if (p.y > kHalfHeight) b->SetTransform(b2Vec2(p.x, p.y - 9.5f), 0.f);
    }
  };
  for (int i = 0; i < kWarmupSteps; ++i) step();
  kelvorin::bench::AllocationCounter allocations;
  int64_t steps = 0;
  for (auto _ : state) {
    step();
    ++steps;
  }
  state.counters["allocs_per_step"] = (double)allocations.Count() / (double)steps;
  state.counters["contacts"] = (double)world.GetContactCount();
  state.counters["awake"] = AwakeBodies(world);
}

// ---- the physics layer ----

/// Stands in for the game's contact handlers: looks at each report's tag; a ball that lands on the
/// ground loses its fall speed and gets its push up.
struct Handler : core::Component {
  static inline int64_t reports = 0;
  physics::Rigidbody2D* body = nullptr;
  int seen = 0;
  void OnTriggerEnter(core::Component& other) override { Count(other.GetNode()->Tag == "ball"); }
  void OnTriggerStay(core::Component& other) override { Count(other.GetNode()->Tag == "ball"); }
  void OnTriggerExit(core::Component& other) override { Count(other.GetNode()->Tag == "ball"); }
  void OnCollisionEnter(const core::Collision& c) override {
    Count(true);
    if (!body || c.OtherTag() != "ground") return;
    body->SetVelocity({body->Velocity().x, 0.f});
    body->AddForce({0.f, kGroundForce});
  }
  void Count(bool match) {
    seen += match;
    ++reports;
  }
};

core::Node* LayerWall(float x, float y, float w, float h, const char* tag) {
  core::Node* n = core::CreateNode(tag);
  n->Tag = tag;
  n->SetPosition({x, y});
  auto* box = n->AddComponent<physics::BoxCollider2D>();
  box->SetSize({w, h});
  box->SetMaterial({0.f, 1.f});
  return n;
}

core::Node* LayerCircleBody(core::Node* field, const BallDesc& s, int layer, float bounce, float gravity,
                            const char* tag) {
  core::Node* n = core::CreateNode(tag, field);
  n->Tag = tag;
  n->Layer = layer;
  n->SetPosition({s.x, s.y});
  core::Scene::BuildScope scope;
  auto* rb = n->AddComponent<physics::Rigidbody2D>();
  rb->SetGravityScale(gravity);
  rb->SetVelocity({s.vx, 0.f});
  auto* solid = n->AddComponent<physics::CircleCollider2D>();
  solid->SetRadius(s.radius);
  solid->SetMaterial({0.f, bounce});
  auto* sensor = n->AddComponent<physics::CircleCollider2D>();
  sensor->SetRadius(s.radius);
  sensor->SetIsTrigger(true);
  n->AddComponent<Handler>()->body = tag == std::string_view("ball") ? rb : nullptr;
  return n;
}

void BM_PhysicsLayerStep(benchmark::State& state) {
  SceneDesc desc((int)state.range(0));
  core::Scene::Instance().Clear();
  physics::Physics2D::ResetSettings();
  physics::LayerMask::SetLayerName(8, "Ball");
  physics::LayerMask::SetLayerName(9, "Bullet");
  physics::LayerMask::SetLayerName(10, "Coin");
  const int ball = 8, bullet = 9, coin = 10;
  physics::Physics2D::SetLayerCollision(ball, ball, false);
  physics::Physics2D::SetLayerCollision(ball, coin, false);
  for (int layer = 0; layer < physics::kLayerCount; ++layer)
    if (layer != ball) physics::Physics2D::SetLayerCollision(bullet, layer, false);

  core::Node* field = core::CreateNode("FrameGame");
  LayerWall(0.f, -kHalfHeight - 0.25f, 2.f * kHalfWidth + 1.f, 0.5f, "ground");
  LayerWall(-kHalfWidth - 0.25f, 0.f, 0.5f, 4.f * kHalfHeight, "wall");
  LayerWall(kHalfWidth + 0.25f, 0.f, 0.5f, 4.f * kHalfHeight, "wall");
  for (const BallDesc& b : desc.balls) LayerCircleBody(field, b, ball, 1.f, 0.7f, "ball");
  for (const BallDesc& c : desc.coins) LayerCircleBody(field, c, coin, 0.3f, 1.f, "coin");
  std::vector<core::Node*> bullets;
  for (const BulletDesc& s : desc.bullets) {
    core::Node* n = core::CreateNode("Bullet", field);
    n->Layer = bullet;
    n->SetPosition({s.x, s.y});
    core::Scene::BuildScope scope;
    n->AddComponent<physics::Rigidbody2D>()->SetIsKinematic(true);
    auto* box = n->AddComponent<physics::BoxCollider2D>();
    box->SetSize({0.08f, 0.25f});
    box->SetIsTrigger(true);
    n->AddComponent<Handler>();
    bullets.push_back(n);
  }
  core::Scene::Instance().RunPendingStarts();  // as the first frame would
  const bool pooled = state.range(1) != 0;
  auto step = [&] {
    // The bullets' own flight code, as the game runs it in its fixed step. A pooled bullet that leaves
    // the top goes back to the pool (deactivated) and is fired again (reactivated) at the bottom.
    for (core::Node* b : bullets) {
      core::Vec3 p = b->LocalPosition();
      float y = NextBulletY(p.y);
      bool recycled = y < p.y;
      p.y = y;
      if (pooled && recycled) b->SetActive(false);
      b->SetLocalPosition(p);
      if (pooled && recycled) b->SetActive(true);
    }
    physics::Physics2D::Step();
  };
  for (int i = 0; i < kWarmupSteps; ++i) step();
  kelvorin::bench::AllocationCounter allocations;
  int64_t steps = 0;
  Handler::reports = 0;
  for (auto _ : state) {
    step();
    ++steps;
  }
  state.counters["allocs_per_step"] = (double)allocations.Count() / (double)steps;
  state.counters["contacts"] = (double)physics::PhysicsWorld::Instance().World().GetContactCount();
  state.counters["reports_per_step"] = (double)Handler::reports / (double)steps;
  int awake = 0;
  for (b2Body* b = physics::PhysicsWorld::Instance().World().GetBodyList(); b; b = b->GetNext())
    awake += b->IsAwake() && b->GetType() != b2_staticBody;
  state.counters["awake"] = awake;
  core::Scene::Instance().Clear();
}

BENCHMARK(BM_RawBox2dStep)->ArgName("bullets")->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);
// Second argument 1: bullets recycled through deactivation and reactivation, as the object pool does.
BENCHMARK(BM_PhysicsLayerStep)
    ->ArgNames({"bullets", "pooled"})
    ->Args({60, 0})
    ->Args({200, 0})
    ->Args({60, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
