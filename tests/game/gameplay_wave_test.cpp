// Level waves and ball strength: the wave built for a level, its release timing and limits, the maximum
// hit points, the losing-streak relief and the survival spawner.
#include <algorithm>
#include <numeric>

#include "gameplay_fixture.hpp"

namespace kelvorin::testing {
namespace {

class WaveTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // The cannon stands far below the field, so falling balls never end the run.
    Play->CanonParent->SetPosition({0.f, -50.f, 0.f});
    Frame();
    Play->OnStageOpen();
  }
  /// Builds the wave of record level `index` and runs its first cycle up to the wait.
  void BuildWave(int index) {
    Data().CurrentLevel = index;
    Play->GameStatus = Status::PLAYING;
    Wave->Spawn();
  }
};

TEST_F(WaveTest, WaveLengthAndEntriesByLevel) {
  const struct {
    int level;  // 1-based
    int length;
    float wait;
  } cases[] = {{1, 6, 2.5f},  {2, 7, 3.f},   {3, 8, 3.5f},   {4, 9, 3.5f}, {9, 14, 3.5f},
               {10, 5, 3.5f}, {11, 6, 3.5f}, {19, 14, 3.5f}, {20, 5, 3.5f}};
  for (const auto& c : cases) {
    for (int repeat = 0; repeat < 8; ++repeat) {
      BuildWave(c.level - 1);
      const std::vector<int32_t>& wave = Wave->Wave();
      ASSERT_EQ((int)wave.size(), c.length) << "level " << c.level;
      EXPECT_EQ(Wave->NumberOfBallToSpawn, c.length);
      EXPECT_EQ(Wave->CurrentBallIndex, 0);
      EXPECT_FLOAT_EQ(Wave->waitTime, c.wait);
      for (size_t p = 0; p < wave.size(); ++p) {
        if (p % 2 == 0)
          EXPECT_TRUE(wave[p] == 1 || wave[p] == 3) << "level " << c.level << " position " << p;
        else if (c.level <= 3)
          EXPECT_EQ(wave[p], 7) << "no 15 before level 4";
        else
          EXPECT_TRUE(wave[p] == 7 || wave[p] == 15);
      }
      EXPECT_EQ(BallsManager::TotalBallInLevel, std::accumulate(wave.begin(), wave.end(), 0));
      EXPECT_EQ(BallsManager::CurrentBall, 0);
    }
  }
}

TEST_F(WaveTest, MaximumHitPointsFromLevelAndUpgrades) {
  const struct {
    int level;
    float power;
    int speed;
    int max;
  } cases[] = {
      {1, 1.f, 5, 4},    // truncate(1.2 × 0.5 × 3 × √5) + 0
      {5, 1.f, 5, 17},   // the product is exactly 9, plus 25 / 3
      {3, 1.1f, 5, 9},   // m is still 0.5 at fire power 1.1: truncate(1.8 × √15) + 3
      {3, 1.2f, 5, 10},  // from 1.2 on m exceeds 0.5: truncate(1.2 × 0.5472 × 3 × √15) + 3
      {4, 1.f, 12, 17},  // truncate(1.8 × √48) + 5
  };
  for (const auto& c : cases) {
    Data().FirePower = c.power;
    Data().FireSpeed = c.speed;
    BuildWave(c.level - 1);
    EXPECT_FLOAT_EQ(Wave->T2(), 1.2f);
    EXPECT_EQ(Wave->MaxHearth(), c.max) << "level " << c.level;
  }
}

TEST_F(WaveTest, MultiplierFromLevelSixOn) {
  // Fire power 1 and speed 5: t1 = 40 / level. Level 6: t1 ≥ level and ≥ 2, so 1.55 once more than ten
  // balls of the level exist; until then 1.3.
  BuildWave(5);
  EXPECT_FLOAT_EQ(Wave->T2(), 1.3f);
  BallsManager::CurrentBall = 11;
  RunFor(1.55f);  // the first entry goes out and the next cycle picks its multiplier
  ASSERT_EQ(Wave->CurrentBallIndex, 1);
  EXPECT_FLOAT_EQ(Wave->T2(), 1.55f);

  // Level 7: 1 ≤ t1 < level keeps the multiplier of the cycle before.
  BuildWave(6);
  EXPECT_FLOAT_EQ(Wave->T2(), 1.3f);
  BallsManager::CurrentBall = 11;
  RunFor(1.55f);
  ASSERT_EQ(Wave->CurrentBallIndex, 1);
  EXPECT_FLOAT_EQ(Wave->T2(), 1.3f);
}

TEST_F(WaveTest, LevelOneReleasesAfterOneAndAHalfSecondsWithWeakBalls) {
  StartRun(0);
  RunFor(1.45f);
  EXPECT_EQ(Field->BallCount(), 0);
  RunFor(0.1f);
  ASSERT_EQ(Field->BallCount(), 1);
  EXPECT_EQ(BallsManager::CurrentBall, 1);
  // The rest come 2.5 s apart; every size-2 ball carries exactly 1 hit point, the small ones 1 to 3.
  RunFor(2.5f * 5.f + 0.1f);
  EXPECT_EQ(Wave->CurrentBallIndex, 6);
  for (const auto& handle : Field->Balls) {
    const Ball* ball = handle.Get();
    ASSERT_NE(ball, nullptr);
    if (ball->Size == 2)
      EXPECT_EQ(ball->OrigilHearth, 1);
    else
      EXPECT_TRUE(ball->OrigilHearth >= 1 && ball->OrigilHearth <= 3) << ball->OrigilHearth;
  }
}

