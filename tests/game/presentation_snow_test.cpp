#include <gtest/gtest.h>

#include <algorithm>

#include "game/shell_fixture.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/random/random.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/snow_background.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::testing {
namespace {

namespace core = platform::core;
namespace pui = platform::ui;
using presentation::SnowBackground;
using presentation::VemoPool;

/// A snow background over an area 400 wide and 1000 high, centred, with a flake template.
class SnowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    VemoPool::Clear();
    core::Templates::Register("Test/Flake", [](core::Node* parent) {
      pui::RectTransform* rect = pui::CreateRect("Flake", parent);
      rect->GetNode()->AddComponent<pui::Image>();
      return rect->GetNode();
    });
    pui::RectTransform* canvas = pui::CreateRect("Canvas", nullptr);
    canvas->GetNode()->AddComponent<pui::Canvas>();
    pui::RectTransform* area = pui::CreateRect("SnowBackground", canvas->GetNode());
    area->SetSizeDelta({400.f, 1000.f});
    core::Scene::BuildScope scope;
    Snow = area->GetNode()->AddComponent<SnowBackground>();
    Snow->ImageSnow = "Test/Flake";
    Snow->LayoutRect = area;
  }
  void TearDown() override {
    VemoPool::Clear();
    core::Templates::Clear();
    ShellTest::TearDown();
  }
  SnowBackground* Snow = nullptr;
};

TEST_F(SnowTest, FiftyFlakesKeepFallingAndNoneIsMadeWhileItSnows) {
  Frame();  // start: the 50 preloaded copies wait under the background
  presentation::Pool* pool = VemoPool::Find("Test/Flake");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->nextId, 51);
  EXPECT_EQ(Snow->GetNode()->ChildCount(), 50u);
  Frame();  // after the first frame's end the flakes are spread over the whole area
  EXPECT_EQ(Snow->Falling(), 50);
  float lowest = 500.f, highest = -500.f;
  for (size_t i = 0; i < Snow->GetNode()->ChildCount(); ++i) {
    core::Node* flake = Snow->GetNode()->Child(i);
    EXPECT_TRUE(flake->ActiveSelf());
    core::Vec3 p = flake->LocalPosition();
    EXPECT_GE(p.x, -200.f);
    EXPECT_LE(p.x, 200.f);
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
    float k = flake->LocalScale().x;
    EXPECT_TRUE(k >= 0.2f && k <= 1.f) << k;
    float alpha = flake->GetComponent<pui::Image>()->Color.a;
    EXPECT_TRUE(alpha >= 0.5f && alpha <= 1.f) << alpha;
  }
  EXPECT_LT(lowest, -200.f);
  EXPECT_GT(highest, 200.f);

  RunFor(30.f);  // every flake has landed at least once (slowest: 1000 units at 100 a second)
  EXPECT_GE(Snow->Landed(), 50);
  EXPECT_EQ(Snow->Falling(), 50);
  EXPECT_EQ(pool->nextId, 51);
  EXPECT_EQ(Snow->GetNode()->ChildCount(), 50u);
}

TEST_F(SnowTest, AFlakeFromTheTopAtOneHundredAUnitTakesTenSecondsToFall) {
  Frames(2);
  // Find where the snow's own draws give a speed of 100 for the next flake (x, scale, alpha, then speed).
  platform::random::Generator& draws = SnowBackground::Flakes();
  for (uint32_t seed = 1;; ++seed) {
    ASSERT_LT(seed, 10000u);
    platform::random::Generator copy(seed);
    copy.Range(0.f, 1.f);
    copy.Range(0.f, 1.f);
    copy.Range(0.f, 1.f);
    if (copy.Range(100, 150) == 100) {
      draws.Seed(seed);
      break;
    }
  }
  size_t before = Snow->GetNode()->ChildCount();
  Snow->CreateSnow(500.f);  // the top edge
  // The pool had no idle flake: this one is new.
  ASSERT_EQ(Snow->GetNode()->ChildCount(), before + 1);
  core::Node* flake = Snow->GetNode()->Child(before);
  EXPECT_EQ(flake->LocalPosition().y, 500.f);
  RunFor(9.95f);
  EXPECT_GT(flake->LocalPosition().y, -500.f);
  EXPECT_LT(flake->LocalPosition().y, -499.f);
  // At 10 s it reaches the bottom edge, goes back to the pool and comes out again at the top.
  RunFor(0.07f);
  EXPECT_GT(flake->LocalPosition().y, 480.f);
  EXPECT_TRUE(flake->ActiveSelf());
  EXPECT_EQ(Snow->Falling(), 51);
  EXPECT_EQ(VemoPool::Find("Test/Flake")->nextId, 52);
}

}  // namespace
}  // namespace kelvorin::testing
