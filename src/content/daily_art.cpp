/*
 * Draws the pictures of the daily calendar, the missions and the prize wheel in code and registers
 * them as sprites. A typical picture starts as a white shape, is shaded, gets its details and is
 * outlined last. The wheel and its icon take their sectors from `ui::TurnTable::Sectors`, through
 * `SectorEnd`, `WheelSectorAt` and `WheelSectorColor`, so a change to that table moves colours,
 * spokes and prizes together. Picture directions count counter-clockwise from straight up, and a
 * wheel angle is the negative of the picture direction it brings under the pointer.
 */
#include "content/daily_art.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/combat_art.hpp"
#include "content/dialog_style.hpp"
#include "content/menus_art.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/font.hpp"
#include "platform/render/sprite.hpp"
#include "ui/turn_table.hpp"

namespace kelvorin::content::daily_art {

namespace core = platform::core;
using core::Color;
using core::Vec2;
using platform::render::Image;
using platform::render::SpriteBorder;
using platform::render::SpriteOptions;
using platform::render::Sprites;
using platform::render::TextAlign;

namespace {

constexpr double Pi = 3.141592653589793;
const Color Ink = dialog_style::OutlineDark;
const Color Gold = Color::FromBytes(255, 206, 54);
const Color GoldDeep = Color::FromBytes(236, 128, 18);

// Uses one border width for all four sides. It has to cover the picture's rounded corners, or they
// would stretch with the sprite.
SpriteOptions Sliced(float border) {
  SpriteOptions options;
  options.Border = SpriteBorder{border, border, border, border};
  return options;
}

/// The point at `radius` from `c` in the direction `degrees` counter-clockwise from straight up (the
/// picture's rows run downwards).
Vec2 Polar(Vec2 c, float radius, double degrees) {
  // Both terms are subtracted: x because counter-clockwise from up leads left, y because rows run
  // downwards. With 0 degrees the point is `radius` above `c`, with 90 degrees it is `radius` to
  // its left.
  const double a = degrees * Pi / 180.0;
  return {c.x - radius * (float)std::sin(a), c.y - radius * (float)std::cos(a)};
}

/// `source` turned `degrees` counter-clockwise about its centre, blended with its centre at `at`.
void BlitRotated(Image& target, const Image& source, Vec2 at, double degrees) {
  const double a = degrees * Pi / 180.0;
  const float cs = (float)std::cos(a), sn = (float)std::sin(a);
  // Half the diagonal reaches the source's corners at any angle, so the scanned square holds the
  // whole turned picture. For the wheel's 150 by 110 label it is about 93 pixels.
  const float half = 0.5f * std::hypot((float)source.Width(), (float)source.Height());
  const Vec2 sc{source.Width() * 0.5f, source.Height() * 0.5f};
  for (int y = core::Mathf::SaturateToInt(at.y - half); y <= core::Mathf::SaturateToInt(at.y + half); ++y)
    for (int x = core::Mathf::SaturateToInt(at.x - half); x <= core::Mathf::SaturateToInt(at.x + half); ++x) {
      // From the target pixel back into the source: the inverse turn, in upward-y terms.
      const float u = (float)x + 0.5f - at.x, v = at.y - ((float)y + 0.5f);
      // Walking over target pixels and looking back into the source leaves no holes, which pushing
      // source pixels forward would. At 90 degrees a target pixel one to the left (u = -1, v = 0)
      // gives su = 0, sv = 1, the source pixel just above its centre.
      const float su = u * cs + v * sn, sv = -u * sn + v * cs;
      const Color c = source.Sample(sc.x + su - 0.5f, sc.y - sv - 0.5f);
      if (c.a > 0.f) target.Blend(x, y, c);
    }
}

// Drawn to measures for a 96 pixel coin and scaled by `s`. At size 56, for example, the disc's
// radius is 42 * 56 / 96 = 24.5 pixels.
Image CoinImage(int size) {
  Image image(size, size);
  const float s = (float)size / 96.f;
  const Vec2 c{size * 0.5f, size * 0.5f};
  image.FillCircle(c, 42.f * s, Color::White());
  // `ShadeVertical` is given two colours and no area, so it runs while only the disc is there. The
  // ring and highlight added afterwards keep their own colours.
  image.ShadeVertical(Gold, GoldDeep);
  image.Ring(c, 31.f * s, 4.f * s, Color::FromBytes(196, 104, 12));
  image.FillEllipse({c.x, c.y - 19.f * s}, {26.f * s, 13.f * s}, Color(1.f, 1.f, 1.f, 0.32f));
  return image;
}

// ---- The calendar ------------------------------------------------------------------------------------

Image DayCardImage() {
  Image image(128, 128);
  const core::Rect body{5.f, 5.f, 118.f, 118.f};
  image.FillRoundedRect(body, 26.f, Color::White());
  image.ShadeVertical(Color::FromBytes(255, 255, 255), Color::FromBytes(200, 200, 214));
  image.FillRoundedRect({12.f, 10.f, 104.f, 40.f}, 18.f, Color(1.f, 1.f, 1.f, 0.35f));
  image.StrokeRoundedRect(body, 26.f, 3.f, Color(0.f, 0.f, 0.f, 0.16f));
  image.Outline(5.f, Ink);
  return image;
}

// Fourteen nested strokes make a glow that grows stronger inwards, from alpha 0.08 at the edge to
// 0.73 at inset 26, and leave the middle empty. The strokes are 3 wide at steps of 2, so
// neighbours overlap without gaps. The corner radius shrinks with the inset, which keeps the
// corner arcs concentric.
Image DayFlashImage() {
  Image image(160, 160);
  for (int i = 0; i < 14; ++i) {
    const float inset = (float)i * 2.f;
    const float alpha = 0.08f + 0.05f * (float)i;
    image.StrokeRoundedRect({inset, inset, 160.f - 2.f * inset, 160.f - 2.f * inset}, 48.f - inset, 3.f,
                            Color(1.f, 0.9f, 0.35f, std::min(alpha, 0.75f)));
  }
  return image;
}

Image TickImage() {
  Image image(96, 96);
  const Vec2 c{48.f, 48.f};
  image.FillCircle(c, 40.f, Color::White());
  image.ShadeVertical(Color::FromBytes(140, 238, 92), Color::FromBytes(30, 160, 60));
  const Vec2 tick[] = {{27.f, 50.f}, {42.f, 64.f}, {70.f, 33.f}};
  image.StrokePolygon(tick, 11.f, Color::White(), false);
  image.Outline(4.f, Ink);
  return image;
}

// Later coins cover earlier ones, so the order builds the pile: four coins rising from y 44 to 8
// in a slight zigzag, two beside them, then a larger one in front. Outlining comes last so that
// the line goes round the whole pile instead of each coin.
Image CoinStackImage() {
  Image image(128, 112);
  const Image coin = CoinImage(64);
  for (int i = 0; i < 4; ++i) image.Blit(coin, 8 + (i % 2) * 6, 44 - i * 12);
  image.Blit(coin, 56, 40);
  image.Blit(coin, 58, 26);
  image.Blit(CoinImage(72), 30, 30);
  image.Outline(4.f, Ink);
  return image;
}

/// The premium cannon drawn from the same parts as the cannon in play: barrel, body, then wheels.
Image CanonImage(int id) {
  constexpr float Ppu = combat_art::CanonPpu;
  const combat_art::CanonLook& look = combat_art::Look(id);
  const Image body = combat_art::DrawCanonBody(id);
  const Image barrel = combat_art::DrawCanonBarrel(id);
  const Image wheel = combat_art::DrawCanonWheel(id);
  // Lengths in units become pixels through `Ppu`. A long barrel makes the picture taller than 300,
  // and the extra 40 pixels leave room for the 12 below the ground line and some space above the
  // muzzle.
  const int height = std::max(300, core::Mathf::SaturateToInt((0.54f + look.BarrelLength) * Ppu) + 40);
  Image image(300, height);
  const float groundY = (float)height - 12.f;
  const float cx = 150.f;
  image.Blit(barrel, core::Mathf::SaturateToInt(cx - barrel.Width() * 0.5f),
             core::Mathf::SaturateToInt(groundY - 0.54f * Ppu) - barrel.Height());
  image.Blit(body, core::Mathf::SaturateToInt(cx - body.Width() * 0.5f),
             core::Mathf::SaturateToInt(groundY - 0.42f * Ppu - body.Height() * 0.5f));
  // Each wheel's centre sits one `WheelRadius` above the ground line, so wheels of different sizes
  // stand on the same ground.
  for (float side : {-0.32f, 0.32f})
    image.Blit(wheel, core::Mathf::SaturateToInt(cx + side * Ppu - wheel.Width() * 0.5f),
               core::Mathf::SaturateToInt(groundY - look.WheelRadius * Ppu - wheel.Height() * 0.5f));
  return image;
}

// ---- The missions --------------------------------------------------------------------------------------

Image ChestImage(bool gold) {
  Image image(128, 112);
  const Color top = gold ? Color::FromBytes(255, 216, 80) : Color::FromBytes(214, 132, 66);
  const Color bottom = gold ? Color::FromBytes(236, 140, 20) : Color::FromBytes(140, 72, 34);
  const Color band = gold ? Color::FromBytes(255, 250, 200) : Color::FromBytes(255, 206, 84);
  // The box, then the lid over its top edge.
  Image box(128, 112);
  // The box gets a picture of its own so that the shading runs over it alone. The lid is then
  // filled flat with `top`.
  box.FillRoundedRect({12.f, 50.f, 104.f, 54.f}, 10.f, Color::White());
  box.ShadeVertical(top, bottom);
  image.Blit(box, 0, 0);
  image.FillRoundedRect({10.f, 14.f, 108.f, 44.f}, 20.f, top);
  image.FillRect({10.f, 50.f, 108.f, 7.f}, band);
  for (float x : {24.f, 96.f}) image.FillRect({x, 14.f, 9.f, 90.f}, band);
  image.FillRoundedRect({54.f, 44.f, 20.f, 26.f}, 5.f, band);
  image.FillCircle({64.f, 58.f}, 4.f, Ink);
  image.FillEllipse({64.f, 24.f}, {40.f, 7.f}, Color(1.f, 1.f, 1.f, 0.3f));
  image.Outline(4.f, Ink);
  return image;
}

Image StepImage() {
  Image image(48, 48);
  image.FillCircle({24.f, 24.f}, 19.f, Color::White());
  image.FillEllipse({24.f, 16.f}, {11.f, 5.f}, Color(1.f, 1.f, 1.f, 0.5f));
  image.Outline(4.f, Ink);
  return image;
}

Image ChestSlotImage() {
  Image image(112, 112);
  const Vec2 c{56.f, 56.f};
  image.FillCircle(c, 54.f, Color::FromBytes(40, 28, 96));
  image.Ring(c, 54.f, 3.f, Color(1.f, 1.f, 1.f, 0.22f));
  return image;
}

Image BallIconImage() {
  Image image(96, 96);
  const Vec2 c{48.f, 48.f};
  image.FillCircle(c, 40.f, Color::White());
  image.ShadeVertical(Color::FromBytes(255, 120, 170), Color::FromBytes(214, 40, 110));
  image.FillEllipse({38.f, 30.f}, {16.f, 9.f}, Color(1.f, 1.f, 1.f, 0.4f));
  image.DrawText("99", {48.f, 30.f}, nullptr, 34.f, Color::White(), TextAlign::Center, 3.f, Ink);
  image.Outline(4.f, Ink);
  return image;
}

Image PlayIconImage() {
  Image image(96, 96);
  const Vec2 c{48.f, 48.f};
  image.FillCircle(c, 40.f, Color::White());
  image.ShadeVertical(Color::FromBytes(120, 220, 255), Color::FromBytes(30, 120, 230));
  // The corners average to x = 48.7, close to the disc's centre at 48, so the triangle looks
  // centred although its box lies further right.
  const Vec2 play[] = {{38.f, 28.f}, {70.f, 48.f}, {38.f, 68.f}};
  image.FillPolygon(play, Color::White());
  image.Outline(4.f, Ink);
  return image;
}

Image BossIconImage() {
  Image image(96, 96);
  // The horns mirror each other about x = 48 and are filled before the head, which then covers
  // their bases.
  const Vec2 horns[][3] = {{{18.f, 40.f}, {10.f, 8.f}, {36.f, 28.f}},
                           {{78.f, 40.f}, {86.f, 8.f}, {60.f, 28.f}}};
  for (const auto& horn : horns) image.FillPolygon(horn, Color::FromBytes(255, 236, 200));
  image.FillCircle({48.f, 54.f}, 34.f, Color::FromBytes(150, 90, 230));
  image.FillCircle({36.f, 48.f}, 9.f, Color::White());
  image.FillCircle({60.f, 48.f}, 9.f, Color::White());
  image.FillCircle({37.f, 50.f}, 4.f, Ink);
  image.FillCircle({59.f, 50.f}, 4.f, Ink);
  const Vec2 mouth[] = {{34.f, 68.f}, {62.f, 68.f}, {56.f, 76.f}, {40.f, 76.f}};
  image.FillPolygon(mouth, Ink);
  image.Outline(4.f, Ink);
  return image;
}

// ---- The wheel -------------------------------------------------------------------------------------------

/// The wheel's angle (degrees) at which sector `i` gives way to the next: halfway between the stop ranges.
float SectorEnd(size_t i) {
  // The sectors must be listed by rising angle. If one sector's `To` were 50 and the next one's
  // `From` 70, the border would be 60. For the last sector the next is the first one, a full turn
  // later, hence the added 360.
  const auto& sectors = ui::TurnTable::Sectors;
  const size_t next = (i + 1) % sectors.size();
  const float nextFrom = (float)sectors[next].From + (next == 0 ? 360.f : 0.f);
  return ((float)sectors[i].To + nextFrom) * 0.5f;
}

Image WheelFrameImage() {
  Image image(640, 640);
  const Vec2 c{320.f, 320.f};
  image.FillCircle(c, 314.f, Color::White());
  image.ShadeVertical(Color::FromBytes(255, 220, 90), Color::FromBytes(226, 110, 20));
  image.Ring(c, 290.f, 6.f, Color(0.f, 0.f, 0.f, 0.25f));
  // Eighteen bulbs at 20 degree steps close the circle exactly, and the even count keeps the two
  // colours alternating where it closes.
  for (int i = 0; i < 18; ++i) {
    const Vec2 bulb = Polar(c, 302.f, i * 20.0);
    image.FillCircle(bulb, 8.f, i % 2 == 0 ? Color::White() : Color::FromBytes(255, 244, 170));
    image.FillCircle({bulb.x - 2.f, bulb.y - 2.f}, 3.f, Color(1.f, 1.f, 1.f, 0.9f));
  }
  image.Outline(6.f, Ink);
  return image;
}

Image WheelPointerImage() {
  Image image(96, 120);
  const Vec2 pointer[] = {{10.f, 14.f}, {86.f, 14.f}, {48.f, 112.f}};
  image.FillPolygon(pointer, Color::White());
  image.ShadeVertical(Color::FromBytes(255, 110, 110), Color::FromBytes(200, 30, 50));
  image.FillCircle({48.f, 30.f}, 14.f, Color::FromBytes(255, 220, 90));
  image.FillCircle({44.f, 26.f}, 5.f, Color(1.f, 1.f, 1.f, 0.7f));
  image.Outline(5.f, Ink);
  return image;
}

Image WheelHubImage() {
  Image image(128, 128);
  const Vec2 c{64.f, 64.f};
  image.FillCircle(c, 56.f, Color::White());
  image.ShadeVertical(Color::FromBytes(255, 236, 130), Color::FromBytes(236, 128, 18));
  image.Ring(c, 44.f, 4.f, Color::FromBytes(196, 104, 12));
  std::vector<Vec2> star;
  star.reserve(10);
  // Ten points 36 degrees apart, alternating between radius 30 and 13, give a five-pointed star
  // with its first tip straight up.
  for (int i = 0; i < 10; ++i) star.push_back(Polar(c, i % 2 == 0 ? 30.f : 13.f, i * 36.0));
  image.FillPolygon(star, Color::FromBytes(255, 250, 210));
  image.FillEllipse({64.f, 36.f}, {34.f, 14.f}, Color(1.f, 1.f, 1.f, 0.3f));
  image.Outline(5.f, Ink);
  return image;
}

Image WheelIconImage() {
  Image image(96, 96);
  const Vec2 c{48.f, 50.f};
  image.FillShape([c](Vec2 p) { return std::hypot(p.x - c.x, p.y - c.y) - 38.f; }, Color::White());
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const float dx = (float)x + 0.5f - c.x, dy = (float)y + 0.5f - c.y;
      if (dx * dx + dy * dy > 38.f * 38.f) continue;
      // Negating both offsets gives the same angle convention as `Polar`: a pixel directly left of
      // the centre has dx < 0 and dy = 0, which yields 90 degrees.
      const float degrees = (float)(std::atan2(-dx, -dy) * 180.0 / Pi);
      image.Blend(x, y, WheelSectorColor(WheelSectorAt(degrees)));
    }
  image.Ring(c, 40.f, 5.f, Gold);
  image.FillCircle(c, 9.f, Gold);
  const Vec2 pointer[] = {{38.f, 2.f}, {58.f, 2.f}, {48.f, 20.f}};
  image.FillPolygon(pointer, Color::FromBytes(235, 50, 60));
  image.Outline(4.f, Ink);
  return image;
}

}  // namespace

