// The game's frame at its peak load, headless: level 29 (the ladder's thirties, not a boss level), fire
// speed 100 and fire power 5 (100 bullets a second in volleys at the 40-a-second cap), nine balls on the
// field that never break (their hit points are out of reach, so every volley hits and the damage numbers
// and bursts keep coming), 20 coins lying at the sides, the cannon held down in the middle and kept
// invulnerable. The stage, templates, pool and effects are the game's own, built through the same start-up
// as `kelvorin --headless`.
//
//   BM_GameFrame          one frame without drawing (fixed steps, input, updates, tweens, routines)
//   BM_RawBox2dStep       one Box2D step of a world made from the same bodies at that moment (balls pushed
//                         back up where they land, bullets rising and wrapping), for comparison
//   BM_RenderedPlayFrame  the same frame drawn by the software compositor, the in-play HUD included
//   BM_FullFrameCopy      for scale: one opaque 720×1280 picture copied onto a frame of that size, and
//   BM_FullFrameBlend     the same picture half transparent, blended over it
//   BM_GameFrameRocket    the peak frame with the rocket cannon (cannon 2): a pair of rockets every
//                         1.67 s with their smoke, bursting on the balls
//   BM_GameFrameLaser     the peak frame with the laser cannon (cannon 7): two sweeping beams, their rays
//                         and end points ticking on the balls
//   BM_AddonFrame/N       the peak frame with cannon N (0, 2 or 7) and no effect spawner, so that the
//                         allocations left are the frame's own: what an add-on adds shows against cannon 0
//   BM_AddonIdle/N        cannon N firing with the balls held still outside the side walls, where nothing
//                         hits them: the add-on's own work alone (rockets, smoke, rays, sweeps). Runs last,
//                         as it leaves the balls there
//
// Each reports heap allocations per iteration over its timed part (malloc and new alike); the peak frame,
// headless and drawn, fails when it allocates at all (KELVORIN_BENCH_ALLOC_TRACE=1 prints where).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "alloc_counter.hpp"
#include "app/game_controller.hpp"
#include "combat/bullet.hpp"
#include "combat/canon.hpp"
#include "combat/laze_line.hpp"
#include "combat/rocket_bullet.hpp"
#include "content/game_setup.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/balls_manager.hpp"
#include "gameplay/coin.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/soft_canvas.hpp"
#include "presentation/effect_controller.hpp"
#include "record/preference.hpp"
#include "standins/standin_setup.hpp"
#include "ui/dialog_manager.hpp"

namespace {

namespace core = kelvorin::platform::core;
namespace physics = kelvorin::platform::physics;
namespace papp = kelvorin::platform::app;
namespace gameplay = kelvorin::gameplay;
namespace fs = std::filesystem;

constexpr int kBalls = 9;
constexpr int kCoins = 20;
constexpr int32_t kUnbreakable = 999999;
constexpr int kWarmupFrames = 600;
constexpr int kDrawnWarmupFrames = 1500;
constexpr float kStep = 0.02f;

/// The running game at peak load, made once for the whole program.
struct PeakGame {
  fs::path saveDir;
  std::unique_ptr<papp::Application> app;
  core::Handle<gameplay::PlayController> play;
  std::function<void()> render;
  bool ready = false;
  int32_t canon = 0;
  core::Handle<kelvorin::presentation::EffectController> savedEffects;
  bool effectsSaved = false;

