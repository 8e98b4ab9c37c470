#include "bot/bot_steering.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kelvorin::bot::BotAim;
using kelvorin::bot::BotBody;
using kelvorin::bot::BotField;
using kelvorin::bot::BotIntent;
using kelvorin::bot::BotSteering;
using kelvorin::platform::core::Vec2;

/// The field as the play stage lays it out: ground top at -4.1, a cannon 0.7 wide and 0.56 tall on it.
BotField Field(float canonX = 0.f) {
  BotField f;
  f.HalfWidth = 2.8125f;
  f.GroundY = -4.1f;
  f.CanonX = canonX;
  f.CanonHalfWidth = 0.35f;
  f.CanonBottom = -4.1f;
  f.CanonTop = -3.54f;
  f.MuzzleY = -3.4f;
  return f;
}

BotBody Ball(Vec2 at, Vec2 velocity, float hearth = 10.f, int size = 0) {
  BotBody b;
  b.Position = at;
  b.Velocity = velocity;
  b.Radius = 0.39f;
  b.Gravity = 9.81f * 0.7f;
  b.Size = size;
  b.Hearth = hearth;
  return b;
}

TEST(BotSteering, AimsUnderTheLowestBallWhereTheBulletsWillMeetIt) {
  BotField f = Field(0.f);
  f.Balls.push_back(Ball({-1.5f, 3.5f}, {0.f, 0.f}));
  f.Balls.push_back(Ball({1.2f, 1.5f}, {1.f, 0.f}));
  BotSteering steering;
  BotAim aim = steering.Choose(f);
  EXPECT_EQ(aim.Intent, BotIntent::Target);
  // The low ball drifts right while the bullets climb to it (4.9 units at 16 a second).
  EXPECT_GT(aim.X, 1.35f);
  EXPECT_LT(aim.X, 1.7f);
  EXPECT_FLOAT_EQ(aim.SafeSeconds, BotSteering::LookAhead);
}

TEST(BotSteering, MoreHitPointsMakeAnEquallyPlacedBallMoreUrgent) {
  BotField f = Field(0.f);
  EXPECT_LT(BotSteering::Urgency(f, Ball({1.f, 0.f}, {}, 200.f)),
            BotSteering::Urgency(f, Ball({-1.f, 0.f}, {}, 3.f)));
  EXPECT_LT(BotSteering::Urgency(f, Ball({1.f, -1.f}, {}, 3.f)),
            BotSteering::Urgency(f, Ball({1.f, 2.f}, {}, 3.f)));
}

TEST(BotSteering, LeavesAPlaceABallIsAboutToLandOn) {
  // Falling straight onto the cannon with too many hit points to shoot down in time.
  for (float x : {0.f, 0.3f, -0.3f}) {
    BotField f = Field(x);
    f.Balls.push_back(Ball({x, -2.2f}, {0.f, -4.f}, 500.f));
    BotSteering steering;
    BotAim aim = steering.Choose(f);
    EXPECT_EQ(aim.Intent, BotIntent::Dodge) << "cannon at " << x;
    EXPECT_GT(std::fabs(aim.X - x), 0.35f + 0.39f) << "cannon at " << x;
    EXPECT_FLOAT_EQ(aim.SafeSeconds, BotSteering::LookAhead) << "a safe place exists";
  }
}

TEST(BotSteering, ABombThatLandedStillHurtsWhileItsBlastFades) {
  BotField f = Field(-1.f);
  BotBody bomb;
  bomb.Position = {-0.3f, -3.4f};
  bomb.Velocity = {0.f, -9.f};
  bomb.Gravity = 9.81f;
  bomb.Radius = 0.21f;
  f.Bombs.push_back(bomb);
  f.Boss = Vec2{0.2f, 1.9f};
  BotSteering steering;
  BotAim aim = steering.Choose(f);
  // The boss is to the right, past the blast: the cannon stays on its side.
  EXPECT_EQ(aim.Intent, BotIntent::Dodge);
  EXPECT_LT(aim.X, -0.3f - 0.21f - 0.35f);
}

TEST(BotSteering, FetchesACoinOnlyWhileNoBallIsClose) {
  BotField calm = Field(0.f);
  calm.Coins.push_back({1.8f, -3.9f});
  calm.Coins.push_back({-2.2f, -3.9f});
  calm.Coins.push_back({0.5f, 2.f});  // still in the air
  calm.Balls.push_back(Ball({-1.f, 4.f}, {0.f, 0.f}));
  BotSteering steering;
  BotAim aim = steering.Choose(calm);
  EXPECT_EQ(aim.Intent, BotIntent::Coin);
  EXPECT_FLOAT_EQ(aim.X, 1.8f);

  BotField busy = calm;
  busy.Balls.push_back(Ball({-1.f, -1.f}, {0.f, 0.f}));
  EXPECT_NE(steering.Choose(busy).Intent, BotIntent::Coin);
}

TEST(BotSteering, ShieldedCannonIgnoresThreats) {
  BotField f = Field(0.f);
  f.Immortal = 2.f;
  f.Balls.push_back(Ball({0.f, -2.5f}, {0.f, -4.f}, 500.f));
  BotSteering steering;
  BotAim aim = steering.Choose(f);
  EXPECT_EQ(aim.Intent, BotIntent::Target);
  EXPECT_NEAR(aim.X, 0.f, 0.05f);
}

}  // namespace
