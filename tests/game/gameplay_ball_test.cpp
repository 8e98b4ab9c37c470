// The ball: hit points, number and colour band, hits, survival points, the slide-in, bounces, freezing and
// the fade-out.
#include "gameplay_fixture.hpp"
#include "presentation/game_color.hpp"

namespace kelvorin::testing {
namespace {

// Each test starts on an open stage in play. The cannon is moved far below the field, so it meets
// no ball.
class BallTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Play->CanonParent->SetPosition({0.f, -50.f, 0.f});
    Frame();
    Play->OnStageOpen();
    // The status is set by hand, so hits count at once.
    Play->GameStatus = Status::PLAYING;
    Wave->NumberOfBallToSpawn = 10;  // entries still to come: a destroyed ball never clears the level here
  }
  static std::string Number(const Ball* ball) { return ball->WorldText->Text; }
  static float TextScale(const Ball* ball) { return ball->WorldText->GetNode()->LocalScale().x; }
};

TEST_F(BallTest, StartsWithAtLeastOneHitPoint) {
  // Zero and negative hit points are lifted to 1, so no ball starts out dead.
  for (int hearth : {-4, 0, 1}) {
    Ball* ball = LiveBall(0, hearth);
    EXPECT_EQ(ball->OrigilHearth, 1);
    EXPECT_FLOAT_EQ(ball->Hearth, 1.f);
    EXPECT_EQ(Number(ball), "1");
  }
}

TEST_F(BallTest, NumberColourAndTextSizeFollowTheHitPoints) {
  // The number is rounded up: 0.3 shows 1, and 12.5 shows 13 where rounding half to even would
  // give 12. Text size goes by the value and not by the digits shown: 9999.5 already reads 10000
  // but keeps scale 0.14, and only 10000 itself gets 0.12.
  const struct {
    float hearth;
    const char* shown;
    int band;
    float scale;
  } cases[] = {
      {0.3f, "1", 0, 0.2f},           {5.f, "5", 0, 0.2f},          {5.5f, "6", 1, 0.2f},
      {12.5f, "13", 2, 0.2f},         {40.f, "40", 3, 0.2f},        {80.5f, "81", 5, 0.2f},
      {640.f, "640", 7, 0.2f},        {641.f, "641", 8, 0.2f},      {999.f, "999", 8, 0.2f},
      {1000.f, "1000", 8, 0.14f},     {9999.5f, "10000", 8, 0.14f}, {10000.f, "10000", 8, 0.12f},
      {123456.f, "123456", 8, 0.12f},
  };
  // One ball serves all rows, and its starting count lies above every value in the table.
  Ball* ball = LiveBall(1, 1000000);
  for (const auto& c : cases) {
    ball->SetHearth(c.hearth);
    EXPECT_EQ(Number(ball), c.shown) << c.hearth;
    EXPECT_EQ(Ball::ColorIndex(c.hearth), c.band) << c.hearth;
    EXPECT_EQ(ball->Picture->Color, presentation::GameColor::GAME_COLOR[(size_t)c.band]) << c.hearth;
    EXPECT_FLOAT_EQ(TextScale(ball), c.scale) << c.hearth;
  }
}

// The hit points go 1, 0.6, 0.2 and then 0, as 0.2 − 0.4 is held at zero. A ball of size 0 has no
// children, so it ends as one coin.
TEST_F(BallTest, SmallHitsWearTheNumberDownToTheSplit) {
  Ball* ball = LiveBall(0, 1);
  ball->Bleed(0.4f);
  EXPECT_EQ(Number(ball), "1");
  ball->Bleed(0.4f);
  EXPECT_EQ(Number(ball), "1");
  EXPECT_NEAR(ball->Hearth, 0.2f, 1e-6f);
  ball->Bleed(0.4f);
  EXPECT_FLOAT_EQ(ball->Hearth, 0.f) << "never negative";
  EXPECT_EQ(Field->Coins.size(), 1u);
  EXPECT_EQ(Field->BallCount(), 0);
}

