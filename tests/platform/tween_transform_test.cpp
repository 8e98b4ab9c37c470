/*
 * Runs the node shortcuts for rotation, movement, scale, shake and punch, and compares the
 * resulting transform with hand-worked numbers. Each test starts from one fresh node, sets its
 * transform, starts a tween and ticks to chosen moments. Shakes are stepped exactly from one
 * segment boundary to the next, where the node sits on a waypoint whose distance from the start is
 * known even though its direction is random.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/scene.hpp"
#include "platform/random/random.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/tween/tween.hpp"
#include "tween_fixture.hpp"

namespace kelvorin::platform::tween {
namespace {

using core::Vec3;

class TweenTransformTest : public testing::TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    node = core::CreateNode("n");
  }

  core::Node* node = nullptr;
};

TEST_F(TweenTransformTest, RotationTakesTheShortWayUnlessAskedOtherwise) {
  // The change is the signed turn expected from the normalised start. For 0 to 190 the direct turn
  // exceeds 180, so it becomes 190 − 360 = −170; FastBeyond360 keeps the full difference, as in
  // 720 − 350 = 370.
  struct Case {
    float start, end;
    RotateMode mode;
    float change;
  } cases[] = {
      {350.f, 10.f, RotateMode::Fast, 20.f},
      {10.f, 350.f, RotateMode::Fast, -20.f},
      {0.f, 180.f, RotateMode::Fast, 180.f},  // exactly half a turn is not wrapped
      {0.f, 190.f, RotateMode::Fast, -170.f},
      {30.f, 400.f, RotateMode::Fast, 10.f},  // ends above 360 are taken modulo 360
      {-30.f, 0.f, RotateMode::Fast, 30.f},   // the start is read in [0, 360): 330
      {350.f, 720.f, RotateMode::FastBeyond360, 370.f},
      {0.f, 90.f - 2520.f, RotateMode::FastBeyond360, -2430.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.end);
    Tweens::Clear();
    node->SetLocalEulerAngles({0.f, 0.f, c.start});
    // Mirrors how the tween reads its start, turning −30 into 330. Adding 360 once is enough for
    // the starts in the table.
    float start = std::fmod(c.start + 360.f, 360.f);
    LocalRotate(node, {0.f, 0.f, c.end}, 1.f, c.mode).SetEase(Ease::Linear);
    Tick(0.5f);
    // The half-way sample shows which way the node turns. Angles are compared unwrapped: 350 to 10
    // passes 360 and ends at 370.
    EXPECT_NEAR(node->LocalEulerAngles().z, start + c.change * 0.5f, 1e-3f);
    Tick(0.5f);
    EXPECT_NEAR(node->LocalEulerAngles().z, start + c.change, 1e-3f);
  }
}

TEST_F(TweenTransformTest, WorldRotationUnderARotatedParent) {
  core::Node* parent = core::CreateNode("parent");
  parent->SetLocalEulerAngles({0.f, 0.f, 90.f});
  node->SetParent(parent, false);
  // The end is a world angle, so under a parent turned by 90 the local angle has to finish at 180
  // − 90 = 90.
  Rotate(node, {0.f, 0.f, 180.f}, 1.f);
  Tick(1.f);
  EXPECT_NEAR(node->Angle(), 180.f, 1e-4f);
  EXPECT_NEAR(node->LocalEulerAngles().z, 90.f, 1e-4f);
}

TEST_F(TweenTransformTest, SingleAxisMovesKeepTheOtherAxes) {
  node->SetLocalPosition({1.f, 2.f, 3.f});
  LocalMoveX(node, 5.f, 1.f).SetEase(Ease::Linear);
  Tick(0.5f);
  // Written between two ticks: a tween that stored the whole position would put y back to 2 on the
  // next one.
  node->SetLocalPosition({node->LocalPosition().x, 7.f, 3.f});  // something else moves y meanwhile
  Tick(0.5f);
  EXPECT_EQ(node->LocalPosition(), (Vec3{5.f, 7.f, 3.f}));

  core::Node* parent = core::CreateNode("parent");
  parent->SetLocalPosition({10.f, 0.f, 0.f});
  node->SetParent(parent, false);
  node->SetLocalPosition({0.f, 0.f, 0.f});
  // Works on the world position, so x must stay at the parent's 10 while y rises to 4.
  MoveY(node, 4.f, 1.f);
  Scale(node, 2.f, 1.f);
  Tick(1.f);
  EXPECT_EQ(node->Position(), (Vec3{10.f, 4.f, 0.f}));
  EXPECT_EQ(node->LocalScale(), (Vec3{2.f, 2.f, 2.f}));
}

// Offsets of a shake from its start at each segment boundary, driving it segment by segment.
std::vector<Vec3> ShakeWaypoints(core::Node* node, float duration, int vibrato, float randomness,
                                 bool fadeOut, const std::vector<float>& segments) {
  // A start away from the origin tells an offset from the start apart from an absolute position.
  node->SetLocalPosition({1.f, 1.f, 0.f});
  ShakePosition(node, duration, 2.f, vibrato, randomness, false, fadeOut);
  std::vector<Vec3> offsets;
  for (float s : segments) {
    Tweens::Update(s, s);
    offsets.push_back(node->LocalPosition() - Vec3{1.f, 1.f, 0.f});
  }
  return offsets;
}

TEST_F(TweenTransformTest, ShakeSegmentsFadeAndEndAtTheStart) {
  // vibrato 10 over 1 s: 10 segments; fading, segment i lasts 2(i + 1)/110 s with strength 2(10 − i)/10.
  std::vector<float> segments;
  segments.reserve(10);
  // The lengths add up to 2 × 55 / 110 = 1 s, growing from 2/110 to 20/110.
  for (int i = 0; i < 10; ++i) segments.push_back(2.f * (float)(i + 1) / 110.f);
  std::vector<Vec3> offsets = ShakeWaypoints(node, 1.f, 10, 90.f, true, segments);
  // Nine kicks shrink from 2 to 0.4; the tenth segment is the way back and is checked separately.
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(offsets[(size_t)i].Magnitude(), 2.f * (float)(10 - i) / 10.f, 1e-4f) << i;
  EXPECT_NEAR(offsets[9].Magnitude(), 0.f, 1e-5f);
  Tick(0.01f);  // past any rounding in the summed segments
  EXPECT_EQ(node->LocalPosition(), (Vec3{1.f, 1.f, 0.f}));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTransformTest, ShakeWithoutRandomnessReversesEachKick) {
  // Without fading every segment lasts d/n at full strength: 0.5 s × 10 gives 5 segments of 0.1 s.
  std::vector<float> segments(5, 0.1f);
  std::vector<Vec3> offsets = ShakeWaypoints(node, 0.5f, 10, 0.f, false, segments);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(offsets[(size_t)i].Magnitude(), 2.f, 1e-4f);
    EXPECT_NEAR(offsets[(size_t)i].z, 0.f, 1e-6f);
  }
  for (int i = 1; i < 4; ++i) {
    // Two vectors of length 2 pointing in opposite directions have a dot product of 2 × 2 × −1 =
    // −4.
    Vec3 a = offsets[(size_t)i - 1], b = offsets[(size_t)i];
    EXPECT_NEAR(a.x * b.x + a.y * b.y, -4.f, 1e-3f) << i;  // exact opposites
  }
  Tick(0.01f);
  EXPECT_EQ(node->LocalPosition(), (Vec3{1.f, 1.f, 0.f}));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTransformTest, ShakesRepeatPerSeedAndLeaveTheGameStreamAlone) {
  random::Random::Seed(1);
  // The first number drawn after this seed. The seed is set again before the shakes run, so a
  // shake that took numbers from the game's stream would make the final draw differ.
  const int expected = random::Random::Range(0, 1 << 30);
  // Each run starts from the same shake seed and scale, and stops half-way through the 0.2 s.
  auto run = [&] {
    Tweens::Clear();
    Tweens::SeedShakes(77);
    node->SetLocalScale({1.f, 1.f, 1.f});
    ShakeScale(node, 0.2f, 0.3f);  // the minimum of 2 segments
    Tick(0.1f);
    return node->LocalScale();
  };
  random::Random::Seed(1);
  Vec3 first = run();
  Vec3 second = run();
  EXPECT_EQ(first, second);
  // Guards against two runs that match only because nothing moved.
  EXPECT_NE(first, (Vec3{1.f, 1.f, 1.f}));
  EXPECT_EQ(random::Random::Range(0, 1 << 30), expected);

  EXPECT_FALSE(ShakePosition(node, 0.f).IsActive());  // no tween for no duration
  EXPECT_FALSE(ShakeScale(node, -1.f).IsActive());
}

TEST_F(TweenTransformTest, PunchKicksAndReturns) {
  node->SetLocalScale({1.f, 1.f, 1.f});
  PunchScale(node, {0.5f, 0.5f, 0.f}, 0.2f, 10, 1.f).SetEase(Ease::Linear);  // 2 segments: 1/3 and 2/3
  // The first third of 0.2 s ends at the full kick, 1 + 0.5; the remaining two thirds lead back to
  // exactly 1.
  Tick(0.2f / 3.f);
  EXPECT_NEAR(node->LocalScale().x, 1.5f, 1e-5f);
  Tick(0.4f / 3.f);
  EXPECT_EQ(node->LocalScale(), (Vec3{1.f, 1.f, 1.f}));
}

}  // namespace
}  // namespace kelvorin::platform::tween
