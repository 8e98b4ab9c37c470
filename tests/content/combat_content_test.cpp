/*
 * Builds the cannons, bullets, bosses and bombs from their templates and checks that the parts the
 * combat code reaches for are there. Each test starts from an empty scene with the combat content
 * registered; most then instantiate templates by the paths the content lists and look at the
 * components on the resulting nodes. The order of the cannon and boss lists matters, since tests
 * pick models by index. The last test creates no nodes and reads the layer collision table
 * instead.
 */
#include "content/combat_content.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/bomb_boss.hpp"
#include "combat/boss1.hpp"
#include "combat/boss2.hpp"
#include "combat/boss_hit.hpp"
#include "combat/bullet.hpp"
#include "combat/canon.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/sprite.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::content {
namespace {

namespace core = platform::core;
namespace physics = platform::physics;
using core::Node;

class CombatContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene, the clock and the physics settings are shared by the whole process, so what an
    // earlier test left there has to go before the content is registered.
    core::Scene::Instance().Clear();
    platform::time::Time::Reset();
    physics::Physics2D::ResetSettings();
    RegisterCombatContent();
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    physics::Physics2D::ResetSettings();
  }
};

TEST_F(CombatContentTest, TenCannonModelsEachWithTheirOwnLookAndTheSlotsTheGameUses) {
  std::vector<std::string> paths = CanonTemplatePaths();
  ASSERT_EQ(paths.size(), 10u);
  std::set<std::string> bodies;
  for (int id = 0; id < 10; ++id) {
    SCOPED_TRACE(id);
    Node* node = core::Templates::Instantiate(paths[(size_t)id]);
    ASSERT_NE(node, nullptr);
    auto* canon = node->GetComponent<combat::Canon>();
    ASSERT_NE(canon, nullptr);
    // A model's id is its place in the path list, so reordering the list breaks this.
    EXPECT_EQ(canon->CanonId, id);
    EXPECT_EQ(node->Tag, "canon");
    EXPECT_EQ(canon->MaxSpeed, 40.f);
    EXPECT_GT(canon->BulletVelocity.y, 0.f);
    EXPECT_TRUE(canon->LeftWheel && canon->RightWheel && canon->LeftArm && canon->RightArm);
    ASSERT_TRUE(canon->BodyAnimation);
    // The cannon names its animations by string; a clip renamed on one side alone is found missing
    // here.
    EXPECT_NE(canon->BodyAnimation->FindAnimation(canon->IdleName), nullptr);
    EXPECT_NE(canon->BodyAnimation->FindAnimation(canon->AnimName), nullptr);
    ASSERT_TRUE(canon->BulletEmiter);
    EXPECT_GT(canon->BulletEmiter->Position().y, node->Position().y);

    // The bullet template makes a pooled, triggering bullet.
    Node* bullet = canon->Bullet.Instantiate();
    ASSERT_NE(bullet, nullptr);
    auto* shot = bullet->GetComponent<combat::Bullet>();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->BoxShape && shot->BoxShape->IsTrigger());
    EXPECT_TRUE(shot->Picture);

    // Its body picture is its own: no two models share pixels.
    const platform::render::Sprite* body = canon->BodyAnimation->FindSlot("Body")->Attachment();
    ASSERT_NE(body, nullptr);
    const auto& pixels = body->GetTexture()->Pixels().Pixels();
    // The string holds the raw bytes of the whole picture. The length is passed because a zero
    // byte would otherwise end it early, and it is pixels times pixel size: 100 pixels of 4 bytes
    // make 400.
    bodies.insert(std::string((const char*)pixels.data(), pixels.size() * sizeof(pixels[0])));
  }
  // A set drops duplicates, so ten entries mean ten different pictures; two models with equal
  // pixels would leave nine.
  EXPECT_EQ(bodies.size(), 10u);
}

TEST_F(CombatContentTest, ElevenBulletPicturesInTwoFamilies) {
  std::vector<std::string> paths = BulletSpritePaths();
  ASSERT_EQ(paths.size(), 11u);
  std::set<std::string> distinct;
  for (const std::string& path : paths) {
    const platform::render::Sprite* sprite = platform::render::Sprites::Get(path);
    ASSERT_NE(sprite, nullptr) << path;
    const auto& pixels = sprite->GetTexture()->Pixels().Pixels();
    distinct.insert(std::string((const char*)pixels.data(), pixels.size() * sizeof(pixels[0])));
  }
  EXPECT_EQ(distinct.size(), 11u);
}

