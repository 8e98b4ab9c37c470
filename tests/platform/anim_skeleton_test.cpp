/*
 * Checks how a skeleton appears in the scene: its bones and slots as nodes, their world placement,
 * colours, pictures and draw order. Most tests spawn the rig from the fixture, start an animation
 * and advance it either with Step, which moves only that skeleton, or with Frame, which runs the
 * whole frame loop. Frame is used where the order between game code and the animation's update
 * matters. The last test draws real pixels through the render fixture.
 */
#include <string>

#include "anim_fixture.hpp"
#include "platform/core/templates.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "render_fixture.hpp"

namespace kelvorin::platform::anim::anim_test {
namespace {

using SkeletonTest = AnimTest;

// Compares x and y only, which lets the tables below leave out z.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(SkeletonTest, BonesAndSlotsAreNamedNodesUnderTheSkeleton) {
  SkeletonAnimation* s = Spawn();
  s->SetSortingOrder(10);
  core::Node* root = s->GetNode();
  // The path shows that child bones are nested in their parents and that a slot's node hangs under
  // its bone's node.
  ASSERT_NE(root->Find("root/body/arm/laser_l"), nullptr);

  Slot* wheel = s->FindSlot("Wheel_L");
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->GetNode()->Name, "Wheel_L");
  EXPECT_EQ(wheel->GetNode()->Parent(), s->FindBone("wheel")->GetNode());
  EXPECT_EQ(wheel->GetBone()->Name(), "wheel");
  ASSERT_NE(wheel->Renderer(), nullptr);
  EXPECT_EQ(wheel->Renderer()->Sprite, render::Sprites::Get("Test/Part"));
  EXPECT_EQ(s->FindBone("tip")->Parent()->Name(), "arm");
  EXPECT_EQ(s->FindSlot("Wheel_R"), nullptr);
  EXPECT_EQ(s->FindBone("leg"), nullptr);

  // Slots draw in their order, a step apart from the skeleton's base order.
  ASSERT_EQ(s->Slots().size(), 4u);
  for (Slot& slot : s->Slots()) EXPECT_EQ(slot.Renderer()->SortingOrder, 10 + slot.Index());
}

TEST_F(SkeletonTest, BoneWorldPositionFollowsTheSkeletonNode) {
  struct Case {
    const char* name;
    Vec3 position;
    float angle;
    Vec3 scale;
    Vec3 arm, tip;
    // A mirrored axis reverses the sense of turning, so the arm's 90° reads as −90° in both
    // mirrored cases, while the turned case adds up to 180°.
    float armAngle;  // as drawn
  };
  // In the skeleton's own space the arm sits at (2, 1) turned 90°, so its tip is at (2, 2).
  const Case cases[] = {
      {"in place", {}, 0.f, Vec3::One(), {2.f, 1.f}, {2.f, 2.f}, 90.f},
      {"moved", {3.f, -2.f}, 0.f, Vec3::One(), {5.f, -1.f}, {5.f, 0.f}, 90.f},
      {"scaled", {}, 0.f, {2.f, 2.f, 1.f}, {4.f, 2.f}, {4.f, 4.f}, 90.f},
      {"squashed", {}, 0.f, {1.f, 0.5f, 1.f}, {2.f, 0.5f}, {2.f, 1.f}, 90.f},
      {"turned", {}, 90.f, Vec3::One(), {-1.f, 2.f}, {-2.f, 2.f}, 180.f},
      {"flipped", {1.f, 0.f}, 0.f, {-1.f, 1.f, 1.f}, {-1.f, 1.f}, {-1.f, 2.f}, -90.f},
      {"upside down", {}, 0.f, {1.f, -1.f, 1.f}, {2.f, -1.f}, {2.f, -2.f}, -90.f},
  };
  // In the turned case the arm's (2, 1) becomes (−1, 2). In the flipped case x is mirrored and
  // then moved by 1, so 2 becomes −2 + 1 = −1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's rig, so each case is measured alone.
    core::Scene::Instance().Clear();
    SkeletonAnimation* s = Spawn(c.position, c.angle, c.scale);
    ExpectNear(s->FindBone("arm")->WorldPosition(), c.arm);
    ExpectNear(s->FindBone("tip")->WorldPosition(), c.tip);
    EXPECT_NEAR(s->FindBone("tip")->WorldX(), c.tip.x, 1e-4f);
    EXPECT_NEAR(s->FindBone("tip")->WorldY(), c.tip.y, 1e-4f);
    EXPECT_NEAR(s->FindSlot("laser_l")->GetNode()->Angle(), c.armAngle, 1e-4f);
  }
}