// Two states other than PLAYING are tried, and in each the hit of 3 is dropped whole.
TEST_F(BallTest, HitsCountOnlyWhilePlaying) {
  Ball* ball = LiveBall(1, 10);
  Play->PauseGame();
  Play->GameStatus = Status::GAMEOVER;
  ball->Bleed(3.f);
  EXPECT_FLOAT_EQ(ball->Hearth, 10.f);
  EXPECT_EQ(Number(ball), "10");
  Play->GameStatus = Status::WAIT;
  ball->Bleed(3.f);
  EXPECT_FLOAT_EQ(ball->Hearth, 10.f);
}

TEST_F(BallTest, SurvivalPointsAreTheDamageTheBallCouldTake) {
  Play->SurvivalMode = true;
  // What is left is measured after the hit: 8 from 10 leaves 2, so the smaller of 8 and 2 scores,
  // while 3 leaves 7 and scores 3. Hits of 10 and 25 leave nothing, so only the split's 2 count.
  const struct {
    float power;
    int points;  // the smaller of the hit and what is left, truncated; a killing hit scores the split's 2
  } cases[] = {{3.f, 3}, {8.f, 2}, {2.5f, 2}, {10.f, 2}, {25.f, 2}};
  for (const auto& c : cases) {
    // The score adds up from hit to hit, so each row starts again from zero.
    Hud->Score = 0;
    Ball* ball = LiveBall(1, 10);
    ball->Bleed(c.power);
    EXPECT_EQ(Hud->Score, c.points) << "hit of " << c.power;
  }
}

TEST_F(BallTest, AHitPulsesTheBall) {
  Ball* ball = LiveBall(2, 30);
  const float size = ball->SizeScale().x;
  ball->Bleed(1.f);
  Frame();
  EXPECT_GT(ball->GetNode()->LocalScale().x, size);
  // Four frames after the hit the scale is exactly the old one again, so repeated hits do not make
  // the ball grow.
  Frames(3);
  EXPECT_FLOAT_EQ(ball->GetNode()->LocalScale().x, size);
  EXPECT_FLOAT_EQ(ball->WorldRadius(), 0.3f * Field->HorzExtent);
}

TEST_F(BallTest, SlidesInFromTheWallThenGoesLive) {
  const float h = Field->HorzExtent;
  Ball* ball = Field->SpawnBall(4, 4, 1);
  const float r = ball->WorldRadius();
  // The ball may enter from either wall, so the side is read here and the checks below handle
  // both.
  const bool left = ball->GetNode()->Position().x < 0.f;
  EXPECT_TRUE(ball->CircleShape->IsTrigger());
  EXPECT_FLOAT_EQ(ball->Body->GravityScale(), 0.f);
  RunFor(0.95f);
  // The slide ends two thirds of the way out, or nearer the middle if the ball would otherwise
  // reach into the wall. The wall limit wins once the radius exceeds a third of the half width.
  const float target = left ? std::max(-2.f * h / 3.f, -h + r) : std::min(2.f * h / 3.f, h - r);
  EXPECT_NEAR(ball->GetNode()->Position().x, target, 0.15f) << "there, and pushed on a little";
  EXPECT_FALSE(ball->CircleShape->IsTrigger());
  EXPECT_FLOAT_EQ(ball->Body->GravityScale(), 0.7f);
  EXPECT_TRUE(ball->OnFrameGame());
  const float vx = ball->Body->Velocity().x;
  EXPECT_TRUE(left ? vx > 0.f : vx < 0.f) << "pushed further in: " << vx;
}

