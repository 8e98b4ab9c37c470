/*
 * Paints the icons, buttons and panels of the menus by code and registers them as sprites. Each
 * generator builds one image from back to front: base shapes, often a vertical shade over them,
 * then details that should keep their own colours. Most finish with a dark outline, which has to
 * come last so that it follows the finished silhouette. RegisterMenuSprites ties the generators to
 * their sprite names and gives the stretchable panels their slice borders.
 */
#include "content/menus_art.hpp"

#include <cmath>
#include <vector>

#include "content/dialog_style.hpp"
#include "platform/math/math.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"

namespace kelvorin::content::menus_art {

namespace core = platform::core;
using core::Color;
using core::Vec2;
using platform::render::Image;
using platform::render::SpriteBorder;
using platform::render::SpriteOptions;
using platform::render::Sprites;

namespace {

// Taken from the dialogs' style, so that menu icons and dialogs share one outline colour.
const Color Ink = dialog_style::OutlineDark;
const Color Gold = Color::FromBytes(255, 206, 54);
const Color GoldDeep = Color::FromBytes(236, 128, 18);

// The same border on all four sides. It should reach at least as far as the rounded corners do,
// because what lies inside it is stretched.
SpriteOptions Sliced(float border) {
  SpriteOptions options;
  options.Border = SpriteBorder{border, border, border, border};
  return options;
}

/// Points of a regular star (or polygon when inner == outer) around `c`, the first point straight up.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float turn = 0.f) {
  std::vector<Vec2> out;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    // Corners alternate between tip and notch, half a turn divided by `points` apart: 36 degrees
    // for a five-pointed star. The product is formed in double before the division, so no integer
    // division takes place. -90 degrees points up because y grows downwards, and `turn` is an
    // extra rotation in radians.
    double a = -1.5707963267948966 + turn + 3.141592653589793 * i / points;
    out.push_back({c.x + r * (float)std::cos(a), c.y + r * (float)std::sin(a)});
  }
  return out;
}

/// A soft highlight across the upper part of a round shape.
void Gloss(Image& image, Vec2 c, float radius) {
  // Reaches at most 0.77 of the radius above the centre, so the highlight stays within the round
  // shape it is laid on.
  image.FillEllipse({c.x, c.y - radius * 0.45f}, {radius * 0.62f, radius * 0.32f},
                    Color(1.f, 1.f, 1.f, 0.32f));
}

Image CoinImage() {
  Image image(96, 96);
  Vec2 c{48.f, 48.f};
  image.FillCircle(c, 42.f, Color::White());
  // Shaded before the ring and the star are drawn, so these keep their flat colours.
  image.ShadeVertical(Gold, GoldDeep);
  image.Ring(c, 31.f, 4.f, Color::FromBytes(196, 104, 12));
  image.FillPolygon(StarPoints(c, 20.f, 9.f, 5), Color::FromBytes(255, 236, 140));
  Gloss(image, c, 42.f);
  image.Outline(4.f, Ink);
  return image;
}

Image GlowImage() {
  Image image(256, 256);
  // Fades to alpha 0 at 126 of the 128 pixels to the edge, so the glow does not end in a visible
  // square. It gets no outline, which would give it a hard rim.
  image.FillRadialGradient({128.f, 128.f}, 126.f, Color(1.f, 0.93f, 0.45f, 0.95f),
                           Color(1.f, 0.7f, 0.2f, 0.f));
  return image;
}

// The colours are parameters so that one drawing can serve buttons of different colours. Radius 50
// plus the outline of 5 stays inside the half-width of 56.
Image RoundButtonImage(Color top, Color bottom) {
  Image image(112, 112);
  Vec2 c{56.f, 56.f};
  image.FillCircle(c, 50.f, Color::White());
  image.ShadeVertical(top, bottom);
  Gloss(image, c, 50.f);
  image.Outline(5.f, Ink);
  return image;
}

Image BoltImage() {
  Image image(96, 96);
  const Vec2 bolt[] = {{56, 6}, {20, 54}, {44, 54}, {36, 90}, {76, 38}, {52, 38}, {62, 6}};
  image.FillPolygon(bolt, Color::FromBytes(255, 236, 80));
  image.ShadeVertical(Color::FromBytes(255, 248, 150), Color::FromBytes(255, 170, 30));
  image.Outline(4.f, Ink);
  return image;
}

