// Frames drawn only where they differ from the last one show exactly what whole redraws show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/render/dirty_region.hpp"
#include "platform/render/frame_canvas.hpp"
#include "platform/render/soft_canvas.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "render_fixture.hpp"

namespace kelvorin::platform::render::testing {
namespace {

using core::Color;

constexpr int W = 160, H = 120;
constexpr double Pi = 3.14159265358979323846;

Image Ball(int size, Color c) {
  Image img(size, size);
  float r = (float)size * 0.5f;
  img.FillCircle({r, r}, r - 1.5f, c);
  img.FillCircle({r * 0.7f, r * 0.7f}, r * 0.3f, Color{1.f, 1.f, 1.f, 0.5f});
  return img;
}

Image Backdrop() {
  Image img(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      img.Set(x, y, Rgba8{(uint8_t)(x * 255 / W), (uint8_t)(y * 255 / H), (uint8_t)((x ^ y) & 255), 255});
  return img;
}

// A picture turned by `degrees` about (px, py) at its own size, as the renderer maps a turned sprite.
void Turned(auto& canvas, const SoftImage& img, double px, double py, double degrees, Tint tint) {
  double c = std::cos(degrees * Pi / 180.0), s = std::sin(degrees * Pi / 180.0);
  double hw = img.Width() * 0.5, hh = img.Height() * 0.5;
  SoftCanvas::AffineMap map;
  map.dxX = c;
  map.dyX = -s;
  map.originX = hw - px * c + py * s;
  map.dxY = s;
  map.dyY = c;
  map.originY = hh - px * s - py * c;
  double reach = std::sqrt(hw * hw + hh * hh);
  IntRect bounds{(int)std::floor(px - reach) - 1, (int)std::floor(py - reach) - 1, 0, 0};
  bounds.w = (int)std::ceil(px + reach) + 1 - bounds.x;
  bounds.h = (int)std::ceil(py + reach) + 1 - bounds.y;
  canvas.BlitAffine(img, {0, 0, img.Width(), img.Height()}, map, bounds, tint);
}

struct Scene {
  SoftImage backdrop{Backdrop()};
  SoftImage ball{Ball(24, Color{0.9f, 0.4f, 0.1f, 1.f})};
  SoftImage other{Ball(24, Color{0.1f, 0.5f, 0.9f, 0.8f})};
  SoftImage panel{Image(70, 50, Color{0.3f, 0.2f, 0.6f, 0.9f})};
  // A glyph page: a fixed glyph at (0, 0) and a number's glyph at (16, 0) that changes every ten frames.
  static constexpr int Page = 32;
  std::vector<uint8_t> glyphs = std::vector<uint8_t>(Page * Page, 0);

  void WriteNumber(int value) {
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 10; ++x) {
        glyphs[(size_t)y * Page + (size_t)x] = (uint8_t)((x + y) % 3 == 0 ? 255 : 90);
        glyphs[(size_t)y * Page + 16 + (size_t)x] = (uint8_t)(((x * 7 + y * 3 + value * 5) % 11) * 23);
      }
  }

  // Frame f of a scene where things move, turn, pulse, come and go under clips; from frame 45 on nothing
  // changes.
  void Draw(auto& c, int frame) {
    const int f = std::min(frame, 45);
    const Tint none{};
    c.SetClip({0, 0, W, H});
    c.Clear(Color{0.1f, 0.1f, 0.12f, 1.f});
    if (f < 40) c.Blit(backdrop, {0, 0, W, H}, 0, 0, none);  // then the clear shows
    c.BlitCoverage(glyphs.data(), Page, {0, 0, 10, 12}, 6, 5, Tint::From(Color{1.f, 1.f, 1.f, 1.f}));
    c.BlitCoverage(glyphs.data(), Page, {16, 0, 10, 12}, 18, 5, Tint::From(Color{1.f, 0.9f, 0.2f, 1.f}));
    // A still turned ball and a still scaled one across the left edge, which the moving ball crosses.
    Turned(c, ball, 62.5, 47.25, 31.0, none);
    c.BlitScaled(ball, {0, 0, 24, 24}, -7.4f, 52.3f, 31.7f, 29.2f, none);
    c.Blit(f < 30 ? ball : other, {0, 0, 24, 24}, 3 + f * 3, 38 + f % 7, none);
    float pulse = 20.f + 6.f * std::sin((float)f * 0.3f);
    c.BlitScaled(ball, {0, 0, 24, 24}, 80.3f - pulse * 0.5f, 60.7f - pulse * 0.5f, pulse, pulse,
                 Tint::From(Color{1.f, 1.f, 1.f, 0.7f}));
    Turned(c, other, 100.5, 30.25, f * 7.0, Tint::From(Color{1.f, 0.8f, 0.8f, 0.9f}));
    c.BlitRadial(ball, 120, 80, none, {132.f, 92.f}, 90.f, -(float)f * 8.f);
    if (f % 13 < 6) c.FillRect({140, 10 + f % 4, 12, 9}, Color{0.2f, 1.f, 0.3f, 0.6f});
    // A strip that scrolls under a clip that moves too.
    c.SetClip({30 + f % 5, 92, 50, 20});
    for (int i = 0; i < 5; ++i) c.Blit(ball, {0, 0, 24, 24}, 20 + i * 20 - f, 90, none);
    c.SetClip({0, 0, W, H});
    if (f >= 20 && f < 36) {
      // A dialog over a translucent shade, its text scaled in as it opens.
      c.FillRect({0, 0, W, H}, Color{0.f, 0.f, 0.f, 0.45f});
      c.Blit(panel, {0, 0, 70, 50}, 45, 25, none);
      float grow = std::min(1.f, (float)(f - 19) / 6.f);
      c.BlitCoverageScaled(glyphs.data(), Page, {16, 0, 10, 12}, 55.5f, 35.25f, 20.f * grow, 24.f * grow,
                           Tint::From(Color{1.f, 1.f, 1.f, 1.f}));
    }
  }
};

struct Target {
  std::vector<uint32_t> pixels = std::vector<uint32_t>((size_t)W * H, 0);
};

int FirstDifference(const Target& a, const Target& b) {
  for (size_t i = 0; i < a.pixels.size(); ++i)
    if (a.pixels[i] != b.pixels[i]) return (int)i;
  return -1;
}

// The moving scene drawn partly frame after frame matches the scene drawn whole, in every frame. The glyph
// page is scribbled over after each frame's drawing is handed over (as a page dropped and made again would
// be), so the partial frame must draw from what it was given.
TEST(FrameCanvasTest, PartialFramesOfAMovingSceneMatchWholeRedraws) {
  Scene scene;
  Target partial, whole;
  FrameCanvas framed;
  framed.SetTarget(partial.pixels.data(), W, W, H);
  SoftCanvas direct;
  direct.SetTarget(whole.pixels.data(), W, W, H);
  int partly = 0;
  for (int f = 0; f < 60; ++f) {
    scene.WriteNumber(std::min(f, 45) / 10);
    framed.BeginFrame(true);
    scene.Draw(framed, f);
    scene.Draw(direct, f);
    std::fill(scene.glyphs.begin(), scene.glyphs.end(), (uint8_t)255);
    const DirtyRegion& drawn = framed.EndFrame();
    int at = FirstDifference(partial, whole);
    ASSERT_EQ(at, -1) << "frame " << f << " differs at (" << at % W << ", " << at / W << ")";
    if (f == 0) {
      EXPECT_TRUE(drawn.Whole());
    }
    if (f > 45) {
      EXPECT_TRUE(drawn.Empty()) << f;
    }
    partly += f > 0 && f <= 45 && drawn.Area() < (int64_t)W * H ? 1 : 0;
  }
  // All but the frames where the shade comes and goes and the backdrop goes.
  EXPECT_GE(partly, 40);
}

// What makes the next partial frame whole: the target drawn into outside a partial frame, a frame drawn
// whole, or Invalidate. Another target drawn into between frames does not.
TEST(FrameCanvasTest, ATargetChangedBehindItsBackIsDrawnWhole) {
  Scene scene;
  scene.WriteNumber(0);
  Target target, other;
  FrameCanvas canvas;
  auto frame = [&](bool partial) {
    canvas.SetTarget(target.pixels.data(), W, W, H);
    canvas.BeginFrame(partial);
    scene.Draw(canvas, 50);
    return canvas.EndFrame().Whole();
  };
  struct Case {
    const char* what;
    std::function<void()> between;
    bool whole;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a fill into the target",
       [&] {
         canvas.FillRect({3, 3, 4, 4}, Color::White());
       },
       true},
      {"a whole frame", [&] { frame(false); }, true},
      {"Invalidate", [&] { canvas.Invalidate(); }, true},
      {"a fill into another target",
       [&] {
         canvas.SetTarget(other.pixels.data(), W, W, H);
         canvas.FillRect({3, 3, 4, 4}, Color::White());
       },
       false},
  };
  for (const Case& c : cases) {
    frame(true);
    frame(true);
    c.between();
    EXPECT_EQ(frame(true), c.whole) << c.what;
  }
}

// A scaled, a turned (whole picture and part of one, mirrored) and a scaled glyph drawn under a clip show
// within the clip exactly the pixels drawn without it, and nothing outside it: what lets a partial frame
// redraw a rectangle that cuts through them.
TEST(SoftCanvasTest, ClippedBlitsDrawTheUnclippedPixelsWithinTheClip) {
  SoftImage ball{Ball(31, Color{0.8f, 0.5f, 0.2f, 0.9f})};
  std::vector<uint8_t> glyph(13 * 17);
  for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = (uint8_t)((i * 37) % 256);
  SoftCanvas::AffineMap mirrored;
  mirrored.dxX = -0.83;
  mirrored.dyX = 0.21;
  mirrored.originX = 70.3;
  mirrored.dxY = 0.27;
  mirrored.dyY = 0.91;
  mirrored.originY = -12.6;
  struct Case {
    const char* what;
    std::function<void(SoftCanvas&)> draw;
  } cases[] = {
      // Sizes and places where stepping from the clip's edge instead would pick other columns.
      {"scaled",
       [&](SoftCanvas& c) {
         c.BlitScaled(ball, {0, 0, 31, 31}, 5.85f, 5.6f, 40.37f, 49.1f, {});
       }},
      {"scaled glyph",
       [&](SoftCanvas& c) {
         c.BlitCoverageScaled(glyph.data(), 13, {0, 0, 13, 17}, 3.72f, 4.2f, 44.07f, 53.3f, Tint{});
       }},
      {"turned", [&](SoftCanvas& c) { Turned(c, ball, 40.3, 31.7, 33.0, Tint{}); }},
      {"turned part, mirrored",
       [&](SoftCanvas& c) {
         c.BlitAffine(ball, {3, 2, 25, 27}, mirrored, {0, 0, 80, 60}, Tint{});
       }},
  };
  const IntRect clips[] = {{10, 0, 13, 60}, {27, 11, 9, 5}, {0, 20, 31, 9}, {41, 3, 39, 40}};
  for (const Case& c : cases)
    for (IntRect clip : clips) {
      std::vector<uint32_t> all(80 * 60, 0xFF203040u), part = all;
      SoftCanvas canvas;
      canvas.SetTarget(all.data(), 80, 80, 60);
      c.draw(canvas);
      canvas.SetTarget(part.data(), 80, 80, 60);
      canvas.SetClip(clip);
      c.draw(canvas);
      int wrong = 0;
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
          bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
          uint32_t want = inside ? all[(size_t)y * 80 + (size_t)x] : 0xFF203040u;
          wrong += part[(size_t)y * 80 + (size_t)x] == want ? 0 : 1;
        }
      EXPECT_EQ(wrong, 0) << c.what << " clipped to " << clip.x << "," << clip.y << " " << clip.w << "×"
                          << clip.h;
    }
}