  PeakGame() {
    saveDir = fs::temp_directory_path() / ("kelvorin_bench_game_" + std::to_string(::getpid()));
    fs::remove_all(saveDir);
    papp::Options options;
    options.Headless = true;
    options.Seed = 1;
    options.SaveDir = saveDir;
    options.NowTicks = 638000000000000000;
    app = std::make_unique<papp::Application>(options);
    kelvorin::content::InstallGame(*app, kelvorin::standins::InstallServices);
    if (!app->Start()) return;
    for (int i = 0; i < 600 && !play; ++i) {
      app->Step();
      gameplay::PlayController* p = core::Scene::Instance().FindObjectOfType<gameplay::PlayController>();
      if (p && p->GameStatus == gameplay::PlayController::Game_Status::START) play = p;
    }
    if (!play) return;
    for (int i = 0; i < 60; ++i) app->Step();
    if (auto* dialogs = kelvorin::app::GameController::DialogManager.Get()) dialogs->HideAllDialog();
    for (int i = 0; i < 30; ++i) app->Step();

    kelvorin::record::DataGame& data = kelvorin::record::Preference::Instance().DataGame;
    data.CurrentLevel = 28;
    data.FireSpeed = 100;
    data.FirePower = 5.f;
    play->StartGame();
    // The player's finger holds fire over the middle of the field.
    kelvorin::platform::input::Input::InjectPress({360.f, 620.f});
    if (auto* wave = play->BallsManager.Get()) wave->StopAllRoutines();
    gameplay::FrameGame* field = play->FrameGame.Get();
    if (!field) return;
    for (const auto& ball : field->Balls)
      if (ball) ball->DestroyBall();
    for (int i = 0; i < kBalls; ++i) field->SpawnBall(kUnbreakable, kUnbreakable + 1, i % 3);
    for (int i = 0; i < kCoins; ++i) field->SpawnCoin({0.f, -3.f, 0.f});
    // A dropped coin jumps away at random; once its push has been applied, put each at a side, out of the
    // cannon's way, to fall straight down.
    for (int i = 0; i < 3; ++i) app->Step();
    for (size_t i = 0; i < field->Coins.size(); ++i)
      if (gameplay::Coin* coin = field->Coins[i].Get()) {
        if (i == 0) {
          // One falls on the cannon during the warm-up: the first pickup makes its sound once.
          coin->GetNode()->SetPosition({0.f, -2.5f, 0.f});
          if (auto* body = coin->Body.Get()) body->SetVelocity({});
          continue;
        }
        float side = i % 2 ? 1.f : -1.f;
        coin->GetNode()->SetPosition({side * (1.5f + 0.11f * (float)(i / 2)), -2.5f, 0.f});
        if (auto* body = coin->Body.Get()) body->SetVelocity({});
      }
    if (auto* canon = play->Canon.Get()) canon->TimeImmortal = 1e9f;
    render = core::FrameRunner::Hooks().render;
    core::FrameRunner::Hooks().render = nullptr;
    for (int i = 0; i < kWarmupFrames; ++i) app->Step();
    core::FrameRunner::Hooks().render = render;
    ready = play->GameStatus == gameplay::PlayController::Game_Status::PLAYING;
  }
  /// Puts cannon `id` in play (owned) with the finger still down, without the effect spawner when
  /// `effects` is false, and runs the warm-up again so that its pools are full.
  void UseCanon(int32_t id, bool effects) {
    if (!ready) return;
    if (!effectsSaved) {
      savedEffects = play->EffectController;
      effectsSaved = true;
    }
    play->EffectController =
        effects ? savedEffects : core::Handle<kelvorin::presentation::EffectController>();
    if (canon != id) {
      canon = id;
      kelvorin::record::Preference::Instance().DataGame.CannonStatuses[(size_t)id].IsOpen = true;
      play->SetCanon(id);
      // The new copy is invulnerable too, from its first frame.
      if (auto* c = play->Canon.Get()) c->TimeImmortal = 1e9f;
      render = core::FrameRunner::Hooks().render;
      core::FrameRunner::Hooks().render = nullptr;
      for (int i = 0; i < kWarmupFrames; ++i) app->Step();
      core::FrameRunner::Hooks().render = render;
    } else {
      for (int i = 0; i < 60; ++i) app->Step();
    }
    ready = play->GameStatus == gameplay::PlayController::Game_Status::PLAYING;
  }

  ~PeakGame() {
    if (app) app->Shutdown();
    app.reset();
    fs::remove_all(saveDir);
  }