// Registration uses this same function, so names cannot drift apart. `RegisterDailySprites`
// registers portraits for ids 3 to 6.
std::string CanonPortrait(int id) {
  return "UI/Daily/Canon" + std::to_string(id);
}

Color WheelSectorColor(int index) {
  static const Color colors[] = {
      Color::FromBytes(64, 170, 255), Color::FromBytes(90, 214, 90),  Color::FromBytes(170, 100, 255),
      Color::FromBytes(255, 150, 40), Color::FromBytes(255, 80, 140), Color::FromBytes(255, 214, 40),
  };
  // An index outside 0 to 5 takes the nearest end's colour, so a seventh sector would repeat the
  // sixth's.
  return colors[(size_t)std::clamp(index, 0, 5)];
}

int WheelSectorAt(float degrees) {
  // The wheel angle that brings this direction under the pointer, taken into the range the sectors span.
  const float first = SectorEnd(ui::TurnTable::Sectors.size() - 1) - 360.f;
  // `first` is where sector 0 begins, one turn before the last sector ends. `fmod` keeps the sign
  // of its input, so a negative remainder needs 360 added. If `first` were -30, a direction of 100
  // would give -70, then 290, then 260, which is -100 plus a full turn.
  float a = std::fmod(-degrees - first, 360.f);
  if (a < 0.f) a += 360.f;
  a += first;
  // The first border above the angle decides, so an angle exactly on a border belongs to the
  // following sector.
  for (size_t i = 0; i < ui::TurnTable::Sectors.size(); ++i)
    if (a < SectorEnd(i)) return (int)i;
  // Reached when float rounding puts the angle right on the last border.
  return (int)ui::TurnTable::Sectors.size() - 1;
}

