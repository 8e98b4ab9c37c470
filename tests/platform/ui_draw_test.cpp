/*
 * Builds small interface scenes, renders them offscreen and compares single pixels with the
 * colours that drawing order, group alpha, masks, fill and text outlines should leave there. The
 * fixture opens the renderer before each test and closes it afterwards, and the tests are skipped
 * where it cannot be opened. Pixel positions use the same numbers as the design coordinates that
 * place the images, so each expected pixel follows from an image's centre and size.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "platform/render/font.hpp"
#include "platform/render/image.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui_fixture.hpp"

namespace kelvorin::platform::ui {
namespace {

using core::Color;
using core::Vec2;
using testing::UiTest;

/// Draws the canvas with the offscreen renderer and reads pixels back.
class UiDrawTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Skipping here keeps the test body from running, but TearDown still runs, so Close is reached
    // even after a failed open.
    if (!render::Renderer::Instance().OpenHeadless()) GTEST_SKIP() << "no offscreen renderer";
    render::Renderer::Instance().ClearColor = Color::Black();
  }
  void TearDown() override {
    render::Renderer::Instance().Close();
    UiTest::TearDown();
  }

  // A null parent means the canvas root. The centre is always in design coordinates of the canvas,
  // even for a child of another image, because the node's world position is set after parenting.
  Image* MakeImage(const std::string& name, core::Node* parent, Vec2 center, Vec2 size, Color color) {
    RectTransform* rect = CreateRect(name, parent ? parent : canvasRect->GetNode());
    rect->SetSizeDelta(size);
    core::Vec3 world = canvas->DesignToWorld(center);
    rect->GetNode()->SetPosition(world);
    Image* image = rect->GetNode()->AddComponent<Image>();
    image->Color = color;
    return image;
  }

  // Renders a new frame on each call, so it shows changes made just before it. To check several
  // pixels of one state, Shot needs only a single frame.
  render::Rgba8 Pixel(int x, int y) {
    render::Renderer::Instance().RenderFrame();
    render::Image shot;
    EXPECT_TRUE(render::Renderer::Instance().ReadPixels(shot));
    return shot.At(x, y);
  }
  render::Image Shot() {
    render::Renderer::Instance().RenderFrame();
    render::Image shot;
    render::Renderer::Instance().ReadPixels(shot);
    return shot;
  }
};

TEST_F(UiDrawTest, ImagesDrawInHierarchyOrderWithGroupAlpha) {
  MakeImage("Red", nullptr, {200, 150}, {200, 100}, {1, 0, 0, 1});
  // Green covers x 200 to 300 and red x 100 to 300, so x = 120 shows red alone while x = 250 lies
  // in the overlap.
  Image* green = MakeImage("Green", nullptr, {250, 150}, {100, 100}, {0, 1, 0, 1});
  render::Image shot = Shot();
  EXPECT_EQ(shot.At(120, 150), (render::Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(shot.At(250, 150), (render::Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(shot.At(50, 50), (render::Rgba8{0, 0, 0, 255}));

  canvasRect->GetNode()->Child(0)->SetAsLastSibling();  // red over green
  EXPECT_EQ(Pixel(250, 150), (render::Rgba8{255, 0, 0, 255}));

  CanvasGroup* group = green->GetNode()->AddComponent<CanvasGroup>();
  // Brings green back above red, so that its alpha blends over red: half of each gives about 128
  // in both channels.
  green->GetNode()->SetAsLastSibling();
  group->Alpha = 0.5f;
  render::Rgba8 half = Pixel(250, 150);
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_NEAR(half.g, 128, 2);
  group->Alpha = 0.f;
  EXPECT_EQ(Pixel(250, 150), (render::Rgba8{255, 0, 0, 255}));
}

TEST_F(UiDrawTest, TheInterfaceDrawsOverTheWorldWhateverTheSpritesOrder) {
  // A bullet or rocket flying up under the HUD's bar must pass behind it.
  core::CreateNode("Main Camera")->AddComponent<render::Camera>()->BackgroundColor = Color::Black();
  // The square reaches past the 60 wide bar on both sides. The centre therefore tests which of the
  // two is on top, and the pixel 45 to the right, outside the bar, proves the sprite was drawn at
  // all.
  render::Sprites::Add("Test/UiWorldSquare", render::Image(128, 128, Color::White()));
  core::Node* sprite = core::CreateNode("Bullet");
  sprite->SetPosition(canvas->DesignToWorld({360, 640}));
  sprite->AddComponent<render::SpriteRenderer>(render::Sprites::Get("Test/UiWorldSquare"))->SortingOrder =
      1000;
  MakeImage("Bar", nullptr, {360, 640}, {60, 60}, {0, 0, 1, 1});
  render::Image shot = Shot();
  EXPECT_EQ(shot.At(360, 640), (render::Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(shot.At(360 + 45, 640), (render::Rgba8{255, 255, 255, 255})) << "the sprite itself is drawn";
}

TEST_F(UiDrawTest, MaskClipsItsSubtree) {
  Image* view = MakeImage("View", nullptr, {500, 500}, {200, 200}, {0, 0, 1, 1});
  view->GetNode()->AddComponent<RectMask>();
  // The strip spans x 300 to 700 but the view only 400 to 600, so x = 650 is inside the strip and
  // outside the mask. At y = 450 the strip is absent and the view's own blue shows, so the masking
  // node still draws itself.
  MakeImage("Strip", view->GetNode(), {500, 500}, {400, 50}, {1, 1, 1, 1});
  render::Image shot = Shot();
  EXPECT_EQ(shot.At(550, 500), (render::Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(shot.At(650, 500), (render::Rgba8{0, 0, 0, 255}));  // strip beyond the view
  EXPECT_EQ(shot.At(500, 450), (render::Rgba8{0, 0, 255, 255}));
}

TEST_F(UiDrawTest, FilledImageDrawsItsShare) {
  render::Image white(8, 8, Color::White());
  render::Sprites::Add("Test/UiFill", white);
  Image* bar = MakeImage("Bar", nullptr, {360, 640}, {400, 40}, {1, 1, 1, 1});
  bar->Sprite = render::Sprites::Get("Test/UiFill");
  bar->ImageType = Image::Type::Filled;
  // The bar starts at x = 160 and a quarter of 400 is 100, so the drawn part ends at 260, between
  // the two sampled pixels.
  bar->SetFillAmount(0.25f);
  render::Image shot = Shot();
  EXPECT_EQ(shot.At(170, 640).r, 255);  // the first quarter, from the left
  EXPECT_EQ(shot.At(300, 640).r, 0);
  // Takes the size from the 8 × 8 source picture, replacing the 400 × 40 set above.
  bar->SetNativeSize();
  EXPECT_EQ(bar->Rect()->Size(), (Vec2{8, 8}));
}

TEST_F(UiDrawTest, TextDrawsFromTheAtlasWithItsOutline) {
  if (!render::Fonts::Default()) GTEST_SKIP() << "no font installed";
  RectTransform* rect = CreateRect("Label", canvasRect->GetNode());
  rect->SetSizeDelta({400, 100});
  Text* text = rect->GetNode()->AddComponent<Text>();
  text->SetText("8888");
  text->FontSize = 60;
  text->Alignment = TextAnchor::MiddleCenter;
  text->Color = Color::White();
  text->OutlineWidth = 4.f;
  text->OutlineColor = {1, 0, 0, 1};
  render::Image shot = Shot();
  int white = 0, red = 0;
  // Scans the label's 400 × 100 area around (360, 640). Green tells fill from outline, and the gap
  // between 60 and 200 leaves blended edge pixels out of both counts.
  for (int y = 590; y < 690; ++y)
    for (int x = 160; x < 560; ++x) {
      render::Rgba8 p = shot.At(x, y);
      if (p.r > 200 && p.g > 200)
        ++white;
      else if (p.r > 200 && p.g < 60)
        ++red;
    }
  // The limits are low because the exact counts depend on the glyph shapes of the font in use.
  EXPECT_GT(white, 100);
  EXPECT_GT(red, 100);
  EXPECT_GT(text->PreferredSize().x, 60.f);
}

}  // namespace
}  // namespace kelvorin::platform::ui
