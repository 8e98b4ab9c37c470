// The game's icon, drawn as pixels and written as SVG from one design.
#include "content/icon_art.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kelvorin::content {
namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(IconArtTest, ARoundedTileWithTheBallAtEverySize) {
  for (int size : {48, 64, 128, 256}) {
    platform::render::Image icon = DrawIcon(size);
    ASSERT_EQ(icon.Width(), size);
    ASSERT_EQ(icon.Height(), size);
    EXPECT_EQ(icon.At(0, 0).a, 0) << "rounded corners stay clear at " << size;
    EXPECT_EQ(icon.At(size - 1, size - 1).a, 0);
    EXPECT_EQ(icon.At(size / 2, size / 16).a, 255) << "the tile is opaque";
    // The ball's colour in the upper middle.
    platform::render::Rgba8 ball = icon.At(size / 2 + size / 8, size / 3);
    EXPECT_GT(ball.r, 200) << size;
    EXPECT_LT(ball.g, 120) << size;
  }
}

TEST(IconArtTest, TheSvgHasTheSameShapes) {
  const std::string svg = IconSvg();
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
  EXPECT_EQ(Count(svg, "<svg"), 1u);
  EXPECT_EQ(Count(svg, "</svg>"), 1u);
  // The tile, the barrel, the bullet and the carriage with its glint; the ball, its halves and glints, the
  // wheels and the badge (inked shapes are drawn twice: the ink, then the fill).
  EXPECT_EQ(Count(svg, "<rect "), 1u + 2u * 3u + 1u);
  EXPECT_EQ(Count(svg, "<circle "), 2u * 5u + 4u);
  EXPECT_NE(svg.find("#ff3f81"), std::string::npos) << "the ball's colour";
}

}  // namespace
}  // namespace kelvorin::content