Image DrawWheel() {
  constexpr int N = WheelPixels;
  Image image(N, N);
  const Vec2 c{N * 0.5f, N * 0.5f};
  const float radius = N * 0.5f - 2.f;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float dx = (float)x + 0.5f - c.x, dy = (float)y + 0.5f - c.y;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Half a pixel beyond the radius is still drawn, because the soft edge fades out there.
      if (r > radius + 0.5f) continue;
      const float degrees = (float)(std::atan2(-dx, -dy) * 180.0 / Pi);
      Color fill = WheelSectorColor(WheelSectorAt(degrees));
      // Lighter towards the hub, and a soft edge at the rim.
      const float light = 0.28f * (1.f - r / radius);
      fill = Color(fill.r + (1.f - fill.r) * light, fill.g + (1.f - fill.g) * light,
                   fill.b + (1.f - fill.b) * light, 1.f);
      // Coverage falls from 1 to 0 across one pixel around the rim and is 0.5 exactly at `radius`.
      image.Blend(x, y, fill, std::clamp(radius + 0.5f - r, 0.f, 1.f));
    }
  // White spokes on the sector borders.
  for (size_t i = 0; i < ui::TurnTable::Sectors.size(); ++i) {
    // `SectorEnd` is an angle of the wheel, so the border lies at its negative on the picture.
    const double border = -(double)SectorEnd(i);
    image.Line(Polar(c, 40.f, border), Polar(c, radius - 2.f, border), 6.f, Color(1.f, 1.f, 1.f, 0.9f));
  }
  // Each prize reads upright when its sector stops under the pointer.
  const Image coin = CoinImage(56);
  for (const ui::TurnTable::Sector& sector : ui::TurnTable::Sectors) {
    // The label sits in the middle of the sector's stop range and is turned by the same negative
    // angle. With a middle of 60 it lies 60 degrees clockwise from the top, leaning clockwise, and
    // a wheel turn of 60 brings it upright under the pointer.
    const double middle = ((double)sector.From + (double)sector.To) * 0.5;
    Image label(150, 110);
    label.Blit(coin, 47, 56);
    label.DrawText(std::to_string(sector.Prize), {75.f, 2.f}, nullptr, 50.f, Color::White(),
                   TextAlign::Center, 5.f, Ink);
    BlitRotated(image, label, Polar(c, radius * 0.64f, -middle), -middle);
  }
  // Drawn after the spokes and labels, so the dark rim lies over whatever reaches the edge.
  image.Ring(c, radius + 1.f, 5.f, Ink);
  return image;
}