TEST_F(BallTest, EveryBounceReachesTheSameHeight) {
  Ball* ball = LiveBall(0, 99, {0.f, 0.f, 0.f});
  std::vector<float> apexes;
  float lastY = 0.f;
  bool rising = false;
  // Eight seconds of frames at most, so a ball that never bounces ends the loop and fails the
  // count below.
  for (int i = 0; i < 60 * 8 && apexes.size() < 3; ++i) {
    Frame();
    const float y = ball->GetNode()->Position().y;
    // The first falling frame after a rise marks a top, and the height of the frame before it is
    // the one kept.
    if (rising && y < lastY) apexes.push_back(lastY);
    rising = y > lastY;
    lastY = y;
  }
  ASSERT_EQ(apexes.size(), 3u);
  EXPECT_NEAR(apexes[1], apexes[2], 0.05f);
  EXPECT_GT(apexes[1], -3.f);
}

TEST_F(BallTest, AFrozenBallKeepsItsVelocityButStopsSpinning) {
  Ball* ball = LiveBall(1, 50, {0.f, 2.f, 0.f});
  ball->Body->SetVelocity({1.5f, 0.5f});
  RunFor(0.5f);
  EXPECT_NE(ball->GetNode()->LocalEulerAngles().z, 0.f) << "spinning";
  // Read just before the freeze; Resume has to give back this value, with no gravity added for the
  // half second in between.
  const core::Vec2 v = ball->Body->Velocity();
  ball->Pause();
  ball->Pause();  // a second freeze keeps what the first one saved
  EXPECT_TRUE(ball->CircleShape->IsTrigger());
  const core::Vec3 frozenAt = ball->GetNode()->Position();
  RunFor(0.5f);
  EXPECT_EQ(ball->GetNode()->Position(), frozenAt);
  ball->Resume();
  EXPECT_FALSE(ball->CircleShape->IsTrigger());
  EXPECT_FLOAT_EQ(ball->Body->GravityScale(), 0.7f);
  EXPECT_FLOAT_EQ(ball->Body->Velocity().x, v.x);
  EXPECT_FLOAT_EQ(ball->Body->Velocity().y, v.y);
  const float angle = ball->GetNode()->LocalEulerAngles().z;
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(ball->GetNode()->LocalEulerAngles().z, angle) << "no longer spins";
}

TEST_F(BallTest, FadingOutLeavesNoCoinAndNoCount) {
  Ball* ball = LiveBall(0, 3);
  BallsManager::CurrentBall = 0;
  // Fading out is not a kill, so neither this counter nor CurrentBall may move.
  const int shot = Data().NumBallShoot;
  ball->DestroyBall();
  // The fade takes time: after 0.15 s picture and number are equally faint, and after 0.4 s in all
  // the ball is gone.
  RunFor(0.15f);
  EXPECT_LT(ball->Picture->Color.a, 1.f);
  EXPECT_FLOAT_EQ(ball->WorldText->Color.a, ball->Picture->Color.a);
  RunFor(0.25f);
  int balls = 0;
  // Searches the whole scene and not just the field's list, so a ball dropped from the list but
  // still alive would be found. Each match adds 1.
  core::Scene::Instance().ForEachComponent(
      [&](core::Component& c) { balls += dynamic_cast<Ball*>(&c) != nullptr; });
  EXPECT_EQ(balls, 0);
  EXPECT_TRUE(Field->Coins.empty());
  EXPECT_EQ(BallsManager::CurrentBall, 0);
  EXPECT_EQ(Data().NumBallShoot, shot);
}

TEST_F(BallTest, OnTheFieldWhilePartOfItIsInside) {
  Ball* ball = LiveBall(1, 5);
  const float h = Field->HorzExtent;
  const float r = ball->WorldRadius();
  // A ball whose edge only touches the wall line, at h + r, is already outside; 0.01 further in it
  // still counts as inside.
  const struct {
    float x;
    bool inside;
  } cases[] = {
      {0.f, true}, {h + r - 0.01f, true}, {h + r, false}, {-h - r + 0.01f, true}, {-h - r - 0.5f, false}};
  for (const auto& c : cases) {
    ball->GetNode()->SetPosition({c.x, 0.f, 0.f});
    EXPECT_EQ(ball->OnFrameGame(), c.inside) << c.x;
  }
}

}  // namespace
}  // namespace kelvorin::testing