  int Count(auto predicate) const {
    int n = 0;
    core::Scene::Instance().ForEachComponent([&](core::Component& c) { n += predicate(c) ? 1 : 0; });
    return n;
  }
  void Report(benchmark::State& state) const {
    const gameplay::FrameGame* field = play ? play->FrameGame.Get() : nullptr;
    state.counters["balls"] = field ? field->BallCount() : 0;
    state.counters["coins"] = field ? (double)field->Coins.size() : 0;
    state.counters["bullets"] = Count([](core::Component& c) {
      return dynamic_cast<kelvorin::combat::Bullet*>(&c) && c.GetNode()->ActiveInHierarchy();
    });
    state.counters["nodes"] = (double)core::Scene::Instance().NodeCount();
  }
};

PeakGame& Peak() {
  static PeakGame game;
  return game;
}

void RunFrames(benchmark::State& state, bool draw, bool allocationFree = false) {
  PeakGame& game = Peak();
  if (!game.ready) {
    state.SkipWithError("the play stage did not reach its peak load");
    return;
  }
  core::FrameRunner::Hooks().render = draw ? game.render : std::function<void()>();
  // The warm-up ran without drawing: the compositor's copies and glyphs are made in drawn frames first.
  static bool drawnBefore = false;
  if (draw && !drawnBefore) {
    drawnBefore = true;
    for (int i = 0; i < kDrawnWarmupFrames; ++i) game.app->Step();
  }
  kelvorin::bench::AllocationCounter allocations;
  int64_t frames = 0, misses = 0, draws = 0;
  const kelvorin::platform::render::Renderer& renderer = kelvorin::platform::render::Renderer::Instance();
  physics::PhysicsWorld& world = physics::PhysicsWorld::Instance();
  world.TakeStepMilliseconds();
  double box2dMs = 0.0;
  const auto started = std::chrono::steady_clock::now();
  kelvorin::bench::AllocationTrace(true);
  allocations.Reset();
  for (auto _ : state) {
    game.app->Step();
    box2dMs += world.TakeStepMilliseconds();
    ++frames;
    misses += renderer.Stats().CacheMisses;
    draws += renderer.Stats().DrawCalls;
  }
  kelvorin::bench::AllocationTrace(false);
  const uint64_t allocated = allocations.Count();
  state.counters["allocs_per_frame"] = (double)allocated / (double)frames;
  // Box2D's own step inside the same frames (its profile), for the frame's cost against the step's.
  state.counters["box2d_step_us"] = box2dMs * 1000.0 / (double)frames;
  const double frameUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count() /
      (double)frames;
  if (box2dMs > 0.0) state.counters["frame_per_box2d_step"] = frameUs / (box2dMs * 1000.0 / (double)frames);
  if (draw) {
    // KELVORIN_BENCH_SHOT=FILE keeps a picture of the measured scene, to check what was measured.
    if (const char* shot = std::getenv("KELVORIN_BENCH_SHOT"))
      kelvorin::platform::render::Renderer::Instance().SaveScreenshot(shot);
    state.counters["draws"] = (double)draws / (double)frames;
    state.counters["cache_misses"] = (double)misses / (double)frames;
  }
  core::FrameRunner::Hooks().render = game.render;
  game.Report(state);
  if (allocationFree && allocated > 0) {
    const std::string message = std::to_string(allocated) + " heap allocations in " + std::to_string(frames) +
                                " steady frames; none expected (KELVORIN_BENCH_ALLOC_TRACE=1 shows where)";
    state.SkipWithError(message.c_str());
  }
}

/// The peak frame with cannon `id`, its add-on's live rockets and beams reported beside the rest.
void RunWithCanon(benchmark::State& state, int32_t id, bool effects, bool draw, bool allocationFree = false) {
  Peak().UseCanon(id, effects);
  RunFrames(state, draw, allocationFree);
  state.counters["rockets"] = kelvorin::combat::RocketBullet::LiveCount();
  state.counters["beams"] = kelvorin::combat::LazeLine::LiveCount();
}

void BM_GameFrame(benchmark::State& state) {
  RunWithCanon(state, 0, true, false, true);
}
void BM_RenderedPlayFrame(benchmark::State& state) {
  RunWithCanon(state, 0, true, true, true);
}
void BM_GameFrameRocket(benchmark::State& state) {
  RunWithCanon(state, 2, true, false);
}
void BM_GameFrameLaser(benchmark::State& state) {
  RunWithCanon(state, 7, true, false);
}
void BM_AddonFrame(benchmark::State& state) {
  RunWithCanon(state, (int32_t)state.range(0), false, false);
}
void BM_AddonIdle(benchmark::State& state) {
  PeakGame& game = Peak();
  if (gameplay::FrameGame* field = game.ready ? game.play->FrameGame.Get() : nullptr) {
    float side = 1.f;
    for (const auto& handle : field->Balls)
      if (gameplay::Ball* ball = handle.Get()) {
        ball->Pause();
        ball->GetNode()->SetPosition({side * (field->HorzExtent + 2.f), 2.f, 0.f});
        side = -side;
      }
  }
  RunWithCanon(state, (int32_t)state.range(0), false, false);
}

// ---- raw Box2D with the same bodies ----

/// The game's ground rule on the raw side: a ball that lands loses its fall speed and is pushed up.
struct RawListener final : b2ContactListener {
  std::vector<b2Body*> landed;
  void BeginContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->IsSensor() || b->IsSensor()) return;
    if (a->GetUserData().pointer == 1 && b->GetUserData().pointer == 2) landed.push_back(b->GetBody());
    if (b->GetUserData().pointer == 1 && a->GetUserData().pointer == 2) landed.push_back(a->GetBody());
  }
};

