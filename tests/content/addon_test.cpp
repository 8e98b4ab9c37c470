// The cannons' add-ons as the content builds them, in a hand-built play field: rocket timing and hits,
// pooled smoke, the laser's ray, end point and sweep.
#include <cmath>
#include <vector>

#include "combat/laser_hit.hpp"
#include "combat/laze_bullet.hpp"
#include "combat/laze_line.hpp"
#include "combat/rocket_bullet.hpp"
#include "combat/rocket_plugin.hpp"
#include "combat/smoke_puff.hpp"
#include "content/addon_content.hpp"
#include "content/combat_content.hpp"
#include "game/combat_fixture.hpp"
#include "platform/physics/layer_mask.hpp"

namespace kelvorin::combat::testing {
namespace {

using content::CanonAddon;
using platform::time::Time;

class AddonTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    content::RegisterCombatContent();
    Data().FirePower = 2.f;
  }

  /// The content's cannon `model` on the ground line, in play.
  combat::Canon* PlaceCanon(int model) {
    Node* parent = core::CreateNode("CanonParent");
    parent->SetPosition({0.f, -4.f, 0.f});
    Node* node = core::Templates::Instantiate(content::CanonTemplatePaths()[(size_t)model], parent);
    auto* canon = node->GetComponent<combat::Canon>();
    Play->Canon = canon;
    Frame();
    return canon;
  }
  /// A still ball of size 0 on the layer the lasers' rays look for.
  gameplay::Ball* PlaceBall(Vec3 position, int32_t hearth) {
    gameplay::Ball* ball = MakeBall(position, hearth);
    ball->SetSize(0);
    ball->GetNode()->Layer = physics::LayerMask::NameToLayer("Ball");
    return ball;
  }
  static float Lost(const gameplay::Ball* ball) { return (float)ball->OrigilHearth - ball->Hearth; }
};

// ---- rockets ----

struct HoldCase {
  const char* name;
  std::vector<float> holds;     // seconds held, with 0.2 s released between them
  std::vector<float> launches;  // seconds of holding (from the first shot of each hold) at each pair
};

TEST_F(AddonTest, RocketPairsLeaveAfterPointEightThreeSecondsOfFiringAndEveryOnePointSixSevenAfter) {
  const HoldCase cases[] = {
      {"a short tap", {0.8f}, {}},
      {"three seconds", {3.f}, {0.833f, 2.5f}},
      {"a restart sets the launcher back", {0.7f, 1.f}, {0.833f + 0.7f}},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    combat::Canon* canon = PlaceCanon(2);
    auto* launcher = dynamic_cast<combat::RocketPlugin*>(canon->CanonPlugin.Get());
    ASSERT_NE(launcher, nullptr);
    std::vector<float> launches;
    float held = 0.f;
    for (float hold : c.holds) {
      Press(0.f);
      while (!canon->Shooting()) Frame();
      const float start = Time::time();
      float last = launcher->Time();
      while (Time::time() - start < hold) {
        int before = combat::RocketBullet::LiveCount();
        Frame();
        if (launcher->Time() < last) {
          launches.push_back(held + Time::time() - start);
          EXPECT_EQ(combat::RocketBullet::LiveCount() - before, 2) << "one rocket a side";
        }
        last = launcher->Time();
      }
      held += hold;
      Release();
      RunFor(0.2f);
      EXPECT_FALSE(launcher->GetNode()->ActiveSelf()) << "hidden once the finger is up";
    }
    ASSERT_EQ(launches.size(), c.launches.size());
    for (size_t i = 0; i < launches.size(); ++i) EXPECT_NEAR(launches[i], c.launches[i], 1.f / 60.f);
  }
}

