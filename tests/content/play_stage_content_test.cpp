// The play stage as the content builds it: the controller's editor fields, the field fitted to the camera,
// the ball and coin templates with their physics, the art, and the play state a scenario reads.
#include "content/play_stage_content.hpp"

#include <cmath>
#include <set>
#include <tuple>

#include "base/data_resources.hpp"
#include "content/content.hpp"
#include "content/content_shell_fixture.hpp"
#include "content/field_content.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/balls_manager.hpp"
#include "gameplay/coin.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/core/templates.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"

namespace kelvorin::testing {
namespace {

namespace core = platform::core;
namespace physics = platform::physics;
namespace render = platform::render;
using gameplay::PlayController;
using platform::app::Json;
using platform::app::StateProviders;

// Every test starts on a loaded stage that has run one frame and been opened, with Play pointing
// at its controller. From there the tests read fields, spawn a ball or a coin, compare pictures or
// query the state providers.
class PlayStageContentTest : public ContentShellTest {
 protected:
  // The order matters: the controller can be found only once the stage is loaded, and OnStageOpen
  // is called by hand after one frame has run. A fatal failure here keeps the test body from
  // running.
  void SetUp() override {
    ContentShellTest::SetUp();
    ASSERT_TRUE(core::Stages::LoadNow(content::PlayStage));
    Play = core::Scene::Instance().FindObjectOfType<PlayController>();
    ASSERT_NE(Play, nullptr);
    Frame();
    Play->OnStageOpen();
  }
  /// Average colour of a sprite's pixels (alpha-weighted), for telling pictures apart.
  static core::Color Average(const render::Sprite* sprite) {
    // Clear pixels add nothing: one opaque pixel with red 200 beside one of alpha 0 gives 200 / 1
    // / 255, about 0.78, not half of it. The summed alpha is the divisor, so the picture needs at
    // least one pixel that is not fully clear.
    const auto& image = sprite->GetTexture()->Pixels();
    double r = 0, g = 0, b = 0, a = 0;
    for (const auto& p : image.Pixels()) {
      const double w = p.a / 255.0;
      r += p.r * w, g += p.g * w, b += p.b * w, a += w;
    }
    return core::Color((float)(r / a / 255.0), (float)(g / a / 255.0), (float)(b / a / 255.0), 1.f);
  }
};

TEST_F(PlayStageContentTest, ControllerFieldsAreSet) {
  EXPECT_TRUE(Play->FrameGame && Play->BallsManager && Play->EndlessSpawnBall && Play->EffectController);
  EXPECT_TRUE(Play->CanonParent && Play->BackgroundParent && Play->Shield);
  EXPECT_EQ(Play->CanonPrefabs.size(), 10u);
  EXPECT_GE(Play->BackgroundPrefabs.size(), 7u);
  EXPECT_EQ(Play->BossPrefabs.size(), 2u);
  ASSERT_GE(Play->BulletSprites.size(), 11u);
  for (const auto* sprite : Play->BulletSprites) EXPECT_NE(sprite, nullptr);
  // This asks only whether a template is registered under each path; none is instantiated.
  for (const auto& t : Play->CanonPrefabs) EXPECT_TRUE(core::Templates::Has(t.Path)) << t.Path;
  for (const auto& t : Play->BossPrefabs) EXPECT_TRUE(core::Templates::Has(t.Path)) << t.Path;
  ASSERT_TRUE(Play->Canon) << "the saved cannon is in place";
  ASSERT_TRUE(Play->Background);
  EXPECT_FLOAT_EQ(Play->Background->LocalScale().x, 1.3f);
  EXPECT_NE(Play->BulletSprite, nullptr);
  EXPECT_EQ(Play->GameStatus, PlayController::Game_Status::START);
}

TEST_F(PlayStageContentTest, FieldIsFittedToTheCameraAndWallsAreFlushWithTheEdges) {
  const gameplay::FrameGame* field = Play->FrameGame.Get();
  const render::Camera* camera = render::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(field->VertExtent, camera->OrthographicSize);
  EXPECT_FLOAT_EQ(field->HorzExtent, camera->HalfWidth());
  const auto* left = field->LeftFrame.Get();
  const auto* right = field->RightFrame.Get();
  // Position is the wall's centre, so half its width leads to the inner edge. With a HorzExtent of
  // 3 and a wall 1 wide, the left centre must be at -3.5, as -3.5 + 0.5 = -3.
  EXPECT_FLOAT_EQ(left->GetNode()->Position().x + left->Size().x / 2.f, -field->HorzExtent);
  EXPECT_FLOAT_EQ(right->GetNode()->Position().x - right->Size().x / 2.f, field->HorzExtent);
  EXPECT_EQ(field->Ground->GetNode()->Tag, "ground");
  EXPECT_FLOAT_EQ(field->Ground->Size().x, 2.f * field->HorzExtent);
}

// No frame runs after the ball is made, so these are the values the template gives it, before any
// update could change them.
TEST_F(PlayStageContentTest, BallsEnterAsTriggersOnTheirOwnLayerAndNeverMeetEachOther) {
  const int layer = physics::LayerMask::NameToLayer("Ball");
  ASSERT_GE(layer, 0);
  // Asking about a layer paired with itself is what shows that two balls pass through each other.
  EXPECT_FALSE(physics::Physics2D::GetLayerCollision(layer, layer));
  core::Node* node =
      core::Templates::Instantiate(base::DATA_RESOURCES::PREFAB::BALL, Play->FrameGame->GetNode());
  ASSERT_NE(node, nullptr);
  const auto* ball = node->GetComponent<gameplay::Ball>();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(node->Tag, "ball");
  EXPECT_EQ(node->Layer, layer);
  EXPECT_TRUE(ball->CircleShape->IsTrigger());
  // With no gravity the ball does not start to fall as soon as it is made.
  EXPECT_FLOAT_EQ(ball->Body->GravityScale(), 0.f);
  EXPECT_TRUE(ball->Picture && ball->WorldText);
}

TEST_F(PlayStageContentTest, ACoinFallsOntoTheGroundAndStaysThere) {
  gameplay::FrameGame* field = Play->FrameGame.Get();
  gameplay::Coin* coin = field->SpawnCoin({0.5f, 0.f, 0.f});
  ASSERT_NE(coin, nullptr);
  RunFor(4.f);
  // The coin's radius is taken from the field's width: a HorzExtent of 3.6 gives 0.2. At rest its
  // centre is one radius above the ground's top, with 0.05 of slack for the physics.
  const float radius = field->HorzExtent / 18.f;
  EXPECT_NEAR(coin->GetNode()->Position().y, content::GroundTop + radius, 0.05f);
  EXPECT_LT(std::fabs(coin->GetNode()->Position().x), field->HorzExtent);
}

TEST_F(PlayStageContentTest, PicturesAreDistinctAndTheThirdBackgroundIsLight) {
  std::set<std::tuple<int, int, int>> looks;
  for (int i = 0; i < content::BackgroundCount; ++i) {
    const render::Sprite* sprite = render::Sprites::Get("Images/Gameplay/Background/bg_" + std::to_string(i));
    ASSERT_NE(sprite, nullptr);
    const core::Color c = Average(sprite);
    // Each channel is cut into steps of 0.05, so near-equal colours share a cell: 0.52 and 0.54
    // both give 10, while 0.56 gives 11.
    looks.insert({(int)(c.r * 20.f), (int)(c.g * 20.f), (int)(c.b * 20.f)});
    // The weights add up to 1, so pure white scores 1 and black 0.
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    if (i == 3) {
      EXPECT_GT(luminance, 0.85f) << "light enough for the grey score";
    }
    if (i == 1 || i == 5 || i == 6) {
      EXPECT_LT(luminance, 0.35f) << "the night family, background " << i;
    }
  }
  // The set drops duplicates, so its size equals the count only when every background has a cell
  // of its own.
  EXPECT_EQ((int)looks.size(), content::BackgroundCount);
  // Ball and coin pictures are numbered from 1, unlike the backgrounds, which start at 0.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NE(render::Sprites::Get("Images/Gameplay/Ball/ball_" + std::to_string(i)), nullptr);
    // The coin folder is spelled GamePlay and the ball folder Gameplay; the paths have to keep
    // that difference.
    EXPECT_NE(render::Sprites::Get("Images/GamePlay/coin" + std::to_string(i)), nullptr);
  }
}

TEST_F(PlayStageContentTest, PlayStateForScenarios) {
  EXPECT_EQ(StateProviders::Get("play.status"), Json("START"));
  EXPECT_EQ(StateProviders::Get("play.SurvivalMode"), Json(false));
  EXPECT_TRUE(StateProviders::Set("play.SurvivalMode", Json(true)));
  EXPECT_TRUE(Play->SurvivalMode);
  // A number is refused for a flag, and Set reports that by returning false.
  EXPECT_FALSE(StateProviders::Set("play.SurvivalMode", Json(3)));
  // A null value, not a missing one: the key is known while there is no boss. Once the stage is
  // gone, Get returns an empty optional instead.
  EXPECT_EQ(StateProviders::Get("play.boss"), Json());

  // Survival was switched on above, so it is turned off before the run starts.
  Play->SurvivalMode = false;
  Play->StartGame();
  Frame();
  const auto wave = StateProviders::Get("play.wave");
  ASSERT_TRUE(wave);
  EXPECT_EQ(*wave->Find("NumberOfBallToSpawn"), Json(6));
  EXPECT_EQ(wave->Find("entries")->Size(), 6u);
  EXPECT_EQ(*wave->Find("CurrentBallIndex"), Json(0));
  // Long enough for the first ball of the wave to enter, too short for the second: the count must
  // be exactly 1.
  RunFor(1.6f);
  const auto balls = StateProviders::Get("play.balls");
  ASSERT_TRUE(balls);
  EXPECT_EQ(*balls->Find("count"), Json(1));
  // This refers into the optional held by balls, which therefore has to outlive it.
  const Json& first = (*balls->Find("balls"))[0];
  EXPECT_TRUE(first.Find("size") && first.Find("Hearth") && first.Find("x") && first.Find("y"));
  EXPECT_EQ(StateProviders::Get("play.coins")->Find("count")->AsInt(), 0);
  EXPECT_EQ(StateProviders::Get("play.bombs")->Find("count")->AsInt(), 0);
  EXPECT_EQ(StateProviders::Get("play.status"), Json("PLAYING"));

  // Kept for the end, because the stage goes with the scene and Play must not be used after it.
  core::Scene::Instance().Clear();
  EXPECT_FALSE(StateProviders::Get("play.status")) << "gone with the stage";
}

}  // namespace
}  // namespace kelvorin::testing
