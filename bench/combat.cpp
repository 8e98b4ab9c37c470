// The cannon at full fire: model 0 from the game's content on a field with its ground and walls, the finger
// held down and FireSpeed 100 (volleys of 2 and 3 bullets, 25 volleys a second after step rounding), the
// bullets from the pool flying up and recycled at the top; and the same with the moving boss in front taking
// the hits, throwing balls and dropping bombs. One iteration is one whole frame of the frame runner with
// physics and tweens (nothing is drawn). Heap allocations are counted over the timed frames.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "alloc_counter.hpp"
#include "combat/boss.hpp"
#include "combat/canon.hpp"
#include "content/combat_content.hpp"
#include "content/field_content.hpp"
#include "content/presentation_content.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/camera.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/tween.hpp"
#include "presentation/vemo_pool.hpp"
#include "record/preference.hpp"

namespace {

namespace core = kelvorin::platform::core;
namespace physics = kelvorin::platform::physics;
using kelvorin::gameplay::PlayController;

struct Scene {
  kelvorin::combat::Canon* canon = nullptr;
  kelvorin::gameplay::FrameGame* field = nullptr;
  PlayController* play = nullptr;
};

Scene Build(kelvorin::platform::prefs::Prefs& store, bool boss) {
  core::Scene::Instance().Clear();
  kelvorin::platform::time::Time::Reset();
  kelvorin::platform::tween::Tweens::Clear();
  kelvorin::presentation::VemoPool::Clear();
  physics::Physics2D::ResetSettings();
  kelvorin::platform::tween::InstallFrameHook();
  physics::InstallFrameHook();
  core::FrameRunner::Hooks().input = [] { kelvorin::platform::input::Input::BeginFrame(); };
  kelvorin::record::Preference::ResetForTests(&store);
  kelvorin::record::Preference::Instance().DataGame.FireSpeed = 100;
  kelvorin::record::Preference::Instance().DataGame.CurrentLevel = 4;
  kelvorin::content::RegisterPresentationContent();
  kelvorin::content::RegisterFieldContent();
  kelvorin::content::RegisterCombatContent();

  Scene s;
  core::Node* camera = core::CreateNode("Main Camera");
  camera->SetPosition({0.f, 0.f, -10.f});
  camera->AddComponent<kelvorin::platform::render::Camera>();
  core::Node* fieldNode = core::CreateNode("FrameGame");
  {
    core::Scene::BuildScope scope;
    s.field = fieldNode->AddComponent<kelvorin::gameplay::FrameGame>();
    core::Node* ground = core::CreateNode("Ground", fieldNode);
    ground->Tag = "ground";
    ground->SetPosition({0.f, kelvorin::content::GroundTop - 0.5f, 0.f});
    s.field->Ground = ground->AddComponent<physics::BoxCollider2D>();
    for (float side : {-1.f, 1.f}) {
      core::Node* wall = core::CreateNode(side < 0 ? "LeftFrame" : "RightFrame", fieldNode);
      auto* box = wall->AddComponent<physics::BoxCollider2D>();
      (side < 0 ? s.field->LeftFrame : s.field->RightFrame) = box;
    }
  }
  core::Node* playNode = core::CreateNode("PlayController");
  {
    core::Scene::BuildScope scope;
    s.play = playNode->AddComponent<PlayController>();
    s.play->SetEnabled(false);  // no stage start: the bench sets up what it needs
    s.play->FrameGame = s.field;
    for (const std::string& path : kelvorin::content::BossTemplatePaths())
      s.play->BossPrefabs.emplace_back(path);
  }
  s.field->PlayController = s.play;
  core::Node* parent = core::CreateNode("CanonParent");
  parent->SetPosition({0.f, kelvorin::content::GroundTop, 0.f});
  core::Node* canon = core::Templates::Instantiate(kelvorin::content::CanonTemplatePaths()[0], parent);
  s.canon = canon->GetComponent<kelvorin::combat::Canon>();
  s.play->Canon = s.canon;
  s.canon->TimeImmortal = 1e9f;  // thrown balls never end the run
  kelvorin::presentation::VemoPool::Preload(s.canon->Bullet, fieldNode, 20);
  s.play->GameStatus = PlayController::Game_Status::PLAYING;
  if (boss) {
    s.play->BossFighting = true;
    s.field->CreateBoss();
    s.field->Boss->SetOrigilHearth(1e9f);  // it never dies during the run
  }
  kelvorin::platform::input::Input::InjectPress({360.f, 1000.f});
  return s;
}

void RunCombat(benchmark::State& state, bool boss) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kelvorin-bench-combat-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  kelvorin::platform::prefs::Prefs store;
  store.Open(dir);
  Scene s = Build(store, boss);
  // Warm up: the pool and the field's lists reach their steady sizes, the boss has landed and fired.
  for (int i = 0; i < 600; ++i) core::FrameRunner::RunFrame(1.f / 60.f);

  int pooled = kelvorin::presentation::VemoPool::Find(s.canon->Bullet)->nextId - 1;
  kelvorin::bench::AllocationCounter counter;
  int64_t frames = 0;
  for (auto _ : state) {
    core::FrameRunner::RunFrame(1.f / 60.f);
    ++frames;
  }
  state.counters["allocs_per_frame"] = (double)counter.Count() / (double)(frames ? frames : 1);
  state.counters["bullets_made_while_timed"] =
      kelvorin::presentation::VemoPool::Find(s.canon->Bullet)->nextId - 1 - pooled;
  state.counters["bullets_pooled"] = pooled;
  core::Scene::Instance().Clear();
  kelvorin::platform::input::Input::Reset();
  kelvorin::record::Preference::ResetForTests(nullptr);
  std::filesystem::remove_all(dir);
}

void BM_CanonFullFire(benchmark::State& state) {
  RunCombat(state, false);
}
void BM_CanonFullFireAtBoss(benchmark::State& state) {
  RunCombat(state, true);
}
BENCHMARK(BM_CanonFullFire)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanonFullFireAtBoss)->Unit(benchmark::kMicrosecond);

}  // namespace
