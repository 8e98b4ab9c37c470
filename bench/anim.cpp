// Skeletal animation frames at the game's load: the cannon (firing and idle in turn, wheels turned by code
// every step, as the cannon does), a boss (firing once and back to its idle loop, eye colour flashing) and
// the shop's seven preview cannons. One benchmark iteration is one whole frame of the frame runner (nothing
// is drawn). Heap allocations are counted over the timed frames, animation switches included.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"
#include "platform/time/game_time.hpp"

namespace {

namespace anim = kelvorin::platform::anim;
namespace core = kelvorin::platform::core;
namespace render = kelvorin::platform::render;
namespace time_ = kelvorin::platform::time;

// The rig is described in code by name: bones name their parents, slots name a bone and a sprite,
// and both clips are key lists that start with a time. Neither clip has keys for the wheel bones,
// whose angles runFrame sets. The finished data is moved into a shared pointer to const, so the
// cannon and the seven previews can all use one copy.
std::shared_ptr<const anim::SkeletonData> CannonData() {
  anim::SkeletonData d;
  d.Name = "BenchCannon";
  d.AddBone("root", "");
  d.AddBone("body", "root", 0.f, 0.4f);
  d.AddBone("barrel", "body", 0.f, 0.3f);
  d.AddBone("arm_l", "body", -0.3f, 0.1f, 30.f);
  d.AddBone("arm_r", "body", 0.3f, 0.1f, -30.f);
  d.AddBone("wheel_l", "root", -0.3f, 0.f);
  d.AddBone("wheel_r", "root", 0.3f, 0.f);
  d.AddSlot("Body", "body", "Bench/Part");
  d.AddSlot("Barrel", "barrel", "Bench/Part");
  d.AddSlot("laser_l", "arm_l", "Bench/Part");
  d.AddSlot("laser_r", "arm_r", "Bench/Part");
  d.AddSlot("Wheel_L", "wheel_l", "Bench/Part");
  d.AddSlot("Wheel_R", "wheel_r", "Bench/Part");
  anim::Animation& idle = d.AddAnimation("idle");
  // The first and last keys hold the same scale, so the loop closes without a jump.
  idle.BoneKeys("body").Scale = {{0.f, 1.f, 1.f}, {0.5f, 1.03f, 0.97f}, {1.f, 1.f, 1.f}};
  anim::Animation& fire = d.AddAnimation("fire_01");
  fire.BoneKeys("barrel").Translate = {{0.f, 0.f, 0.f}, {0.05f, 0.f, -0.08f}, {0.15f, 0.f, 0.f}};
  fire.BoneKeys("arm_l").Rotate = {{0.f, 0.f}, {0.075f, -10.f}, {0.15f, 0.f}};
  fire.BoneKeys("arm_r").Rotate = {{0.f, 0.f}, {0.075f, 10.f}, {0.15f, 0.f}};
  fire.SlotKeys("Barrel").Color = {{0.f, core::Color::White()}, {0.15f, core::Color(1.f, 0.8f, 0.6f, 1.f)}};
  d.Finalize();
  return std::make_shared<const anim::SkeletonData>(std::move(d));
}

std::shared_ptr<const anim::SkeletonData> BossData() {
  anim::SkeletonData d;
  d.Name = "BenchBoss";
  d.AddBone("root", "");
  d.AddBone("body", "root", 0.f, 1.f);
  d.AddBone("head", "body", 0.f, 0.8f);
  d.AddBone("eye", "head", 0.f, 0.2f);
  // Side 0 is the left arm with s = -1, side 1 the right with s = 1. Offsets are relative to the
  // parent, so unrotated the left hand sits at -0.6 - 0.5 - 0.4 = -1.5 from the body.
  for (int side = 0; side < 2; ++side) {
    float s = side ? 1.f : -1.f;
    std::string n = side ? "_r" : "_l";
    d.AddBone("shoulder" + n, "body", 0.6f * s, 0.4f);
    d.AddBone("elbow" + n, "shoulder" + n, 0.5f * s, 0.f);
    d.AddBone("hand" + n, "elbow" + n, 0.4f * s, 0.f);
  }
  // The eye is left out here because its slot has a name of its own, which the colour keys of
  // "fire" refer to.
  for (const char* bone :
       {"body", "head", "shoulder_l", "elbow_l", "hand_l", "shoulder_r", "elbow_r", "hand_r"})
    d.AddSlot(std::string("S_") + bone, bone, "Bench/Part");
  d.AddSlot("m2_eye", "eye", "Bench/Part");
  anim::Animation& idle = d.AddAnimation("idle");
  for (const char* bone : {"shoulder_l", "elbow_l", "shoulder_r", "elbow_r"})
    idle.BoneKeys(bone).Rotate = {{0.f, 0.f}, {0.6f, 12.f}, {1.2f, 0.f}};
  idle.BoneKeys("head").Translate = {{0.f, 0.f, 0.f}, {0.6f, 0.f, 0.05f}, {1.2f, 0.f, 0.f}};
  anim::Animation& fire = d.AddAnimation("fire");
  for (const char* bone : {"shoulder_l", "shoulder_r"})
    fire.BoneKeys(bone).Rotate = {{0.f, 0.f}, {0.2f, -40.f}, {0.5f, 0.f}};
  fire.SlotKeys("m2_eye").Color = {
      {0.f, core::Color::White()}, {0.25f, core::Color(1.f, 0.2f, 0.2f, 1.f)}, {0.5f, core::Color::White()}};
  d.Finalize();
  return std::make_shared<const anim::SkeletonData>(std::move(d));
}

void BM_SkeletonFrame(benchmark::State& state) {
  // Google Benchmark may call this function several times while it settles on an iteration count,
  // so each call starts from an empty scene and a reset clock.
  core::Scene::Instance().Clear();
  time_::Time::Reset();
  render::Sprites::Register("Bench/Part", [] { return render::Image(16, 16, core::Color::White()); });
  auto cannonData = CannonData();
  auto bossData = BossData();

  anim::SkeletonAnimation* cannon =
      core::CreateNode("Canon")->AddComponent<anim::SkeletonAnimation>(cannonData);
  anim::Bone* wheels[] = {cannon->FindBone("wheel_l"), cannon->FindBone("wheel_r")};
  anim::SkeletonAnimation* boss = core::CreateNode("Boss")->AddComponent<anim::SkeletonAnimation>(bossData);
  std::vector<anim::SkeletonAnimation*> previews;
  for (int i = 0; i < 7; ++i) {
    auto* p = core::CreateNode("Preview")->AddComponent<anim::SkeletonAnimation>(cannonData);
    p->AnimationState.SetAnimation(0, i == 3 ? "fire_01" : "idle", true);
    previews.push_back(p);
  }
  cannon->AnimationState.SetAnimation(0, "idle", true);
  boss->AnimationState.SetAnimation(0, "idle", true);

  int frame = 0;
  auto runFrame = [&] {
    ++frame;
    // Frame 40 starts "fire_01" (40 % 80 is not zero), frame 80 goes back to "idle", and so on
    // every 40 frames.
    if (frame % 40 == 0) cannon->AnimationState.SetAnimation(0, frame % 80 ? "fire_01" : "idle", true);
    if (frame % 60 == 0) {
      // "fire" plays once and "idle" is queued behind it on the same track, so SetAnimation must
      // come before AddAnimation.
      boss->AnimationState.SetAnimation(0, "fire", false);
      boss->AnimationState.AddAnimation(0, "idle", true, 0.f);
    }
    float x = cannon->GetNode()->LocalPosition().x;
    // WorldX is read before the node is moved below, so the angle comes from the position the
    // wheel had before this frame's step.
    for (anim::Bone* w : wheels) w->SetRotation(w->WorldX() * -140.f);
    // Sixty steps of 0.01 one way and sixty back keep the cannon within a span of about 0.6,
    // however many iterations run.
    cannon->GetNode()->SetLocalPosition({frame % 120 < 60 ? x + 0.01f : x - 0.01f, -4.f, 0.f});
    core::FrameRunner::RunFrame(1.f / 60.f);
  };
  // 240 is the shortest run after which the cannon's 80-frame, the boss's 60-frame and the
  // movement's 120-frame cycles all line up, so every kind of switch has happened before timing
  // starts.
  for (int i = 0; i < 240; ++i) runFrame();  // pools and lists reach their steady sizes

  // Made after the warm-up, so the setup and those first frames are not counted.
  kelvorin::bench::AllocationCounter counter;
  int64_t frames = 0;
  for (auto _ : state) {
    runFrame();
    ++frames;
  }
  // The right side of the assignment is evaluated first, so an allocation made by adding the
  // counter's entry is not included. The inner check avoids dividing by zero when no frame ran.
  state.counters["allocs_per_frame"] = (double)counter.Count() / (double)(frames ? frames : 1);
  // One cannon, one boss and seven previews.
  state.counters["skeletons"] = 9;
  core::Scene::Instance().Clear();
}
BENCHMARK(BM_SkeletonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
