#include <algorithm>
#include <memory>

#include "combat_fixture.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/skeleton_data.hpp"
#include "platform/app/state_providers.hpp"

namespace kelvorin::combat::testing {
namespace {

using platform::time::Time;

struct Volley {
  float time;
  int bullets;
  float oddSpeed;
};

class CanonTest : public CombatTest {
 protected:
  /// Holds fire for `seconds` and writes down every volley: the fixed step it fired in, its bullets and the
  /// fraction carried after it; `steps` gets every fixed-step time seen.
  std::vector<Volley> HoldFire(combat::Canon* canon, float seconds, std::vector<float>& steps) {
    std::vector<Volley> volleys;
    float lastStep = Time::fixedTime();
    float lastSpawn = canon->TimeSpawn();
    float end = Time::time() + seconds;
    while (Time::time() < end) {
      int before = ActiveBullets();
      Frame();
      if (Time::fixedTime() != lastStep) {
        lastStep = Time::fixedTime();
        steps.push_back(lastStep);
      }
      if (canon->TimeSpawn() != lastSpawn) {
        lastSpawn = canon->TimeSpawn();
        volleys.push_back({lastStep, ActiveBullets() - before, canon->OddSpeed()});
      }
    }
    return volleys;
  }
};

struct VolleyCase {
  int fireSpeed;
  std::vector<int> pattern;  // bullets per volley, repeating
};

class CanonVolleyTest : public CanonTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(CanonVolleyTest, VolleysFollowTheCappedRateAndCarryTheFraction) {
  const VolleyCase& c = GetParam();
  Data().FireSpeed = c.fireSpeed;
  combat::Canon* canon = MakeCanon(0.f);  // bullets stay where they are fired, so each volley can be counted
  Frame();
  Press(0.f);
  Frame();  // the press reaches the frame's input phase; the next fixed step sees it
  std::vector<float> steps;
  std::vector<Volley> volleys = HoldFire(canon, 1.f, steps);
  ASSERT_GE(volleys.size(), 4u);