// However many rectangles are added, the region's rectangles never overlap (each pixel is redrawn once),
// stay within the frame and hold every pixel added.
TEST(DirtyRegionTest, RectanglesStayApartWithinTheFrameAndHoldAllAdded) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    DirtyRegion region;
    region.Reset(W, H);
    std::vector<uint8_t> added((size_t)W * H, 0);
    int count = 1 + round * 3;
    for (int i = 0; i < count; ++i) {
      IntRect r{(int)(random() % (W + 40)) - 20, (int)(random() % (H + 40)) - 20, (int)(random() % 30),
                (int)(random() % 30)};
      region.Add(r);
      for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, H); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, W); ++x) added[(size_t)y * W + (size_t)x] = 1;
    }
    ASSERT_LE(region.Size(), DirtyRegion::MaxRects);
    std::vector<uint8_t> covered((size_t)W * H, 0);
    for (const IntRect& r : region) {
      ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= W && r.y + r.h <= H && !IsEmpty(r));
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
          ASSERT_EQ(covered[(size_t)y * W + (size_t)x], 0)
              << "overlap at " << x << "," << y << ", round " << round;
          covered[(size_t)y * W + (size_t)x] = 1;
        }
    }
    for (size_t i = 0; i < added.size(); ++i)
      ASSERT_TRUE(!added[i] || covered[i]) << "pixel " << i << " lost, round " << round;
    EXPECT_EQ(region.Area(), (int64_t)std::count(covered.begin(), covered.end(), 1));
  }
}