TEST_F(AddonTest, ARocketBurstsOnItsFirstBallOnTheFieldOrTheBossForMaxSpeedBullets) {
  combat::Canon* canon = PlaceCanon(2);
  auto* launcher = dynamic_cast<combat::RocketPlugin*>(canon->CanonPlugin.Get());
  ASSERT_NE(launcher, nullptr);
  Play->SurvivalMode = true;
  const float damage = canon->FirePower * canon->MaxSpeed;
  ASSERT_EQ(damage, 80.f);
  const float outside = Field->HorzExtent + 1.2f;
  gameplay::Ball* first = PlaceBall({1.5f, -1.f, 0.f}, 1000);
  gameplay::Ball* behind = PlaceBall({1.5f, 1.5f, 0.f}, 1000);
  core::Handle<gameplay::Ball> weak = PlaceBall({-1.5f, -1.f, 0.f}, 50);
  gameplay::Ball* beyondWall = PlaceBall({outside, -1.f, 0.f}, 1000);
  auto* boss = MakeBoss({-1.5f, 3.f, 0.f}, 500.f);
  const int32_t splits = Data().NumBallShoot;

  for (float x : {1.5f, -1.5f, outside}) launcher->SpawnRocket({x, -3.f, 0.f});
  RunFor(2.5f);
  EXPECT_EQ(Lost(first), damage);
  EXPECT_EQ(Lost(behind), 0.f) << "a rocket bursts on the first ball";
  EXPECT_EQ(Lost(beyondWall), 0.f) << "a ball still outside the walls lets it pass";
  // The weak ball split; the rocket burst on it, so the boss above is untouched.
  EXPECT_EQ(Data().NumBallShoot, splits + 1);
  EXPECT_EQ(boss->Hearth, 500.f);
  // Survival scores the damage a ball could still take, and 2 for each split: 80 + 0 + 2.
  EXPECT_EQ(HUD->Score, 82) << "rocket damage counts in the survival score";
  EXPECT_FALSE(weak) << "the weak ball split into its coin";

  launcher->SpawnRocket({-1.5f, 0.5f, 0.f});
  RunFor(1.f);
  EXPECT_EQ(boss->Hearth, 500.f - damage);
  RunFor(2.f);
  EXPECT_EQ(combat::RocketBullet::LiveCount(), 0) << "the one beyond the wall left the top and was recycled";
}

TEST_F(AddonTest, RocketsAndTheirSmokeComeFromThePoolAndEachPuffEndsWhiteAndGone) {
  combat::Canon* canon = PlaceCanon(2);
  Press(0.f);
  RunFor(4.f);
  using presentation::VemoPool;
  auto made = [] {
    int n = 0;
    for (const char* path : {content::RocketTemplatePath, content::RocketDust1Path, content::RocketDust2Path})
      if (presentation::Pool* pool = VemoPool::Find(path)) n += pool->nextId - 1;
    return n;
  };
  const int warm = made();
  EXPECT_GT(warm, 20);
  std::vector<combat::SmokePuff*> puffs;
  int live = 0;
  for (int i = 0; i < 240; ++i) {
    Frame();
    core::Scene::Instance().ForEachComponent([&](core::Component& c) {
      if (auto* puff = dynamic_cast<combat::SmokePuff*>(&c); puff && c.GetNode()->ActiveSelf()) ++live;
    });
  }
  EXPECT_EQ(made(), warm) << "nothing new is made once the pools are warm";
  // Two rockets in flight puff 40 times a second, each puff living 0.4 to 0.5 s.
  EXPECT_GT(live / 240.f, 8.f);
  EXPECT_LT(live / 240.f, 40.f);

  Release();
  RunFor(3.f);
  core::Scene::Instance().ForEachComponent([&](core::Component& c) {
    // Those still waiting in the pool as it was filled have never puffed.
    if (auto* puff = dynamic_cast<combat::SmokePuff*>(&c); puff && puff->Life() > 0.f) puffs.push_back(puff);
  });
  ASSERT_GT(puffs.size(), 20u);
  for (combat::SmokePuff* puff : puffs) {
    EXPECT_FALSE(puff->GetNode()->ActiveSelf());
    EXPECT_GE(puff->Life(), 0.4f);
    EXPECT_LE(puff->Life(), 0.5f);
    EXPECT_EQ(puff->GetNode()->LocalScale().x, 0.f);
    EXPECT_EQ(puff->GetComponent<platform::render::SpriteRenderer>()->Color, core::Color::White());
  }
  (void)canon;
}

// ---- lasers ----