Image BurstImage() {
  Image image(96, 96);
  Vec2 c{48.f, 48.f};
  image.FillPolygon(StarPoints(c, 42.f, 24.f, 8), Color::FromBytes(255, 120, 60));
  image.ShadeVertical(Color::FromBytes(255, 190, 80), Color::FromBytes(235, 60, 50));
  // The inner star is turned by 0.39 radians, about half of the 45 degrees between two tips, so
  // its points face the notches of the outer one. It comes after the shade to stay pale.
  image.FillPolygon(StarPoints(c, 22.f, 12.f, 8, 0.39f), Color::FromBytes(255, 244, 160));
  image.Outline(4.f, Ink);
  return image;
}

Image GearImage() {
  Image image(96, 96);
  Vec2 c{48.f, 48.f};
  for (int i = 0; i < 8; ++i) {
    // Eight teeth, 45 degrees apart.
    double a = 3.141592653589793 * i / 4.0;
    float ca = (float)std::cos(a), sa = (float)std::sin(a);
    // Turns tooth coordinates into picture coordinates: `along` runs outwards from the centre and
    // `across` sideways. One tooth outline can thus be reused for every direction.
    auto at = [&](float along, float across) {
      return Vec2{c.x + ca * along - sa * across, c.y + sa * along + ca * across};
    };
    // Tapers from 16 pixels wide at the root to 12 at the tip. The root starts at 24, inside the
    // body's radius of 29, so no gap shows between tooth and body.
    const Vec2 tooth[] = {at(24.f, -8.f), at(40.f, -6.f), at(40.f, 6.f), at(24.f, 8.f)};
    image.FillPolygon(tooth, Color::White());
  }
  image.FillCircle(c, 29.f, Color::White());
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      float dx = (float)x + 0.5f - c.x, dy = (float)y + 0.5f - c.y;
      // Cuts the axle hole by making pixels transparent: 144 is the square of its radius 12,
      // compared without a square root. Distances are measured from pixel centres, hence the 0.5
      // above. The hole must exist before Outline runs.
      if (dx * dx + dy * dy < 144.f) image.Set(x, y, {0, 0, 0, 0});
    }
  image.Outline(4.f, Ink);
  return image;
}

Image TrophyImage() {
  Image image(96, 96);
  // The handles are full rings; the cup painted over them hides their inner parts.
  image.Ring({24.f, 34.f}, 13.f, 6.f, Gold);
  image.Ring({72.f, 34.f}, 13.f, 6.f, Gold);
  const Vec2 cup[] = {{22, 14}, {74, 14}, {70, 44}, {58, 58}, {38, 58}, {26, 44}};
  image.FillPolygon(cup, Gold);
  image.FillRect({42.f, 56.f, 12.f, 16.f}, GoldDeep);
  image.FillRoundedRect({28.f, 70.f, 40.f, 14.f}, 4.f, GoldDeep);
  image.FillEllipse({40.f, 26.f}, {7.f, 11.f}, Color(1.f, 1.f, 1.f, 0.45f));
  image.Outline(4.f, Ink);
  return image;
}

Image CannonImage() {
  Image image(96, 96);
  const Vec2 barrel[] = {{30, 62}, {64, 16}, {80, 28}, {48, 72}};
  image.FillPolygon(barrel, Color::FromBytes(120, 200, 255));
  // Covers the lower end of the barrel, so that the barrel seems to rise out of the carriage; the
  // wheels and their hubs then go on top.
  image.FillRoundedRect({16.f, 58.f, 64.f, 22.f}, 10.f, Color::FromBytes(70, 120, 230));
  image.FillCircle({30.f, 80.f}, 11.f, Color::FromBytes(60, 60, 90));
  image.FillCircle({66.f, 80.f}, 11.f, Color::FromBytes(60, 60, 90));
  image.FillCircle({30.f, 80.f}, 4.f, Color::FromBytes(200, 200, 220));
  image.FillCircle({66.f, 80.f}, 4.f, Color::FromBytes(200, 200, 220));
  image.Outline(4.f, Ink);
  return image;
}

Image MissionsImage() {
  Image image(96, 96);
  image.FillRoundedRect({18.f, 12.f, 60.f, 76.f}, 10.f, Color::FromBytes(255, 246, 226));
  image.FillRoundedRect({36.f, 6.f, 24.f, 14.f}, 5.f, Color::FromBytes(240, 150, 40));
  for (int i = 0; i < 3; ++i) {
    // Three rows, 18 pixels apart. In each, two strokes meeting at (34, y + 6) form the tick, and
    // a third stands for the text beside it.
    float y = 34.f + (float)i * 18.f;
    image.Line({28.f, y}, {34.f, y + 6.f}, 4.f, Color::FromBytes(60, 190, 80));
    image.Line({34.f, y + 6.f}, {42.f, y - 4.f}, 4.f, Color::FromBytes(60, 190, 80));
    image.Line({48.f, y + 2.f}, {68.f, y + 2.f}, 4.f, Color::FromBytes(150, 140, 170));
  }
  image.Outline(4.f, Ink);
  return image;
}