TEST_F(WaveTest, AFullFieldOrAPauseHoldsTheNextEntry) {
  StartRun(3);
  for (int i = 0; i < 8; ++i) LiveBall(0, 5, {-2.f + 0.5f * (float)i, 0.f, 0.f});
  RunFor(1.6f);
  EXPECT_EQ(Wave->CurrentBallIndex, 0) << "eight balls on the field";
  core::Destroy(Field->Balls.back()->GetNode());
  Field->Balls.pop_back();
  RunFor(3.6f);
  EXPECT_EQ(Wave->CurrentBallIndex, 1);

  // Not PLAYING: the cycle retries after its wait.
  Play->GameStatus = Status::GAMEOVER;
  RunFor(8.f);
  EXPECT_EQ(Wave->CurrentBallIndex, 1);
  Play->GameStatus = Status::PLAYING;
  Field->Balls.clear();
  RunFor(3.6f);
  EXPECT_EQ(Wave->CurrentBallIndex, 2);
}

TEST_F(WaveTest, LosingStreakLowersTheMaximumInLevelRunsOnly) {
  // With the minimum one below the lowered maximum every draw is that minimum; unlowered it varies.
  const struct {
    int losses;
    int lowered;  // maximum after the relief, from 100
  } cases[] = {{10, 90}, {14, 90}, {15, 80}, {20, 70}, {25, 50}, {60, 50}};
  Play->GameStatus = Status::PLAYING;
  for (const auto& c : cases) {
    Data().NumLose = c.losses;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Field->SpawnBall(c.lowered - 1, 100, 0)->OrigilHearth, c.lowered - 1);
  }
  auto varies = [this] {
    bool above = false;
    for (int i = 0; i < 12; ++i) above |= Field->SpawnBall(49, 100, 0)->OrigilHearth > 49;
    return above;
  };
  Data().NumLose = 9;
  EXPECT_TRUE(varies());
  Data().NumLose = 30;
  Play->SurvivalMode = true;
  EXPECT_TRUE(varies()) << "survival balls are never lowered";
}

TEST_F(WaveTest, ReleasedBallsEnterFromASideAndCount) {
  Play->GameStatus = Status::PLAYING;
  const float h = Field->HorzExtent;
  const float v = Field->VertExtent;
  for (int i = 0; i < 10; ++i) {
    Ball* ball = Field->SpawnBall(3, 3, i % 4);
    const core::Vec3 p = ball->GetNode()->Position();
    const float r = ball->WorldRadius();
    EXPECT_TRUE(std::fabs(std::fabs(p.x) - (h + r)) < 1e-4f) << "just outside a wall: " << p.x;
    EXPECT_GE(p.y, v * 0.5f - 0.5f - 1e-4f);
    EXPECT_LE(p.y, v * 0.8f - 0.5f + 1e-4f);
    EXPECT_FALSE(ball->OnFrameGame()) << "it cannot be hit before it slides in";
  }
  EXPECT_EQ(BallsManager::CurrentBall, 10);
  // Made while the run is not PLAYING, a ball starts frozen.
  Play->GameStatus = Status::GAMEOVER;
  EXPECT_TRUE(Field->SpawnBall(3, 3, 0)->IsPaused());
}

TEST_F(WaveTest, SurvivalReleasesEveryTwoAndAHalfSecondsUpToNineBalls) {
  Play->SurvivalMode = true;
  StartRun(0);
  EXPECT_EQ(Field->BallCount(), 1);
  EXPECT_FLOAT_EQ(Survival->Number, 1.5f);
  for (int i = 0; i < 7; ++i) LiveBall(0, 50, {-2.f + 0.5f * (float)i, 0.f, 0.f});
  RunFor(2.55f);
  EXPECT_EQ(Field->BallCount(), 9) << "a ninth ball is still released";
  RunFor(2.5f);
  EXPECT_EQ(Field->BallCount(), 9);
  RunFor(5.f);
  EXPECT_FLOAT_EQ(Survival->Number, 1.9f) << "p = 5 adds 0.4 every 10 s";
}

TEST_F(WaveTest, SurvivalGrowthSlowsWithStrongerUpgrades) {
  const struct {
    float power;
    int speed;
    float added;
  } cases[] = {{1.f, 10, 0.4f}, {1.f, 11, 0.3f}, {2.f, 40, 0.3f}, {3.f, 50, 0.2f}, {2.f, 101, 0.1f}};
  for (const auto& c : cases) {
    Data().FirePower = c.power;
    Data().FireSpeed = c.speed;
    Survival->Spawn();
    RunFor(10.02f);
    EXPECT_FLOAT_EQ(Survival->Number, 1.5f + c.added) << c.power << " × " << c.speed;
  }
}

}  // namespace
}  // namespace kelvorin::testing
