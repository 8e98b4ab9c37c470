/*
 * Builds a small playable stage in memory for the gameplay tests and gives them helpers to drive
 * it and read its results. SetUp wipes the process-wide state, opens an event log, registers the
 * templates and sprites by name, and then assembles the nodes; that order matters because assembly
 * fetches the bullet sprites by those names. A test then changes the saved record through Data(),
 * starts a run, and checks the controller, the dialogs and the logged events. The templates,
 * sprites, physics settings and static ball counters are shared by the whole process, so they are
 * reset for each test.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_controller.hpp"
#include "base/data_resources.hpp"
#include "combat/canon.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/balls_manager.hpp"
#include "gameplay/coin.hpp"
#include "gameplay/endless_spawn_ball.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_ui.hpp"
#include "platform/app/json.hpp"
#include "platform/bridge/bridge.hpp"
#include "platform/bridge/event_log.hpp"
#include "platform/core/templates.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/random/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/world_text.hpp"
#include "platform/routine/routine.hpp"
#include "presentation/audio_controller.hpp"
#include "services/analytics_controller.hpp"
#include "services/qv_randel.hpp"
#include "shell_fixture.hpp"
#include "standins/desktop_standins.hpp"
#include "ui/dialog_daily_reward.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/dialog_idle_earn.hpp"
#include "ui/dialog_level_clear.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_second_chance.hpp"
#include "ui/menu_ui.hpp"

namespace kelvorin::testing {

namespace core = platform::core;
namespace physics = platform::physics;
namespace render = platform::render;
using gameplay::Ball;
using gameplay::BallsManager;
using gameplay::FrameGame;
using gameplay::PlayController;
using Status = gameplay::PlayController::Game_Status;

/// A play stage built by hand: camera, play field with ground and walls, the play controller with its wave
/// generators, panels, eleven bullet pictures, seven backgrounds and ten cannons, the root's dialog manager,
/// audio and analytics, the statistics library on the desktop stand-ins, and the analytics events written
/// to a file the test reads back.
class PlayTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::physics::Physics2D::ResetSettings();
    platform::physics::InstallFrameHook();
    platform::routine::Scheduler::Instance().Clear();
    core::Templates::Clear();
    render::Sprites::Clear();
    // A fixed seed makes the random draws repeat from run to run, which tests that sample many
    // draws rely on.
    platform::random::Random::Seed(20240611u);
    // These counters are static and outlive a stage, so without the reset a test would start with
    // the numbers left by the one before it.
    gameplay::BallsManager::CurrentBall = 0;
    gameplay::BallsManager::TotalBallInLevel = 0;
    platform::bridge::Bridge::Reset();
    standins::ForgetDesktopStandIns();
    standins::StandInOptions options;
    options.Ads = standins::AdsMode::Instant;
    ASSERT_TRUE(standins::InstallDesktopStandIns(options, false, "com.test.HostActivity"));
    // The process id and test name keep test processes that run side by side from writing to the
    // same file. Any leftover under that name is removed before the log is opened, so reading
    // starts from an empty history.
    _events = std::filesystem::temp_directory_path() /
              ("kelvorin-play-events-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".jsonl");
    std::filesystem::remove(_events);
    ASSERT_TRUE(platform::bridge::EventLog::Open(_events.string()));
    RegisterTemplates();
    Build();
  }

  // The log is closed before its file is removed. The error_code form of remove reports a failure
  // through ec instead of throwing, so the rest of the cleanup still runs.
  void TearDown() override {
    platform::bridge::EventLog::Close();
    std::error_code ec;
    std::filesystem::remove(_events, ec);
    ShellTest::TearDown();
    platform::routine::Scheduler::Instance().Clear();
    platform::bridge::Bridge::Reset();
    standins::ForgetDesktopStandIns();
    core::Templates::Clear();
    render::Sprites::Clear();
    platform::physics::Physics2D::ResetSettings();
  }

  // Goes through Instance() on each call and returns a reference, so a test's assignment changes
  // the live record itself rather than a copy.
  static record::DataGame& Data() { return record::Preference::Instance().DataGame; }

  /// Names of the analytics events and statistics calls written so far ("updateLevel:3" for a call).
  std::vector<std::string> Events() const {
    // Reads the file from the start on each call. A line that does not parse is skipped, while a
    // parsed line without a name still adds an entry, with an empty name. Only the first argument
    // is kept, as an integer: name "updateLevel" with args [2] becomes "updateLevel:2", and an
    // event with no args stays a bare name.
    std::vector<std::string> out;
    std::ifstream in(_events);
    std::string line;
    while (std::getline(in, line)) {
      auto json = platform::app::Json::Parse(line);
      if (!json) continue;
      const auto* name = json->Find("name");
      const auto* args = json->Find("args");
      std::string entry = name ? name->AsString() : "";
      if (args && args->Size() > 0) entry += ":" + std::to_string((*args)[0].AsInt());
      out.push_back(entry);
    }
    return out;
  }
  /// The events written since the last call.
  std::vector<std::string> NewEvents() {
    // Skips the first _seen entries and then moves the mark to the end. With 3 entries read
    // earlier and 5 in the file, it returns the last 2. The min keeps the start iterator within
    // the vector if fewer entries are read than before, in which case the result is empty.
    std::vector<std::string> all = Events();
    std::vector<std::string> fresh(all.begin() + (long)std::min(_seen, all.size()), all.end());
    _seen = all.size();
    return fresh;
  }

  // A null pointer counts as not shown, so a test can ask about a dialog without checking first
  // that it exists.
  static bool Shown(const ui::Popup* dialog) { return dialog && dialog->GetNode()->ActiveSelf(); }
  ui::DialogManager& Dialogs() const { return *Manager; }

  /// A fresh ball on the field: slid in already, live, of `size` with `hearth` hit points, at `at`.
  Ball* LiveBall(int size, int hearth, core::Vec3 at = {0.f, 0.f, 0.f}) {
    // Takes the place of the wave generators: the ball comes from the registered template and is
    // entered in Field->Balls by hand, so that the field treats it as one of its own. The position
    // is set after InitBall and StartRig, so `at` is the last position given here.
    core::Node* node = core::Templates::Instantiate(base::DATA_RESOURCES::PREFAB::BALL, Field->GetNode());
    Ball* ball = node->GetComponent<Ball>();
    ball->InitBall(Field, size, hearth);
    ball->StartRig();
    node->SetPosition(at);
    Field->Balls.emplace_back(ball);
    return ball;
  }

  /// Starts a run from the menu at record level `levelIndex`.
  void StartRun(int levelIndex) {
    // The index counts from zero, so 0 is level 1 and 4 is level 5. It is written to the record
    // before StartGame, which takes no level argument.
    Data().CurrentLevel = levelIndex;
    Play->StartGame();
  }

  // These pointers are null until Build fills them, and the fixture never deletes what they point
  // to. Each test gets a new fixture object and so a new set.
  platform::core::Node* CameraNode = nullptr;
  PlayController* Play = nullptr;
  FrameGame* Field = nullptr;
  BallsManager* Wave = nullptr;
  gameplay::EndlessSpawnBall* Survival = nullptr;
  gameplay::PlayUI* Hud = nullptr;
  ui::MenuUI* Menu = nullptr;
  ui::DialogManager* Manager = nullptr;
  presentation::AudioController* Audio = nullptr;

 private:
  static void RegisterTemplates() {
    // Names ball_1 to ball_4 are registered as plain white squares, because the tests compare
    // which sprite is chosen and not what it looks like.
    render::Sprites::Register("Images/Gameplay/Ball/ball_1",
                              [] { return render::Image(8, 8, core::Color::White()); });
    for (int i = 2; i <= 4; ++i)
      render::Sprites::Register("Images/Gameplay/Ball/ball_" + std::to_string(i),
                                [] { return render::Image(8, 8, core::Color::White()); });
    for (int i = 0; i < 11; ++i)
      render::Sprites::Register("Test/Bullet" + std::to_string(i),
                                [] { return render::Image(4, 4, core::Color::White()); });

    const int ballLayer = 8;
    physics::LayerMask::SetLayerName(ballLayer, "Ball");
    // Balls share one layer that ignores itself, so they pass through each other. The setting
    // belongs to the physics world and not to the template, so it has to be made again after each
    // settings reset.
    physics::Physics2D::IgnoreLayerCollision(ballLayer, ballLayer);
    // The factory runs on each Instantiate. It adds the picture, body, shape and text first and
    // then hands their pointers to Ball, so a new part that Ball needs has to be both added and
    // assigned here. Gravity scale is zero and rotation is frozen on the new body.
    core::Templates::Register(base::DATA_RESOURCES::PREFAB::BALL, [ballLayer](core::Node* parent) {
      core::Node* node = core::CreateNode("Ball", parent);
      node->Tag = "ball";
      node->Layer = ballLayer;
      auto* picture = node->AddComponent<render::SpriteRenderer>();
      auto* body = node->AddComponent<physics::Rigidbody2D>();
      body->SetGravityScale(0.f);
      body->SetFreezeRotation(true);
      auto* shape = node->AddComponent<physics::CircleCollider2D>();
      shape->SetRadius(0.5f);
      shape->SetIsTrigger(true);
      auto* text = core::CreateNode("Number", node)->AddComponent<render::WorldText>();
      auto* ball = node->AddComponent<Ball>();
      ball->Picture = picture;
      ball->WorldText = text;
      ball->Body = body;
      ball->CircleShape = shape;
      return node;
    });
    // Same pattern as the ball, but the body keeps its default gravity scale and the node stays on
    // its default layer.
    core::Templates::Register(base::DATA_RESOURCES::PREFAB::COIN, [](core::Node* parent) {
      core::Node* node = core::CreateNode("Coin", parent);
      auto* picture = node->AddComponent<render::SpriteRenderer>();
      auto* body = node->AddComponent<physics::Rigidbody2D>();
      auto* shape = node->AddComponent<physics::CircleCollider2D>();
      shape->SetIsTrigger(true);
      auto* coin = node->AddComponent<gameplay::Coin>();
      coin->Picture = picture;
      coin->CircleShape = shape;
      coin->Body = body;
      return node;
    });
    // The index is captured by value because the factory runs long after the loop has ended. The
    // count must match the loop in Build that fills BackgroundPrefabs; the highest index is 6.
    for (int i = 0; i < 7; ++i)
      core::Templates::Register("Test/Background" + std::to_string(i), [i](core::Node* parent) {
        return core::CreateNode("Background" + std::to_string(i), parent);
      });
    // CanonId equals the template's number, so a test can tell from the built cannon which index
    // was used. Ids run from 0 to 9, and the list in Build must have the same length and order.
    for (int i = 0; i < 10; ++i)
      core::Templates::Register("Test/Canon" + std::to_string(i), [i](core::Node* parent) {
        core::Node* node = core::CreateNode("Canon" + std::to_string(i), parent);
        node->Tag = "canon";
        auto* shape = node->AddComponent<physics::BoxCollider2D>();
        shape->SetIsTrigger(true);
        auto* canon = node->AddComponent<combat::Canon>();
        canon->CanonId = i;
        canon->BoxShape = shape;
        return node;
      });
    RegisterDialog<ui::DialogGameOver>("DialogGameOver");
    RegisterDialog<ui::DialogSecondChance>("DialogSecondChance");
    RegisterDialog<ui::DialogLevelClear>("DialogLevelClear");
    RegisterDialog<ui::DialogIdleEarn>("DialogIdleEarn");
    RegisterDialog<ui::DialogDailyReward>("DialogDailyReward");
  }

  template <class T>
  static void RegisterDialog(const std::string& name) {
    // The template key gets the "Test/" prefix while the node keeps the bare name. The name is
    // captured by copy, since the argument is gone by the time the factory runs. A dialog here is
    // just a node with its component, without any child widgets.
    core::Templates::Register("Test/" + name, [name](core::Node* parent) {
      core::Node* node = core::CreateNode(name, parent);
      node->AddComponent<T>();
      return node;
    });
  }

  void Build() {
    // Held until the end of Build, so the whole stage is created and linked while the scope is
    // alive.
    core::Scene::BuildScope scope;
    CameraNode = core::CreateNode("Main Camera");
    CameraNode->AddComponent<render::Camera>();
    CameraNode->SetPosition({0.f, 0.f, -10.f});

    core::Node* root = core::CreateNode("Root");
    Manager = core::CreateNode("DialogManager", root)->AddComponent<ui::DialogManager>();
    // These strings must equal the keys made by RegisterDialog, as nothing else connects the
    // manager to the dialog templates.
    Manager->PrefabDialogGameOver = "Test/DialogGameOver";
    Manager->PrefabDialogSecondChance = "Test/DialogSecondChance";
    Manager->PrefabDialogLevelClear = "Test/DialogLevelClear";
    Manager->PrefabDialogIdleEarn = "Test/DialogIdleEarn";
    Manager->PrefabDialogDailyReward = "Test/DialogDailyReward";
    // The GameController members are static, so each Build points them at the services of its own
    // stage.
    app::GameController::DialogManager = Manager;
    Audio = core::CreateNode("AudioController", root)->AddComponent<presentation::AudioController>();
    app::GameController::AudioController = Audio;
    app::GameController::AnalyticsController =
        core::CreateNode("AnalyticsController", root)->AddComponent<services::AnalyticsController>();
    core::CreateNode("QVRandel", root)->AddComponent<services::QVRandel>();

    core::Node* fieldNode = core::CreateNode("FrameGame");
    Field = fieldNode->AddComponent<FrameGame>();
    core::Node* ground = core::CreateNode("Ground", fieldNode);
    ground->Tag = "ground";
    ground->SetPosition({0.f, -4.6f, 0.f});
    Field->Ground = ground->AddComponent<physics::BoxCollider2D>();
    core::Node* left = core::CreateNode("LeftFrame", fieldNode);
    Field->LeftFrame = left->AddComponent<physics::BoxCollider2D>();
    core::Node* right = core::CreateNode("RightFrame", fieldNode);
    Field->RightFrame = right->AddComponent<physics::BoxCollider2D>();

    core::Node* playNode = core::CreateNode("PlayController");
    Play = playNode->AddComponent<PlayController>();
    Wave = core::CreateNode("BallsManager")->AddComponent<BallsManager>();
    Survival = core::CreateNode("EndlessSpawnBall")->AddComponent<gameplay::EndlessSpawnBall>();
    // The controller and its helpers refer to each other, so the objects are created first and
    // linked in both directions afterwards. A helper added to the stage needs both links.
    Wave->PlayController = Play;
    Survival->PlayController = Play;
    Field->PlayController = Play;
    Hud = core::CreateNode("PlayUI")->AddComponent<gameplay::PlayUI>();
    Menu = core::CreateNode("MenuUI")->AddComponent<ui::MenuUI>();

    Play->FrameGame = Field;
    Play->BallsManager = Wave;
    Play->EndlessSpawnBall = Survival;
    Play->CanonParent = core::CreateNode("CanonParent");
    Play->BackgroundParent = core::CreateNode("BackgroundParent");
    Play->Shield = core::CreateNode("Shield");
    Play->PlayUI = Hud;
    Play->MenuUI = Menu;
    // Cannons and backgrounds are stored as template names, to be instantiated later, while the
    // bullets are fetched as sprites right away. Position in each list is the index the tests use,
    // so the order must stay 0, 1, 2 and so on.
    for (int i = 0; i < 10; ++i) Play->CanonPrefabs.emplace_back("Test/Canon" + std::to_string(i));
    for (int i = 0; i < 7; ++i) Play->BackgroundPrefabs.emplace_back("Test/Background" + std::to_string(i));
    for (int i = 0; i < 11; ++i)
      Play->BulletSprites.push_back(render::Sprites::Get("Test/Bullet" + std::to_string(i)));
  }

  std::filesystem::path _events;
  // How many entries of the log NewEvents has already handed out.
  size_t _seen = 0;
};

}  // namespace kelvorin::testing