class LaserTest : public AddonTest {
 protected:
  /// The laser cannon with its add-on shown (as while firing, without bullets in the way).
  void ShowLasers(int model = 7) {
    canon = PlaceCanon(model);
    lasers = dynamic_cast<combat::LazeBullet*>(canon->CanonPlugin.Get());
    ASSERT_NE(lasers, nullptr);
    lasers->SetVisible(true);
    Frame();
    left = lasers->LeftLaze.Get();
    ASSERT_NE(left, nullptr);
    hit = left->LaserHit.Get();
  }
  /// Holds both beams where they are (straight up).
  void StopSweep() {
    platform::tween::Tweens::Kill(*lasers->LeftLaze->GetNode()->Parent());
    platform::tween::Tweens::Kill(*lasers->RightLaze->GetNode()->Parent());
  }
  Vec3 Hand() const { return left->Hand->Position(); }

  combat::Canon* canon = nullptr;
  combat::LazeBullet* lasers = nullptr;
  combat::LazeLine* left = nullptr;
  combat::LaserHit* hit = nullptr;
};

TEST_F(LaserTest, EveryLaserModelShowsTwoBeamsThatGoOutWithTheFinger) {
  for (int model = 2; model < content::CanonCount; ++model) {
    SCOPED_TRACE(model);
    TearDown();
    SetUp();
    combat::Canon* c = PlaceCanon(model);
    const CanonAddon addon = content::AddonOf(model);
    ASSERT_EQ(c->CanonPlugin.Get() != nullptr, addon != CanonAddon::None);
    Press(0.f);
    RunFor(0.3f);
    EXPECT_EQ(combat::LazeLine::LiveCount(), addon == CanonAddon::Laser ? 2 : 0);
    Release();
    Frames(3);
    EXPECT_EQ(combat::LazeLine::LiveCount(), 0);
  }
}

TEST_F(LaserTest, TheBeamEndsOnTheFirstBallItMeetsOrTwentyUnitsOut) {
  ShowLasers();
  StopSweep();
  EXPECT_EQ(hit->GetNode()->LocalPosition(), Vec3(0.f, combat::LazeLine::Length, 0.f));
  EXPECT_EQ(left->BeamLine->Start, Hand());
  EXPECT_EQ(left->BeamLine->End, hit->GetNode()->Position());

  gameplay::Ball* low = PlaceBall({Hand().x, 0.f, 0.f}, 1000);
  PlaceBall({Hand().x, 2.5f, 0.f}, 1000);
  Frames(3);
  const Vec3 end = hit->GetNode()->Position();
  EXPECT_NEAR(end.x, Hand().x, 1e-3f);
  const physics::RaycastHit2D ray = physics::Physics2D::Raycast(
      left->Hand->Position().xy(), {0.f, 1.f}, combat::LazeLine::Length, physics::LayerMask::GetMask("Ball"));
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray.Node, low->GetNode()) << "the lower ball is the first the ray meets";
  EXPECT_NEAR(end.y, ray.Point.y, 1e-4f);
  EXPECT_LT(end.y, low->GetNode()->Position().y);
  EXPECT_EQ(left->BeamLine->End, end);
}

