#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/skeleton_data.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::anim::anim_test {

using core::Color;
using core::Vec3;

/// A small cannon-like rig:
///   root (0,0) ─ body (0,1) ─ arm (2,0) rotated 90° ─ tip (1,0)
///              │            └ eye (0,0.5) scaled (2,3)
///              └ wheel (−1,0)
/// Slots in draw order: Body, laser_l (arm), Wheel_L (wheel), m2_eye (eye).
/// Animations: swing 1 s (arm 0 → +90° linear), fire 0.5 s (body y: 0 → 0.5 linear by 0.25, held to 0.5,
/// then 0), blink 0.4 s (m2_eye white → transparent red, its picture gone from 0.2), idle 2 s (wheel scale x
/// 1 → 3), point 0.1 s (arm held at +10°).
inline SkeletonData CannonRig() {
  SkeletonData d;
  d.Name = "TestRig";
  d.AddBone("root", "");
  d.AddBone("body", "root", 0.f, 1.f);
  d.AddBone("arm", "body", 2.f, 0.f, 90.f);
  d.AddBone("tip", "arm", 1.f, 0.f);
  d.AddBone("eye", "body", 0.f, 0.5f, 0.f, 2.f, 3.f);
  d.AddBone("wheel", "root", -1.f, 0.f);
  d.AddSlot("Body", "body", "Test/Part");
  d.AddSlot("laser_l", "arm", "Test/Part");
  d.AddSlot("Wheel_L", "wheel", "Test/Part");
  d.AddSlot("m2_eye", "eye", "Test/Part");

  d.AddAnimation("swing").BoneKeys("arm").Rotate = {{0.f, 0.f}, {1.f, 90.f}};
  d.AddAnimation("fire").BoneKeys("body").Translate = {
      {0.f, 0.f, 0.f}, {0.25f, 0.f, 0.5f, Curve::Stepped}, {0.5f, 0.f, 0.f}};
  SlotTimeline& blink = d.AddAnimation("blink").SlotKeys("m2_eye");
  blink.Color = {{0.f, Color::White()}, {0.4f, Color(1.f, 0.f, 0.f, 0.f)}};
  blink.Attachment = {{0.f, "Test/Part"}, {0.2f, ""}};
  d.AddAnimation("idle").BoneKeys("wheel").Scale = {{0.f, 1.f, 1.f}, {2.f, 3.f, 1.f}};
  d.AddAnimation("point").BoneKeys("arm").Rotate = {{0.1f, 10.f}};
  d.Finalize();
  return d;
}

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Scene::Instance().Clear();
    time::Time::Reset();
    render::Sprites::Register("Test/Part", [] { return render::Image(10, 10, Color::White()); });
    rig = std::make_shared<const SkeletonData>(CannonRig());
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    Skeletons::Clear();
  }
  static void Frame() { core::FrameRunner::RunFrame(1.f / 60.f); }

  SkeletonAnimation* Spawn(Vec3 position = {}, float angle = 0.f, Vec3 scale = Vec3::One()) {
    core::Node* node = core::CreateNode("Rig");
    node->SetLocalPosition(position);
    node->SetLocalEulerAngles({0.f, 0.f, angle});
    node->SetLocalScale(scale);
    return node->AddComponent<SkeletonAnimation>(rig);
  }

  std::shared_ptr<const SkeletonData> rig;
};

}  // namespace kelvorin::platform::anim::anim_test
