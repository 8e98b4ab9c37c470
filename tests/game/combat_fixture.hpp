/*
 * Builds a bare combat scene around each test and puts the shared engine state back afterwards.
 * SetUp keeps the frame hooks and the log sink, resets the static services, opens a fresh record
 * folder, registers the templates and then creates camera, field, controller, shield and panel.
 * The Make helpers add a cannon, a ball or a boss and link it into the controller or the field, so
 * they need SetUp to have run. Tests then move time on with Frame, Frames or RunFor and look at
 * the field's children, its coin list or the captured log.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/data_resources.hpp"
#include "combat/bomb_boss.hpp"
#include "combat/boss.hpp"
#include "combat/boss1.hpp"
#include "combat/boss2.hpp"
#include "combat/boss_hit.hpp"
#include "combat/bullet.hpp"
#include "combat/canon.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/coin.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_ui.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/random/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/screen.hpp"
#include "presentation/vemo_pool.hpp"
#include "record/preference.hpp"

namespace kelvorin::combat::testing {

namespace core = platform::core;
namespace physics = platform::physics;
using core::Node;
using core::Vec2;
using core::Vec3;
using Status = gameplay::PlayController::Game_Status;

inline constexpr const char* kBulletTemplate = "Test/Combat/Bullet";
inline constexpr const char* kBombTemplate = "Test/Combat/Bomb";

/// A hand-built play field: camera, field, play controller (its start step held back, so no stage content
/// is needed), shield, and on request a cannon, a boss and balls, all with real bodies. Frames run at 1/60 s
/// with the physics, tween and input steps installed; the record lives in a temporary folder.
class CombatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied before the two InstallFrameHook calls and the input step below change the hooks, so
    // TearDown can put back exactly what was there.
    _hooks = core::FrameRunner::Hooks();
    core::Scene::Instance().Clear();
    platform::time::Time::Reset();
    platform::tween::Tweens::Clear();
    platform::tween::InstallFrameHook();
    physics::Physics2D::ResetSettings();
    physics::InstallFrameHook();
    core::FrameRunner::Hooks().input = [] { platform::input::Input::BeginFrame(); };
    platform::input::Input::Reset();
    platform::ui::Screen::Reset();
    presentation::VemoPool::Clear();
    // A fixed seed makes the random draws the same in every run, as long as the order of the draws
    // does not change.
    platform::random::Random::Seed(7);
    platform::log::ResetOnce();
    // The lambda holds `this`, so it must not stay installed after the fixture dies; TearDown
    // hands the sink returned here back to SetSink.
    _sink = platform::log::SetSink(
        [this](platform::log::Level, std::string_view text) { Log.emplace_back(text); });
    // Process id and test name together keep test processes that run side by side out of each
    // other's folder.
    _dir = std::filesystem::temp_directory_path() /
           ("kelvorin-combat-" + std::to_string(::getpid()) + "-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that stopped before its TearDown may have left a folder with the same name; old
    // records must not leak into this test.
    std::filesystem::remove_all(_dir);
    // Preference gets a pointer to this fixture's own Store, so the store is opened first, and
    // TearDown passes nullptr before the member is destroyed.
    Store.Open(_dir);
    record::Preference::ResetForTests(&Store);
    RegisterTemplates();

    Node* cameraNode = core::CreateNode("Main Camera");
    cameraNode->SetPosition({0.f, 0.f, -10.f});
    Camera = cameraNode->AddComponent<platform::render::Camera>();

    Node* fieldNode = core::CreateNode("FrameGame");
    Field = fieldNode->AddComponent<gameplay::FrameGame>();
    Node* playNode = core::CreateNode("PlayController");
    {
      // The controller is added, disabled and given its links inside one build scope, so it is
      // already disabled and wired when the scope ends.
      core::Scene::BuildScope scope;
      Play = playNode->AddComponent<gameplay::PlayController>();
      Play->SetEnabled(false);
      Play->FrameGame = Field;
      Shield = core::CreateNode("Shield");
      Shield->SetActive(false);
      Play->Shield = Shield;
      HUD = core::CreateNode("PlayUI")->AddComponent<gameplay::PlayUI>();
      HUD->SetEnabled(false);
      Play->PlayUI = HUD;
    }
    Field->PlayController = Play;
    // With the controller's start step held back, the status is set by hand, and a test begins in
    // the middle of play.
    Play->GameStatus = Status::PLAYING;
  }

  // The scene goes first, while the hooks, the sink and the record of this test are still in place
  // for anything the dying nodes do. The folder goes last, after the record has let go of the
  // store.
  void TearDown() override {
    core::Scene::Instance().Clear();
    platform::tween::Tweens::Clear();
    physics::Physics2D::ResetSettings();
    platform::input::Input::Reset();
    presentation::VemoPool::Clear();
    core::FrameRunner::Hooks() = _hooks;
    platform::log::SetSink(std::move(_sink));
    record::Preference::ResetForTests(nullptr);
    // The overload with an error code does not throw when the folder cannot be removed, so a
    // leftover file does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }

  static record::DataGame& Data() { return record::Preference::Instance().DataGame; }
  static void Frame() { core::FrameRunner::RunFrame(1.f / 60.f); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static void RunFor(float seconds) {
    // The 1e-4 margin absorbs rounding in the summed frame times: 0.5 s should take 30 frames, and
    // a sum a hair below the end would otherwise cost a 31st. Zero or negative seconds run no
    // frame.
    float end = platform::time::Time::time() + seconds;
    while (platform::time::Time::time() < end - 1e-4f) Frame();
  }

  /// The bullet, ball, coin and bomb templates the fixture's objects use.
  static void RegisterTemplates() {
    // A kinematic body with a trigger box: the bullet moves by its velocity, not by forces, and
    // reports overlaps without pushing what it meets.
    core::Templates::Register(kBulletTemplate, [](Node* parent) {
      Node* node = core::CreateNode("Bullet", parent);
      auto* body = node->AddComponent<physics::Rigidbody2D>();
      body->SetBodyType(physics::RigidbodyType2D::Kinematic);
      auto* box = node->AddComponent<physics::BoxCollider2D>();
      box->SetSize({0.2f, 0.4f});
      box->SetIsTrigger(true);
      auto* bullet = node->AddComponent<combat::Bullet>();
      bullet->BoxShape = box;
      bullet->Picture = node->AddComponent<platform::render::SpriteRenderer>();
      return node;
    });
    // Registered under the game's own key, so code that instantiates a ball by that key gets this
    // plain version. Only the body and the circle are linked; it has no picture and no number
    // text.
    core::Templates::Register(base::DATA_RESOURCES::PREFAB::BALL, [](Node* parent) {
      Node* node = core::CreateNode("Ball", parent);
      node->Tag = "ball";
      auto* body = node->AddComponent<physics::Rigidbody2D>();
      body->SetGravityScale(0.f);
      auto* circle = node->AddComponent<physics::CircleCollider2D>();
      circle->SetRadius(0.5f);
      auto* ball = node->AddComponent<gameplay::Ball>();
      ball->Body = body;
      ball->CircleShape = circle;
      return node;
    });
    // Unlike the ball, the coin keeps the default gravity of its body, and its circle is a
    // trigger, so it pushes nothing.
    core::Templates::Register(base::DATA_RESOURCES::PREFAB::COIN, [](Node* parent) {
      Node* node = core::CreateNode("Coin", parent);
      auto* body = node->AddComponent<physics::Rigidbody2D>();
      auto* circle = node->AddComponent<physics::CircleCollider2D>();
      circle->SetIsTrigger(true);
      auto* coin = node->AddComponent<gameplay::Coin>();
      coin->Body = body;
      coin->CircleShape = circle;
      return node;
    });
    // The bomb's circle is left solid, not a trigger, and the tag is what tells other objects that
    // they met a bomb.
    core::Templates::Register(kBombTemplate, [](Node* parent) {
      Node* node = core::CreateNode("Bomb", parent);
      node->Tag = "bomb";
      node->AddComponent<physics::Rigidbody2D>();
      node->AddComponent<physics::CircleCollider2D>()->SetRadius(0.3f);
      auto* bomb = node->AddComponent<combat::BombBoss>();
      bomb->Picture = node->AddComponent<platform::render::SpriteRenderer>();
      return node;
    });
  }

  /// A cannon on the ground line (y −4) with a 1 × 0.5 trigger body and its muzzle 0.4 above it, firing
  /// `bulletSpeed` units a second.
  combat::Canon* MakeCanon(float bulletSpeed = 16.f) {
    // The parent carries the height and the cannon sits at local zero below it, which puts the
    // muzzle at world y −4 + 0.4 = −3.6.
    Node* parent = core::CreateNode("CanonParent");
    parent->SetPosition({0.f, -4.f, 0.f});
    Node* node = core::CreateNode("Canon", parent);
    node->Tag = "canon";
    combat::Canon* canon = nullptr;
    {
      core::Scene::BuildScope scope;
      auto* body = node->AddComponent<physics::Rigidbody2D>();
      body->SetBodyType(physics::RigidbodyType2D::Kinematic);
      auto* box = node->AddComponent<physics::BoxCollider2D>();
      box->SetSize({1.f, 0.5f});
      box->SetIsTrigger(true);
      Node* muzzle = core::CreateNode("BulletEmiter", node);
      muzzle->SetLocalPosition({0.f, 0.4f, 0.f});
      canon = node->AddComponent<combat::Canon>();
      canon->BoxShape = box;
      canon->Bullet = kBulletTemplate;
      canon->BulletEmiter = muzzle;
      canon->BulletVelocity = {0.f, bulletSpeed};
    }
    // The controller keeps one cannon; a second call replaces this link but leaves the first
    // cannon's node in the scene.
    Play->Canon = canon;
    return canon;
  }

  /// A ball of size 2 with `hearth` hit points at `position`, floating (no gravity).
  gameplay::Ball* MakeBall(Vec3 position, int32_t hearth) {
    Node* node = core::Templates::Instantiate(base::DATA_RESOURCES::PREFAB::BALL, Field->GetNode());
    auto* ball = node->GetComponent<gameplay::Ball>();
    // InitBall runs before the position is set, so the position asked for is the one that holds.
    ball->InitBall(Field.Get(), 2, hearth);
    node->SetPosition(position);
    // The ball comes straight from the template and not through the field's own spawning, so it
    // has to be entered in the field's list here.
    Field->Balls.emplace_back(ball);
    return ball;
  }

  /// A boss at `position` with a hit zone of radius 1 (tag "bosshit") and a floating body.
  template <class T = combat::Boss2>
  T* MakeBoss(Vec3 position, float hearth) {
    Node* node = core::CreateNode("Boss", Field->GetNode());
    node->SetPosition(position);
    T* boss = nullptr;
    {
      core::Scene::BuildScope scope;
      auto* body = node->AddComponent<physics::Rigidbody2D>();
      body->SetGravityScale(0.f);
      // The hit zone is a child node of its own, so it can carry its own tag and trigger while the
      // body stays on the boss.
      Node* hitNode = core::CreateNode("BossHit", node);
      hitNode->Tag = "bosshit";
      auto* circle = hitNode->AddComponent<physics::CircleCollider2D>();
      circle->SetRadius(1.f);
      circle->SetIsTrigger(true);
      auto* hit = hitNode->AddComponent<combat::BossHit>();
      Node* ballPosition = core::CreateNode("BallPosition", node);
      // One unit to the left is just on the rim of the hit circle of radius 1.
      ballPosition->SetLocalPosition({-1.f, 0.f, 0.f});
      boss = node->AddComponent<T>();
      boss->Body = body;
      boss->BossHit = hit;
      boss->BallPosition = ballPosition;
      // Boss and hit zone refer to each other; both links are set before the scope ends.
      hit->Boss = boss;
      hit->CircleShape = circle;
    }
    Field->Boss = boss;
    // Health is set last, when the parts are linked and the field already holds the boss, so
    // whatever the setter reaches for is there.
    boss->SetOrigilHearth(hearth);
    return boss;
  }

  /// Holds the pointer down at world x (a point low on the screen).
  void Press(float worldX) {
    // Input takes design coordinates, so the world point goes through the camera first. The
    // pointer stays down over the following frames until Release.
    Vec2 design = Camera->WorldToDesign({worldX, -3.f, 0.f});
    platform::input::Input::InjectPress(design);
  }
  static void Release() { platform::input::Input::InjectRelease(); }

  /// Bullets handed out by the pool and still flying.
  int ActiveBullets() const {
    // Only direct children of the field are looked at. A bullet back in the pool is inactive and
    // is not counted.
    int n = 0;
    Node* field = Field->GetNode();
    for (size_t i = 0; i < field->ChildCount(); ++i) {
      Node* child = field->Child(i);
      if (child->ActiveSelf() && child->GetComponent<combat::Bullet>()) ++n;
    }
    return n;
  }
  std::vector<combat::Bullet*> ActiveBulletList() const {
    // Walks the children as ActiveBullets does. The raw pointers are good only while the bullets
    // exist, so fetch the list again after running frames.
    std::vector<combat::Bullet*> out;
    Node* field = Field->GetNode();
    for (size_t i = 0; i < field->ChildCount(); ++i)
      if (Node* child = field->Child(i); child->ActiveSelf())
        if (auto* bullet = child->GetComponent<combat::Bullet>()) out.push_back(bullet);
    return out;
  }
  int LiveCoins() const {
    int n = 0;
    // The list may still hold handles whose coin is gone; those test false and are skipped.
    for (const auto& c : Field->Coins)
      if (c) ++n;
    return n;
  }

  platform::prefs::Prefs Store;
  // Every message logged since SetUp, in order and without its level.
  std::vector<std::string> Log;
  core::Handle<platform::render::Camera> Camera;
  core::Handle<gameplay::FrameGame> Field;
  core::Handle<gameplay::PlayController> Play;
  /// The in-play panel, whose Score shows the boss's share of health taken.
  core::Handle<gameplay::PlayUI> HUD;
  // Starts inactive. It is a raw pointer, so it is of no use once the scene is cleared.
  Node* Shield = nullptr;

 private:
  core::FrameHooks _hooks;
  std::filesystem::path _dir;
  platform::log::Sink _sink;
};

}  // namespace kelvorin::combat::testing