void RegisterDailySprites() {
  // The card's corners end at 5 + 26 = 31 pixels, inside the 40 pixel border. The flash's corner
  // arcs end at 48, inside its 56.
  Sprites::Register(DayCard, DayCardImage, Sliced(40.f));
  Sprites::Register(DayFlash, DayFlashImage, Sliced(56.f));
  Sprites::Register(Tick, TickImage);
  Sprites::Register(CoinStack, CoinStackImage);
  // Capturing `id` by value gives each drawing function its own cannon, independent of the loop
  // variable.
  for (int id = 3; id <= 6; ++id) Sprites::Register(CanonPortrait(id), [id] { return CanonImage(id); });
  Sprites::Register(Chest, [] { return ChestImage(false); });
  Sprites::Register(ChestGold, [] { return ChestImage(true); });
  Sprites::Register(Step, StepImage);
  Sprites::Register(ChestSlot, ChestSlotImage);
  Sprites::Register(IconBall, BallIconImage);
  Sprites::Register(IconPlay, PlayIconImage);
  Sprites::Register(IconBoss, BossIconImage);
  Sprites::Register(Wheel, DrawWheel);
  Sprites::Register(WheelFrame, WheelFrameImage);
  Sprites::Register(WheelPointer, WheelPointerImage);
  Sprites::Register(WheelHub, WheelHubImage);
  Sprites::Register(WheelIcon, WheelIconImage);
}

}  // namespace kelvorin::content::daily_art