Image DotImage() {
  Image image(48, 48);
  image.FillCircle({24.f, 24.f}, 20.f, Color::White());
  // Smaller than the white disc by 5 pixels, which leaves a white rim.
  image.FillCircle({24.f, 24.f}, 15.f, Color::FromBytes(240, 40, 60));
  image.FillEllipse({24.f, 17.f}, {8.f, 4.f}, Color(1.f, 1.f, 1.f, 0.45f));
  image.Outline(2.f, Ink);
  return image;
}

/// A hand pointing up with its index finger.
Image HandImage() {
  Image image(96, 128);
  const Color skin = Color::White();
  // The white parts overlap, so together they form one silhouette for the outline.
  image.FillRoundedRect({36.f, 6.f, 22.f, 70.f}, 11.f, skin);   // index finger
  image.FillRoundedRect({22.f, 56.f, 60.f, 56.f}, 18.f, skin);  // palm and folded fingers
  image.FillRoundedRect({8.f, 62.f, 26.f, 18.f}, 9.f, skin);    // thumb
  image.Line({58.f, 70.f}, {78.f, 70.f}, 2.f, Color::FromBytes(190, 190, 210));
  image.Line({58.f, 86.f}, {78.f, 86.f}, 2.f, Color::FromBytes(190, 190, 210));
  image.FillRoundedRect({28.f, 108.f, 48.f, 14.f}, 4.f, Color::FromBytes(90, 170, 255));  // cuff
  image.Outline(4.f, Ink);
  return image;
}

Image ArrowImage() {
  Image image(72, 88);
  // Points downwards: the shaft ends at y = 44, where the head is widest, and the tip is at y =
  // 82.
  const Vec2 arrow[] = {{24, 6}, {48, 6}, {48, 44}, {66, 44}, {36, 82}, {6, 44}, {24, 44}};
  image.FillPolygon(arrow, Color::White());
  image.ShadeVertical(Color::FromBytes(255, 240, 110), Color::FromBytes(255, 150, 30));
  image.Outline(4.f, Ink);
  return image;
}

/// A curved stroke that thins and fades towards its tail (left).
Image SwooshImage() {
  Image image(160, 64);
  const int steps = 24;
  for (int i = 0; i < steps; ++i) {
    float t0 = (float)i / steps, t1 = (float)(i + 1) / steps;
    // The curve for t from 0 to 1: x runs from 10 to 150, while y rises from 44 to its highest
    // point, 22, at about t = 0.6 and then sinks to about 33.
    auto at = [](float t) { return Vec2{10.f + 140.f * t, 44.f - 22.f * std::sin(t * 2.6f)}; };
    // Width and alpha grow with the segment's end: the first is about 3.4 wide with alpha 0.23,
    // the last 12 wide and opaque. An outline would spoil the fading tail, so there is none.
    image.Line(at(t0), at(t1), 3.f + 9.f * t1, Color(1.f, 1.f, 1.f, 0.2f + 0.8f * t1));
  }
  return image;
}

Image ChevronImage() {
  Image image(56, 80);
  const Vec2 chevron[] = {{10, 8}, {28, 8}, {50, 40}, {28, 72}, {10, 72}, {32, 40}};
  image.FillPolygon(chevron, Color::White());
  image.Outline(4.f, Ink);
  return image;
}

Image LockImage() {
  Image image(80, 96);
  // A whole ring; the body drawn next starts at y = 40 and hides the lower part, leaving the arch.
  image.Ring({40.f, 36.f}, 20.f, 8.f, Color::FromBytes(200, 200, 220));
  image.FillRoundedRect({10.f, 40.f, 60.f, 48.f}, 10.f, Gold);
  image.FillRoundedRect({14.f, 44.f, 52.f, 12.f}, 6.f, Color(1.f, 1.f, 1.f, 0.35f));
  image.FillCircle({40.f, 60.f}, 7.f, Ink);
  // Overlaps the disc above from its centre down, which completes the keyhole.
  image.FillRect({37.f, 60.f, 6.f, 16.f}, Ink);
  image.Outline(4.f, Ink);
  return image;
}

