#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/render/art_cache.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/font.hpp"
#include "platform/render/glyph_atlas.hpp"
#include "platform/render/image.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"

namespace kelvorin::platform::render {
namespace {

using core::Color;
using core::Vec2;
using core::Vec3;

/// Counts error lines while alive.
struct LogCapture {
  std::vector<std::string> lines;
  log::Sink previous;
  LogCapture() {
    log::ResetOnce();
    previous = log::SetSink([this](log::Level, std::string_view t) { lines.emplace_back(t); });
  }
  ~LogCapture() { log::SetSink(previous); }
};

TEST(SpritesTest, GeneratedOnceCachedAndMissingPathsLogOnce) {
  int runs = 0;
  SpriteOptions opt;
  opt.PixelsPerUnit = 50.f;
  opt.Pivot = {0.5f, 0.f};
  Sprites::Register(
      "Test/Gem",
      [&] {
        ++runs;
        Image img(40, 20);
        img.FillCircle({20.f, 10.f}, 9.f, Color::White());
        return img;
      },
      opt);
  EXPECT_EQ(runs, 0);  // nothing is drawn before it is needed
  const Sprite* a = Sprites::Get("Test/Gem");
  const Sprite* b = Sprites::Get("Test/Gem");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(a->Width(), 40);
  EXPECT_EQ(a->WorldSize(), (Vec2{0.8f, 0.4f}));
  EXPECT_EQ(a->Pivot(), (Vec2{0.5f, 0.f}));

  LogCapture log;
  EXPECT_EQ(Sprites::Get("Test/Nowhere"), nullptr);
  EXPECT_EQ(Sprites::Get("Test/Nowhere"), nullptr);
  Sprites::Register("Test/Blank", [] { return Image(); });
  EXPECT_EQ(Sprites::Get("Test/Blank"), nullptr);
  EXPECT_EQ(Sprites::Get("Test/Blank"), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);

  // Registering again replaces the generator.
  Sprites::Register("Test/Gem", [] { return Image(8, 8, Color::White()); });
  const Sprite* c = Sprites::Get("Test/Gem");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Width(), 8);
}

TEST(SpritesTest, SheetRegionsShareOneTexture) {
  int runs = 0;
  Sprites::RegisterSheet(
      "Test/Sheet",
      [&] {
        ++runs;
        return Image(64, 32, Color::White());
      },
      {{"Left", {0, 0, 32, 32}, {}}, {"Right", {32, 0, 32, 32}, {}}, {"Outside", {48, 0, 32, 32}, {}}});
  const Sprite* l = Sprites::Get("Test/Sheet/Left");
  const Sprite* r = Sprites::Get("Test/Sheet/Right");
  ASSERT_TRUE(l && r);
  EXPECT_EQ(l->GetTexture(), r->GetTexture());
  EXPECT_EQ(r->Region(), (PixelRect{32, 0, 32, 32}));
  EXPECT_EQ(runs, 1);
  LogCapture log;
  EXPECT_EQ(Sprites::Get("Test/Sheet/Outside"), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(ImageTest, ShapesAreAntiAliasedAndStayInside) {
  Image img(40, 40);
  img.FillCircle({20.f, 20.f}, 10.5f, Color::White());
  EXPECT_EQ(img.At(20, 20).a, 255);
  EXPECT_EQ(img.At(2, 2).a, 0);
  // A pixel the edge runs through is partly covered.
  uint8_t edge = img.At(30, 20).a;  // the edge runs through its middle
  EXPECT_GT(edge, 64);
  EXPECT_LT(edge, 230);

  Image rr(40, 40);
  rr.FillRoundedRect({0.f, 0.f, 40.f, 40.f}, 12.f, Color::White());
  EXPECT_EQ(rr.At(0, 0).a, 0);     // the corner is cut
  EXPECT_EQ(rr.At(20, 0).a, 255);  // the edge between corners is not

  Image tri(40, 40);
  const Vec2 pts[] = {{5.f, 35.f}, {20.f, 5.f}, {35.f, 35.f}};
  tri.FillPolygon(pts, Color::White());
  EXPECT_EQ(tri.At(20, 25).a, 255);
  EXPECT_EQ(tri.At(5, 5).a, 0);

  // An outline grows the shape by its width without covering it.
  Image dot(40, 40);
  dot.FillCircle({20.f, 20.f}, 6.f, Color(1.f, 0.f, 0.f, 1.f));
  dot.Outline(4.f, Color::Black());
  EXPECT_EQ(dot.At(20, 20), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(dot.At(20 + 8, 20).r, 0);
  EXPECT_GT(dot.At(20 + 8, 20).a, 240);
  EXPECT_EQ(dot.At(20 + 12, 20).a, 0);

  // Blending a half-transparent colour over an opaque pixel keeps it opaque and mixes the colours.
  Image mix(1, 1, Color::Black());
  mix.Blend(0, 0, Color(1.f, 1.f, 1.f, 0.5f));
  EXPECT_EQ(mix.At(0, 0).a, 255);
  EXPECT_NEAR(mix.At(0, 0).r, 128, 1);
}

TEST(FontsTest, MeasureFollowsLinesSizeAndMissingGlyphs) {
  ASSERT_NE(Fonts::Default(), nullptr) << "fonts-dejavu-core is needed";
  TextStyle s;
  s.Size = 32.f;
  Vec2 one = Fonts::Measure("Hello", s);
  EXPECT_GT(one.x, 50.f);
  EXPECT_NEAR(one.y, Fonts::LineHeight(nullptr, 32.f), 0.01f);
  Vec2 two = Fonts::Measure("ab\nHello", s);
  EXPECT_FLOAT_EQ(two.x, one.x);  // the widest line
  EXPECT_NEAR(two.y, 2.f * one.y, 0.01f);
  s.LineSpacing = 1.5f;
  EXPECT_NEAR(Fonts::Measure("ab\nHello", s).y, 3.f * one.y, 0.01f);
  s.LineSpacing = 1.f;
  s.Size = 64.f;
  EXPECT_NEAR(Fonts::Measure("Hello", s).x, 2.f * one.x, one.x * 0.06f);
  s.Size = 32.f;
  EXPECT_EQ(Fonts::Measure("", s).x, 0.f);
  // A code point no face has takes no room; with a CJK face installed it does.
  float plain = Fonts::Measure("ab", s).x;
  float withCjk = Fonts::Measure(
                      "a\xE4\xB8\xAD"
                      "b",
                      s)
                      .x;  // U+4E2D
  if (Fonts::Default()->HasGlyph(U'\u4E2D')) {
    EXPECT_GT(withCjk, plain);
  } else {
    EXPECT_FLOAT_EQ(withCjk, plain);
  }
  EXPECT_FLOAT_EQ(Fonts::Measure("a\xFF"
                                 "b",
                                 s)
                      .x,
                  Fonts::Measure("a\xEF\xBF\xBD"
                                 "b",
                                 s)
                      .x);  // bad UTF-8
}

// Glyphs are rasterised when first laid out; the pages of every size together stay within their budget, and
// a size whose glyphs were dropped for room draws them again the same.
TEST(FontsTest, GlyphPagesAreLazyAndStayWithinTheirBudget) {
  const Font* font = Fonts::Default();
  ASSERT_NE(font, nullptr);
  GlyphAtlas* first = font->Atlas(77, 3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->PageCount(), 0);  // nothing rasterised yet
  const Glyph g = first->Find(U'8');
  ASSERT_TRUE(g.visible);
  EXPECT_EQ(first->PageCount(), 1);
  EXPECT_EQ(font->Atlas(77)->PageCount(), 1);  // the plain glyphs of that size share its pages
  std::vector<uint8_t> ink;
  auto inkOf = [&](GlyphAtlas* a, const Glyph& glyph) {
    std::vector<uint8_t> out;
    for (int y = 0; y < glyph.rect.height; ++y)
      for (int x = 0; x < glyph.rect.width; ++x)
        out.push_back(a->Page(glyph.page).Row(glyph.rect.y + y)[glyph.rect.x + x]);
    return out;
  };
  ink = inkOf(first, g);
  for (int size = 8; size <= 256; size += 6)
    for (int outline : {0, 2}) {
      GlyphAtlas* a = font->Atlas(size, outline);
      for (const char* text : {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ%$"}) LineAdvance(*a, text);
      EXPECT_LE(GlyphAtlas::PageBytes(), GlyphAtlas::GlyphBudgetBytes) << size;
    }
  const Glyph again = first->Find(U'8');
  EXPECT_EQ(again.advance, g.advance);
  EXPECT_EQ(again.offsetX, g.offsetX);
  EXPECT_EQ(again.offsetY, g.offsetY);
  EXPECT_EQ(inkOf(first, again), ink);
}

TEST(FontsTest, TextDrawsIntoImagesWithAlignment) {
  ASSERT_NE(Fonts::Default(), nullptr);
  auto inkSpan = [](const Image& img) {
    int lo = img.Width(), hi = -1;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x)
        if (img.At(x, y).a > 100) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return std::pair{lo, hi};
  };
  // Where the ink lands: its left edge, middle or right edge, by the alignment.
  struct Case {
    TextAlign align;
    float x;
  } cases[] = {{TextAlign::Left, 10.f}, {TextAlign::Center, 100.f}, {TextAlign::Right, 190.f}};
  for (const Case& c : cases) {
    Image img(200, 40);
    img.DrawText("1234", {c.x, 4.f}, nullptr, 24.f, Color::White(), c.align);
    auto [lo, hi] = inkSpan(img);
    ASSERT_GE(hi, 0);
    int at = c.align == TextAlign::Left ? lo : c.align == TextAlign::Center ? (lo + hi) / 2 : hi;
    EXPECT_NEAR(at, c.x, 3) << (int)c.align;
  }
  // An outline widens the ink.
  Image thin(200, 40), thick(200, 40);
  thin.DrawText("1234", {100.f, 4.f}, nullptr, 24.f, Color::White(), TextAlign::Center);
  thick.DrawText("1234", {100.f, 4.f}, nullptr, 24.f, Color::White(), TextAlign::Center, 3.f);
  EXPECT_GE(inkSpan(thick).second - inkSpan(thick).first, inkSpan(thin).second - inkSpan(thin).first + 4);
}

TEST(CameraTest, ConversionsBetweenWorldScreenAndDesignPixels) {
  core::Scene::Instance().Clear();
  core::Node* n = core::CreateNode("Main Camera");
  auto* cam = n->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  EXPECT_FLOAT_EQ(cam->Aspect(), 0.5625f);
  EXPECT_FLOAT_EQ(cam->HalfWidth(), 2.8125f);
  EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 128.f);
  n->SetPosition({1.f, 2.f, -10.f});
  struct Case {
    Vec3 world;
    Vec3 screen;  // origin bottom-left
    Vec2 design;  // origin top-left
  } cases[] = {
      {{1.f, 2.f, 0.f}, {360.f, 640.f, 10.f}, {360.f, 640.f}},
      {{1.f - 2.8125f, 2.f - 5.f, 0.f}, {0.f, 0.f, 10.f}, {0.f, 1280.f}},
      {{1.f + 2.8125f, 2.f + 5.f, 0.f}, {720.f, 1280.f, 10.f}, {720.f, 0.f}},
      {{2.f, 1.f, 0.f}, {488.f, 512.f, 10.f}, {488.f, 768.f}},
  };
  for (const Case& c : cases) {
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    Vec3 back = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 10.f});
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_NEAR(back.z, 0.f, 1e-4f);
    Vec2 d = cam->WorldToDesign(c.world);
    EXPECT_NEAR(d.x, c.design.x, 1e-3f);
    EXPECT_NEAR(d.y, c.design.y, 1e-3f);
    EXPECT_NEAR(cam->DesignToWorld(c.design).y, c.world.y, 1e-4f);
  }
  core::Rect b = cam->WorldBounds();
  EXPECT_FLOAT_EQ(b.x, 1.f - 2.8125f);
  EXPECT_FLOAT_EQ(b.height, 10.f);
  // The first camera stays the main one while enabled.
  auto* second = core::CreateNode("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  core::Scene::Instance().Clear();
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace kelvorin::platform::render

namespace kelvorin::platform::render {
namespace {

// Pictures drawn by code come back from the disk cache as they were drawn; a damaged or cut file is drawn
// again (and replaced), and with the cache off every picture is drawn.
TEST(ArtCacheTest, PicturesComeBackFromDiskAndDamagedFilesAreDrawnAgain) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kelvorin-art-cache-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ::setenv("KELVORIN_ART_CACHE", dir.c_str(), 1);
  art_cache::Enable(true);
  int draws = 0;
  auto draw = [&] {
    ++draws;
    Image img(9, 5, core::Color(0.2f, 0.4f, 0.6f, 0.8f));
    img.Set(3, 2, {1, 2, 3, 4});
    return img;
  };
  auto samePixels = [](const Image& a, const Image& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin());
  };
  const Image first = art_cache::Get("Test/Cached", draw);
  EXPECT_EQ(draws, 1);
  EXPECT_TRUE(samePixels(art_cache::Get("Test/Cached", draw), first));
  EXPECT_EQ(draws, 1) << "read back from disk";

  ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  const fs::path file = fs::directory_iterator(dir)->path();
  auto damage = [&](auto&& change) {
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    change(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  };
  damage([](std::string& b) { b.back() ^= 0x5A; });
  EXPECT_TRUE(samePixels(art_cache::Get("Test/Cached", draw), first));
  EXPECT_EQ(draws, 2) << "a changed pixel fails the checksum";
  // The same top bit changed in two words that the checksum reads 32 bytes apart (the header is 32 bytes).
  damage([](std::string& b) {
    b[32 + 7] ^= '\x80';
    b[64 + 7] ^= '\x80';
  });
  EXPECT_TRUE(samePixels(art_cache::Get("Test/Cached", draw), first));
  EXPECT_EQ(draws, 3) << "changes that a plain multiply would let cancel out fail the checksum";
  damage([](std::string& b) { b.resize(b.size() / 2); });
  EXPECT_TRUE(samePixels(art_cache::Get("Test/Cached", draw), first));
  EXPECT_EQ(draws, 4) << "a cut file is drawn again";
  EXPECT_TRUE(samePixels(art_cache::Get("Test/Cached", draw), first));
  EXPECT_EQ(draws, 4) << "and replaced";

  // What is planted under a cache file's name is neither read, written through nor waited on: the picture
  // is drawn again and a file of the cache's own takes the name.
  const fs::path elsewhere = dir.string() + "-elsewhere";
  std::ofstream(elsewhere) << "keep";
  fs::path olderTemp = file;
  olderTemp += ".tmp" + std::to_string(::getpid());  // the temporary name of older versions
  fs::create_symlink(elsewhere, olderTemp);
  for (auto plant : {+[](const fs::path&f, const fs::path&to) { fs::create_symlink(to, f); },
                     +[](const fs::path&f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }}) {
    fs::remove(file);
    plant(file, elsewhere);
    const int before = draws;
    EXPECT_TRUE(samePixels(art_cache::Get("Test/Cached", draw), first));
    EXPECT_EQ(draws, before + 1);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  }
  EXPECT_EQ(fs::file_size(elsewhere), 4u);
  fs::remove(elsewhere);

  art_cache::Enable(false);
  const int drawn = draws;
  art_cache::Get("Test/Cached", draw);
  EXPECT_EQ(draws, drawn + 1);
  ::unsetenv("KELVORIN_ART_CACHE");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kelvorin::platform::render
