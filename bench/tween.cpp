// Cost of one frame of tweens at the game's peak load, and proof that steady frames do not allocate.
#include "platform/tween/tween.hpp"

#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/shortcuts.hpp"

namespace tween = kelvorin::platform::tween;
namespace core = kelvorin::platform::core;

namespace {

// Per "unit" of load: a spinning node, a pulsing scale sequence, a moving coin and an interface fade,
// all endless so that the set stays the same from frame to frame.
void BuildLoad(int units, std::vector<float>& values) {
  values.assign((size_t)units, 0.f);
  for (int i = 0; i < units; ++i) {
    core::Node* n = core::CreateNode("unit");
    tween::LocalRotate(n, {0.f, 0.f, 360.f}, 1.5f, tween::RotateMode::FastBeyond360)
        .SetEase(tween::Ease::Linear)
        .SetLoops(-1, tween::LoopType::Incremental);
    tween::NewSequence()
        .Append(tween::Scale(n, 1.15f, 0.02f))
        .Append(tween::Scale(n, 1.f, 0.02f))
        .AppendInterval(0.3f)
        .AppendCallback([] {})
        .SetLoops(-1);
    tween::LocalMove(n, {1.f, 2.f, 0.f}, 0.7f).SetLoops(-1, tween::LoopType::Yoyo);
    float* v = &values[(size_t)i];
    tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.4f).SetLoops(-1, tween::LoopType::Yoyo);
  }
}

void BM_TweenFrame(benchmark::State& state) {
  core::Scene::Instance().Clear();
  tween::Tweens::Clear();
  std::vector<float> values;
  BuildLoad((int)state.range(0), values);
  for (int i = 0; i < 10; ++i) tween::Tweens::Update(1.f / 60.f, 1.f / 60.f);  // every tween has started
  kelvorin::bench::AllocationCounter allocations;
  long frames = 0;
  for (auto _ : state) {
    tween::Tweens::Update(1.f / 60.f, 1.f / 60.f);
    ++frames;
  }
  // Read before the counters map gains its first node.
  state.counters["allocs_per_frame"] = (double)allocations.Count() / (double)(frames ? frames : 1);
  state.counters["tweens"] = (double)tween::Tweens::ActiveCount();
  tween::Tweens::Clear();
  core::Scene::Instance().Clear();
}
// 10 balls, 20 coins and the interface: about 40 units, 160 tweens; 400 units as headroom.
BENCHMARK(BM_TweenFrame)->Arg(40)->Arg(400);

void BM_ShakeCreate(benchmark::State& state) {
  core::Scene::Instance().Clear();
  tween::Tweens::Clear();
  core::Node* camera = core::CreateNode("camera");
  for (auto _ : state) {
    tween::ShakePosition(camera, 0.2f, 0.06f);
    tween::Tweens::Update(0.25f, 0.25f);  // plays it to its end
  }
  tween::Tweens::Clear();
  core::Scene::Instance().Clear();
}
BENCHMARK(BM_ShakeCreate);

}  // namespace
