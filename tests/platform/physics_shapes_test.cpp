/*
 * Checks how colliders follow the scale of their nodes, which collider a ray picks, and how layer
 * names turn into masks. Shapes are measured from outside with rays instead of being read from the
 * colliders, so the tests see what physics really uses. A step runs before the rays are cast,
 * since node changes reach physics in a step.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/physics_fixture.hpp"

namespace kelvorin::platform::physics::testing {
namespace {

class PhysicsShapesTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Physics2D::SetGravity({0.f, 0.f});
  }
  /// Where a ray from far away along `dir` first meets something, as distance from `target`.
  static float Reach(core::Vec2 target, core::Vec2 dir) {
    core::Vec2 origin = target - dir * 10.f;
    RaycastHit2D hit = Physics2D::Raycast(origin, dir);
    return hit ? 10.f - hit.Distance : -1.f;
  }
};

TEST_F(PhysicsShapesTest, CollidersScaleWithTheirNode) {
  struct Row {
    const char* what;
    bool box;
    core::Vec3 parentScale, scale;
    float reachX, reachY;  // half extents seen along x and along y
  };
  // The base circle has radius 0.5 and the base box side 1. The first row gives 0.5 × 3 = 1.5 both
  // ways, the second 1 × 2 / 2 = 1 and 1 × 0.5 / 2 = 0.25, and the last 0.5 × 2 × 1.5 = 1.5.
  const Row rows[] = {
      {"circle by the larger |s|", false, {1, 1, 1}, {2.f, -3.f, 1.f}, 1.5f, 1.5f},
      {"box per axis", true, {1, 1, 1}, {2.f, 0.5f, 1.f}, 1.f, 0.25f},
      {"flipped box", true, {1, 1, 1}, {-2.f, 1.f, 1.f}, 1.f, 0.5f},
      {"scale of the parent too", false, {2.f, 2.f, 1.f}, {1.5f, 1.f, 1.f}, 1.5f, 1.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    core::Scene::Instance().Clear();
    core::Node* parent = core::CreateNode("P");
    parent->SetLocalScale(row.parentScale);
    core::Node* a = Make("A", {0.f, 0.f}, {BodyDesc::Dynamic, false, row.box, row.box ? 1.f : 0.5f});
    a->SetParent(parent, false);
    // Set after parenting, so the row's scale stands whatever the parenting did to it.
    a->SetLocalScale(row.scale);
    Steps(1);
    EXPECT_NEAR(Reach({0.f, 0.f}, {1.f, 0.f}), row.reachX, 1e-4f);
    EXPECT_NEAR(Reach({0.f, 0.f}, {0.f, -1.f}), row.reachY, 1e-4f);
  }
}

TEST_F(PhysicsShapesTest, ScaleChangedEveryFrameIsFollowedEveryStep) {
  // Grows the node in its per-frame step, as a scale tween does.
  struct Grow : core::Component {
    float s = 1.f;
    void OnUpdate() override {
      s += 0.25f;
      GetNode()->SetLocalScale({s, s, 1.f});
    }
  };
  core::Node* a = Make("A", {0.f, 0.f}, {BodyDesc::Dynamic, true, false, 0.5f});
  Make("B", {1.3f, 0.f}, {BodyDesc::None, false, false, 0.5f});
  auto* grow = a->AddComponent<Grow>();
  Steps(1);  // steps at scale 1, then grows to 1.25
  // Holds the scale the next step will use, since the node grows only after the step of its frame.
  // The loop therefore sees 1.25, 1.5, 1.75 and 2.
  float seen = grow->s;
  for (int i = 0; i < 4; ++i) {
    Steps(1);
    EXPECT_NEAR(Reach({0.f, 0.f}, {0.f, 1.f}), 0.5f * seen, 1e-4f);
    seen = grow->s;
  }
  // Radius 0.5 × 1.75 first reached the other circle 1.3 away.
  EXPECT_EQ(TakeReports(), (std::vector<std::string>{"A.enter(B)", "B.enter(A)", "A.stay(B)", "B.stay(A)"}));
}

TEST_F(PhysicsShapesTest, RaycastTakesTheNearestColliderOnTheMaskedLayers) {
  LayerMask::SetLayerName(8, "Ball");
  core::Node* ignored = Make("Ignored", {1.f, 0.f}, {BodyDesc::None, false, true, 1.f});
  ignored->Layer = 2;
  core::Node* plain = Make("Plain", {3.f, 0.f}, {BodyDesc::None, false, true, 1.f});
  core::Node* ball = Make("Ball", {5.f, 0.f}, {BodyDesc::Dynamic, true, false, 0.5f});
  ball->Layer = LayerMask::NameToLayer("Ball");
  Steps(1);

  struct Row {
    const char* what;
    core::Vec2 origin;
    float distance;
    int32_t mask;
    core::Node* node;
    float at;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The near faces lie half a unit before each centre, at 0.5, 2.5 and 4.5. The short ray stops at
  // 4, before the ball.
  const Row rows[] = {
      {"default mask skips layer 2", {0.f, 0.f}, inf, Physics2D::DefaultRaycastLayers, plain, 2.5f},
      {"named layer, trigger included", {0.f, 0.f}, inf, LayerMask::GetMask("Ball"), ball, 4.5f},
      {"layer 2 when asked", {0.f, 0.f}, inf, LayerMask::GetMask("Ignore Raycast"), ignored, 0.5f},
      {"too short", {0.f, 0.f}, 4.f, LayerMask::GetMask("Ball"), nullptr, 0.f},
      {"starting inside", {3.2f, 0.f}, inf, Physics2D::DefaultRaycastLayers, plain, 0.f},
      {"empty mask", {0.f, 0.f}, inf, 0, nullptr, 0.f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The direction has length 2 on purpose: distances must still come out in world units, not in
    // multiples of the direction.
    RaycastHit2D hit = Physics2D::Raycast(row.origin, {2.f, 0.f}, row.distance, row.mask);
    EXPECT_EQ(hit.Node, row.node);
    if (!row.node) continue;
    EXPECT_EQ(hit.Collider, row.node->GetComponent<Collider2D>());
    EXPECT_NEAR(hit.Distance, row.at, 1e-4f);
    EXPECT_NEAR(hit.Point.x, row.origin.x + row.at, 1e-4f);
    // This also holds for the ray that starts inside a box: its distance is 0 and its normal
    // points back against the ray.
    EXPECT_EQ(hit.Normal, core::Vec2(-1.f, 0.f));
    if (row.distance == inf) {
      // An endless ray is cut to MaxRayDistance, and the fraction is measured against that length.
      EXPECT_NEAR(hit.Fraction, row.at / Physics2D::MaxRayDistance, 1e-6f);
    }
  }
  // A direction of zero length hits nothing.
  EXPECT_EQ(Physics2D::Raycast({0.f, 0.f}, {0.f, 0.f}).Collider, nullptr);
}

TEST_F(PhysicsShapesTest, LayerNamesAndMasks) {
  LayerMask::SetLayerName(8, "Ball");
  EXPECT_EQ(LayerMask::NameToLayer("Ball"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  // Each name adds the bit of its layer number. An unknown name adds no bit, so a mask of unknown
  // names alone is 0.
  EXPECT_EQ(LayerMask::GetMask("Default", "Ball"), (1 << 0) | (1 << 8));
  EXPECT_EQ(LayerMask::GetMask("Nope"), 0);
  // Takes the custom name away again, so it does not remain in the shared table after this test.
  LayerMask::ResetNames();
  EXPECT_EQ(LayerMask::NameToLayer("Ball"), -1);
}

}  // namespace
}  // namespace kelvorin::platform::physics::testing
