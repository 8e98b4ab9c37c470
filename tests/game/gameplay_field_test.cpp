// The play field: splitting, coin drops and collection, the level-clear test, boss health and the end of a
// boss fight, fitting the walls.
#include "combat/boss.hpp"
#include "gameplay_fixture.hpp"
#include "platform/math/mathf.hpp"
#include "platform/ui/screen.hpp"

namespace kelvorin::testing {
namespace {

// Opens the stage and sets it to play, with the cannon moved far below so that it collects no
// coins by itself.
class FieldTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Play->CanonParent->SetPosition({0.f, -50.f, 0.f});
    Frame();
    Play->OnStageOpen();
    Play->GameStatus = Status::PLAYING;
  }
  /// The children made by the last split: the two newest balls.
  std::pair<Ball*, Ball*> LastTwo() const {
    // Relies on a split adding the left child and then the right one at the end of the list. The
    // list needs at least two entries, or the index wraps around.
    const auto& balls = Field->Balls;
    return {balls[balls.size() - 2].Get(), balls[balls.size() - 1].Get()};
  }
};

TEST_F(FieldTest, FitsTheWallsToTheScreen) {
  EXPECT_FLOAT_EQ(Field->VertExtent, 5.f);
  // With a half height of 5 and a 720 × 1280 screen, the half width is 2.8125.
  EXPECT_FLOAT_EQ(Field->HorzExtent, 5.f * 720.f / 1280.f);
  EXPECT_FLOAT_EQ(Field->Ground->Size().x, 2.f * Field->HorzExtent);
  EXPECT_FLOAT_EQ(Field->LeftFrame->Size().y, 10.f);
  // A side wall's centre lies half its thickness beyond the screen edge, so its inner face is on
  // the edge.
  const float half = Field->LeftFrame->Size().x / 2.f;
  EXPECT_FLOAT_EQ(Field->LeftFrame->GetNode()->Position().x, -Field->HorzExtent - half);
  EXPECT_FLOAT_EQ(Field->RightFrame->GetNode()->Position().x, Field->HorzExtent + half);
  EXPECT_FLOAT_EQ(Field->Ground->GetNode()->Position().y, -4.6f) << "the ground keeps its height";
}

TEST_F(FieldTest, ChildrenGetHalfTheStartingHitPointsRoundedHalfToEven) {
  // Halves go to the even neighbour: 5 gives 2.5 and then 2, 7 gives 3.5 and then 4. For 1, the
  // half rounds to 0 and is lifted to 1.
  const struct {
    int origil, child;
  } cases[] = {{5, 2}, {7, 4}, {3, 2}, {1, 1}, {2, 1}, {9, 4}, {11, 6}, {100, 50}};
  for (const auto& c : cases) {
    Ball* ball = LiveBall(1, c.origil);
    // Reaching zero through SetHearth splits the ball at once, just as a hit does, so the children
    // can be read without a frame.
    ball->SetHearth(0.f);
    auto [left, right] = LastTwo();
    ASSERT_NE(left, ball);
    EXPECT_EQ(left->Size, 0);
    EXPECT_EQ(left->OrigilHearth, c.child) << "from " << c.origil;
    EXPECT_EQ(right->OrigilHearth, c.child);
    EXPECT_FLOAT_EQ(left->Hearth, (float)c.child);
  }
}

TEST_F(FieldTest, SplitCountsTwoBallsAndKeepsChildrenInsideTheWalls) {
  const float h = Field->HorzExtent;
  // Both walls and the middle. At a wall, a child left at the split point would reach through it,
  // so its centre must be held one radius inside.
  for (float x : {-h, h, 0.f}) {
    BallsManager::CurrentBall = 0;
    Ball* ball = LiveBall(3, 20, {x, 1.f, 0.f});
    // The hit is larger than the 20 hit points; the surplus is lost and does not reach the
    // children.
    ball->Bleed(25.f);
    EXPECT_EQ(BallsManager::CurrentBall, 2);
    auto [left, right] = LastTwo();
    for (Ball* child : {left, right}) {
      const float r = child->WorldRadius();
      const float cx = child->GetNode()->Position().x;
      EXPECT_GE(cx, -h + r - 1e-5f) << "split at " << x;
      EXPECT_LE(cx, h - r + 1e-5f) << "split at " << x;
      EXPECT_FLOAT_EQ(child->GetNode()->Position().y, 1.f);
      EXPECT_FALSE(child->CircleShape->IsTrigger()) << "children are live at once";
    }
    EXPECT_FLOAT_EQ(left->WorldRadius(), 0.3f * h);
  }
  // The pushes: left child to the left and up, right child to the right and up.
  Ball* ball = LiveBall(2, 8, {0.f, 0.f, 0.f});
  ball->Bleed(8.f);
  auto [left, right] = LastTwo();
  Frame();
  EXPECT_LT(left->Body->Velocity().x, 0.f);
  EXPECT_GT(right->Body->Velocity().x, 0.f);
  EXPECT_GT(left->Body->Velocity().y, 0.f);
}