  // The first volley leaves on the first fixed step that sees the press.
  EXPECT_EQ(volleys[0].time, steps[0]);
  const float nominal = 1.f / std::min((float)c.fireSpeed, 40.f);
  for (size_t k = 0; k < volleys.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(volleys[k].bullets, c.pattern[k % c.pattern.size()]);
    if (c.fireSpeed <= 40) {
      EXPECT_EQ(volleys[k].oddSpeed, 0.f);
    }
    if (k == 0) continue;
    // Every later volley fires in the first step whose time is strictly past the previous one + 1/rate.
    float due = volleys[k - 1].time + nominal;
    float first = *std::find_if(steps.begin(), steps.end(), [due](float s) { return s > due; });
    EXPECT_EQ(volleys[k].time, first);
  }
  if (c.fireSpeed == 100) {
    EXPECT_FLOAT_EQ(volleys[0].oddSpeed, 20.f);
    EXPECT_FLOAT_EQ(volleys[1].oddSpeed, 0.f);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, CanonVolleyTest,
                         ::testing::Values(VolleyCase{5, {1}}, VolleyCase{40, {1}}, VolleyCase{100, {2, 3}}),
                         [](const auto& info) { return "FireSpeed" + std::to_string(info.param.fireSpeed); });

TEST_F(CanonTest, AVolleyFansOutFromTheMuzzleIntoARowWidthApart) {
  combat::Canon* canon = MakeCanon(0.f);
  Frame();
  Vec3 muzzle = canon->BulletEmiter->Position();
  canon->SpawnBullet(muzzle, 3);
  std::vector<combat::Bullet*> row = ActiveBulletList();
  ASSERT_EQ(row.size(), 3u);
  for (combat::Bullet* b : row) EXPECT_FLOAT_EQ(b->GetNode()->Position().x, muzzle.x);

  RunFor(0.2f);
  float width = row[0]->Width();
  // 1.25 scaled collider widths: the collider is 0.2 wide and the bullet takes the cannon's scale.
  EXPECT_FLOAT_EQ(width, 0.2f * canon->CanonScale() * 1.25f);
  std::sort(row.begin(), row.end(),
            [](auto* a, auto* b) { return a->GetNode()->Position().x < b->GetNode()->Position().x; });
  EXPECT_NEAR(row[0]->GetNode()->Position().x, muzzle.x - width, 1e-5f);
  EXPECT_NEAR(row[1]->GetNode()->Position().x, muzzle.x, 1e-5f);
  EXPECT_NEAR(row[2]->GetNode()->Position().x, muzzle.x + width, 1e-5f);
  for (combat::Bullet* b : row) EXPECT_FLOAT_EQ(b->GetNode()->Position().y, muzzle.y);
}

TEST_F(CanonTest, EachBulletDealsTheFirePowerOfTheRecordToWhatItHits) {
  Data().FirePower = 2.5f;
  combat::Canon* canon = MakeCanon();
  gameplay::Ball* ball = MakeBall({0.f, 0.5f, 0.f}, 100);
  combat::Boss* boss = MakeBoss({0.f, 3.5f, 0.f}, 1000.f);
  // A ball still outside the side walls lets a bullet through.
  gameplay::Ball* outside = MakeBall({-Field->HorzExtent - 1.6f, 0.5f, 0.f}, 100);
  Frame();
  EXPECT_FLOAT_EQ(canon->FirePower, 2.5f);

  canon->SpawnBullet(canon->BulletEmiter->Position(), 1);
  canon->SpawnBullet({outside->GetNode()->Position().x, -3.f, 0.f}, 1);
  EXPECT_FLOAT_EQ(ActiveBulletList()[0]->Damage(), 2.5f);
  RunFor(1.f);
  EXPECT_FLOAT_EQ(ball->Hearth, 97.5f);
  EXPECT_FLOAT_EQ(outside->Hearth, 100.f);
  EXPECT_FLOAT_EQ(boss->Hearth, 1000.f);  // the ball took the bullet

  ball->GetNode()->SetPosition({2.f, 0.5f, 0.f});
  canon->SpawnBullet(canon->BulletEmiter->Position(), 1);
  RunFor(1.f);
  EXPECT_FLOAT_EQ(boss->Hearth, 997.5f);
  EXPECT_EQ(ActiveBullets(), 0);  // both hits sent their bullet back, the stray one left the field
}

TEST_F(CanonTest, SteadyFireReusesThePooledBulletsAndStraysAreRecycled) {
  Data().FireSpeed = 100;
  combat::Canon* canon = MakeCanon();
  presentation::VemoPool::Preload(canon->Bullet, Field->GetNode(), 20);
  Frame();
  Press(0.f);
  RunFor(1.5f);  // bullets reach the top and come back to the pool
  presentation::Pool* pool = presentation::VemoPool::Find(canon->Bullet);
  ASSERT_NE(pool, nullptr);
  const int made = pool->nextId;
  const size_t children = Field->GetNode()->ChildCount();
  RunFor(3.f);
  EXPECT_EQ(pool->nextId, made);
  EXPECT_EQ(Field->GetNode()->ChildCount(), children);
  EXPECT_GT(ActiveBullets(), 20);

  Release();
  RunFor(1.f);
  EXPECT_EQ(ActiveBullets(), 0);
  EXPECT_EQ(pool->inactive.size(), (size_t)(made - 1));
}

TEST_F(CanonTest, NoFireOutsidePlayingAndTheFirstTouchAfterAPauseFiresAtOnce) {
  combat::Canon* canon = MakeCanon(0.f);
  Frame();
  Press(0.f);
  Play->GameStatus = Status::WAIT;
  RunFor(0.5f);
  EXPECT_EQ(ActiveBullets(), 0);
  EXPECT_EQ(canon->TimeSpawn(), 0.f);

  Play->GameStatus = Status::PLAYING;
  std::vector<float> steps;
  std::vector<Volley> volleys = HoldFire(canon, 0.1f, steps);
  ASSERT_FALSE(volleys.empty());
  EXPECT_EQ(volleys[0].time, steps[0]);
}

TEST_F(CanonTest, SteeringFollowsThePointerInPlayAndWaitAndStopsFlushAtTheEdge) {
  combat::Canon* canon = MakeCanon(0.f);
  RunFor(0.3f);
  Node* node = canon->GetNode();
  const float half = canon->CanonScale() * canon->BoxShape->Size().x * 0.5f;

  Play->GameStatus = Status::START;
  Press(Field->HorzExtent);
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(node->Position().x, 0.f);

  Play->GameStatus = Status::WAIT;
  RunFor(1.f);
  EXPECT_NEAR(node->Position().x + half, Field->HorzExtent, 1e-4f);

  Play->GameStatus = Status::PLAYING;
  Press(-Field->HorzExtent - 3.f);  // off the screen: clamped to the field
  RunFor(1.f);
  EXPECT_NEAR(node->Position().x - half, -Field->HorzExtent, 1e-4f);

  // Releasing leaves the cannon where it is.
  Press(0.5f);
  RunFor(1.f);
  Release();
  float x = node->Position().x;
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(node->Position().x, x);
  EXPECT_NEAR(x, 0.5f, 1e-3f);
}

TEST_F(CanonTest, ABallEndsTheRunOnlyOnceTheInvulnerabilityIsAlmostOver) {
  combat::Canon* canon = MakeCanon();
  RunFor(0.3f);
  canon->TimeImmortal = 3.f;
  gameplay::Ball* ball = MakeBall({0.f, -4.f, 0.f}, 50);  // right on the cannon
  RunFor(0.2f);
  EXPECT_EQ(Play->GameStatus, Status::PLAYING);
  EXPECT_TRUE(Shield->ActiveSelf());
  EXPECT_EQ(Shield->Position(), canon->GetNode()->Position());

  // Away, and back once the countdown has reached 0.1 or below.
  ball->GetNode()->SetPosition({0.f, 2.f, 0.f});
  while (canon->TimeImmortal > 0.1f) Frame();
  EXPECT_TRUE(Shield->ActiveSelf());
  ball->GetNode()->SetPosition({0.f, -4.f, 0.f});
  RunFor(0.1f);
  EXPECT_EQ(Play->GameStatus, Status::GAMEOVER);

  RunFor(0.2f);
  EXPECT_EQ(canon->TimeImmortal, 0.f);
  EXPECT_FALSE(Shield->ActiveSelf());
}

TEST_F(CanonTest, ABombOnTheCannonEndsTheRunButNotWhenTheRunIsAlreadyOver) {
  combat::Canon* canon = MakeCanon();
  Frame();
  for (Status status : {Status::WAIT, Status::PLAYING}) {
    Play->GameStatus = status;
    Node* bomb = presentation::VemoPool::Spawn(kBombTemplate, Field->GetNode());
    bomb->SetPosition(canon->GetNode()->Position() + Vec3(0.f, 1.5f, 0.f));
    RunFor(1.f);  // it falls through the cannon's trigger
    EXPECT_EQ(Play->GameStatus, status == Status::WAIT ? Status::WAIT : Status::GAMEOVER);
    presentation::VemoPool::Despawn(bomb);
  }
}

TEST_F(CanonTest, ReleasingGoesBackToIdleAndAMissingAnimationClearsTheTracks) {
  auto data = std::make_shared<platform::anim::SkeletonData>();
  data->AddBone("root", "");
  data->AddBone("wheel_l", "root", -0.4f, -0.2f);
  data->AddBone("wheel_r", "root", 0.4f, -0.2f);
  data->AddSlot("Wheel_L", "wheel_l", "");
  data->AddSlot("Wheel_R", "wheel_r", "");
  data->AddSlot("laser_l", "root", "");
  data->AddSlot("laser_r", "root", "");
  data->AddAnimation("idle").BoneKeys("root").Rotate = {{0.f, 0.f}, {1.f, 0.f}};
  data->AddAnimation("fire").BoneKeys("root").Rotate = {{0.f, 0.f}, {0.2f, 0.f}};
  data->Finalize();

  Node* parent = core::CreateNode("CanonParent");
  parent->SetPosition({0.f, -4.f, 0.f});
  Node* node = core::CreateNode("Canon", parent);
  combat::Canon* canon = nullptr;
  {
    core::Scene::BuildScope scope;
    auto* box = node->AddComponent<physics::BoxCollider2D>();
    box->SetIsTrigger(true);
    auto* body = node->AddComponent<platform::anim::SkeletonAnimation>(data);
    canon = node->AddComponent<combat::Canon>();
    canon->BoxShape = box;
    canon->BodyAnimation = body;
    canon->Bullet = kBulletTemplate;
  }
  Play->Canon = canon;
  ASSERT_TRUE(canon->LeftWheel && canon->RightWheel && canon->LeftArm && canon->RightArm);
  auto current = [&] {
    auto* entry = canon->BodyAnimation->AnimationState.GetCurrent(0);
    return entry ? entry->Animation()->Name : std::string("(none)");
  };
  EXPECT_EQ(current(), "idle");
  RunFor(0.3f);  // the slide back to the middle is over

  Press(1.f);
  RunFor(0.2f);
  EXPECT_TRUE(canon->Shooting());
  EXPECT_EQ(current(), "fire");
  // The wheels roll with the cannon's x.
  platform::anim::Bone* wheel = canon->LeftWheel.Bone();
  EXPECT_FLOAT_EQ(wheel->Rotation(), wheel->WorldX() * -140.f);

  Release();
  RunFor(0.1f);
  EXPECT_FALSE(canon->Shooting());
  EXPECT_EQ(current(), "idle");

  canon->SetAnim("no-such-animation");
  EXPECT_EQ(current(), "(none)");
}

TEST_F(CanonTest, CreationFitsTheModelToTheFieldAndPublishesItsState) {
  Data().FireSpeed = -3;  // a damaged record
  combat::Canon* canon = MakeCanon();
  // One eighth of the field's width: HorzExtent / (collider width × 4).
  EXPECT_FLOAT_EQ(canon->CanonScale(), Field->HorzExtent / 4.f);
  EXPECT_EQ(canon->GetNode()->LocalScale(),
            Vec3(canon->CanonScale(), canon->CanonScale(), canon->CanonScale()));
  EXPECT_EQ(canon->FireSpeed, 1.f);

  canon->TimeImmortal = 2.f;
  canon->CanonId = 7;
  auto state = platform::app::StateProviders::Get("play.canon");
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->Find("id")->AsInt(), 7);
  EXPECT_EQ(state->Find("TimeImmortal")->AsDouble(), 2.0);
  EXPECT_EQ(state->Find("x")->AsDouble(), (double)canon->GetNode()->Position().x);
}

}  // namespace
}  // namespace kelvorin::combat::testing
