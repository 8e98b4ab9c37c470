// Frame cost of the software compositor at 720×1280 (headless, as on a desktop without a GPU): one
// background, 200 sprites (50 of them rotated), 30 outlined text labels and 10 large circles, drawn by the
// world pass. Run:
//   build/release/bench/bench_render --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "alloc_counter.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/world_text.hpp"

namespace {

using namespace kelvorin::platform;
using core::Color;
using render::Image;
using render::Renderer;
using render::SpriteRenderer;
using render::Sprites;

void RegisterArt() {
  render::SpriteOptions screen;
  screen.PixelsPerUnit = 128.f;  // one texture pixel per design pixel
  Sprites::Register(
      "Bench/Background",
      [] {
        Image img(720, 1280);
        img.FillLinearGradient({0.f, 0.f, 720.f, 1280.f}, Color::FromBytes(24, 30, 70),
                               Color::FromBytes(70, 20, 60));
        return img;
      },
      screen);
  Sprites::Register("Bench/Ball", [] {
    Image img(128, 128);
    img.FillCircle({64.f, 64.f}, 60.f, Color::FromBytes(250, 90, 60));
    img.Ring({64.f, 64.f}, 60.f, 5.f, Color::FromBytes(90, 20, 10));
    return img;
  });
  Sprites::Register("Bench/Bullet", [] {
    Image img(24, 24);
    img.FillCircle({12.f, 12.f}, 10.f, Color::FromBytes(255, 240, 120));
    return img;
  });
  Sprites::Register("Bench/Coin", [] {
    Image img(48, 48);
    img.FillCircle({24.f, 24.f}, 22.f, Color::FromBytes(255, 200, 40));
    img.Ring({24.f, 24.f}, 22.f, 3.f, Color::FromBytes(150, 90, 0));
    return img;
  });
  Sprites::Register("Bench/Shard", [] {
    Image img(40, 16);
    img.FillRoundedRect({0.f, 0.f, 40.f, 16.f}, 6.f, Color::FromBytes(120, 255, 160));
    return img;
  });
}

SpriteRenderer* Put(const char* sprite, float x, float y, float angle, int order) {
  core::Node* n = core::CreateNode(sprite);
  n->SetPosition({x, y, 0.f});
  n->SetLocalEulerAngles({0.f, 0.f, angle});
  auto* r = n->AddComponent<SpriteRenderer>(Sprites::Get(sprite));
  r->SortingOrder = order;
  return r;
}

/// The peak scene. Returns the rotated sprites, for the spinning variant.
std::vector<core::Node*> BuildScene() {
  core::Scene::Instance().Clear();
  core::CreateNode("Main Camera")->AddComponent<render::Camera>();
  RegisterArt();
  Put("Bench/Background", 0.f, 0.f, 0.f, -100);
  std::vector<core::Node*> rotated;
  for (int i = 0; i < 200; ++i) {
    float x = -2.6f + 5.2f * (float)((i * 37) % 100) / 100.f;
    float y = -4.6f + 9.2f * (float)((i * 61) % 100) / 100.f;
    if (i < 100)
      Put("Bench/Bullet", x, y, 0.f, 5);
    else if (i < 150)
      Put("Bench/Coin", x, y, 0.f, 6);
    else
      rotated.push_back(Put("Bench/Shard", x, y, (float)(i * 23 % 360), 7)->GetNode());
  }
  for (int i = 0; i < 10; ++i) {
    SpriteRenderer* ball = Put("Bench/Ball", -2.f + (float)(i % 5), 2.5f - 1.5f * (float)(i / 5), 0.f, 2);
    (void)ball;
  }
  for (int i = 0; i < 30; ++i) {
    core::Node* n = core::CreateNode("Label");
    n->SetPosition({-2.4f + 1.2f * (float)(i % 5), 4.f - 1.1f * (float)(i / 5), 0.f});
    auto* t = n->AddComponent<render::WorldText>();
    t->Text = std::to_string(17 * i + 3);
    t->FontSize = 40;
    t->OutlineWidth = 3.f;
    t->SortingOrder = 10;
  }
  return rotated;
}

// Counters: draw calls and cached copies of the last frame, and heap allocations (malloc included) over
// 100 more frames run outside the timing loop.
template <class Step>
void Report(benchmark::State& state, Step&& step) {
  const render::RenderStats& s = Renderer::Instance().Stats();
  state.counters["draws"] = (double)s.DrawCalls;
  state.counters["cache_entries"] = (double)s.CacheEntries;
  if (!kelvorin::bench::AllocationCounter::Available()) return;
  kelvorin::bench::AllocationCounter counter;
  for (int i = 0; i < 100; ++i) step();
  state.counters["allocs_in_100_frames"] = (double)counter.Count();
}

void BM_RenderPeakFrame(benchmark::State& state) {
  Renderer::Instance().OpenHeadless();
  BuildScene();
  // Textures and transformed copies made (held pictures get their copy after 90 frames at one size).
  for (int i = 0; i < 120; ++i) Renderer::Instance().RenderFrame();
  for (auto _ : state) Renderer::Instance().RenderFrame();
  Report(state, [] { Renderer::Instance().RenderFrame(); });
  core::Scene::Instance().Clear();
  Renderer::Instance().Close();
}
BENCHMARK(BM_RenderPeakFrame)->Unit(benchmark::kMillisecond);

// The same frame with the 50 rotated sprites turning 90°/s: after a warm-up turn every angle is cached.
void BM_RenderPeakFrameSpinning(benchmark::State& state) {
  Renderer::Instance().OpenHeadless();
  std::vector<core::Node*> spinning = BuildScene();
  float t = 0.f;
  auto step = [&] {
    t += 1.f / 60.f;
    for (size_t i = 0; i < spinning.size(); ++i)
      spinning[i]->SetLocalEulerAngles({0.f, 0.f, 90.f * t + (float)i * 7.f});
    Renderer::Instance().RenderFrame();
  };
  for (int i = 0; i < 4 * 60 + 2; ++i) step();  // one full turn
  for (auto _ : state) step();
  Report(state, step);
  core::Scene::Instance().Clear();
  Renderer::Instance().Close();
}
BENCHMARK(BM_RenderPeakFrameSpinning)->Unit(benchmark::kMillisecond);

// One large tinted ball (a 256-pixel picture drawn 221 pixels wide, as the game's largest balls) turning a
// little every frame, drawn straight into the frame: the cost of a turned sprite per drawn pixel.
void BM_TurnedBall(benchmark::State& state) {
  Renderer::Instance().OpenHeadless();
  core::Scene::Instance().Clear();
  core::CreateNode("Main Camera")->AddComponent<render::Camera>();
  Sprites::Register("Bench/BigBall", [] {
    Image img(256, 256);
    img.FillCircle({128.f, 128.f}, 116.f, Color::FromBytes(200, 200, 200));
    for (int k = 0; k < 6; ++k)
      img.Line({128.f, 128.f}, {128.f + 110.f * std::cos((float)k), 128.f + 110.f * std::sin((float)k)}, 14.f,
               Color::FromBytes(250, 250, 250));
    img.Ring({128.f, 128.f}, 116.f, 6.f, Color::FromBytes(40, 20, 30));
    return img;
  });
  SpriteRenderer* ball = Put("Bench/BigBall", 0.f, 0.f, 0.f, 0);
  ball->Color = Color::FromBytes(255, 63, 129);
  ball->GetNode()->SetLocalScale({221.f / 327.68f, 221.f / 327.68f, 1.f});
  float angle = 0.f;
  auto step = [&] {
    angle += 1.f;
    ball->GetNode()->SetLocalEulerAngles({0.f, 0.f, angle});
    Renderer::Instance().RenderFrame();
  };
  for (int i = 0; i < 3; ++i) step();
  for (auto _ : state) step();
  Report(state, step);
  core::Scene::Instance().Clear();
  Renderer::Instance().Close();
}
BENCHMARK(BM_TurnedBall)->Unit(benchmark::kMicrosecond);

}  // namespace
