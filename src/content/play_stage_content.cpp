/*
 * Assembles the play scene in code and registers the builder as a stage. The builder creates the
 * nodes and components first and then links them: the play controller points to the field, the two
 * ball generators, the shield and the effects, and the field, generators and effects point back to
 * it. After that it fills the controller's lists of template paths and bullet sprites. The panels
 * and the lucky wheel come last, since they are built from the controller.
 */
#include "content/play_stage_content.hpp"

#include <string>

#include "content/combat_content.hpp"
#include "content/field_content.hpp"
#include "content/menus_content.hpp"
#include "content/presentation_content.hpp"
#include "content/wheel_content.hpp"
#include "gameplay/balls_manager.hpp"
#include "gameplay/endless_spawn_ball.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "presentation/effect_controller.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace physics = platform::physics;
namespace render = platform::render;
using core::Color;
using core::Node;
using core::Vec2;

namespace {

constexpr const char* ShieldSprite = "Images/Gameplay/Shield";

void RegisterShieldSprite() {
  // An earlier registration under this path wins, which also makes a repeated call harmless.
  if (render::Sprites::Has(ShieldSprite)) return;
  render::SpriteOptions options;
  options.PixelsPerUnit = 160.f;  // 1.2 units across
  // The cannon puts the shield at its own position, the middle of its wheels' base: the bubble's centre sits
  // 0.42 units higher, around the cannon's body.
  options.Pivot = {0.5f, 0.15f};
  render::Sprites::Register(
      ShieldSprite,
      [] {
        render::Image image(192, 192);
        const Vec2 c{96.f, 96.f};
        // Alpha rises from 0.05 in the middle to 0.35 at the edge, so what stands inside the
        // bubble stays visible.
        image.FillRadialGradient(c, 90.f, Color(0.55f, 0.9f, 1.f, 0.05f), Color(0.55f, 0.9f, 1.f, 0.35f));
        image.Ring(c, 90.f, 7.f, Color(0.75f, 0.97f, 1.f, 0.9f));
        image.Ring(c, 80.f, 3.f, Color(1.f, 1.f, 1.f, 0.4f));
        image.FillEllipse({c.x - 34.f, c.y - 42.f}, {22.f, 11.f}, Color(1.f, 1.f, 1.f, 0.5f));
        return image;
      },
      options);
}

// The box is 1 unit wide around `x`, so at 3.3 it covers 2.8 to 3.8. Its height of 10 equals the
// view's height, which is twice the camera's OrthographicSize of 5.
physics::BoxCollider2D* Wall(Node* parent, const char* name, float x) {
  Node* node = core::CreateNode(name, parent);
  node->Tag = "wall";
  node->SetPosition({x, 0.f, 0.f});
  auto* box = node->AddComponent<physics::BoxCollider2D>();
  box->SetSize({1.f, 10.f});
  return box;
}

}  // namespace

void BuildPlayStage() {
  // The camera first: the field measures the screen through it when it is created.
  Node* cameraNode = core::CreateNode("Main Camera");
  cameraNode->SetPosition({0.f, 0.f, -10.f});
  auto* camera = cameraNode->AddComponent<render::Camera>();
  camera->OrthographicSize = 5.f;
  camera->BackgroundColor = Color::FromBytes(24, 18, 52);

  Node* backgroundParent = core::CreateNode("BackgroundParent");

  Node* fieldNode = core::CreateNode("FrameGame");
  auto* field = fieldNode->AddComponent<gameplay::FrameGame>();
  Node* ground = core::CreateNode("Ground", fieldNode);
  ground->Tag = "ground";
  // The box is 1 unit high around its node, so placing the node half a unit down puts the upper
  // face exactly at GroundTop.
  ground->SetPosition({0.f, GroundTop - 0.5f, 0.f});
  auto* groundBox = ground->AddComponent<physics::BoxCollider2D>();
  groundBox->SetSize({6.f, 1.f});
  // The picture has a node of its own, so its stretch to 3.2 leaves the collider's node unscaled.
  Node* groundLook = core::CreateNode("GroundLook", fieldNode);
  groundLook->SetPosition({0.f, GroundTop, 0.f});
  groundLook->SetLocalScale({3.2f, 1.f, 1.f});  // wider than any portrait screen
  groundLook->AddComponent<render::SpriteRenderer>(render::Sprites::Get(GroundSpritePath()))->SortingOrder =
      GroundOrder;
  field->Ground = groundBox;
  field->LeftFrame = Wall(fieldNode, "LeftFrame", -3.3f);
  field->RightFrame = Wall(fieldNode, "RightFrame", 3.3f);

  Node* canonParent = core::CreateNode("CanonParent");
  canonParent->SetPosition({0.f, GroundTop, 0.f});
  Node* shield = core::CreateNode("Shield");
  // Needs the sprite to be registered already; RegisterPlayStageContent sees to that before it
  // registers the stage.
  shield->AddComponent<render::SpriteRenderer>(render::Sprites::Get(ShieldSprite))->SortingOrder =
      BallOrder + 5;
  shield->SetActive(false);

  Node* controllerNode = core::CreateNode("PlayController");
  auto* play = controllerNode->AddComponent<gameplay::PlayController>();
  auto* wave = core::CreateNode("BallsManager", controllerNode)->AddComponent<gameplay::BallsManager>();
  auto* survival =
      core::CreateNode("EndlessSpawnBall", controllerNode)->AddComponent<gameplay::EndlessSpawnBall>();
  presentation::EffectController* effects = AddEffectController(nullptr);

  // The links run both ways, so they are made only once both ends exist.
  wave->PlayController = play;
  survival->PlayController = play;
  field->PlayController = play;
  if (effects) effects->PlayController = play;

  play->FrameGame = field;
  play->BallsManager = wave;
  play->EndlessSpawnBall = survival;
  play->CanonParent = canonParent;
  play->BackgroundParent = backgroundParent;
  play->Shield = shield;
  play->EffectController = effects;
  // Backgrounds, cannons and bosses are kept as template paths, while the bullet sprites below are
  // fetched at once. Each list keeps the order of its source.
  for (int i = 0; i < BackgroundCount; ++i) play->BackgroundPrefabs.emplace_back(BackgroundTemplatePath(i));
  for (const std::string& path : CanonTemplatePaths()) play->CanonPrefabs.emplace_back(path);
  for (const std::string& path : BossTemplatePaths()) play->BossPrefabs.emplace_back(path);
  for (const std::string& path : BulletSpritePaths())
    play->BulletSprites.push_back(render::Sprites::Get(path));
  BuildPlayPanels(play);
  // Reads MenuUI, which this function does not set itself, so it has to come after
  // BuildPlayPanels, which is given the controller to work on.
  BuildLuckyWheel(play->MenuUI.Get());
}

void RegisterPlayStageContent() {
  RegisterShieldSprite();
  core::Stages::Register(PlayStage, [] { BuildPlayStage(); });
}

}  // namespace kelvorin::content