Image InfinityImage() {
  Image image(112, 64);
  image.Ring({34.f, 32.f}, 20.f, 10.f, Gold);
  image.Ring({78.f, 32.f}, 20.f, 10.f, Gold);
  image.Outline(4.f, Ink);
  return image;
}

Image FlagImage() {
  Image image(88, 96);
  image.FillRoundedRect({12.f, 8.f, 8.f, 82.f}, 3.f, Color::FromBytes(200, 200, 220));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) {
      // Neighbouring cells differ by one in row + col, so even and odd sums give the chequered
      // pattern. The cells start at x = 20, right where the pole ends.
      Color c = (row + col) % 2 == 0 ? Color::White() : Color::FromBytes(40, 30, 70);
      image.FillRect({20.f + (float)col * 12.f, 10.f + (float)row * 11.f, 12.f, 11.f}, c);
    }
  image.Outline(4.f, Ink);
  return image;
}

Image LevelCircleImage() {
  Image image(112, 112);
  Vec2 c{56.f, 56.f};
  image.FillCircle(c, 50.f, Color::White());
  image.ShadeVertical(Color::FromBytes(255, 214, 80), Color::FromBytes(250, 120, 30));
  image.Ring(c, 42.f, 3.f, Color(1.f, 1.f, 1.f, 0.5f));
  Gloss(image, c, 50.f);
  image.Outline(5.f, Ink);
  return image;
}

Image CrownImage() {
  Image image(96, 72);
  const Vec2 crown[] = {{8, 22}, {28, 40}, {48, 8}, {68, 40}, {88, 22}, {80, 64}, {16, 64}};
  image.FillPolygon(crown, Gold);
  image.ShadeVertical(Color::FromBytes(255, 240, 120), GoldDeep);
  image.FillCircle({48.f, 46.f}, 6.f, Color::FromBytes(255, 80, 120));
  image.Outline(4.f, Ink);
  return image;
}

Image VideoImage() {
  Image image(80, 64);
  image.FillRoundedRect({6.f, 8.f, 52.f, 48.f}, 10.f, Color::White());
  // Starts 2 pixels inside the camera's body, so both white parts join without a seam.
  const Vec2 lens[] = {{56, 24}, {74, 12}, {74, 52}, {56, 40}};
  image.FillPolygon(lens, Color::White());
  const Vec2 play[] = {{24, 20}, {42, 32}, {24, 44}};
  image.FillPolygon(play, Color::FromBytes(60, 190, 80));
  image.Outline(4.f, Ink);
  return image;
}

Image FireworkImage() {
  Image image(20, 56);
  image.FillRoundedRect({2.f, 2.f, 16.f, 52.f}, 6.f, Color::White());
  image.FillRoundedRect({5.f, 6.f, 4.f, 40.f}, 2.f, Color(1.f, 1.f, 1.f, 0.6f));
  return image;
}

Image TimerImage() {
  Image image(200, 200);
  Vec2 c{100.f, 100.f};
  image.FillCircle(c, 92.f, Color::FromBytes(255, 255, 255));
  image.ShadeVertical(Color::FromBytes(255, 120, 120), Color::FromBytes(210, 40, 70));
  // Covers the shaded disc up to radius 74, so 18 pixels of it remain as a coloured band round the
  // dark face.
  image.FillCircle(c, 74.f, Color::FromBytes(40, 24, 90));
  image.Ring(c, 74.f, 4.f, Color(1.f, 1.f, 1.f, 0.35f));
  image.Outline(6.f, Ink);
  return image;
}

Image StarImage() {
  Image image(112, 112);
  // The centre sits 4 pixels below the middle of the picture because a five-pointed star reaches
  // 50 up but only about 40 down. It spans y from 10 to 100 and so looks centred.
  image.FillPolygon(StarPoints({56.f, 60.f}, 50.f, 22.f, 5), Gold);
  image.ShadeVertical(Color::FromBytes(255, 244, 130), GoldDeep);
  image.Outline(5.f, Ink);
  return image;
}

Image MoonImage() {
  Image image(112, 112);
  Vec2 c{56.f, 56.f};
  image.FillCircle(c, 46.f, Color::FromBytes(255, 232, 120));
  for (int y = 0; y < 112; ++y)
    for (int x = 0; x < 112; ++x) {
      float dx = (float)x + 0.5f - 78.f, dy = (float)y + 0.5f - 40.f;
      // Clears a circle of radius 38 around (78, 40), up and to the right of the disc's centre. It
      // reaches past the disc's edge, so a crescent open to the upper right remains for the
      // outline to follow.
      if (dx * dx + dy * dy < 38.f * 38.f) image.Set(x, y, {0, 0, 0, 0});
    }
  image.Outline(5.f, Ink);
  return image;
}

