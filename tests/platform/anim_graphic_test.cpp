/*
 * Renders a skeleton placed on a UI canvas and checks single pixels of the resulting picture. The
 * fixture opens an offscreen renderer with a black background on top of the UI set-up, and Shot
 * draws one frame and reads it back. The test compares the picture before and after an animation
 * moves the slot, then with a tint and a half-transparent group.
 */
#include <memory>

#include "anim_fixture.hpp"
#include "platform/anim/skeleton_graphic.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui_fixture.hpp"

namespace kelvorin::platform::anim::anim_test {
namespace {

/// A canvas drawn by the offscreen renderer.
class SkeletonGraphicTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A skip in SetUp leaves out the test body, but TearDown still runs.
    if (!render::Renderer::Instance().OpenHeadless()) GTEST_SKIP() << "no offscreen renderer";
    render::Renderer::Instance().ClearColor = Color::Black();
    // 50 × 50 pixels at 100 per unit: half a skeleton unit, 50 design pixels in the graphic.
    render::Sprites::Register("Test/Red", [] { return render::Image(50, 50, Color(1.f, 0.f, 0.f, 1.f)); });
  }
  void TearDown() override {
    render::Renderer::Instance().Close();
    UiTest::TearDown();
  }
  render::Image Shot() {
    render::Renderer::Instance().RenderFrame();
    render::Image shot;
    EXPECT_TRUE(render::Renderer::Instance().ReadPixels(shot));
    return shot;
  }
};

TEST_F(SkeletonGraphicTest, DrawsItsSlotsWhereTheAnimationPutsThemTinted) {
  SkeletonData d;
  d.AddBone("root", "");
  d.AddBone("barrel", "root");
  d.AddSlot("Barrel", "barrel", "Test/Red");
  d.AddAnimation("fire_01").BoneKeys("barrel").Translate = {{0.f, 1.f, 0.f}};
  d.Finalize();
  ui::RectTransform* rect = ui::CreateRect("Picture", canvasRect->GetNode());
  rect->SetSizeDelta({200.f, 200.f});
  rect->GetNode()->SetPosition(canvas->DesignToWorld({360.f, 640.f}));
  auto* picture = rect->GetNode()->AddComponent<SkeletonGraphic>(std::make_shared<const SkeletonData>(d));

  // The square reaches 25 pixels from its centre, so (360, 640) is red while a point 40 pixels
  // away shows the background.
  render::Image shot = Shot();
  EXPECT_EQ(shot.At(360, 640), (render::Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(shot.At(360, 680), (render::Rgba8{0, 0, 0, 255}));

  // One skeleton unit to the right is 100 design pixels.
  ASSERT_NE(picture->Skeleton()->AnimationState.SetAnimation(0, "fire_01", true), nullptr);
  Frame();
  shot = Shot();
  EXPECT_EQ(shot.At(360, 640), (render::Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(shot.At(460, 640), (render::Rgba8{255, 0, 0, 255}));

  picture->Color = Color(0.5f, 0.5f, 0.5f, 1.f);
  rect->GetNode()->AddComponent<ui::CanvasGroup>()->Alpha = 0.5f;
  // The tint and the group each halve the red over black: 255 × 0.5 × 0.5 is about 64.
  render::Rgba8 p = Shot().At(460, 640);
  EXPECT_NEAR(p.r, 64, 2);
  EXPECT_EQ(p.g, 0);
}

}  // namespace
}  // namespace kelvorin::platform::anim::anim_test