TEST_F(SkeletonTest, BoneWorldScaleIsRelativeToTheSkeleton) {
  // The half scale of the node must not show in the bone's world scale: the eye still reports 2
  // and 3, while LossyScale gives 2 × 0.5 = 1.
  SkeletonAnimation* s = Spawn({}, 0.f, {0.5f, 0.5f, 1.f});
  Bone* eye = s->FindBone("eye");
  EXPECT_FLOAT_EQ(eye->WorldScaleX(), 2.f);
  EXPECT_FLOAT_EQ(eye->WorldScaleY(), 3.f);
  s->AnimationState.SetAnimation(0, "idle", false);
  // One second is halfway through idle, where the wheel's x scale is halfway from 1 to 3.
  s->Step(1.f);
  EXPECT_FLOAT_EQ(s->FindBone("wheel")->WorldScaleX(), 2.f);
  EXPECT_FLOAT_EQ(eye->GetNode()->LossyScale().x, 1.f);  // the node's own scale in the world
}

TEST_F(SkeletonTest, SlotColourKeysAndAttachmentSwitch) {
  SkeletonAnimation* s = Spawn();
  s->SetColor(Color(0.5f, 0.5f, 0.5f, 1.f));
  Slot* eye = s->FindSlot("m2_eye");
  s->AnimationState.SetAnimation(0, "blink", false);
  // A quarter of the way through blink's 0.4 s, green and alpha have dropped from 1 to 0.75.
  s->Step(0.1f);
  // The slot reports its own colour without the skeleton's tint; only the renderer's colour has
  // the tint in it, 0.75 × 0.5 = 0.375 for green.
  Color c = eye->Color();
  EXPECT_NEAR(c.r, 1.f, 1e-5f);
  EXPECT_NEAR(c.g, 0.75f, 1e-5f);
  EXPECT_NEAR(c.a, 0.75f, 1e-5f);
  // Drawn with the skeleton's tint multiplied in.
  EXPECT_NEAR(eye->Renderer()->Color.g, 0.375f, 1e-5f);
  EXPECT_NEAR(eye->Renderer()->Color.a, 0.75f, 1e-5f);
  EXPECT_NE(eye->Renderer()->Sprite, nullptr);

  // Now at 0.25 s, past the key at 0.2 s that takes the picture away.
  s->Step(0.15f);
  EXPECT_EQ(eye->Attachment(), nullptr);
  EXPECT_EQ(eye->Renderer()->Sprite, nullptr);

  // Another animation hands the slot back its setup colour and picture.
  s->AnimationState.SetAnimation(0, "swing", true);
  s->Step(0.1f);
  EXPECT_EQ(eye->Color(), Color::White());
  EXPECT_EQ(eye->Renderer()->Sprite, render::Sprites::Get("Test/Part"));
}

TEST_F(SkeletonTest, GameRotationWinsInItsFrameAndStaysWhereNoKeyWritesIt) {
  SkeletonAnimation* s = Spawn();
  s->AnimationState.SetAnimation(0, "swing", true);
  Bone* arm = s->FindBone("arm");
  Bone* wheel = s->FindBone("wheel");
  Frame();
  // As the cannon does in its fixed step, before the animation's update.
  arm->SetRotation(5.f);
  // Swing does not key the wheel, so this value has to last until something resets it, unlike the
  // arm's.
  wheel->SetRotation(-33.f);
  Frame();
  EXPECT_FLOAT_EQ(arm->Rotation(), 5.f);
  EXPECT_FLOAT_EQ(wheel->Rotation(), -33.f);
  Frame();
  EXPECT_GT(arm->Rotation(), 90.f);  // swing's key writes the arm again
  EXPECT_FLOAT_EQ(wheel->Rotation(), -33.f);

  // Resets every bone checked here, including the wheel, which swing would never have put back.
  s->SetToSetupPose();
  EXPECT_FLOAT_EQ(wheel->Rotation(), 0.f);
  EXPECT_FLOAT_EQ(arm->Rotation(), 90.f);
}

TEST_F(SkeletonTest, GameSlotColourWinsInItsFrame) {
  SkeletonAnimation* s = Spawn();
  s->AnimationState.SetAnimation(0, "blink", true);
  Slot* eye = s->FindSlot("m2_eye");
  // Blink has a colour key at time 0, so without the rule under test the first frame would
  // overwrite this black.
  eye->SetColor(Color::Black());
  Frame();
  EXPECT_EQ(eye->Renderer()->Color, Color::Black());
  Frame();
  EXPECT_NE(eye->Renderer()->Color, Color::Black());
}

