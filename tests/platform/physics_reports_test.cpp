/*
 * Checks which contact reports physics delivers, to which nodes and in what order. Each test
 * builds nodes with Make, advances time with Steps or RunFrame, and compares the text log that
 * TakeReports hands over with an exact list, so order counts as much as content. TakeReports also
 * empties the shared log, so a test takes the reports of its set-up phase away before it provokes
 * the ones it wants to see. Changes made from code between steps are expected to show only in the
 * step that follows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics_fixture.hpp"

namespace kelvorin::platform::physics::testing {
namespace {

using Reports = std::vector<std::string>;

class PhysicsReportsTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // Without gravity the bodies stay where Make puts them, so positions alone decide what
    // overlaps. It is set after the base set-up so that this value is the one that stands.
    Physics2D::SetGravity({0.f, 0.f});
  }
};

// Expected rule: a trigger on either side turns the report into an enter, and a pair of solids
// reports a collision only if one of them is dynamic. Two K::None colliders report nothing, even
// when one is a trigger.
TEST_F(PhysicsReportsTest, ReportKindFollowsBodyTypesAndTriggers) {
  using K = BodyDesc::Kind;
  struct Row {
    const char* what;
    BodyDesc a, b;
    bool trigger, collision;
  };
  const Row rows[] = {
      {"dynamic-static solid", {K::Dynamic}, {K::None}, false, true},
      {"dynamic-kinematic solid", {K::Dynamic}, {K::Kinematic}, false, true},
      {"dynamic trigger-static", {K::Dynamic, true}, {K::None}, true, false},
      {"kinematic trigger-kinematic trigger", {K::Kinematic, true}, {K::Kinematic, true}, true, false},
      {"kinematic trigger-static solid", {K::Kinematic, true}, {K::None}, true, false},
      {"kinematic solid-kinematic trigger", {K::Kinematic}, {K::Kinematic, true}, true, false},
      {"static body trigger-dynamic", {K::Static, true}, {K::Dynamic}, true, false},
      {"kinematic-kinematic solid", {K::Kinematic}, {K::Kinematic}, false, false},
      {"kinematic-static solid", {K::Kinematic}, {K::None}, false, false},
      {"static-static trigger", {K::None, true}, {K::None}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    core::Scene::Instance().Clear();
    // Emptied after the scene is cleared, so that reports caused by removing the previous row's
    // nodes cannot leak into this row.
    g_reports.clear();
    Make("A", {0.f, 0.f}, row.a);
    Make("B", {0.3f, 0.f}, row.b);
    Steps(1);
    // A row with both flags false leaves this empty, which demands complete silence rather than
    // merely no enter.
    Reports expected;
    if (row.trigger) expected = {"A.enter(B)", "B.enter(A)"};
    if (row.collision) expected = {"A.collision(B)", "B.collision(A)"};
    EXPECT_EQ(TakeReports(), expected);
  }
}

TEST_F(PhysicsReportsTest, TriggerEntersStaysEachFixedStepAndExits) {
  core::Node* a = Make("A", {0.f, 0.f}, {BodyDesc::Dynamic, true});
  Make("B", {0.3f, 0.f}, {BodyDesc::None});
  Steps(1);
  EXPECT_EQ(TakeReports(), (Reports{"A.enter(B)", "B.enter(A)"}));
  Steps(1);
  EXPECT_EQ(TakeReports(), (Reports{"A.stay(B)", "B.stay(A)"}));
  // One frame long enough for two fixed steps: a stay from each.
  core::FrameRunner::RunFrame(2 * kStepFrame);
  EXPECT_EQ(TakeReports(), (Reports{"A.stay(B)", "B.stay(A)", "A.stay(B)", "B.stay(A)"}));
  // Moved away by code: the move reaches physics at the next step, which ends the pair.
  a->SetPosition({5.f, 0.f});
  EXPECT_TRUE(TakeReports().empty());
  Steps(1);
  EXPECT_EQ(TakeReports(), (Reports{"A.exit(B)", "B.exit(A)"}));
  // The exit is sent once; later steps say nothing about a pair that has ended.
  Steps(2);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(PhysicsReportsTest, TriggerReportsPrecedeCollisionsAndCarryTheOtherNode) {
  Physics2D::SetGravity({0.f, -9.81f});
  // A box of size 2 centred at y -1 has its top at y 0. The ball's lowest point starts at 0.4 -
  // 0.15 = 0.25, so it begins clear of the ground but already inside the zone.
  core::Node* ground = Make("Ground", {0.f, -1.f}, {BodyDesc::None, false, true, 2.f});
  ground->Tag = "ground";
  core::Node* ball = Make("Ball", {0.f, 0.4f}, {BodyDesc::Dynamic, false, false, 0.15f});
  Make("Zone", {0.f, 0.4f}, {BodyDesc::None, true});
  core::Collision seen;
  // Copies the collision out, because the text log keeps only names while the checks below need
  // the contact's details.
  struct Catch : core::Component {
    core::Collision* out;
    explicit Catch(core::Collision* o) : out(o) {}
    void OnCollisionEnter(const core::Collision& c) override { *out = c; }
  };
  ball->AddComponent<Catch>(&seen);
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0.f, -4.f});
  Steps(1);
  EXPECT_EQ(TakeReports(), (Reports{"Ball.enter(Zone)", "Zone.enter(Ball)"}));
  Reports landing;
  // A step spent falling through the zone logs two stays, so more than two entries means the
  // landing has come. The limit of 20 steps ends the loop if the ball never lands.
  for (int i = 0; i < 20 && landing.size() <= 2; ++i) {
    Steps(1);
    landing = TakeReports();
  }
  // The step that lands the ball: the zone's stay first, then the landing.
  EXPECT_EQ(landing, (Reports{"Ball.stay(Zone)", "Zone.stay(Ball)", "Ground.collision(Ball)",
                              "Ball.collision(Ground)"}));
  ASSERT_EQ(seen.Other, ground);
  EXPECT_EQ(seen.OtherTag(), "ground");
  EXPECT_EQ(seen.OtherCollider, ground->GetComponent<Collider2D>());
  // The normal seen by the ball points up, from the ground towards the ball that receives the
  // report.
  EXPECT_NEAR(seen.Normal.x, 0.f, 1e-4f);
  EXPECT_NEAR(seen.Normal.y, 1.f, 1e-4f);
  EXPECT_NEAR(seen.Point.y, 0.f, 0.02f);
  // The ball started at -4 and gravity has added to that, so a value below -4 shows the speed
  // before the impact stopped it.
  EXPECT_LT(seen.RelativeVelocity.y, -4.f);
}

// Ends a touching pair in different ways, each applied to A only, and checks who is told.
// Disabling the body is the special case: the collider stays in the world, so the old pair exits
// and a new one enters in the same step.
TEST_F(PhysicsReportsTest, LeavingTheWorldSendsExits) {
  struct Row {
    const char* what;
    std::function<void(core::Node*)> leave;
    Reports expected;
  };
  const Row rows[] = {
      {"collider disabled",
       [](core::Node* n) { n->GetComponent<Collider2D>()->SetEnabled(false); },
       {"A.exit(B)", "B.exit(A)"}},
      {"body not simulated",
       [](core::Node* n) { n->GetComponent<Rigidbody2D>()->SetSimulated(false); },
       {"A.exit(B)", "B.exit(A)"}},
      // An inactive node hears nothing; the other side still learns the pair ended.
      {"node deactivated", [](core::Node* n) { n->SetActive(false); }, {"B.exit(A)"}},
      {"node destroyed", [](core::Node* n) { core::Destroy(n); }, {"A.exit(B)", "B.exit(A)"}},
      {"collider destroyed",
       [](core::Node* n) { core::Destroy(n->GetComponent<Collider2D>()); },
       {"A.exit(B)", "B.exit(A)"}},
      {"body disabled: the collider goes on, static",
       [](core::Node* n) { n->GetComponent<Rigidbody2D>()->SetEnabled(false); },
       {"A.exit(B)", "B.exit(A)", "B.enter(A)", "A.enter(B)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    core::Scene::Instance().Clear();
    g_reports.clear();
    core::Node* a = Make("A", {0.f, 0.f}, {BodyDesc::Dynamic, true});
    // B is a kinematic trigger so that the pair can still report after A has lost its dynamic
    // body.
    Make("B", {0.3f, 0.f}, {BodyDesc::Kinematic, true});
    Steps(1);
    // Drops the enters, leaving only what the row's action causes.
    TakeReports();
    row.leave(a);
    core::FrameRunner::RunFrame(0.001f);  // the destroy pass, no fixed step
    Steps(1);
    EXPECT_EQ(TakeReports(), row.expected);
  }
}

TEST_F(PhysicsReportsTest, LayerMatrixExcludesPairs) {
  LayerMask::SetLayerName(8, "Ball");
  int ball = LayerMask::NameToLayer("Ball");
  ASSERT_EQ(ball, 8);
  Physics2D::SetLayerCollision(ball, ball, false);
  core::Node* a = Make("A", {0.f, 0.f}, {BodyDesc::Dynamic});
  core::Node* b = Make("B", {0.3f, 0.f}, {BodyDesc::Dynamic, true});
  // The layers are set before the first step, so the excluded pair is never reported even once.
  a->Layer = ball;
  b->Layer = ball;
  Steps(3);
  EXPECT_TRUE(TakeReports().empty());
  EXPECT_EQ(a->Position().x, 0.f);  // balls pass through each other

  // A layer change reaches the pair at the next step...
  b->Layer = 0;
  Steps(1);
  EXPECT_EQ(TakeReports(), (Reports{"A.enter(B)", "B.enter(A)"}));
  // ...and so does a matrix change, ending the pair.
  Physics2D::SetLayerCollision(0, ball, false);
  // Set as (0, ball) but read as (ball, 0): the matrix is symmetric.
  EXPECT_FALSE(Physics2D::GetLayerCollision(ball, 0));
  Steps(1);
  EXPECT_EQ(TakeReports(), (Reports{"A.exit(B)", "B.exit(A)"}));
}

// Trigger and collision pairs are separate: making A solid ends the trigger pair with exits and
// starts a collision within the same step, exits first.
TEST_F(PhysicsReportsTest, TriggerFlagFlipSwitchesTheReportKind) {
  core::Node* a = Make("A", {0.f, 0.f}, {BodyDesc::Dynamic, true});
  Make("B", {0.3f, 0.f}, {BodyDesc::None});
  Steps(1);
  TakeReports();
  a->GetComponent<Collider2D>()->SetIsTrigger(false);
  Steps(1);
  EXPECT_EQ(TakeReports(), (Reports{"A.exit(B)", "B.exit(A)", "A.collision(B)", "B.collision(A)"}));
}

// B remains a trigger throughout, so the pair stays a trigger pair while A goes from dynamic
// trigger to kinematic trigger, kinematic solid and dynamic solid. Each of the three steps must
// give one pair of stays, with no exit or new enter between them.
TEST_F(PhysicsReportsTest, BodyTypeChangesKeepTouchingPairsAsStays) {
  core::Node* a = Make("A", {0.f, 0.f}, {BodyDesc::Dynamic, true});
  Make("B", {0.3f, 0.f}, {BodyDesc::Kinematic, true});
  Steps(1);
  TakeReports();
  auto* rb = a->GetComponent<Rigidbody2D>();
  rb->SetIsKinematic(true);
  Steps(1);
  a->GetComponent<Collider2D>()->SetIsTrigger(false);  // now a solid kinematic body
  Steps(1);
  rb->SetIsKinematic(false);
  Steps(1);
  EXPECT_EQ(TakeReports(),
            (Reports{"A.stay(B)", "B.stay(A)", "A.stay(B)", "B.stay(A)", "A.stay(B)", "B.stay(A)"}));
}

TEST_F(PhysicsReportsTest, ReportsReachAChildCollidersNodeAndItsBodyNode) {
  core::Node* body = core::CreateNode("Body");
  core::Node* hit = core::CreateNode("Hit", body);
  // Puts the child's collider at x 1, only 0.2 from B, while the body's own node stays at the
  // origin.
  hit->SetLocalPosition({1.f, 0.f});
  {
    core::Scene::BuildScope scope;
    hit->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    hit->AddComponent<Recorder>();
    body->AddComponent<Recorder>();
    body->AddComponent<Rigidbody2D>();
  }
  EXPECT_EQ(hit->GetComponent<Collider2D>()->AttachedRigidbody(), body->GetComponent<Rigidbody2D>());
  Make("B", {1.2f, 0.f}, {BodyDesc::None});
  Steps(1);
  // Both the collider's node and the body's node hear of the contact, but B is told only of the
  // node that holds the collider.
  EXPECT_EQ(TakeReports(), (Reports{"Hit.enter(B)", "Body.enter(B)", "B.enter(Hit)"}));
}

}  // namespace
}  // namespace kelvorin::platform::physics::testing