TEST_F(LaserTest, BallsInTheEndPointShareOneTickEveryPointFourSeconds) {
  struct Case {
    const char* name;
    int balls;
  };
  for (const Case& c : {Case{"one ball", 1}, Case{"two balls", 2}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ShowLasers();
    StopSweep();
    const float p = canon->FirePower;
    std::vector<gameplay::Ball*> balls{PlaceBall({Hand().x, 0.f, 0.f}, 1000)};
    // The second one's edge lies inside the end point on the first one's surface.
    if (c.balls == 2) balls.push_back(PlaceBall({Hand().x + 0.05f, 0.12f, 0.f}, 1000));
    RunFor(2.f);
    float total = 0.f;
    for (gameplay::Ball* ball : balls) total += Lost(ball);
    // Each ball took the beam's touch (half a bullet) and the end point's (two bullets) once; the ticks
    // of everything inside add two bullets per 0.4 s.
    const float ticks = (total - (float)c.balls * 2.5f * p) / (2.f * p);
    EXPECT_EQ(ticks, std::floor(ticks));
    EXPECT_GE(ticks, 4.f);
    EXPECT_LE(ticks, 5.f);
  }
}

TEST_F(LaserTest, AnEndPointWithNoBallTicksOnABossHitZoneItCrosses) {
  ShowLasers();
  StopSweep();
  const Vec3 end = hit->GetNode()->Position();
  auto* boss = MakeBoss({end.x, end.y, 0.f}, 500.f);
  boss->BossHit->CircleShape->SetRadius(0.3f);  // clear of the other beam's end point
  RunFor(2.f);
  const float taken = 500.f - boss->Hearth;
  EXPECT_GE(taken, 4.f * 2.f * canon->FirePower);
  EXPECT_LE(taken, 5.f * 2.f * canon->FirePower);
}

TEST_F(LaserTest, ABeamAimedAtABossInThePlayFieldEndsOnItsHitZoneAndTicksOnIt) {
  // The game's own passive boss where the stage puts it, above the cannon: the ray stops on the hit zone,
  // so the end point rests there (not 20 units out, off the top of the screen) and ticks on the boss.
  ShowLasers();
  StopSweep();
  Node* node = core::Templates::Instantiate(content::BossTemplatePaths()[1], Field->GetNode());
  auto* boss = node->GetComponent<combat::Boss>();
  ASSERT_NE(boss, nullptr);
  Field->Boss = boss;
  boss->SetOrigilHearth(5000.f);
  Frames(3);
  const Vec3 zone = boss->BossHit->GetNode()->Position();
  const float radius = boss->BossHit->CircleShape->Radius() * boss->BossHit->GetNode()->LossyScale().x;
  const Vec3 end = hit->GetNode()->Position();
  EXPECT_NEAR(end.x, Hand().x, 1e-3f);
  EXPECT_NEAR(std::hypot(end.x - zone.x, end.y - zone.y), radius, 1e-3f) << "on the hit zone's edge";
  EXPECT_EQ(left->BeamLine->End, end);
  RunFor(2.f);
  // Both end points tick on the boss every 0.4 s; nothing else touches it.
  const float ticks = (5000.f - boss->Hearth) / (2.f * canon->FirePower);
  EXPECT_GE(ticks, 2.f * 4.f);
  EXPECT_LE(ticks, 2.f * 5.f);
}

TEST_F(LaserTest, ABallTheBeamBreaksCountsForTheDailyMissionAsABulletsWould) {
  ShowLasers();
  StopSweep();
  Play->SurvivalMode = true;
  const int32_t broken = Data().NumBallShoot;
  core::Handle<gameplay::Ball> weak = PlaceBall({Hand().x, 0.f, 0.f}, 1);
  RunFor(0.5f);
  EXPECT_FALSE(weak) << "the beam broke it";
  EXPECT_EQ(Data().NumBallShoot, broken + 1);
}

TEST_F(LaserTest, TheBeamsSweepInMirrorImageFromTheirFirstShowing) {
  ShowLasers();
  const float shown = Time::time() - 1.f / 60.f;
  core::Node* leftSweep = lasers->LeftLaze->GetNode()->Parent();
  core::Node* rightSweep = lasers->RightLaze->GetNode()->Parent();
  auto angle = [](core::Node* n) {
    float a = n->LocalEulerAngles().z;
    return a > 180.f ? a - 360.f : a;
  };
  struct Sample {
    float at;
    float left;
  };
  // Wait 0.5 s, +30 over 0.5 s (the left beam swings out to its side first), −30 over 1 s, back over 0.5 s.
  for (Sample s :
       {Sample{0.45f, 0.f}, Sample{1.f, 30.f}, Sample{2.f, -30.f}, Sample{2.5f, 0.f}, Sample{3.5f, 30.f}}) {
    RunFor(shown + s.at - Time::time());
    SCOPED_TRACE(s.at);
    EXPECT_NEAR(angle(leftSweep), s.left, 1.f);
    EXPECT_NEAR(angle(rightSweep), -s.left, 1.f);
    // Hidden or shown, the sweep goes on.
    lasers->SetVisible(s.at < 2.f);
  }
}

}  // namespace
}  // namespace kelvorin::combat::testing