// The second and third blows find a ball that is already taken apart. The list grows by one in
// all, two children in and the parent out, and the shot count also rises once.
TEST_F(FieldTest, ABallTakenApartTwiceInOneFrameSplitsOnce) {
  Ball* ball = LiveBall(1, 4);
  const size_t before = Field->Balls.size();
  const int shot = Data().NumBallShoot;
  ball->Bleed(4.f);
  ball->Bleed(4.f);
  ball->SetHearth(0.f);
  EXPECT_EQ(Field->Balls.size(), before + 1) << "two children replace the ball, once";
  EXPECT_EQ(Data().NumBallShoot, shot + 1);

  // The same rule for the smallest size, where a second blow must not drop a second coin.
  Ball* small = LiveBall(0, 1);
  small->Bleed(1.f);
  small->Bleed(1.f);
  EXPECT_EQ(Field->Coins.size(), 1u);
}

TEST_F(FieldTest, SmallestBallDropsACoinTheCannonCollects) {
  Data().FirePower = 3.f;
  Data().FireSpeed = 20;
  Ball* ball = LiveBall(0, 2, {0.5f, 1.f, 0.f});
  ball->Bleed(2.f);
  ASSERT_EQ(Field->Coins.size(), 1u);
  gameplay::Coin* coin = Field->Coins[0].Get();
  EXPECT_EQ(coin->CoinValue(), Data().CoinDrop());
  EXPECT_EQ(coin->CoinValue(), 4) << "(3 + 2 + 0.6) × 0.75 truncated";
  // The coin's world radius is its local radius times the scale inherited from its parents, here
  // 2.8125 / 18 = 0.15625.
  EXPECT_FLOAT_EQ(coin->GetNode()->LossyScale().x * coin->CircleShape->Radius(), Field->HorzExtent / 18.f);
  EXPECT_FLOAT_EQ(coin->GetNode()->Position().x, 0.5f);

  // The cannon walks into it: the run's coins grow, the saved coins do not.
  const int saved = Data().Coin;
  Frames(2);
  // A plain node tagged "canon" plays the cannon's part. The coin recognises it by the tag and the
  // overlap alone.
  core::Node* collector = core::CreateNode("Collector");
  collector->Tag = "canon";
  collector->SetPosition(coin->GetNode()->Position());
  auto* reach = collector->AddComponent<physics::BoxCollider2D>();
  reach->SetSize({2.f, 2.f});
  reach->SetIsTrigger(true);
  Frames(3);
  EXPECT_EQ(Play->CurrentCoin, 4);
  EXPECT_EQ(Data().Coin, saved);
  EXPECT_TRUE(Field->Coins.empty());
}

TEST_F(FieldTest, LevelClearsOnlyWhenTheWholeWaveIsOutAndTheFieldEmpty) {
  Data().CurrentLevel = 0;
  Wave->SetLevelStats();
  // One entry short of the whole wave, so an empty field does not end the level yet.
  Wave->CurrentBallIndex = Wave->NumberOfBallToSpawn - 1;
  Ball* ball = LiveBall(0, 1);
  ball->Bleed(1.f);
  EXPECT_EQ(Play->GameStatus, Status::PLAYING) << "an entry is still to come";

  // Now every entry is out, and the level ends with the second of the two balls, not the first.
  Wave->CurrentBallIndex = Wave->NumberOfBallToSpawn;
  Ball* a = LiveBall(0, 1);
  Ball* b = LiveBall(0, 1);
  a->Bleed(1.f);
  EXPECT_EQ(Play->GameStatus, Status::PLAYING) << "a ball is left";
  b->Bleed(1.f);
  EXPECT_EQ(Play->GameStatus, Status::WAIT);
}

TEST_F(FieldTest, ProgressAndScoreAfterEachBall) {
  Wave->NumberOfBallToSpawn = 10;  // entries still to come: no clear here
  Hud->SetMaxBall(7);
  // Counts as progress already made: with the ball shot next it becomes 4 of 7, or 57 after
  // truncation.
  BallsManager::CurrentBall = 3;
  LiveBall(0, 1)->Bleed(1.f);
  EXPECT_EQ(Hud->Score, 57) << "(3 × 100 + 100) / 7";

  // A boss fight shows the boss's health instead; survival counts 2 per ball and never clears.
  Play->BossFighting = true;
  // The score stays at 57 because ball progress is not written during a boss fight.
  LiveBall(0, 1)->Bleed(1.f);
  EXPECT_EQ(Hud->Score, 57);
  Play->BossFighting = false;
  Play->SurvivalMode = true;
  Hud->Score = 0;
  // The wave is out and the field will be empty, which would clear a normal level, so the last
  // check shows that survival does not.
  Wave->CurrentBallIndex = Wave->NumberOfBallToSpawn;
  LiveBall(0, 1)->Bleed(1.f);
  EXPECT_EQ(Hud->Score, 2);
  EXPECT_EQ(Play->GameStatus, Status::PLAYING);
}

