#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/line_renderer.hpp"
#include "platform/render/soft_canvas.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/world_text.hpp"
#include "render_fixture.hpp"

namespace kelvorin::platform::render::testing {
namespace {

using core::Color;
using core::Vec3;

constexpr Color Red{1.f, 0.f, 0.f, 1.f};
constexpr Color Blue{0.f, 0.f, 1.f, 1.f};

SpriteRenderer* Place(const std::string& name, const Sprite* sprite, Vec3 at, int order = 0) {
  core::Node* n = core::CreateNode(name);
  n->SetPosition(at);
  auto* r = n->AddComponent<SpriteRenderer>(sprite);
  r->SortingOrder = order;
  return r;
}

// 100-pixel squares at 128 pixels per unit are 100 design pixels on screen.
SpriteOptions DesignSized(core::Vec2 pivot = {0.5f, 0.5f}) {
  SpriteOptions o;
  o.PixelsPerUnit = 128.f;
  o.Pivot = pivot;
  return o;
}

TEST_F(RenderTest, DrawOrderIsSortingOrderThenCreationOrder) {
  struct Case {
    int first, second;
    bool firstOnTop;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, false}, {-3, -3, false}, {5, -5, true}};
  for (const Case& c : cases) {
    core::Scene::Instance().Clear();
    camera = core::CreateNode("Main Camera")->AddComponent<Camera>();
    camera->BackgroundColor = Color::Black();
    Place("first", Square("Test/Red", Red, 100, DesignSized()), {}, c.first);
    Place("second", Square("Test/Blue", Blue, 100, DesignSized()), {}, c.second);
    Image img = Render();
    EXPECT_TRUE(Near(img.At(360, 640), c.firstOnTop ? Red : Blue)) << c.first << " vs " << c.second;
  }
  // A disabled renderer is not drawn; enabling it again restores its place in the order.
  auto* top = core::Scene::Instance().FindNode("first")->GetComponent<SpriteRenderer>();
  top->SetEnabled(false);
  EXPECT_TRUE(Near(Render().At(360, 640), Blue));
  top->SetEnabled(true);
  EXPECT_TRUE(Near(Render().At(360, 640), Red));
}

TEST_F(RenderTest, SpritesFollowPivotFlipScaleAndRotation) {
  // Pivot at the bottom-left corner, placed at the world origin (the screen centre, 360×640).
  SpriteRenderer* r = Place("s", Square("Test/Corner", Red, 100, DesignSized({0.f, 0.f})), {});
  Image img = Render();
  EXPECT_TRUE(Near(img.At(410, 590), Red));
  EXPECT_TRUE(Near(img.At(310, 590), Color::Black()));
  EXPECT_TRUE(Near(img.At(410, 690), Color::Black()));

  r->FlipX = true;  // mirrored about the pivot: now left of it
  img = Render();
  EXPECT_TRUE(Near(img.At(310, 590), Red));
  EXPECT_TRUE(Near(img.At(410, 590), Color::Black()));

  r->FlipX = false;
  r->GetNode()->SetLocalScale({2.f, 2.f, 1.f});
  for (int frame = 0; frame < 2; ++frame) {  // the first frame draws unfiltered, the second from the cache
    img = Render();
    EXPECT_TRUE(Near(img.At(550, 450), Red)) << frame;
    EXPECT_TRUE(Near(img.At(570, 450), Color::Black())) << frame;
  }

  // A wide bar turned a quarter counter-clockwise stands upright.
  core::Scene::Instance().Clear();
  camera = core::CreateNode("Main Camera")->AddComponent<Camera>();
  camera->BackgroundColor = Color::Black();
  Sprites::Register(
      "Test/Bar", [] { return Image(200, 40, Red); }, DesignSized());
  SpriteRenderer* bar = Place("bar", Sprites::Get("Test/Bar"), {});
  bar->GetNode()->SetLocalEulerAngles({0.f, 0.f, 90.f});
  img = Render();
  EXPECT_TRUE(Near(img.At(360, 560), Red));
  EXPECT_TRUE(Near(img.At(440, 640), Color::Black()));
  // Tilted by 30°: the end of the bar rises to the upper right.
  bar->GetNode()->SetLocalEulerAngles({0.f, 0.f, 30.f});
  img = Render();
  EXPECT_TRUE(Near(img.At(360 + 78, 640 - 45), Red));
  EXPECT_TRUE(Near(img.At(360 + 78, 640 + 45), Color::Black()));
}

// A picture of four coloured quadrants, turned, mirrored and shrunk: every pixel well inside a quadrant on
// screen shows the colour that the inverse turn maps it back to. Catches a turn in the wrong sense, about
// the wrong point, mirrored the wrong way or sampled from the wrong place.
TEST_F(RenderTest, TurnedAndMirroredSpritesMapEveryPixelBack) {
  const Color quadrant[4] = {Red, Blue, Color{0.f, 1.f, 0.f, 1.f}, Color{1.f, 1.f, 0.f, 1.f}};
  // Quadrants in picture pixels: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
  Sprites::Register(
      "Test/Quadrants",
      [&] {
        Image img(200, 120);
        for (int y = 0; y < 120; ++y)
          for (int x = 0; x < 200; ++x)
            img.Set(x, y, Rgba8::From(quadrant[(y >= 60 ? 2 : 0) + (x >= 100 ? 1 : 0)]));
        return img;
      },
      DesignSized());
  SpriteRenderer* r = Place("q", Sprites::Get("Test/Quadrants"), {});
  struct Case {
    float angle;
    bool flipX, flipY;
    float scale;
  } cases[] = {{0.f, true, false, 1.f},    {30.f, false, false, 1.f},   {90.f, false, true, 1.f},
               {135.f, true, true, 1.f},   {200.f, false, false, 0.6f}, {-75.f, true, false, 0.45f},
               {359.f, false, false, 1.3f}};
  for (const Case& c : cases) {
    r->FlipX = c.flipX;
    r->FlipY = c.flipY;
    r->GetNode()->SetLocalEulerAngles({0.f, 0.f, c.angle});
    r->GetNode()->SetLocalScale({c.scale, c.scale, 1.f});
    for (int frame = 0; frame < 2; ++frame) {  // drawn before and after its filtered copy exists
      Image img = Render();
      double rad = (double)c.angle * 3.14159265358979323846 / 180.0;
      int checked = 0, wrong = 0;
      for (int y = 440; y < 840; y += 5)
        for (int x = 160; x < 560; x += 5) {
          // Screen offset from the centre, turned back clockwise (y down), into picture pixels.
          double dx = (x + 0.5 - 360.0) / c.scale, dy = (y + 0.5 - 640.0) / c.scale;
          double px = dx * std::cos(rad) - dy * std::sin(rad), py = dx * std::sin(rad) + dy * std::cos(rad);
          if (c.flipX) px = -px;
          if (c.flipY) py = -py;
          // Only points at least 3 screen pixels away from any edge between colours.
          const double margin = 3.0 / c.scale;
          if (std::fabs(px) > 100.0 - margin || std::fabs(py) > 60.0 - margin || std::fabs(px) < margin ||
              std::fabs(py) < margin)
            continue;
          ++checked;
          if (!Near(img.At(x, y), quadrant[(py > 0 ? 2 : 0) + (px > 0 ? 1 : 0)], 24)) ++wrong;
        }
      EXPECT_GT(checked, 100) << c.angle;
      EXPECT_EQ(wrong, 0) << "angle " << c.angle << " flip " << c.flipX << c.flipY << " scale " << c.scale
                          << " frame " << frame;
    }
  }
}

// The vector paths draw exactly what the plain ones do: turned sprites resampled, upright sprites blended,
// outlined text and translucent fills, with tinted, translucent and opaque pixels, over a background, at
// edges and inside, in rows of every length (so that a group of eight is cut short).
TEST_F(RenderTest, SpritesAndTextDrawTheSamePixelsOnEveryPath) {
  Sprites::Register("Test/Ring", [] {
    Image img(150, 150);
    img.FillCircle({75.f, 75.f}, 70.f, Color{0.9f, 0.6f, 0.2f, 1.f});
    img.Ring({75.f, 75.f}, 70.f, 9.f, Color{0.1f, 0.2f, 0.8f, 0.6f});
    img.FillCircle({50.f, 60.f}, 18.f, Color{1.f, 1.f, 1.f, 0.35f});
    return img;
  });
  Square("Test/Back", Color{0.2f, 0.7f, 0.4f, 1.f}, 100, DesignSized());
  Place("back", Sprites::Get("Test/Back"), {}, -1)->GetNode()->SetLocalScale({3.f, 3.f, 1.f});
  for (int i = 0; i < 6; ++i) {
    SpriteRenderer* r = Place("ring" + std::to_string(i), Sprites::Get("Test/Ring"),
                              {(float)(i % 3) - 1.f, (float)(i / 3) - 0.5f});
    r->GetNode()->SetLocalEulerAngles({0.f, 0.f, 17.f + 53.f * (float)i});
    r->GetNode()->SetLocalScale({0.5f + 0.2f * (float)i, 0.5f + 0.2f * (float)i, 1.f});
    r->Color = Color{1.f, 0.8f - 0.1f * (float)i, 0.9f, 1.f - 0.12f * (float)i};
    r->FlipX = i % 2 == 1;
  }
  for (int i = 0; i < 5; ++i) {  // upright, at their own size: 150 to 154 pixels a row
    Sprites::Register("Test/Upright" + std::to_string(i), [i] {
      Image img(150 + i, 150);
      img.FillCircle({75.f, 75.f}, 70.f, Color{0.9f, 0.6f, 0.2f, 0.8f});
      img.Ring({75.f, 75.f}, 70.f, 9.f, Color{0.1f, 0.2f, 0.8f, 1.f});
      return img;
    });
    SpriteRenderer* r = Place("upright" + std::to_string(i), Sprites::Get("Test/Upright" + std::to_string(i)),
                              {(float)i * 0.9f - 1.8f, -2.f + 0.13f * (float)i}, 1);
    r->Color = i % 2 ? Color::White() : Color{0.5f, 1.f, 0.7f, 0.6f + 0.1f * (float)i};
  }
  for (int i = 0; i < 3; ++i) {
    auto* text = core::CreateNode("Label")->AddComponent<WorldText>();
    text->Text = "97" + std::to_string(531 * i);
    text->OutlineWidth = 2.f + (float)i;
    text->Color = Color{1.f, 1.f - 0.3f * (float)i, 0.8f, 1.f - 0.25f * (float)i};
    text->SortingOrder = 2;
    text->GetNode()->SetPosition({-1.f + (float)i, 1.5f - 0.7f * (float)i, 0.f});
  }
  const uint32_t fills = Renderer::Instance().AddPass(Renderer::CanvasPass, [] {
    for (int i = 0; i < 3; ++i)
      Renderer::Instance().DrawRect({40.f + 7.f * (float)i, 900.f + 60.f * (float)i, 413.f + (float)i, 50.f},
                                    Color{0.3f, 0.1f * (float)i, 0.9f, 0.3f + 0.2f * (float)i});
  });
  Render();  // filtered copies made
  SoftCanvas::SetVectorPaths(false);
  Image plain = Render();
  SoftCanvas::SetVectorPaths(true);
  for (int width : {4, 8, 16}) {  // the widest the processor has of these, up to `width` pixels at a time
    SoftCanvas::LimitVectorWidth(width);
    Image wide = Render();
    int differing = 0;
    for (int y = 0; y < plain.Height(); ++y)
      for (int x = 0; x < plain.Width(); ++x) differing += plain.At(x, y) == wide.At(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0) << width << " pixels at a time";
  }
  SoftCanvas::LimitVectorWidth(16);
  Renderer::Instance().RemovePass(fills);
}

// A turned picture is sampled only around the disc its ink lies in: the same ink with one faint pixel in a
// far corner (so that nothing is left out) draws the same frame, whatever the turn and size. Catches a disc
// that is too small or off its centre (the ink is off the picture's centre, the picture not square).
TEST_F(RenderTest, TurnedPicturesSampledAroundTheirInkDrawAllOfIt) {
  auto ink = [](bool corner) {
    Image img(61, 47);
    img.FillCircle({38.f, 23.5f}, 21.f, Color{0.9f, 0.3f, 0.2f, 1.f});
    img.FillCircle({20.f, 30.f}, 6.f, Color{0.2f, 0.3f, 0.9f, 0.7f});
    if (corner) img.Set(0, 0, Rgba8{0, 0, 0, 1});
    return img;
  };
  Sprites::Register(
      "Test/Ink", [&] { return ink(false); }, DesignSized());
  Sprites::Register(
      "Test/InkCorner", [&] { return ink(true); }, DesignSized());
  Square("Test/Back", Color{0.2f, 0.7f, 0.4f, 1.f}, 100, DesignSized());
  Place("back", Sprites::Get("Test/Back"), {}, -1)->GetNode()->SetLocalScale({3.f, 3.f, 1.f});
  SpriteRenderer* r = Place("ink", Sprites::Get("Test/Ink"), {});
  for (float angle : {10.f, 45.f, 100.f, 233.f}) {
    for (float scale : {0.7f, 1.f, 2.5f}) {
      r->GetNode()->SetLocalEulerAngles({0.f, 0.f, angle});
      r->GetNode()->SetLocalScale({scale, scale, 1.f});
      r->Sprite = Sprites::Get("Test/Ink");
      Render();
      Image limited = Render();
      r->Sprite = Sprites::Get("Test/InkCorner");
      Render();
      Image whole = Render();
      int differing = 0;
      for (int y = 0; y < whole.Height(); ++y)
        for (int x = 0; x < whole.Width(); ++x) {
          Rgba8 a = limited.At(x, y), b = whole.At(x, y);
          auto d = [](int p, int q) { return p > q ? p - q : q - p; };
          differing += d(a.r, b.r) > 1 || d(a.g, b.g) > 1 || d(a.b, b.b) > 1 ? 1 : 0;
        }
      EXPECT_EQ(differing, 0) << "angle " << angle << " scale " << scale;
    }
  }
}

TEST_F(RenderTest, SteadyFramesReuseTransformedCopies) {
  const Sprite* s = Square("Test/Spin", Red, 64);
  for (int i = 0; i < 20; ++i) {
    SpriteRenderer* r = Place("s" + std::to_string(i), s, {(float)(i % 5) - 2.f, (float)(i / 5) - 2.f});
    r->GetNode()->SetLocalEulerAngles({0.f, 0.f, (float)i * 17.f});
  }
  Render();
  EXPECT_GT(Renderer::Instance().Stats().CacheMisses, 0);
  Render();
  int entries = Renderer::Instance().Stats().CacheEntries;
  for (int i = 0; i < 3; ++i) {
    Render();
    EXPECT_EQ(Renderer::Instance().Stats().CacheMisses, 0);
    EXPECT_EQ(Renderer::Instance().Stats().CacheEntries, entries);
  }
}

TEST_F(RenderTest, ClipRectanglesAndFills) {
  const Sprite* white = Sprites::White();
  std::vector<std::function<void()>> scenes = {
      [&] {
        Renderer::Instance().PushClipRect({0.f, 0.f, 360.f, 1280.f});
        Renderer::Instance().DrawRect({0.f, 0.f, 720.f, 1280.f}, Color::White());
        Renderer::Instance().PopClipRect();
      },
      [&] {
        FillDesc f{FillMethod::Horizontal, 0.25f};
        Renderer::Instance().DrawSpriteFilled(white, {0.f, 0.f, 720.f, 1280.f}, f);
      },
      [&] {
        FillDesc f{FillMethod::Vertical, 0.25f};  // from the bottom
        Renderer::Instance().DrawSpriteFilled(white, {0.f, 0.f, 720.f, 1280.f}, f);
      },
      [&] {
        FillDesc f{FillMethod::Radial360, 0.5f, 0, true};  // clockwise from the bottom: the left half
        Renderer::Instance().DrawSpriteFilled(white, {0.f, 0.f, 720.f, 1280.f}, f);
      },
  };
  struct Probe {
    int x, y;
    bool lit;
  };
  std::vector<std::vector<Probe>> probes = {
      {{100, 640, true}, {600, 640, false}},
      {{100, 640, true}, {300, 640, false}},
      {{360, 1200, true}, {360, 600, false}},
      {{100, 640, true}, {600, 640, false}, {300, 100, true}, {420, 1200, false}},
  };
  for (size_t i = 0; i < scenes.size(); ++i) {
    uint32_t pass = Renderer::Instance().AddPass(Renderer::CanvasPass, scenes[i]);
    Image img = Render();
    Renderer::Instance().RemovePass(pass);
    for (const Probe& p : probes[i])
      EXPECT_EQ(Near(img.At(p.x, p.y), Color::White()), p.lit)
          << "scene " << i << " at " << p.x << "," << p.y;
  }
}

// A backdrop a little short of the frame, drawn first: the frame around it is the camera's colour on every
// frame, whatever was drawn there before, and the backdrop itself is whole. At its own size and scaled (from
// the scaled blit, then from a copy of that size).
TEST_F(RenderTest, TheClearColourFillsTheFrameAroundAnOpaqueBackdrop) {
  camera->BackgroundColor = Blue;
  const Color green{0.f, 1.f, 0.f, 1.f};
  Sprites::Register(
      "Test/Backdrop", [] { return Image(700, 1250, Red); }, DesignSized());
  const Sprite* small = Square("Test/SmallBackdrop", Red, 100, DesignSized());
  const Sprite* patch = Square("Test/Patch", green, 100, DesignSized());
  struct Case {
    const Sprite* sprite;
    Vec3 at, scale;
  } cases[] = {{Sprites::Get("Test/Backdrop"), {-0.05f, 0.f}, {1.f, 1.f}},
               {small, {0.1f, 0.02f}, {6.83f, 12.4f}}};
  for (const Case& c : cases) {
    SpriteRenderer* back = Place("back", c.sprite, c.at, -10);
    back->GetNode()->SetLocalScale(c.scale);
    // Patches over every side of the frame on the first frame only.
    std::vector<SpriteRenderer*> patches;
    for (Vec3 at : {Vec3{-2.8f, 0.f}, Vec3{2.8f, 0.f}, Vec3{0.f, 5.0f}, Vec3{0.f, -5.0f}})
      patches.push_back(Place("patch", patch, at, 5));
    for (int frame = 0; frame < 4; ++frame) {
      SCOPED_TRACE(::testing::Message() << "scale " << c.scale.x << " frame " << frame);
      Image img = Render();
      if (frame == 0) {
        for (SpriteRenderer* p : patches) p->GetNode()->SetActive(false);
        continue;
      }
      // The backdrop's edges in screen pixels (the design's centre at 360, 640; 128 pixels a unit).
      const float hw = 50.f * c.scale.x * (c.sprite == small ? 1.f : 7.f),
                  hh = 50.f * c.scale.y * (c.sprite == small ? 1.f : 12.5f);
      const float cx = 360.f + c.at.x * 128.f, cy = 640.f - c.at.y * 128.f;
      const int left = (int)std::lround(cx - hw), right = (int)std::lround(cx + hw);
      const int top = (int)std::lround(cy - hh), bottom = (int)std::lround(cy + hh);
      int wrong = 0;
      for (int y = 0; y < img.Height(); y += 3)
        for (int x = 0; x < img.Width(); x += 3) {
          const bool inside = x >= left + 1 && x < right - 1 && y >= top + 1 && y < bottom - 1;
          const bool outside = x < left - 1 || x >= right + 1 || y < top - 1 || y >= bottom + 1;
          if (inside && !Near(img.At(x, y), Red)) ++wrong;
          if (outside && !Near(img.At(x, y), Blue)) ++wrong;
        }
      EXPECT_EQ(wrong, 0);
    }
    back->GetNode()->SetActive(false);
  }
}

TEST_F(RenderTest, SlicedPicturesHaveNoSeamAtAFractionalSizeOrPlace) {
  // Nearly all border, as a pill button is: at 0.95 of its size its rows and columns meet on fractional
  // pixels. Every pixel across the middle must be lit, with none of the background between.
  SpriteOptions options;
  options.Border = SpriteBorder{45.f, 45.f, 45.f, 45.f};
  const Sprite* pill = Square("Test/Pill", Color::White(), 100, options);
  const core::Rect places[] = {
      {100.4f, 200.4f, 285.f, 104.5f}, {100.6f, 200.6f, 285.3f, 85.5f}, {50.25f, 640.75f, 81.5f, 81.5f}};
  for (const core::Rect& r : places) {
    SCOPED_TRACE(::testing::Message() << r.x << "," << r.y << " " << r.width << "x" << r.height);
    uint32_t pass = Renderer::Instance().AddPass(Renderer::CanvasPass,
                                                 [&] { Renderer::Instance().DrawSpriteSliced(pill, r); });
    Render();  // a size drawn on two frames in a row is drawn from a copy of that size
    Image img = Render();
    Renderer::Instance().RemovePass(pass);
    const int cx = (int)(r.x + r.width / 2.f), cy = (int)(r.y + r.height / 2.f);
    for (int y = (int)r.y + 2; y < (int)(r.y + r.height) - 2; ++y)
      EXPECT_TRUE(Near(img.At(cx, y), Color::White())) << "row " << y;
    for (int x = (int)r.x + 2; x < (int)(r.x + r.width) - 2; ++x)
      EXPECT_TRUE(Near(img.At(x, cy), Color::White())) << "column " << x;
  }
}

TEST_F(RenderTest, LinesAndWorldText) {
  core::Node* n = core::CreateNode("Line");
  auto* line = n->AddComponent<LineRenderer>();
  line->SetPositions({-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f});
  line->Width = 0.1f;  // 12.8 design pixels
  line->Color = Red;
  Image img = Render();
  EXPECT_TRUE(Near(img.At(360, 640), Red));
  EXPECT_TRUE(Near(img.At(360, 640 + 12), Color::Black()));
  EXPECT_TRUE(Near(img.At(360 + 140, 640), Color::Black()));

  auto* text = core::CreateNode("Label")->AddComponent<WorldText>();
  text->Text = "88";
  text->FontSize = 50;
  text->CharacterSize = 0.1f;  // half a unit: 64 design pixels of em
  text->GetNode()->SetPosition({0.f, 2.f, 0.f});
  img = Render();
  int lit = 0, minX = 720, maxX = 0;
  for (int y = 640 - 256 - 40; y < 640 - 256 + 40; ++y)
    for (int x = 0; x < 720; ++x)
      if (img.At(x, y).r > 128 && img.At(x, y).g > 128) {
        ++lit;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
  EXPECT_GT(lit, 200);
  // Centred on the node.
  EXPECT_NEAR((minX + maxX) * 0.5, 360.0, 4.0);
  ASSERT_NE(Fonts::Default(), nullptr);
}

TEST_F(RenderTest, ScreenshotOfASampleStageHasTheDesignSizeAndContent) {
  // A small stage drawn the way the content layer draws: procedural sprites by path.
  Sprites::Register(
      "Sample/Background",
      [] {
        Image img(720, 1280);
        img.FillLinearGradient({0.f, 0.f, 720.f, 1280.f}, Color::FromBytes(30, 40, 90),
                               Color::FromBytes(90, 30, 60));
        return img;
      },
      DesignSized());
  Sprites::Register("Sample/Ball", [] {
    Image img(128, 128);
    img.FillCircle({64.f, 64.f}, 60.f, Color::FromBytes(250, 200, 40));
    img.Ring({64.f, 64.f}, 60.f, 6.f, Color::FromBytes(120, 60, 0));
    return img;
  });
  Place("Background", Sprites::Get("Sample/Background"), {}, -10);
  for (int i = 0; i < 5; ++i) {
    SpriteRenderer* ball =
        Place("Ball", Sprites::Get("Sample/Ball"), {(float)i - 2.f, 1.5f * (float)(i % 3) - 1.f});
    auto* t = ball->GetNode()->AddComponent<WorldText>();
    t->Text = std::to_string(10 * (i + 1));
    t->OutlineWidth = 3.f;
    t->SortingOrder = 1;
  }
  Frame();
  Renderer::Instance().RenderFrame();

  std::string dir = ::testing::TempDir();
  // Unique per process: several builds may run this suite at once.
  std::string path = dir + "/kelvorin_sample_stage_" + std::to_string((long)getpid()) + ".png";
  std::remove(path.c_str());
  ASSERT_TRUE(Renderer::Instance().SaveScreenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, 720);
  EXPECT_EQ(loaded->h, 1280);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  double sum = 0.0, sum2 = 0.0;
  const int n = rgba->w * rgba->h;
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = (const uint8_t*)rgba->pixels + (size_t)(i / rgba->w) * (size_t)rgba->pitch +
                       (size_t)(i % rgba->w) * 4;
    double lum = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    sum += lum;
    sum2 += lum * lum;
  }
  double mean = sum / n, variance = sum2 / n - mean * mean;
  EXPECT_GT(variance, 100.0);  // not one flat colour
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  std::remove(path.c_str());

  // A window shows the frame letterboxed at its own size; its screenshot is still the design size and
  // shows the same picture.
  Image headless;
  ASSERT_TRUE(Renderer::Instance().ReadPixels(headless));
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  WindowOptions window;
  window.Width = 600;
  window.Height = 800;
  ASSERT_TRUE(Renderer::Instance().OpenWindow(window));
  Renderer::Instance().RenderFrame();
  Image windowed;
  ASSERT_TRUE(Renderer::Instance().ReadPixels(windowed));
  ASSERT_EQ(windowed.Width(), 720);
  int same = 0;
  for (int y = 0; y < 1280; y += 16)
    for (int x = 0; x < 720; x += 16) same += windowed.At(x, y) == headless.At(x, y) ? 1 : 0;
  EXPECT_GT(same, 45 * 80 * 95 / 100);

  // Not rendering: no screenshot, and no crash.
  Renderer::Instance().Close();
  Image img;
  EXPECT_FALSE(Renderer::Instance().ReadPixels(img));
  EXPECT_FALSE(Renderer::Instance().SaveScreenshot(path));
  Frame();
  EXPECT_EQ(Renderer::Instance().ScreenWidth(), 720);
}

}  // namespace
}  // namespace kelvorin::platform::render::testing
