/*
 * Paints the cannon shop's pictures in code and hands each painter function to the sprite registry
 * under its name. A painter starts a fresh image and lays shape over shape, so the order of the
 * fills decides what stays visible. Registration has to come before the shop's templates are
 * built, because those fetch the sprites by name.
 */
#include "content/shop_art.hpp"

#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"

namespace kelvorin::content::shop_art {

namespace core = platform::core;
using core::Color;
using core::Vec2;
using platform::render::Image;
using platform::render::SpriteBorder;
using platform::render::SpriteOptions;
using platform::render::Sprites;

namespace {

const Color Ink = Color::FromBytes(34, 20, 64);

Image ShowcaseImage() {
  Image image(160, 160);
  // The body spans 4 to 156 of 160 pixels, which leaves the 4 pixels the outline needs on each
  // side.
  const core::Rect body{4.f, 4.f, 152.f, 152.f};
  image.FillRoundedRect(body, 34.f, Color::White());
  image.ShadeVertical(Color::FromBytes(44, 30, 120), Color::FromBytes(22, 12, 66));
  image.StrokeRoundedRect({9.f, 9.f, 142.f, 142.f}, 30.f, 3.f, Color(1.f, 1.f, 1.f, 0.16f));
  image.Outline(4.f, Ink);
  return image;
}

Image SpotlightImage() {
  Image image(256, 256);
  image.FillRadialGradient({128.f, 128.f}, 126.f, Color(0.75f, 0.82f, 1.f, 0.42f),
                           Color(0.55f, 0.5f, 1.f, 0.f));
  return image;
}

Image PedestalImage() {
  Image image(340, 110);
  // The side of the stand, then its top face with a lighter rim.
  image.FillRoundedRect({14.f, 36.f, 312.f, 58.f}, 28.f, Color::FromBytes(58, 44, 140));
  // Radius 156 around 170 spans 14 to 326, the same width as the side of the stand.
  image.FillEllipse({170.f, 40.f}, {156.f, 30.f}, Color::FromBytes(120, 104, 236));
  image.FillEllipse({170.f, 42.f}, {132.f, 22.f}, Color::FromBytes(150, 136, 250));
  image.FillEllipse({140.f, 34.f}, {60.f, 7.f}, Color(1.f, 1.f, 1.f, 0.3f));
  image.Outline(5.f, Ink);
  return image;
}

Image ArrowImage() {
  Image image(72, 110);
  const Vec2 chevron[] = {{12, 8}, {34, 8}, {64, 55}, {34, 102}, {12, 102}, {40, 55}};
  image.FillPolygon(chevron, Color::White());
  image.ShadeVertical(Color::FromBytes(255, 236, 120), Color::FromBytes(255, 170, 40));
  image.Outline(5.f, Ink);
  return image;
}

Image PreviewBulletImage() {
  Image image(40, 72);
  image.FillRadialGradient({20.f, 36.f}, 20.f, Color(1.f, 0.9f, 0.4f, 0.6f), Color(1.f, 0.7f, 0.2f, 0.f));
  image.FillRoundedRect({11.f, 8.f, 18.f, 56.f}, 9.f, Color::FromBytes(255, 200, 60));
  image.FillRoundedRect({15.f, 12.f, 6.f, 36.f}, 3.f, Color(1.f, 1.f, 1.f, 0.7f));
  image.Outline(3.f, Ink);
  return image;
}

}  // namespace

void RegisterShopSprites() {
  // All the names are registered together, so the first one stands for the whole set.
  if (Sprites::Has(Showcase)) return;
  SpriteOptions sliced;
  // The rounded corners end at 4 + 34 = 38 pixels, inside the 48-pixel border, so stretching the
  // window leaves them undistorted.
  sliced.Border = SpriteBorder{48.f, 48.f, 48.f, 48.f};
  Sprites::Register(Showcase, ShowcaseImage, sliced);
  Sprites::Register(Spotlight, SpotlightImage);
  Sprites::Register(Pedestal, PedestalImage);
  Sprites::Register(Arrow, ArrowImage);
  // Mirroring the finished picture keeps both arrows alike when the chevron changes.
  Sprites::Register(ArrowLeft, [] { return ArrowImage().Flipped(true, false); });
  Sprites::Register(PreviewBullet, PreviewBulletImage);
}

}  // namespace kelvorin::content::shop_art