TEST_F(FieldTest, ABallLeavingTheWorldIsTakenApartLikeAShotOne) {
  BallsManager::CurrentBall = 0;
  // The ball starts below the edge of the world and is caught in the first frame. Its two children
  // appear at the same height with size 0, so they leave a coin each when they escape in turn.
  Ball* ball = LiveBall(1, 6, {0.f, -31.f, 0.f});
  (void)ball;
  Frame();
  EXPECT_EQ(BallsManager::CurrentBall, 2);
  EXPECT_EQ(Field->BallCount(), 2);
  Frames(2);
  EXPECT_EQ(Field->BallCount(), 0) << "its children escape the same way";
  EXPECT_EQ(Field->Coins.size(), 2u);
}

TEST_F(FieldTest, BossBallsComeOutTintedAndFlyLeft) {
  Ball* ball = Field->SpawnBallBoss(12, 2, {1.f, 2.f, 0.f});
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(BallsManager::CurrentBall, 1);
  EXPECT_EQ(ball->OrigilHearth, 12);
  EXPECT_FLOAT_EQ(ball->GetNode()->LocalScale().x, 0.f) << "grows from nothing";
  // After 0.4 s the growth is complete, and the scale must match the size's own scale exactly.
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(ball->GetNode()->LocalScale().x, ball->SizeScale().x);
  EXPECT_LT(ball->Body->Velocity().x, 0.f);
}

// Adds two plain boss templates to the field tests, resting at y 2, so that boss creation can be
// checked without real boss content.
class BossFieldTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The builder runs long after this loop, so it captures k by value; each template keeps its
    // own number.
    for (int k = 0; k < 2; ++k)
      core::Templates::Register("Test/Boss" + std::to_string(k), [k](core::Node* parent) {
        core::Node* node = core::CreateNode("Boss" + std::to_string(k), parent);
        node->SetPosition({0.f, 2.f, 0.f});
        node->AddComponent<combat::Boss>();
        return node;
      });
    Play->BossPrefabs = {"Test/Boss0", "Test/Boss1"};
  }
};

TEST_F(BossFieldTest, BossHealthAndTimersByLevel) {
  // The rows fit (√(level × power × speed) + level²) × factor, cut to a whole number. Level 15
  // gives √1200 + 225 = 259.64, times 14 is 3634.97, so 3634. The factor is 8 at level 5 and 14
  // from level 10 on, and the two bosses take turns.
  const struct {
    int level;
    float power;
    int speed;
    int origil;
    float fire, ball;
    const char* name;
  } cases[] = {
      {5, 1.f, 5, 240, 2.f, 5.f, "Boss0"},       // (√25 + 25) × 8
      {10, 1.f, 5, 1498, 1.5f, 4.f, "Boss1"},    // (√50 + 100) × 14 is just under 1499
      {15, 4.f, 20, 3634, 1.5f, 3.5f, "Boss0"},  // (√300 × 2 + 225) × 14
      {20, 1.f, 5, 5740, 1.5f, 3.5f, "Boss1"},
  };
  for (const auto& c : cases) {
    // The stored level counts from zero, so level 5 is stored as 4.
    Data().CurrentLevel = c.level - 1;
    Data().FirePower = c.power;
    Data().FireSpeed = c.speed;
    Field->CreateBoss();
    combat::Boss* boss = Field->Boss.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetNode()->Name, c.name);
    EXPECT_EQ(boss->OrigilHearth, c.origil) << "level " << c.level;
    EXPECT_FLOAT_EQ(boss->TimeFire, c.fire);
    EXPECT_FLOAT_EQ(boss->TimeSpawnBall, c.ball);
    EXPECT_EQ(boss->GetNode()->Parent(), Field->GetNode());
    EXPECT_FLOAT_EQ(boss->GetNode()->Position().y, 5.f) << "drops from 3 units above";
    RunFor(1.1f);
    EXPECT_FLOAT_EQ(boss->GetNode()->Position().y, 2.f);
    // The boss has to be gone before the next row creates its own. The check waits one frame, so a
    // removal finished during that frame counts.
    Field->ReSet();
    Frame();
    EXPECT_FALSE(Field->Boss);
  }
  // Level 10 keeps the unrounded value as its health.
  Data().CurrentLevel = 9;
  Data().FirePower = 1.f;
  Data().FireSpeed = 5;
  Field->CreateBoss();
  // OrigilHearth is a whole number, 1498 here, while the float Hearth starts at about 1498.995.
  EXPECT_FLOAT_EQ(Field->Boss->Hearth, (platform::core::Mathf::Sqrt(50.f) + 100.f) * 14.f);
}

TEST_F(BossFieldTest, EndingTheFightClearsBallsWithoutCoinsAndWins) {
  Play->BossFighting = true;
  // Shot down, the first ball would drop a coin and the second would split. Ending the fight must
  // remove both without either.
  LiveBall(0, 3);
  LiveBall(2, 9);
  // Read before the end of the fight, so the check asks for exactly one more kill whatever the
  // record held.
  const int kills = Data().NumBossKill;
  Field->EndBoss();
  EXPECT_TRUE(Field->Balls.empty());
  EXPECT_TRUE(Field->Coins.empty());
  EXPECT_EQ(Data().NumBossKill, kills + 1);
  EXPECT_EQ(Play->GameStatus, Status::WAIT);
}

}  // namespace
}  // namespace kelvorin::testing