TEST_F(CombatContentTest, TheMovingBossHasItsEyeGlowAndBombsAndThePassiveOneDoesNot) {
  std::vector<std::string> paths = BossTemplatePaths();
  ASSERT_EQ(paths.size(), 2u);

  Node* first = core::Templates::Instantiate(paths[0]);
  auto* moving = first->GetComponent<combat::Boss1>();
  ASSERT_NE(moving, nullptr);
  EXPECT_NE(moving->BodyAnimation->FindSlot("m2_eye"), nullptr);
  EXPECT_TRUE(moving->EyeGlow);
  // The glow is present from the start but fully transparent, so nothing of it shows until the
  // alpha is raised.
  EXPECT_EQ(moving->EyeGlow->Color.a, 0.f);
  EXPECT_TRUE(moving->BombEmitter);
  for (const std::string& name : {moving->IdleName, moving->FireName, moving->DieName})
    EXPECT_NE(moving->BodyAnimation->FindAnimation(name), nullptr) << name;
  ASSERT_TRUE(moving->BossHit);
  EXPECT_EQ(moving->BossHit->GetNode()->Tag, "bosshit");
  EXPECT_EQ(moving->BossHit->Boss.Get(), moving);
  // Without gravity the boss does not fall; its bombs, checked below, need a scale above 0 to
  // drop.
  EXPECT_EQ(moving->Body->GravityScale(), 0.f);

  Node* bomb = moving->BoomBossTemplate.Instantiate();
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->Tag, "bomb");
  ASSERT_NE(bomb->GetComponent<combat::BombBoss>(), nullptr);
  EXPECT_TRUE(bomb->GetComponent<combat::BombBoss>()->BombEffect);
  EXPECT_GT(bomb->GetComponent<physics::Rigidbody2D>()->GravityScale(), 0.f);

  Node* second = core::Templates::Instantiate(paths[1]);
  // The two bosses are told apart by component: the second carries Boss2 and must not answer to
  // Boss1.
  EXPECT_NE(second->GetComponent<combat::Boss2>(), nullptr);
  EXPECT_EQ(second->GetComponent<combat::Boss1>(), nullptr);
  EXPECT_TRUE(second->GetComponent<combat::Boss2>()->BossHit);
}

TEST_F(CombatContentTest, BulletsBombsAndBossesKeepOutOfEachOthersWay) {
  // Sets the collision rules that the checks below read, before the layer names are resolved to
  // numbers.
  SetUpCombatLayers();
  auto layer = [](const char* name) { return physics::LayerMask::NameToLayer(name); };
  const int bullet = layer("Bullet"), ball = layer("Ball"), coin = layer("Coin"), canon = layer("Canon"),
            canonBody = layer("CanonBody"), bomb = layer("Bomb"), boss = layer("Boss");
  using physics::Physics2D;
  EXPECT_TRUE(Physics2D::GetLayerCollision(bullet, ball));
  // Layer 0 holds the scenery, such as the ground for bombs and the side walls for bosses.
  EXPECT_TRUE(Physics2D::GetLayerCollision(bullet, 0));
  EXPECT_FALSE(Physics2D::GetLayerCollision(bullet, bullet));
  EXPECT_FALSE(Physics2D::GetLayerCollision(bullet, coin));
  EXPECT_FALSE(Physics2D::GetLayerCollision(bullet, boss));
  EXPECT_TRUE(Physics2D::GetLayerCollision(canon, ball));
  EXPECT_TRUE(Physics2D::GetLayerCollision(canon, coin));
  EXPECT_TRUE(Physics2D::GetLayerCollision(canon, bomb));
  EXPECT_TRUE(Physics2D::GetLayerCollision(canonBody, bomb));
  // The cannon has two layers: a ball meets Canon but passes CanonBody, while a bomb meets both.
  EXPECT_FALSE(Physics2D::GetLayerCollision(canonBody, ball));
  EXPECT_TRUE(Physics2D::GetLayerCollision(bomb, 0));  // the ground
  EXPECT_FALSE(Physics2D::GetLayerCollision(bomb, ball));
  EXPECT_TRUE(Physics2D::GetLayerCollision(boss, 0));  // the side walls
  EXPECT_FALSE(Physics2D::GetLayerCollision(boss, ball));
}

}  // namespace
}  // namespace kelvorin::content