TEST_F(SkeletonTest, AdvancesWithScaledGameTimeInTheUpdateStep) {
  SkeletonAnimation* s = Spawn();
  TrackEntry* e = s->AnimationState.SetAnimation(0, "swing", true);
  time::Time::SetTimeScale(0.5f);
  // Thirty frames of 1/60 s at half speed make 0.25 s of game time.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(e->TrackTime, 0.25f, 1e-4f);
  time::Time::SetTimeScale(0.f);
  Frame();
  EXPECT_NEAR(e->TrackTime, 0.25f, 1e-4f);
  // Time runs at full speed again, so that only the inactive node can explain why the track stands
  // still.
  time::Time::SetTimeScale(1.f);
  s->GetNode()->SetActive(false);
  Frame();
  EXPECT_NEAR(e->TrackTime, 0.25f, 1e-4f);  // an inactive skeleton stands still
}

TEST_F(SkeletonTest, RegistryBuildsEachSkeletonOnceAndTemplatesUseIt) {
  int built = 0;
  // The builder counts its own runs, so two lookups that share one result show as a single build.
  Skeletons::Register("Skeletons/TestRig", [&] {
    ++built;
    SkeletonData d = CannonRig();
    // Keys may come in any order.
    d.AddAnimation("late").BoneKeys("arm").Rotate = {{1.5f, 0.f}, {0.5f, 20.f}};
    return d;
  });
  auto first = Skeletons::Get("Skeletons/TestRig");
  auto second = Skeletons::Get("Skeletons/TestRig");
  EXPECT_EQ(first, second);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(Skeletons::Get("Skeletons/Missing"), nullptr);
  // These keys were added after CannonRig had finalized its data and with the later one first. The
  // registered skeleton must still have them sorted, starting at 0.5 s, and last 1.5 s.
  const Animation* late = first->FindAnimation("late");
  ASSERT_NE(late, nullptr);
  EXPECT_FLOAT_EQ(late->Duration, 1.5f);
  EXPECT_FLOAT_EQ(late->Bones[0].Rotate[0].Time, 0.5f);

  core::Templates::Register("Prefabs/TestCannon", [](core::Node* parent) {
    core::Node* n = core::CreateNode("TestCannon", parent);
    auto* skeleton = n->AddComponent<SkeletonAnimation>("Skeletons/TestRig");
    // Set after the component exists, yet the instance must come out with this animation already
    // on track 0.
    skeleton->StartingAnimation = "late";
    // A template can reach the slots at once.
    skeleton->FindSlot("laser_l")->GetNode()->SetActive(false);
    return n;
  });
  core::Node* cannon = core::Templates::Instantiate("Prefabs/TestCannon");
  auto* skeleton = cannon->GetComponent<SkeletonAnimation>();
  EXPECT_FALSE(skeleton->FindSlot("laser_l")->GetNode()->ActiveSelf());
  ASSERT_NE(skeleton->AnimationState.GetCurrent(0), nullptr);
  // At time 0 the pose is before the first key at 0.5 s, so that key's 20° is added to the setup
  // 90°.
  EXPECT_FLOAT_EQ(skeleton->FindBone("arm")->Rotation(), 110.f);  // the starting pose shows before a frame
  core::Templates::Clear();
}

using SkeletonDrawTest = render::testing::RenderTest;

TEST_F(SkeletonDrawTest, LaterSlotsDrawOnTopAndTheTintApplies) {
  // Two overlapping squares, 1 × 1 world unit each; the second slot's is red.
  Square("Test/White", Color::White(), 100);
  Square("Test/Red", Color(1.f, 0.f, 0.f, 1.f), 100);
  SkeletonData d;
  d.AddBone("root", "");
  d.AddSlot("back", "root", "Test/White");
  d.AddSlot("front", "root", "Test/Red");
  d.Finalize();
  core::Node* n = core::CreateNode("Rig");
  auto* s = n->AddComponent<SkeletonAnimation>(std::make_shared<const SkeletonData>(d));
  s->SetColor(Color(0.5f, 0.5f, 0.5f, 1.f));
  Frame();
  render::Image img = Render();
  // The front red square covers the white one, and the tint halves its red.
  EXPECT_TRUE(render::testing::Near(img.At(360, 640), Color(0.5f, 0.f, 0.f, 1.f)));
  // With the front slot's node switched off, the white square behind it shows, tinted to mid grey.
  s->FindSlot("front")->GetNode()->SetActive(false);
  img = Render();
  EXPECT_TRUE(render::testing::Near(img.At(360, 640), Color(0.5f, 0.5f, 0.5f, 1.f)));
}

}  // namespace
}  // namespace kelvorin::platform::anim::anim_test
