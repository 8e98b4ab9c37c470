/*
 * Runs UI tween shortcuts against real components frame by frame and reads the component values
 * back half way and after the end. The fixture empties the shared tween list around each test and
 * swaps the tween frame hook in and out, so tests must not rely on tweens left by others.
 */
#include "platform/ui/ui_tweens.hpp"

#include <gtest/gtest.h>

#include "platform/tween/tween.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui_fixture.hpp"

namespace kelvorin::platform::ui {
namespace {

using core::Vec2;
using testing::Box;
using testing::UiTest;

class UiTweensTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    tween::Tweens::Clear();
    // Has to be read before InstallFrameHook, or TearDown would have nothing older to put back.
    _savedTweens = core::FrameRunner::Hooks().tweens;
    tween::InstallFrameHook();
  }
  void TearDown() override {
    tween::Tweens::Clear();
    core::FrameRunner::Hooks().tweens = _savedTweens;
    UiTest::TearDown();
  }

 private:
  std::function<void()> _savedTweens;
};

TEST_F(UiTweensTest, ShortcutsMoveTheirPropertyAndTargetTheComponent) {
  RectTransform* rect = CreateRect("Panel", canvasRect->GetNode());
  rect->SetAnchoredPosition({0, 50});
  Box* box = rect->GetNode()->AddComponent<Box>();
  Box* tinted = CreateRect("Tinted", rect->GetNode())->GetNode()->AddComponent<Box>();
  CanvasGroup* group = rect->GetNode()->AddComponent<CanvasGroup>();

  Fade(box, 0.f, 0.5f).SetEase(tween::Ease::Linear);
  ColorTo(tinted, {0, 0, 0, 1}, 0.5f).SetEase(tween::Ease::Linear);
  FadeGroup(group, 0.f, 0.5f).SetEase(tween::Ease::Linear);
  AnchorPosX(rect, 300.f, 0.5f).SetEase(tween::Ease::Linear);
  SizeDeltaTo(rect, {200, 200}, 0.5f).SetEase(tween::Ease::Linear);
  // Half of each 0.5 s tween, so with linear easing every value is half way: alpha 1 to 0 reads
  // 0.5, x 0 to 300 reads 150.
  Frame(15);  // 0.25 s
  EXPECT_NEAR(group->Alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(box->Color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(tinted->Color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(rect->AnchoredPosition().x, 150.f, 1e-3f);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 50.f);
  // Half way to 200, a reading of 150 means the rect began 100 wide.
  EXPECT_NEAR(rect->SizeDelta().x, 150.f, 1e-3f);

  // Killing by the component stops exactly its tweens.
  EXPECT_EQ(tween::Tweens::Kill(*group), 1);
  // The two are AnchorPosX and SizeDeltaTo, which both target the rect.
  EXPECT_EQ(tween::Tweens::Kill(*rect), 2);
  // Brings the total to 0.75 s, past the 0.5 s end, so surviving tweens finish while killed ones
  // keep their midpoint values.
  Frame(30);
  EXPECT_NEAR(group->Alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(rect->AnchoredPosition().x, 150.f, 1e-3f);
  EXPECT_FLOAT_EQ(box->Color.a, 0.f);
  EXPECT_FLOAT_EQ(tinted->Color.r, 0.f);
  EXPECT_FALSE(AnchorPosTo(nullptr, {}, 1.f));
}

TEST_F(UiTweensTest, TweenDiesWithItsComponent) {
  RectTransform* rect = CreateRect("Coin", canvasRect->GetNode());
  tween::Tween move = AnchorPosTo(rect, {100, 100}, 1.f);
  Frame();
  core::Destroy(rect->GetNode());
  Frame(2);
  EXPECT_FALSE(move.IsActive());
}

}  // namespace
}  // namespace kelvorin::platform::ui
