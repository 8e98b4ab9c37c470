// Cost of a frame of falling snow (the loading and title screens' 50 flakes, the settings panel's) without
// drawing: the flakes' moves, and the landings that hand a flake back to the pool and send it from the top
// again, some five a second; and of ten shines sweeping over badges and buttons. Reports heap allocations
// per frame over the timed part. Run:
//   build/test/bench/bench_snow --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.hpp"
#include "content/button_effects_content.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/flash_efffect.hpp"
#include "presentation/snow_background.hpp"
#include "presentation/vemo_pool.hpp"

namespace {

using namespace kelvorin;
namespace core = platform::core;

void BM_SnowFrame(benchmark::State& state) {
  core::Scene::Instance().Clear();
  platform::time::Time::Reset();
  platform::tween::Tweens::Clear();
  platform::tween::InstallFrameHook();
  presentation::VemoPool::Clear();
  content::RegisterButtonEffects();
  platform::ui::RectTransform* canvas = platform::ui::CreateRect("Canvas", nullptr);
  canvas->GetNode()->AddComponent<platform::ui::Canvas>();
  presentation::SnowBackground* snow = content::AddSnow(canvas->GetNode());
  // Long enough for every flake to have landed and started again from the top.
  for (int i = 0; i < 1200; ++i) core::FrameRunner::RunFrame(1.f / 60.f);
  int landedBefore = snow->Landed();
  kelvorin::bench::AllocationCounter allocations;
  long frames = 0;
  for (auto _ : state) {
    core::FrameRunner::RunFrame(1.f / 60.f);
    ++frames;
  }
  state.counters["allocs_per_frame"] = (double)allocations.Count() / (double)(frames ? frames : 1);
  state.counters["landings_per_frame"] =
      (double)(snow->Landed() - landedBefore) / (double)(frames ? frames : 1);
  state.counters["flakes"] = snow->Falling();
  core::Scene::Instance().Clear();
  platform::tween::Tweens::Clear();
  presentation::VemoPool::Clear();
}
BENCHMARK(BM_SnowFrame);

void BM_ShineFrame(benchmark::State& state) {
  core::Scene::Instance().Clear();
  platform::time::Time::Reset();
  content::RegisterButtonEffects();
  platform::ui::RectTransform* canvas = platform::ui::CreateRect("Canvas", nullptr);
  canvas->GetNode()->AddComponent<platform::ui::Canvas>();
  std::vector<presentation::FlashEfffect*> shines;
  for (int i = 0; i < 10; ++i) {
    platform::ui::RectTransform* badge = platform::ui::CreateRect("Badge", canvas->GetNode());
    badge->SetSizeDelta({320.f, 116.f});
    shines.push_back(content::AddShine(badge->GetNode()->AddComponent<platform::ui::Image>()));
  }
  for (int i = 0; i < 400; ++i) core::FrameRunner::RunFrame(1.f / 60.f);
  kelvorin::bench::AllocationCounter allocations;
  long frames = 0;
  int sweepsBefore = shines[0]->Sweeps();
  for (auto _ : state) {
    core::FrameRunner::RunFrame(1.f / 60.f);
    ++frames;
  }
  state.counters["allocs_per_frame"] = (double)allocations.Count() / (double)(frames ? frames : 1);
  state.counters["sweeps"] = shines[0]->Sweeps() - sweepsBefore;
  core::Scene::Instance().Clear();
}
BENCHMARK(BM_ShineFrame);

}  // namespace