Image BarBackImage() {
  Image image(96, 48);
  image.FillRoundedRect({3.f, 3.f, 90.f, 42.f}, 20.f, Color::FromBytes(30, 16, 76, 230));
  image.StrokeRoundedRect({3.f, 3.f, 90.f, 42.f}, 20.f, 2.f, Color(1.f, 1.f, 1.f, 0.25f));
  image.Outline(3.f, Ink);
  return image;
}

Image BarFillImage() {
  Image image(512, 32);
  // Fills the picture from edge to edge, without margin or outline. The corner radius is half the
  // height, which makes the ends half circles.
  image.FillRoundedRect({0.f, 0.f, 512.f, 32.f}, 16.f, Color::White());
  image.ShadeVertical(Color::FromBytes(170, 255, 110), Color::FromBytes(40, 190, 80));
  image.FillRoundedRect({10.f, 4.f, 492.f, 9.f}, 5.f, Color(1.f, 1.f, 1.f, 0.45f));
  return image;
}

Image PillImage() {
  Image image(96, 64);
  // The corners end 4 + 26 = 30 pixels from the edge, exactly the slice border given at
  // registration. A larger radius or margin here needs a larger border there.
  image.FillRoundedRect({4.f, 4.f, 88.f, 56.f}, 26.f, Color::FromBytes(30, 16, 76, 210));
  image.StrokeRoundedRect({4.f, 4.f, 88.f, 56.f}, 26.f, 3.f, Color(1.f, 1.f, 1.f, 0.22f));
  image.Outline(3.f, Ink);
  return image;
}

Image CardImage() {
  Image image(128, 112);
  // Margin 5 plus corner radius 28 makes 33, within the slice border of 40.
  core::Rect body{5.f, 5.f, 118.f, 102.f};
  image.FillRoundedRect(body, 28.f, Color::White());
  image.ShadeVertical(Color::FromBytes(255, 255, 255), Color::FromBytes(178, 178, 196));
  image.FillRoundedRect({12.f, 9.f, 104.f, 40.f}, 22.f, Color(1.f, 1.f, 1.f, 0.25f));
  image.Outline(5.f, Ink);
  return image;
}

}  // namespace

// Registers under the names without checking for existing entries. The generators are handed over
// as functions, and Pill, Card and BarBack also get slice borders, so that they can be stretched
// with their corners intact.
void RegisterMenuSprites() {
  Sprites::Register(Coin, CoinImage);
  Sprites::Register(Pill, PillImage, Sliced(30.f));
  Sprites::Register(Card, CardImage, Sliced(40.f));
  Sprites::Register(Glow, GlowImage);
  // Wrapped in a lambda because a generator takes no arguments; the two blues of this button are
  // fixed here.
  Sprites::Register(RoundButton, [] {
    return RoundButtonImage(Color::FromBytes(110, 210, 255), Color::FromBytes(40, 110, 230));
  });
  Sprites::Register(IconSpeed, BoltImage);
  Sprites::Register(IconPower, BurstImage);
  Sprites::Register(IconGear, GearImage);
  Sprites::Register(IconTrophy, TrophyImage);
  Sprites::Register(IconCannon, CannonImage);
  Sprites::Register(IconMissions, MissionsImage);
  Sprites::Register(Dot, DotImage);
  Sprites::Register(Hand, HandImage);
  Sprites::Register(Arrow, ArrowImage);
  Sprites::Register(Swoosh, SwooshImage);
  Sprites::Register(Chevron, ChevronImage);
  Sprites::Register(Lock, LockImage);
  Sprites::Register(Infinity, InfinityImage);
  Sprites::Register(Flag, FlagImage);
  Sprites::Register(BarBack, BarBackImage, Sliced(20.f));
  Sprites::Register(BarFill, BarFillImage);
  Sprites::Register(LevelCircle, LevelCircleImage);
  Sprites::Register(Crown, CrownImage);
  Sprites::Register(Video, VideoImage);
  Sprites::Register(Firework, FireworkImage);
  Sprites::Register(Timer, TimerImage);
  Sprites::Register(Star, StarImage);
  Sprites::Register(Moon, MoonImage);
}

}  // namespace kelvorin::content::menus_art
