/*
 * Runs bosses through simulated frames and checks their health, coin showers, thrown balls, bombs,
 * eye glow and death. Most tests build a boss with a known health, hit it directly through Bleed
 * or let time run, and then read the outcome from the shared Field, Play, HUD and Data() objects.
 * Order matters: record values such as the level or the losses are set before the boss or ball
 * that depends on them is made. Bounds are used where a result is drawn at random, exact values
 * elsewhere.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "combat_fixture.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/skeleton_data.hpp"

namespace kelvorin::combat::testing {
namespace {

using platform::time::Time;

// Adds a cannon to every test, since bosses here are shot by it, sink towards it and drop bombs
// that take its scale.
class BossTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    MakeCanon();
  }

  /// A skeleton with the eye slot and the three boss animations (fire 0.5 s, die 1 s).
  static std::shared_ptr<const platform::anim::SkeletonData> BossRig() {
    auto data = std::make_shared<platform::anim::SkeletonData>();
    data->AddBone("root", "");
    // The last two numbers are the bone's scale, which the eye glow test expects to find again on
    // the glow as (1.5, 2, 1).
    data->AddBone("eye", "root", 0.5f, 0.8f, 0.f, 1.5f, 2.f);
    data->AddSlot("m2_eye", "eye", "");
    // Both keys hold the same angle, so the root never turns; the last key only gives the
    // animation its length.
    data->AddAnimation("idle").BoneKeys("root").Rotate = {{0.f, 0.f}, {1.f, 0.f}};
    data->AddAnimation("fire").BoneKeys("root").Rotate = {{0.f, 0.f}, {0.5f, 0.f}};
    data->AddAnimation("die").BoneKeys("root").Rotate = {{0.f, 0.f}, {1.f, 0.f}};
    data->Finalize();
    return data;
  }

  /// A moving boss with the rig, an eye glow and bombs from the fixture's template.
  combat::Boss1* MakeBoss1(Vec3 position, float hearth) {
    combat::Boss1* boss = nullptr;
    Node* node = core::CreateNode("Boss", Field->GetNode());
    node->SetPosition(position);
    {
      core::Scene::BuildScope scope;
      auto* body = node->AddComponent<physics::Rigidbody2D>();
      // Without gravity, only the boss's own push moves the body.
      body->SetGravityScale(0.f);
      auto* rig = node->AddComponent<platform::anim::SkeletonAnimation>(BossRig());
      Node* glow = core::CreateNode("EyeGlow", node);
      auto* glowPicture = glow->AddComponent<platform::render::SpriteRenderer>();
      // The glow starts transparent, so any alpha seen later comes from a flash.
      glowPicture->Color.a = 0.f;
      Node* emitter = core::CreateNode("BombEmitter", node);
      emitter->SetLocalPosition({0.f, -1.f, 0.f});
      boss = node->AddComponent<combat::Boss1>();
      boss->Body = body;
      boss->BodyAnimation = rig;
      boss->EyeGlow = glowPicture;
      boss->BombEmitter = emitter;
      boss->BoomBossTemplate = kBombTemplate;
      boss->BallPosition = node;
    }
    Field->Boss = boss;
    boss->SetOrigilHearth(hearth);
    return boss;
  }
};

// One level with its upgrades and the health they should give. The integer health is the float one
// truncated: at level 10, (√50 + 100) × 14 is about 1498.99, kept as 1498.
struct HealthCase {
  int level;  // the level number shown (index + 1)
  int fireSpeed;
  float firePower;
  int32_t origil;
  float hearth;
};

TEST_F(BossTest, TheFieldSetsTheBossHealthFromTheLevelAndTheUpgrades) {
  for (int k = 0; k < 2; ++k) {
    std::string path = "Test/Combat/Boss" + std::to_string(k);
    core::Templates::Register(path, [](Node* parent) {
      Node* node = core::CreateNode("Boss", parent);
      node->SetPosition({0.f, 2.f, 0.f});
      node->AddComponent<combat::Boss2>();
      return node;
    });
    Play->BossPrefabs.emplace_back(path);
  }
  const HealthCase cases[] = {
      {5, 5, 1.f, 240, 240.f},
      {10, 5, 1.f, 1498, (std::sqrt(50.f) + 100.f) * 14.f},
      {15, 20, 4.f, (int32_t)((std::sqrt(300.f) * 2.f + 225.f) * 14.f),
       (std::sqrt(300.f) * 2.f + 225.f) * 14.f},
  };
  for (const HealthCase& c : cases) {
    SCOPED_TRACE(c.level);
    Data().CurrentLevel = c.level - 1;
    Data().FireSpeed = c.fireSpeed;
    Data().FirePower = c.firePower;
    // The health is worked out from the record here, so the level and upgrades have to be in place
    // first.
    Field->CreateBoss();
    combat::Boss* boss = Field->Boss.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->OrigilHearth, c.origil);
    EXPECT_FLOAT_EQ(boss->Hearth, c.hearth);
    EXPECT_EQ(HUD->Score, 0);  // nothing taken yet
    core::Destroy(boss->GetNode());
    Frame();
  }
}

TEST_F(BossTest, CoinsShowerOnceBelowHalfHealthAndAgainAtDeath) {
  combat::Boss* boss = MakeBoss({0.f, 2.f, 0.f}, 240.f);
  boss->Bleed(119.f);  // 121 left: not below the integer half, 120
  EXPECT_EQ(LiveCoins(), 0);
  // The exact share is 49.58, so the score is truncated; rounding would show 50.
  EXPECT_EQ(HUD->Score, 49);  // (1 − 121/240) × 100 taken
  // Leaves 119.5, the first value below 120, which sets off the shower.
  boss->Bleed(1.5f);
  int shower = LiveCoins();
  EXPECT_GE(shower, 10);
  EXPECT_LE(shower, 14);
  EXPECT_TRUE(boss->CoinShowerDone());
  // Still below half at 69.5, but the shower has already been spent.
  boss->Bleed(50.f);
  EXPECT_EQ(LiveCoins(), shower);
  for (const auto& coin : Field->Coins) {
    Vec3 p = coin->GetNode()->Position();
    EXPECT_LE(std::fabs(p.x - 0.f), 0.5f);
    EXPECT_LE(std::fabs(p.y - 2.f), 0.5f);
  }

  boss->Bleed(1000.f);
  int death = LiveCoins() - shower;
  EXPECT_GE(death, 20);
  EXPECT_LE(death, 24);
}

TEST_F(BossTest, AKillingHitAboveHalfHealthShowersBothTimes) {
  combat::Boss* boss = MakeBoss({0.f, 2.f, 0.f}, 240.f);
  boss->Bleed(500.f);
  // One hit crosses both thresholds, so the ranges add up: 10 + 20 at least, 14 + 24 at most.
  EXPECT_GE(LiveCoins(), 30);
  EXPECT_LE(LiveCoins(), 38);
  EXPECT_EQ(boss->Hearth, 0.f);
  EXPECT_EQ(HUD->Score, 100);  // the overkill reports more than 100 %, the bar shows 100
}

TEST_F(BossTest, DeathEndsTheLevelOnceEvenUnderAFullVolley) {
  Data().FireSpeed = 100;  // volleys of 2 and 3 bullets
  Play->BossFighting = true;
  combat::Canon* canon = Play->Canon.Get();
  canon->Reset();
  // With a health of 1 the boss falls early, while bullets of the same and later volleys are still
  // on their way to it.
  combat::Boss* boss = MakeBoss({0.f, 1.f, 0.f}, 1.f);
  MakeBall({-1.5f, 3.f, 0.f}, 50);
  const int kills = Data().NumBossKill;
  Frame();
  // The wait below gives up at 2 s, so a boss that never dies fails the checks instead of hanging
  // the test.
  Press(0.f);
  while (!boss->Dying() && Time::time() < 2.f) Frame();
  RunFor(0.5f);  // more volleys reach the dying boss
  EXPECT_EQ(boss->Hearth, 0.f);
  EXPECT_TRUE(boss->Dying());
  EXPECT_EQ(Play->GameStatus, Status::WAIT);
  EXPECT_EQ(Data().NumBossKill, kills + 1);
  EXPECT_EQ(Field->BallCount(), 0);  // the fight's balls go with it
  boss->Bleed(5.f);                  // no hit counts after the level is won
  EXPECT_EQ(Data().NumBossKill, kills + 1);

  // The handle turns false once the boss is destroyed, which a raw pointer could not show.
  core::Handle<combat::Boss> handle = boss;
  RunFor(2.9f);
  ASSERT_TRUE(handle);
  // It has sunk to just above the cannon.
  EXPECT_NEAR(boss->GetNode()->Position().y, canon->GetNode()->Position().y + 1.5f, 1e-3f);
  RunFor(0.4f);  // 3.7 s after the killing hit
  EXPECT_FALSE(handle);
  EXPECT_EQ(Data().NumBossKill, kills + 1);
}

TEST_F(BossTest, ADamageNumberIsDueForEveryHundredthOfTheHealth) {
  combat::Boss* boss = MakeBoss({0.f, 2.f, 0.f}, 240.f);
  // A hundredth of 240 is 2.4, so the two hits, 2 in all, are still being gathered.
  boss->Bleed(1.f);
  boss->Bleed(1.f);
  EXPECT_FLOAT_EQ(boss->DamageHurt(), 2.f);
  boss->Bleed(0.5f);  // 2.5 ≥ 2.4: shown and gathered anew
  EXPECT_FLOAT_EQ(boss->DamageHurt(), 0.f);

  // After the game is over a hit takes nothing: the health stays at 237.5.
  Play->GameStatus = Status::GAMEOVER;
  boss->Bleed(10.f);
  EXPECT_FLOAT_EQ(boss->Hearth, 240.f - 2.5f);
}

TEST_F(BossTest, ThrownBallsTakeTheLevelsHitPointsAndStopAtSevenBalls) {
  Data().CurrentLevel = 4;  // a new record's first boss: hit points 5 to 18
  combat::Boss* boss = MakeBoss({0.f, 2.f, 0.f}, 240.f);
  int lowest = 1000, highest = 0;
  // There are 14 values from 5 to 18, so 300 draws make it all but certain that both ends turn up.
  for (int i = 0; i < 300; ++i) {
    boss->SpawnBall();
    ASSERT_EQ(Field->BallCount(), 1);
    gameplay::Ball* ball = Field->Balls.back().Get();
    lowest = std::min(lowest, ball->OrigilHearth);
    highest = std::max(highest, ball->OrigilHearth);
    EXPECT_GE(ball->Size, 0);
    EXPECT_LE(ball->Size, 2);
    // Each ball is removed at once and its list entry cleared, or the cap of seven would stop the
    // draws after a few rounds.
    core::Scene::Instance().DestroyImmediate(ball->GetNode());
    Field->Balls.clear();
  }
  EXPECT_EQ(lowest, 5);
  EXPECT_EQ(highest, 18);

  // After 25 losses in a row the ceiling is halved and truncated to 9, which a real draw reaches only
  // exactly: 8 at most.
  Data().NumLose = 25;
  highest = 0;
  for (int i = 0; i < 100; ++i) {
    boss->SpawnBall();
    highest = std::max(highest, Field->Balls.back()->OrigilHearth);
    core::Scene::Instance().DestroyImmediate(Field->Balls.back()->GetNode());
    Field->Balls.clear();
  }
  EXPECT_EQ(highest, 8);

  for (int i = 0; i < 7; ++i) boss->SpawnBall();
  EXPECT_EQ(Field->BallCount(), 7);
  // The eighth call is made at the cap and must add nothing.
  boss->SpawnBall();
  EXPECT_EQ(Field->BallCount(), 7);
}

TEST_F(BossTest, TimersRunOnlyWhilePlaying) {
  combat::Boss* boss = MakeBoss<combat::Boss>({0.f, 2.f, 0.f}, 240.f);
  boss->TimeSpawnBall = 1.f;
  Play->GameStatus = Status::GAMEOVER;
  // Twice the timer's length: a countdown that ran on after the game is over would have thrown a
  // ball by now.
  RunFor(2.f);
  EXPECT_EQ(Field->BallCount(), 0);
  Play->GameStatus = Status::PLAYING;
  RunFor(1.05f);
  EXPECT_EQ(Field->BallCount(), 1);
}

TEST_F(BossTest, TheMovingBossFiresBombsThatFallAndExplodeOnTheGround) {
  Node* ground = core::CreateNode("Ground");
  ground->Tag = "ground";
  ground->SetPosition({0.f, -3.f, 0.f});
  // The box is centred on y −3 and 0.5 high, so bombs land at −2.75.
  ground->AddComponent<physics::BoxCollider2D>()->SetSize({60.f, 0.5f});

  combat::Boss1* boss = MakeBoss1({0.f, 2.f, 0.f}, 240.f);
  boss->TimeFire = 0.5f;
  // Puts ball throwing far beyond the test's length, so that only bombs are in play.
  boss->TimeSpawnBall = 100.f;
  const float scale = Play->Canon->CanonScale();
  Frame();
  boss->StartMove();
  RunFor(1.25f);  // fired at 0.5 s, the bomb out 0.3–0.7 s later
  ASSERT_GE(Field->BombBosss.size(), 1u);
  EXPECT_GT(boss->Body->Velocity().x, 0.f);  // pushed sideways once
  combat::BombBoss* bomb = Field->BombBosss.front().Get();
  ASSERT_NE(bomb, nullptr);
  RunFor(0.35f);
  EXPECT_FLOAT_EQ(bomb->GetNode()->LocalScale().x, scale);
  // The emitter hangs 1 below the boss, at y 1, so the bomb has dropped by more than half a unit.
  EXPECT_LT(bomb->GetNode()->Position().y, 0.5f);  // falling

  Play->GameStatus = Status::GAMEOVER;  // no more fires; the bombs out keep falling
  core::Handle<combat::BombBoss> first = bomb;
  RunFor(2.5f);
  EXPECT_TRUE(first);                            // pooled, not destroyed
  EXPECT_FALSE(first->GetNode()->ActiveSelf());  // exploded and faded
  EXPECT_TRUE(Field->BombBosss.empty());
  // The fade has been undone, so the pooled bomb is visible when it is used again.
  EXPECT_EQ(first->Picture->Color, core::Color::White());
  EXPECT_EQ(Camera->GetNode()->Position(), Vec3(0.f, 0.f, -10.f));  // the shake is over
}

TEST_F(BossTest, TheEyeGlowFollowsTheEyeAndFlashesOnAHit) {
  combat::Boss1* boss = MakeBoss1({1.f, 2.f, 0.f}, 240.f);
  // Neither a shot nor a ball comes due while the glow is watched.
  boss->TimeFire = 100.f;
  boss->TimeSpawnBall = 100.f;
  Frames(2);
  Node* glow = boss->EyeGlow->GetNode();
  platform::anim::Bone* eye = boss->BodyAnimation->FindBone("eye");
  EXPECT_FLOAT_EQ(glow->Position().x, eye->WorldX());
  EXPECT_FLOAT_EQ(glow->Position().y, eye->WorldY());
  EXPECT_EQ(glow->LocalScale(), Vec3(1.5f, 2.f, 1.f));

  // Up to full over 0.1 s, then back to transparent over 0.1 s.
  boss->Bleed(1.f);
  float peak = 0.f;
  // The frames must outlast both fades, 0.2 s together, or the last alpha would not be back at 0.
  for (int i = 0; i < 18; ++i) {
    Frame();
    peak = std::max(peak, boss->EyeGlow->Color.a);
  }
  // The alpha is sampled once a frame, so the rise has to land on exactly 1 in one of them.
  EXPECT_EQ(peak, 1.f);
  EXPECT_EQ(boss->EyeGlow->Color.a, 0.f);
}

}  // namespace
}  // namespace kelvorin::combat::testing
