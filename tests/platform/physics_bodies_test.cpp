/*
 * Checks how Rigidbody2D turns forces, gravity, damping and contacts into velocity, and how poses
 * pass between a node and its body. Each Steps(1) runs one frame with one fixed step. A pose set
 * on the node reaches the body at the next step, and a simulated pose is written back to the node
 * by the step. Tests with a table of rows clear the scene for each row, so that no earlier body
 * can interfere.
 */
#include <gtest/gtest.h>

#include "platform/physics_fixture.hpp"

namespace kelvorin::platform::physics::testing {
namespace {

// Must equal the fixed step that the fixture's slightly longer frame triggers, as the expected
// velocities are worked out from it.
constexpr float kDt = 0.02f;

// Gives these tests a suite name of their own on top of the shared fixture.
class PhysicsBodiesTest : public PhysicsTest {};

TEST_F(PhysicsBodiesTest, ForceActsForOneStepAndImpulseAtOnce) {
  Physics2D::SetGravity({0.f, 0.f});
  auto* rb = Make("A", {0.f, 0.f})->GetComponent<Rigidbody2D>();
  rb->SetMass(2.f);
  // Two updates' worth of force before the next step add up: Δv = (F1 + F2)·dt/m.
  rb->AddForce({10.f, 0.f});
  rb->AddForce({10.f, 4.f});
  // AddForce only gathers force; velocity changes in the step.
  EXPECT_EQ(rb->Velocity().x, 0.f);
  Steps(1);
  // (10 + 10) · 0.02 / 2 = 0.2 along x, and 4 · 0.02 / 2 = 0.04 along y.
  EXPECT_FLOAT_EQ(rb->Velocity().x, 20.f * kDt / 2.f);
  EXPECT_FLOAT_EQ(rb->Velocity().y, 4.f * kDt / 2.f);
  Steps(1);  // the force is spent
  EXPECT_FLOAT_EQ(rb->Velocity().x, 20.f * kDt / 2.f);

  rb->AddForce({-1.f, 0.f}, ForceMode2D::Impulse);
  // An impulse changes velocity at once by J/m = -1 / 2, with no time factor: 0.2 - 0.5 = -0.3.
  EXPECT_FLOAT_EQ(rb->Velocity().x, 20.f * kDt / 2.f - 0.5f);

  // Kinematic bodies ignore both.
  rb->SetIsKinematic(true);
  // One step as a kinematic body comes first, so the velocity read next is a settled baseline.
  Steps(1);
  core::Vec2 before = rb->Velocity();
  rb->AddForce({100.f, 0.f});
  rb->AddForce({100.f, 0.f}, ForceMode2D::Impulse);
  Steps(1);
  EXPECT_EQ(rb->Velocity(), before);
}

TEST_F(PhysicsBodiesTest, GravityScaleAndDampingFollowTheStepModel) {
  struct Row {
    float gravityScale, drag;
  };
  for (Row row : {Row{1.f, 0.f}, Row{0.7f, 0.f}, Row{0.f, 0.f}, Row{1.f, 2.f}}) {
    SCOPED_TRACE(::testing::Message() << "gravity scale " << row.gravityScale << ", drag " << row.drag);
    // Destroys the previous row's node, and with it the body its `rb` pointed to.
    core::Scene::Instance().Clear();
    auto* rb = Make("A", {0.f, 0.f})->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(row.gravityScale);
    rb->SetDrag(row.drag);
    rb->SetVelocity({1.f, 0.f});
    Steps(1);
    // v += dt·(gs·g); v *= 1 / (1 + dt·drag)
    float damp = 1.f / (1.f + kDt * row.drag);
    // Gravity is added before damping, so damping shrinks it as well: with scale 1 and drag 2,
    // -0.1962 / 1.04 is about -0.1887.
    EXPECT_FLOAT_EQ(rb->Velocity().y, kDt * (row.gravityScale * -9.81f) * damp);
    EXPECT_FLOAT_EQ(rb->Velocity().x, 1.f * damp);
  }
}

TEST_F(PhysicsBodiesTest, MassIsOneUnlessSetOrAutomatic) {
  // The circle has radius 2, so its area is 4π, about 12.57; that becomes the mass once automatic
  // mass is on.
  auto* rb = Make("A", {0.f, 0.f}, {BodyDesc::Dynamic, false, false, 2.f})->GetComponent<Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb->Mass(), 1.f);
  rb->SetUseAutoMass(true);
  EXPECT_NEAR(rb->Mass(), 3.14159265f * 4.f, 1e-3f);  // density 1 × area
}

TEST_F(PhysicsBodiesTest, StepWritesPoseBackToTheNode) {
  core::Node* parent = core::CreateNode("Field");
  parent->SetPosition({1.f, 2.f});
  // The node is placed in the world first and parented afterwards. Its local y is checked as world
  // y minus the parent's 2, so writing back must convert to the parent's space.
  core::Node* a = Make("A", {1.f, 2.f});
  a->SetParent(parent);
  auto* rb = a->GetComponent<Rigidbody2D>();
  // 90 degrees per second over three steps of 0.02 s turns it 5.4 degrees, just over the 5 checked
  // below.
  rb->SetAngularVelocity(90.f);
  Steps(3);
  EXPECT_FLOAT_EQ(a->Position().x, rb->Position().x);
  EXPECT_FLOAT_EQ(a->Position().y, rb->Position().y);
  EXPECT_LT(a->Position().y, 2.f);
  EXPECT_FLOAT_EQ(a->LocalPosition().y, rb->Position().y - 2.f);
  EXPECT_NEAR(a->Angle(), rb->Rotation(), 1e-4f);
  EXPECT_GT(a->Angle(), 5.f);
}

TEST_F(PhysicsBodiesTest, MovingTheNodeTeleportsBeforeTheNextStepAndKeepsVelocity) {
  Physics2D::SetGravity({0.f, 0.f});
  core::Node* a = Make("A", {0.f, 0.f});
  auto* rb = a->GetComponent<Rigidbody2D>();
  rb->SetVelocity({1.f, 0.f});
  Steps(1);
  a->SetPosition({5.f, 5.f});
  a->SetEulerAngles({0.f, 0.f, 30.f});
  // Physics still has the old pose until the next step: ray casts see it there.
  EXPECT_NEAR(rb->Position().x, 0.02f, 1e-6f);
  // The circle has radius 0.5, so a ray along y = 0 hits the old place and one along y = 5 misses
  // until the step moves the body.
  EXPECT_TRUE(Physics2D::Raycast({-3.f, 0.f}, {1.f, 0.f}));
  EXPECT_FALSE(Physics2D::Raycast({-3.f, 5.f}, {1.f, 0.f}));
  Steps(1);
  EXPECT_FLOAT_EQ(rb->Velocity().x, 1.f);
  // The teleport is applied first and the step then moves on from there by 1 · 0.02.
  EXPECT_FLOAT_EQ(a->Position().x, 5.f + 0.02f);
  EXPECT_FLOAT_EQ(a->Position().y, 5.f);
  EXPECT_NEAR(rb->Rotation(), 30.f, 1e-4f);
  EXPECT_TRUE(Physics2D::Raycast({-3.f, 5.f}, {1.f, 0.f}));
}

TEST_F(PhysicsBodiesTest, KinematicBodyMovedByCodeTravelsThereDuringTheStep) {
  Physics2D::SetGravity({0.f, 0.f});
  // K's right edge starts at 0.25 and D's left edge at 0.7. Moving 0.1 per step, K's edge would
  // pass D's in the fifth step, at 0.75.
  core::Node* k = Make("K", {0.f, 0.f}, {BodyDesc::Kinematic, false, true, 0.5f});
  core::Node* d = Make("D", {0.9f, 0.f}, {BodyDesc::Dynamic, false, false, 0.2f});
  auto* rb = k->GetComponent<Rigidbody2D>();
  for (int i = 1; i <= 5; ++i) {
    k->SetPosition({0.1f * (float)i, 0.f});
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 0.1f * (float)i, 1e-5f);
    EXPECT_FLOAT_EQ(k->Position().x, 0.1f * (float)i);  // the node keeps what code set
    EXPECT_EQ(rb->Velocity(), core::Vec2(0.f, 0.f));    // the travel speed is not kept
  }
  // It pushed the dynamic body ahead of it with its travel speed.
  EXPECT_GT(d->GetComponent<Rigidbody2D>()->Velocity().x, 1.f);
  // Each side reports the contact once.
  EXPECT_EQ(TakeReports(), (std::vector<std::string>{"K.collision(D)", "D.collision(K)"}));
  // A jump beyond a step's reach is a teleport.
  k->SetPosition({-20.f, 0.f});
  Steps(1);
  EXPECT_FLOAT_EQ(rb->Position().x, -20.f);
  // MovePosition travels the same way and the step writes the new pose to the node.
  rb->MovePosition({-19.f, 1.f});
  rb->MoveRotation(45.f);
  Steps(1);
  EXPECT_NEAR(k->Position().x, -19.f, 1e-5f);
  EXPECT_NEAR(k->Position().y, 1.f, 1e-5f);
  EXPECT_NEAR(k->Angle(), 45.f, 1e-3f);
  // As with a move through the node, the travel speed is gone after the step.
  EXPECT_EQ(rb->Velocity(), core::Vec2(0.f, 0.f));
}