/// A copy of every collider in the physics world now, as plain Box2D bodies.
struct RawCopy {
  b2World world{b2Vec2(0.f, -9.81f)};
  RawListener listener;
  std::vector<b2Body*> bullets;
  float top = 5.f;

  explicit RawCopy(const gameplay::FrameGame& field) {
    top = field.VertExtent;
    world.SetContactListener(&listener);
    listener.landed.reserve(64);
    std::unordered_map<const physics::Rigidbody2D*, b2Body*> bodies;
    core::Scene::Instance().ForEachComponent([&](core::Component& c) {
      auto* collider = dynamic_cast<physics::Collider2D*>(&c);
      if (!collider || !collider->IsInWorld()) return;
      const core::Node* node = collider->GetNode();
      physics::Rigidbody2D* rb = collider->AttachedRigidbody();
      b2Body*& body = bodies[rb];
      if (!rb || !body) {
        b2BodyDef def;
        const core::Node* at = rb ? rb->GetNode() : node;
        def.position.Set(at->Position().x, at->Position().y);
        def.angle = at->LocalEulerAngles().z * 0.0174532924f;
        if (rb) {
          def.type = rb->BodyType() == physics::RigidbodyType2D::Dynamic     ? b2_dynamicBody
                     : rb->BodyType() == physics::RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                             : b2_staticBody;
          def.linearVelocity.Set(rb->Velocity().x, rb->Velocity().y);
          def.gravityScale = rb->GravityScale();
        }
        body = world.CreateBody(&def);
        if (rb && node->GetComponent<kelvorin::combat::Bullet>()) {
          body->SetLinearVelocity(b2Vec2(0.f, 16.f));
          bullets.push_back(body);
        }
      }
      const core::Vec3 scale = node->LossyScale();
      const core::Vec2 offset{collider->Offset().x * scale.x, collider->Offset().y * scale.y};
      b2CircleShape circle;
      b2PolygonShape box;
      b2FixtureDef fd;
      if (auto* c2 = dynamic_cast<physics::CircleCollider2D*>(collider)) {
        circle.m_radius = c2->Radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
        circle.m_p.Set(offset.x, offset.y);
        fd.shape = &circle;
      } else if (auto* b2 = dynamic_cast<physics::BoxCollider2D*>(collider)) {
        box.SetAsBox(std::fabs(b2->Size().x * scale.x) * 0.5f, std::fabs(b2->Size().y * scale.y) * 0.5f,
                     b2Vec2(offset.x, offset.y), 0.f);
        fd.shape = &box;
      } else {
        return;
      }
      fd.isSensor = collider->IsTrigger();
      fd.density = 1.f;
      fd.friction = collider->Material().Friction;
      fd.restitution = collider->Material().Bounciness;
      const int layer = node->Layer;
      fd.filter.categoryBits = (uint16_t)(1u << (layer & 15));
      uint16_t mask = 0;
      for (int other = 0; other < 16; ++other)
        if (physics::Physics2D::GetLayerCollision(layer, other)) mask |= (uint16_t)(1u << other);
      fd.filter.maskBits = mask;
      fd.userData.pointer = node->Tag == "ground" ? 1 : node->Tag == "ball" ? 2 : 0;
      body->CreateFixture(&fd);
      if (body->GetType() == b2_dynamicBody) {
        b2MassData md;
        body->GetMassData(&md);
        if (md.mass > 0.f) md.I *= rb->Mass() / md.mass;
        md.mass = rb->Mass();
        body->SetMassData(&md);
      }
    });
  }

