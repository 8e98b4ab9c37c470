// One fixed physics step of the game's peak scene, raw Box2D against the physics layer, side by side:
// 10 balls (dynamic, a solid circle bouncing on the ground and walls plus a trigger circle), 20 coins
// (dynamic circles, solid and trigger) and a column of bullets (kinematic trigger boxes moved up by
// code every step, 60 at peak; 200 shows the cost of syncing many code-moved bodies). Balls never meet
// balls, bullets meet only balls. Each benchmark also counts heap allocations over its timed steps.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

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
constexpr int kWarmupSteps = 600;

struct BallSpec {
  float x, y, radius, vx;
};
struct BulletSpec {
  float x, y;
};

/// The same scene for both sides, laid out without randomness.
struct SceneSpec {
  std::vector<BallSpec> balls, coins;
  std::vector<BulletSpec> bullets;
  explicit SceneSpec(int bulletCount) {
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

constexpr uint16_t kDefaultBits = 0x1, kBallBits = 0x2, kBulletBits = 0x4;

struct CountingListener final : b2ContactListener {
  int begun = 0, ended = 0;
  void BeginContact(b2Contact*) override { ++begun; }
  void EndContact(b2Contact*) override { ++ended; }
};

b2Body* RawStatic(b2World& world, float x, float y, float hw, float hh) {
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
  body->CreateFixture(&fd);
  return body;
}

b2Body* RawCircleBody(b2World& world, const BallSpec& s, uint16_t bits, uint16_t mask, float bounce,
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
  SceneSpec spec((int)state.range(0));
  b2World world(b2Vec2(0.f, -9.81f));
  CountingListener listener;
  world.SetContactListener(&listener);
  RawStatic(world, 0.f, -kHalfHeight - 0.25f, kHalfWidth + 0.5f, 0.25f);
  RawStatic(world, -kHalfWidth - 0.25f, 0.f, 0.25f, 2.f * kHalfHeight);
  RawStatic(world, kHalfWidth + 0.25f, 0.f, 0.25f, 2.f * kHalfHeight);
  for (const BallSpec& b : spec.balls) RawCircleBody(world, b, kBallBits, (uint16_t)~kBallBits, 1.f, 0.7f);
  for (const BallSpec& c : spec.coins)
    RawCircleBody(world, c, kDefaultBits, (uint16_t)~kBulletBits, 0.3f, 1.f);
  std::vector<b2Body*> bullets;
  for (const BulletSpec& s : spec.bullets) {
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
}

// ---- the physics layer ----

/// Stands in for the game's contact handlers: looks at the report and its tag.
struct Handler : core::Component {
  static inline int64_t reports = 0;
  int seen = 0;
  void OnTriggerEnter(core::Component& other) override { Count(other.GetNode()->Tag == "ball"); }
  void OnTriggerStay(core::Component& other) override { Count(other.GetNode()->Tag == "ball"); }
  void OnTriggerExit(core::Component& other) override { Count(other.GetNode()->Tag == "ball"); }
  void OnCollisionEnter(const core::Collision& c) override { Count(c.OtherTag() == "ground"); }
  void Count(bool match) {
    seen += match;
    ++reports;
  }
};

core::Node* LayerWall(float x, float y, float w, float h) {
  core::Node* n = core::CreateNode("Wall");
  n->Tag = "ground";
  n->SetPosition({x, y});
  auto* box = n->AddComponent<physics::BoxCollider2D>();
  box->SetSize({w, h});
  box->SetMaterial({0.f, 1.f});
  return n;
}

core::Node* LayerCircleBody(core::Node* field, const BallSpec& s, int layer, float bounce, float gravity,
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
  n->AddComponent<Handler>();
  return n;
}

void BM_PhysicsLayerStep(benchmark::State& state) {
  SceneSpec spec((int)state.range(0));
  core::Scene::Instance().Clear();
  physics::Physics2D::ResetSettings();
  physics::LayerMask::SetLayerName(8, "Ball");
  physics::LayerMask::SetLayerName(9, "Bullet");
  const int ball = 8, bullet = 9;
  physics::Physics2D::SetLayerCollision(ball, ball, false);
  for (int layer = 0; layer < physics::kLayerCount; ++layer)
    if (layer != ball) physics::Physics2D::SetLayerCollision(bullet, layer, false);

  core::Node* field = core::CreateNode("FrameGame");
  LayerWall(0.f, -kHalfHeight - 0.25f, 2.f * kHalfWidth + 1.f, 0.5f);
  LayerWall(-kHalfWidth - 0.25f, 0.f, 0.5f, 4.f * kHalfHeight);
  LayerWall(kHalfWidth + 0.25f, 0.f, 0.5f, 4.f * kHalfHeight);
  for (const BallSpec& b : spec.balls) LayerCircleBody(field, b, ball, 1.f, 0.7f, "ball");
  for (const BallSpec& c : spec.coins) LayerCircleBody(field, c, 0, 0.3f, 1.f, "coin");
  std::vector<core::Node*> bullets;
  for (const BulletSpec& s : spec.bullets) {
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
  auto step = [&] {
    // The bullets' own flight code, as the game runs it in its fixed step.
    for (core::Node* b : bullets) {
      core::Vec3 p = b->LocalPosition();
      p.y = NextBulletY(p.y);
      b->SetLocalPosition(p);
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
  core::Scene::Instance().Clear();
}

BENCHMARK(BM_RawBox2dStep)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsLayerStep)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