TEST_F(PhysicsBodiesTest, BounceNeedsApproachSpeedAboveOneAndTakesTheLargerBounciness) {
  Physics2D::SetGravity({0.f, 0.f});
  struct Row {
    float ballBounce, groundBounce, approach;
    bool bounces;
  };
  // In the first two rows just one side is bouncy, and the full rebound shows that the larger
  // value counts, not an average or a product. The last row has both at 1 but approaches at 0.5,
  // too slowly to bounce.
  for (Row row : {Row{1.f, 0.f, 3.f, true}, Row{0.f, 1.f, 3.f, true}, Row{0.f, 0.f, 3.f, false},
                  Row{1.f, 1.f, 0.5f, false}}) {
    SCOPED_TRACE(::testing::Message()
                 << row.ballBounce << " on " << row.groundBounce << " at " << row.approach);
    core::Scene::Instance().Clear();
    // A box of side 2 centred at y = -1, so its top is at 0. Without a rigidbody it stays put.
    core::Node* ground = Make("Ground", {0.f, -1.f}, {BodyDesc::None, false, true, 2.f});
    ground->GetComponent<Collider2D>()->SetMaterial({0.4f, row.groundBounce});
    // The ball's lowest point is 0.05 above the ground: at speed 3 it covers that in one step, at
    // 0.5 in five, so 20 steps leave time for contact and rebound.
    core::Node* ball = Make("Ball", {0.f, 0.3f}, {BodyDesc::Dynamic, false, false, 0.25f});
    ball->GetComponent<Collider2D>()->SetMaterial({0.4f, row.ballBounce});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({0.f, -row.approach});
    Steps(20);
    // With bounciness 1 and no gravity the ball leaves at its approach speed; otherwise the
    // contact stops it.
    if (row.bounces)
      EXPECT_NEAR(rb->Velocity().y, row.approach, 0.05f);
    else
      EXPECT_NEAR(rb->Velocity().y, 0.f, 0.05f);
  }
}

}  // namespace
}  // namespace kelvorin::platform::physics::testing