  void Step() {
    world.Step(kStep, 8, 3);
    for (b2Body* b : listener.landed) {
      b->SetLinearVelocity(b2Vec2(b->GetLinearVelocity().x, 0.f));
      b->ApplyForceToCenter(b2Vec2(0.f, 500.f), true);
    }
    listener.landed.clear();
    for (b2Body* b : bullets) {
      b2Vec2 p = b->GetPosition();
      if (p.y > top) b->SetTransform(b2Vec2(p.x, p.y - 2.f * top + 1.f), 0.f);
    }
  }
};

void BM_RawBox2dStep(benchmark::State& state) {
  PeakGame& game = Peak();
  game.UseCanon(0, true);
  const gameplay::FrameGame* field = game.play ? game.play->FrameGame.Get() : nullptr;
  if (!game.ready || !field) {
    state.SkipWithError("the play stage did not reach its peak load");
    return;
  }
  RawCopy raw(*field);
  for (int i = 0; i < 50; ++i) raw.Step();
  kelvorin::bench::AllocationCounter allocations;
  int64_t steps = 0;
  for (auto _ : state) {
    raw.Step();
    ++steps;
  }
  state.counters["allocs_per_step"] = (double)allocations.Count() / (double)steps;
  state.counters["bodies"] = raw.world.GetBodyCount();
  state.counters["bullets"] = (double)raw.bullets.size();
  state.counters["contacts"] = raw.world.GetContactCount();
}

void FullFrame(benchmark::State& state, float alpha) {
  namespace render = kelvorin::platform::render;
  const int w = render::Renderer::DesignWidth, h = render::Renderer::DesignHeight;
  render::Image picture(w, h);
  picture.FillLinearGradient({0.f, 0.f, (float)w, (float)h},
                             core::Color::FromBytes(24, 30, 70, (uint8_t)(alpha * 255.f)),
                             core::Color::FromBytes(70, 20, 60, (uint8_t)(alpha * 255.f)));
  render::SoftImage soft(picture);
  std::vector<uint32_t> frame((size_t)w * (size_t)h, 0xFF102030u);
  render::SoftCanvas canvas;
  canvas.SetTarget(frame.data(), w, w, h);
  for (auto _ : state) {
    canvas.Blit(soft, {0, 0, w, h}, 0, 0, render::Tint{});
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}

void BM_FullFrameCopy(benchmark::State& state) {
  FullFrame(state, 1.f);
}
void BM_FullFrameBlend(benchmark::State& state) {
  FullFrame(state, 0.5f);
}

}  // namespace

BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrameBlend)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2dStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderedPlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameRocket)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameLaser)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddonFrame)->Arg(0)->Arg(2)->Arg(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddonIdle)->Arg(0)->Arg(2)->Arg(7)->Unit(benchmark::kMicrosecond);