// The renderer's partial frames of a scene of sprites (one moving, one turning, one appearing) match its
// whole frames, and redraw only around what changed.
TEST_F(RenderTest, PartialRedrawsOfMovingSpritesMatchWholeOnes) {
  SpriteOptions options;
  options.PixelsPerUnit = 128.f;
  Square("Test/Back", Color{0.2f, 0.4f, 0.3f, 1.f}, 100, options);
  Sprites::Register(
      "Test/Ball",
      [] {
        return Ball(60, Color{0.9f, 0.7f, 0.2f, 0.85f});
      },
      options);
  auto place = [&](const char* name, const char* sprite, int order) {
    core::Node* n = core::CreateNode(name);
    n->AddComponent<SpriteRenderer>(Sprites::Get(sprite))->SortingOrder = order;
    return n;
  };
  place("back", "Test/Back", 0)->SetLocalScale({4.f, 4.f, 1.f});
  core::Node* moving = place("moving", "Test/Ball", 1);
  core::Node* turning = place("turning", "Test/Ball", 2);
  core::Node* blinking = place("blinking", "Test/Ball", 3);
  auto pose = [&](int f) {
    moving->SetPosition({-1.5f + 0.05f * (float)std::min(f, 20), 0.5f, 0.f});
    turning->SetPosition({0.3f, -0.4f, 0.f});
    turning->SetLocalEulerAngles({0.f, 0.f, 9.f * (float)std::min(f, 20)});
    blinking->SetPosition({1.f, 1.2f, 0.f});
    blinking->SetActive(f % 8 < 4 && f < 20);
  };
  Renderer& r = Renderer::Instance();
  std::vector<Image> partial;
  r.SetPartialRedraw(true);
  ASSERT_TRUE(r.PartialRedraw());
  for (int f = 0; f < 24; ++f) {
    pose(f);
    partial.push_back(Render());
    int64_t redrawn = r.Stats().RedrawnPixels;
    if (f == 0) {
      EXPECT_EQ(redrawn, (int64_t)Renderer::DesignWidth * Renderer::DesignHeight);
    } else if (f < 20) {
      EXPECT_LT(redrawn, (int64_t)Renderer::DesignWidth * Renderer::DesignHeight / 4) << f;
    } else if (f > 20) {
      EXPECT_EQ(redrawn, 0) << f;
    }
  }
  r.SetPartialRedraw(false);
  for (int f = 0; f < 24; ++f) {
    pose(f);
    Image whole = Render();
    EXPECT_EQ(r.Stats().RedrawnPixels, (int64_t)Renderer::DesignWidth * Renderer::DesignHeight);
    int differing = 0;
    for (int y = 0; y < whole.Height(); ++y)
      for (int x = 0; x < whole.Width(); ++x)
        differing += whole.At(x, y) == partial[(size_t)f].At(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "frame " << f;
  }
}

}  // namespace
}  // namespace kelvorin::platform::render::testing
