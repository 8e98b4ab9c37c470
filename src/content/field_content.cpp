/*
 * Draws the field's pictures by code and hands them to the sprite registry together with the
 * builders that put balls, coins and backgrounds into a scene. RegisterFieldContent drives it:
 * physics layers first, then picture generators under path names, then templates. A builder later
 * looks its picture and its layer up by name, so both must have been registered before a template
 * is built. Strings tie the parts together, and a path or layer name changed in one place has to
 * change in the other.
 */
#include "content/field_content.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "base/data_resources.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/coin.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/mathf.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/font.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/world_text.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace physics = platform::physics;
namespace render = platform::render;
namespace Mathf = platform::core::Mathf;
using core::Color;
using core::Node;
using core::Vec2;
using render::Image;
using render::Sprites;

namespace {

// Shared by the registration and by GroundSpritePath, so that the path handed out is the one the
// picture is registered under.
constexpr const char* GroundSprite = "Images/Gameplay/Ground";
constexpr Color Outline = Color(0.09f, 0.06f, 0.18f, 1.f);

// Ball pictures are drawn in greys so that the strength colour tints them; only the outline stays dark.
constexpr int BallPixels = 320;
constexpr float BallPpu = 320.f;  // one world unit across at scale 1: collider radius 0.5
constexpr int CoinPixels = 64;

/// Registers `path` once: a later registration would drop textures already made.
void RegisterOnce(const std::string& path, render::SpriteGenerator generator,
                  render::SpriteOptions options = {}) {
  // The path alone decides: if it is already known, the new generator and options are dropped,
  // even when they differ from the first ones. This lets RegisterFieldContent run again without
  // disturbing its sprites.
  if (!Sprites::Has(path)) Sprites::Register(path, std::move(generator), options);
}

// Clamps the brightness to 0..1 and then scales it by `a`. GreyColor leaves `a` at 1 here and
// passes its own alpha as the fourth channel, so the colour is not darkened by its transparency.
float Grey(float v, float a = 1.f) {
  return Mathf::Clamp01(v) * a;
}
Color GreyColor(float v, float a = 1.f) {
  return Color(Grey(v), Grey(v), Grey(v), a);
}

// Paints from back to front: a white disc, the pattern for `look`, then light, rim and outline
// over both. Looks 1 to 3 have a pattern; 0 and other values stay plain. The sprite names count
// from one, so "ball_1" is look 0.
Image DrawBall(int look) {
  Image image(BallPixels, BallPixels);
  const Vec2 c{BallPixels * 0.5f, BallPixels * 0.5f};
  // 148 pixels of the 160 available, which leaves a margin of 12 for the dark outline drawn at the
  // end.
  const float r = BallPixels * 0.5f - 12.f;
  image.FillCircle(c, r, Color::White());
  switch (look) {
    case 1: {
      // Two pale stripes around the middle.
      image.FillShape(
          [c, r](Vec2 p) {
            // The shape function is negative inside the shape. `inside` is the distance past the
            // ball's edge, and the larger of two such values is the overlap of both shapes, so the
            // stripes end at the edge of the ball.
            const float inside = Vec2::Distance(p, c) - r;
            const float dy = std::fabs(p.y - c.y);
            // Taking the absolute value twice mirrors one stripe to both sides of the middle. With
            // r = 148 a stripe is centred 47.4 pixels from the middle and reaches 16.3 either way,
            // so it covers distances from about 31 to 64.
            const float band = std::fabs(dy - r * 0.32f) - r * 0.11f;
            return std::max(inside, band);
          },
          GreyColor(0.72f));
      break;
    }
    case 2: {
      // Candy spots.
      const std::array<Vec2, 7> spots{Vec2{-0.45f, -0.2f}, Vec2{0.4f, -0.38f}, Vec2{0.05f, 0.1f},
                                      Vec2{-0.2f, 0.55f},  Vec2{0.55f, 0.3f},  Vec2{-0.62f, 0.28f},
                                      Vec2{0.15f, -0.7f}};
      // Spot positions are fractions of the radius. Even entries get the larger size, 0.16 r, and
      // odd ones 0.11 r. These circles are not clipped to the ball, so a spot has to fit by
      // itself: the outermost, at (0.15, -0.7), reaches 0.88 r.
      for (size_t i = 0; i < spots.size(); ++i)
        image.FillCircle({c.x + spots[i].x * r, c.y + spots[i].y * r}, r * (i % 2 == 0 ? 0.16f : 0.11f),
                         GreyColor(0.74f));
      break;
    }
    case 3: {
      // Six segments, alternately paler.
      image.FillShape(
          [c, r](Vec2 p) {
            const float inside = Vec2::Distance(p, c) - r;
            // atan2 yields -pi to pi; adding pi moves this to 0 to 2 pi, so that fmod below does
            // not return negative remainders.
            const float a = std::atan2(p.y - c.y, p.x - c.x) + 3.14159265f;
            // Position within the current 60 degree segment, from 0 to 1. The first half of a
            // segment is painted and the second left white: 75 degrees gives 15 / 60 = 0.25 and is
            // pale, 90 degrees gives 0.5 and is not. Six pale wedges of 30 degrees result.
            const float sector = std::fmod(a, 3.14159265f / 3.f) / (3.14159265f / 3.f);
            const float stripe = sector < 0.5f ? -1.f : 1.f;
            return std::max(inside, stripe);
          },
          GreyColor(0.78f));
      // A white hub covers the centre, where the wedges run together to a point.
      image.FillCircle(c, r * 0.16f, Color::White());
      break;
    }
    default:
      break;
  }
  // Light from the top-left, a rim shadow, a gloss spot.
  image.ShadeVertical(GreyColor(1.f), GreyColor(0.8f));
  image.Ring(c, r, r * 0.12f, Color(0.f, 0.f, 0.f, 0.12f));
  image.FillEllipse({c.x - r * 0.34f, c.y - r * 0.46f}, {r * 0.3f, r * 0.17f}, Color(1.f, 1.f, 1.f, 0.55f));
  // Drawn last, so that the dark edge lies over the pattern, the shading and the rim shadow.
  image.Ring(c, r + 2.f, 12.f, Outline);
  return image;
}

// Draws one phase of the coin's turn by narrowing the widths while the heights stay. `look`
// indexes `widths` directly and must be 0 to 3; the sprites "coin1" to "coin4" pass exactly these.
Image DrawCoin(int look) {
  Image image(CoinPixels, CoinPixels);
  const Vec2 c{CoinPixels * 0.5f, CoinPixels * 0.5f};
  // 28 pixels, leaving 4 at the border for the outline of 3.
  const float r = CoinPixels * 0.5f - 4.f;
  const Color rim = Color::FromBytes(230, 150, 20);
  const Color face = Color::FromBytes(255, 214, 60);
  const Color shine = Color::FromBytes(255, 246, 170);
  // The four pictures are four turns of a spinning coin: full face, three quarters, half, edge.
  const float widths[] = {1.f, 0.72f, 0.42f, 0.16f};
  const float w = widths[look];
  image.FillEllipse(c, {r * w, r}, rim);
  // The face is 5 pixels smaller than the rim on each side. For the edge view 28 * 0.16 - 5 is
  // negative, so the lower limit of 2 keeps a thin strip of face visible.
  image.FillEllipse(c, {Mathf::Max(r * w - 5.f, 2.f), r - 5.f}, face);
  if (look < 3) {
    // Half-width of the star, squeezed along with the coin: 12.6 pixels for the full face and 5.3
    // for look 2, while its half-height stays 12.6. The edge view is too narrow and gets no star.
    const float sw = Mathf::Max(r * w * 0.45f, 1.5f);
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
      // Ten corners 36 degrees apart, alternating between tip and notch. The start at -90 degrees
      // puts a tip at the top, since y grows downwards in the picture.
      const float a = -1.5707963f + (float)i * 3.14159265f / 5.f;
      const float rr = i % 2 == 0 ? 1.f : 0.45f;
      star.push_back({c.x + std::cos(a) * rr * sw, c.y + std::sin(a) * rr * r * 0.45f});
    }
    image.FillPolygon(star, rim);
  }
  image.FillEllipse({c.x - r * w * 0.35f, c.y - r * 0.45f}, {Mathf::Max(r * w * 0.22f, 1.f), r * 0.14f},
                    shine);
  image.Outline(3.f, Outline);
  return image;
}

// Recipe for one background: a vertical gradient from `top` to `bottom`, a `glow` whose alpha is
// its strength at the centre, and the decoration chosen by `kind`.
struct BackgroundLook {
  Color top;
  Color bottom;
  Color glow;
  int kind;  // 0 bokeh, 1 stars, 2 hills, 3 clouds, 4 stripes, 5 planets, 6 aurora
};

// Index 3 is light (the score text turns grey on it); 1, 5 and 6 are the night family.
constexpr std::array<BackgroundLook, BackgroundCount> Looks{{
    {Color::FromBytes(255, 138, 76), Color::FromBytes(214, 58, 128), Color(1.f, 0.9f, 0.5f, 0.35f), 0},
    {Color::FromBytes(18, 24, 74), Color::FromBytes(56, 42, 130), Color(0.5f, 0.6f, 1.f, 0.25f), 1},
    {Color::FromBytes(92, 214, 230), Color::FromBytes(70, 190, 120), Color(1.f, 1.f, 0.8f, 0.3f), 2},
    {Color::FromBytes(236, 246, 255), Color::FromBytes(255, 236, 214), Color(1.f, 1.f, 1.f, 0.6f), 3},
    {Color::FromBytes(150, 60, 210), Color::FromBytes(240, 80, 150), Color(1.f, 0.7f, 1.f, 0.3f), 4},
    {Color::FromBytes(10, 40, 70), Color::FromBytes(24, 70, 110), Color(0.4f, 0.9f, 1.f, 0.25f), 5},
    {Color::FromBytes(30, 14, 60), Color::FromBytes(70, 30, 110), Color(0.4f, 1.f, 0.7f, 0.25f), 6},
}};

// Portrait picture with sides of 9 to 16.
constexpr int BackgroundWidth = 432;
constexpr int BackgroundHeight = 768;
// At the copy's scale 1.3 the picture covers 10.27 world units of height: the screen and a margin for shakes.
constexpr float BackgroundPpu = BackgroundHeight / 7.9f;

/// A small deterministic sequence for scattering decorations (independent of the game's random stream).
struct Scatter {
  // Starts as the seed, and each Next() replaces it, so the numbers drawn depend on how many were
  // taken before. An extra call in a drawing moves everything scattered after it.
  uint32_t state;
  float Next() {
    // A linear congruential step; the unsigned arithmetic wraps at 32 bits by design of the
    // method.
    state = state * 1664525u + 1013904223u;
    // Drops the weak low 8 bits and divides the remaining 24 by 2 to the 24th. A float holds 24
    // bits exactly, so the result runs from 0 up to but not including 1.
    return (float)(state >> 8) / 16777216.f;
  }
};

// Layers a background: gradient, glow, then the decorations of its kind. `index` goes straight
// into Looks and must lie between 0 and BackgroundCount - 1.
Image DrawBackground(int index) {
  const BackgroundLook& look = Looks[(size_t)index];
  const float W = BackgroundWidth;
  const float H = BackgroundHeight;
  Image image(BackgroundWidth, BackgroundHeight);
  image.FillLinearGradient({0.f, 0.f, W, H}, look.top, look.bottom);
  // The outer colour is the glow's own colour with alpha 0, so the glow fades out without shifting
  // towards another hue.
  image.FillRadialGradient({W * 0.5f, H * 0.36f}, W * 0.9f, look.glow,
                           Color(look.glow.r, look.glow.g, look.glow.b, 0.f));
  // The seed depends on the index (17 for 0, 7936 for 1), which gives the backgrounds different
  // scatterings.
  Scatter rnd{(uint32_t)(index * 7919 + 17)};
  switch (look.kind) {
    case 0:
      for (int i = 0; i < 16; ++i)
        image.FillCircle({rnd.Next() * W, rnd.Next() * H * 0.85f}, 12.f + rnd.Next() * 40.f,
                         Color(1.f, 0.95f, 0.8f, 0.08f + rnd.Next() * 0.1f));
      break;
    // The three night kinds share the star field and then add their own objects over it.
    case 1:
    case 5:
    case 6:
      for (int i = 0; i < 90; ++i) {
        // One number sets both size and brightness, so larger stars are also brighter: radius 0.8
        // to 3 pixels, alpha 0.3 to 0.9.
        const float s = rnd.Next();
        image.FillCircle({rnd.Next() * W, rnd.Next() * H * 0.9f}, 0.8f + s * 2.2f,
                         Color(1.f, 1.f, 1.f, 0.3f + s * 0.6f));
      }
      if (look.kind == 5) {
        image.FillCircle({W * 0.78f, H * 0.2f}, 46.f, Color::FromBytes(255, 160, 90, 200));
        // A flat ellipse reaching 80 pixels to each side, against the planet's radius of 46, so it
        // sticks out left and right as a ring.
        image.FillEllipse({W * 0.78f, H * 0.2f}, {80.f, 10.f}, Color::FromBytes(255, 220, 170, 110));
        image.FillCircle({W * 0.18f, H * 0.55f}, 22.f, Color::FromBytes(120, 220, 255, 150));
      } else if (look.kind == 6) {
        for (int band = 0; band < 3; ++band)
          image.FillShape(
              [W, H, band](Vec2 p) {
                // Centre line of a band: the three start at 18, 27 and 36 percent of the height
                // and swing 30 pixels up and down, one full wave across the width. Adding `band`
                // to the angle shifts the waves against each other.
                const float y0 =
                    H * (0.18f + 0.09f * (float)band) + std::sin(p.x / W * 6.28318f + (float)band) * 30.f;
                // Negative within 18 pixels of the centre line, which makes a band 36 pixels high.
                return std::fabs(p.y - y0) - 18.f;
              },
              Color(0.3f + 0.2f * (float)band, 1.f, 0.7f - 0.15f * (float)band, 0.16f));
      } else {
        image.FillCircle({W * 0.22f, H * 0.16f}, 34.f, Color::FromBytes(255, 250, 220, 230));
        // A circle in the sky's top colour, moved right and up, covers part of the moon's disc and
        // leaves a crescent.
        image.FillCircle({W * 0.22f + 14.f, H * 0.16f - 8.f}, 30.f, look.top);
      }
      break;
    case 2:
      image.FillShape([W, H](Vec2 p) { return p.y - (H * 0.72f + std::sin(p.x / W * 5.f) * 40.f); },
                      Color::FromBytes(120, 220, 120, 160));
      image.FillShape([W, H](Vec2 p) { return p.y - (H * 0.8f + std::sin(p.x / W * 7.f + 2.f) * 30.f); },
                      Color::FromBytes(60, 170, 90, 200));
      for (int i = 0; i < 5; ++i)
        image.FillEllipse({rnd.Next() * W, H * (0.1f + rnd.Next() * 0.3f)}, {40.f + rnd.Next() * 30.f, 14.f},
                          Color(1.f, 1.f, 1.f, 0.5f));
      break;
    case 3:
      for (int i = 0; i < 7; ++i) {
        const Vec2 at{rnd.Next() * W, H * (0.08f + rnd.Next() * 0.7f)};
        // Size of the middle puff, 24 to 50 pixels; the side puffs take their offsets and radii
        // from it, so a cloud keeps its form at any size.
        const float s = 24.f + rnd.Next() * 26.f;
        const Color cloud(1.f, 1.f, 1.f, 0.75f);
        image.FillCircle(at, s, cloud);
        image.FillCircle({at.x + s * 0.9f, at.y + s * 0.2f}, s * 0.8f, cloud);
        image.FillCircle({at.x - s * 0.9f, at.y + s * 0.25f}, s * 0.7f, cloud);
      }
      break;
    case 4:
      image.FillShape(
          [](Vec2 p) {
            // x + y is constant along a diagonal, so this makes slanted stripes that repeat every
            // 90. Values of d from 29 to 61 are painted: a sum of 135 gives 45 and lies in the
            // middle of a stripe, a sum of 180 gives 0 and lies between two.
            const float d = std::fmod(p.x + p.y, 90.f);
            return std::fabs(d - 45.f) - 16.f;
          },
          Color(1.f, 1.f, 1.f, 0.07f));
      for (int i = 0; i < 10; ++i)
        image.FillCircle({rnd.Next() * W, rnd.Next() * H}, 4.f + rnd.Next() * 6.f,
                         Color(1.f, 0.85f, 1.f, 0.25f));
      break;
    default:
      break;
  }
  return image;
}

Image DrawGround() {
  Image image(256, 96);
  image.FillLinearGradient({0.f, 0.f, 256.f, 96.f}, Color::FromBytes(60, 44, 110),
                           Color::FromBytes(26, 18, 54));
  image.FillRect({0.f, 0.f, 256.f, 8.f}, Color::FromBytes(255, 214, 90));
  image.FillRect({0.f, 8.f, 256.f, 4.f}, Color::FromBytes(180, 120, 40));
  // Eight marks of 20 pixels, one per 32 pixel cell with 6 free on both sides, so the spacing also
  // holds across the picture's left and right ends.
  for (int i = 0; i < 8; ++i)
    image.FillRoundedRect({(float)i * 32.f + 6.f, 26.f, 20.f, 8.f}, 4.f, Color(1.f, 1.f, 1.f, 0.08f));
  return image;
}

// Assembles a ball from its picture, body, collider and a child node for the number, and gives the
// Ball component pointers to these parts. The layer "Ball" and the sprite must be registered by
// then.
Node* BuildBall(Node* parent) {
  Node* node = core::CreateNode("Ball", parent);
  node->Tag = "ball";
  node->Layer = physics::LayerMask::NameToLayer("Ball");
  auto* picture = node->AddComponent<render::SpriteRenderer>(Sprites::Get("Images/Gameplay/Ball/ball_1"));
  picture->SortingOrder = BallOrder;
  auto* body = node->AddComponent<physics::Rigidbody2D>();
  // Enters through the wall as a trigger without gravity; StartRig makes it solid with gravity 0.7.
  body->SetGravityScale(0.f);
  body->SetMass(1.25f);
  // Without this the body's spin would turn the child number and the painted highlight along with
  // the ball.
  body->SetFreezeRotation(true);
  auto* shape = node->AddComponent<physics::CircleCollider2D>();
  // Half of the one unit that the 320 pixel picture spans at 320 pixels per unit; a change to
  // either constant has to be matched here.
  shape->SetRadius(0.5f);
  shape->SetIsTrigger(true);
  shape->SetMaterial({0.f, 1.f});

  Node* number = core::CreateNode("Number", node);
  auto* text = number->AddComponent<render::WorldText>();
  text->FontSize = 64;
  // Three digits at the largest text scale, four and five at the smaller ones, all fit inside the ball.
  text->CharacterSize = 0.28f;
  text->Color = Color::White();
  text->OutlineWidth = 7.f;
  text->OutlineColor = Outline;
  // The same order as the picture: each ball draws its number right after itself, so overlapping balls
  // cover each other's numbers instead of mixing them.
  text->SortingOrder = BallOrder;

  auto* ball = node->AddComponent<gameplay::Ball>();
  ball->Picture = picture;
  ball->WorldText = text;
  ball->Body = body;
  ball->CircleShape = shape;
  return node;
}

// Builds a coin with two circles on one body. Unlike the ball, it keeps the body's default gravity
// and is solid from the start.
Node* BuildCoin(Node* parent) {
  Node* node = core::CreateNode("Coin", parent);
  node->Tag = "coin";
  node->Layer = physics::LayerMask::NameToLayer("Coin");
  // The folder is spelled "GamePlay" here but "Gameplay" for the other pictures; the spelling must
  // match the one in RegisterFieldContent.
  auto* picture = node->AddComponent<render::SpriteRenderer>(Sprites::Get("Images/GamePlay/coin1"));
  picture->SortingOrder = CoinOrder;
  auto* body = node->AddComponent<physics::Rigidbody2D>();
  body->SetFreezeRotation(true);
  // The solid shape lands on the ground; the trigger is what the cannon walks into.
  auto* trigger = node->AddComponent<physics::CircleCollider2D>();
  trigger->SetRadius(0.5f);
  trigger->SetIsTrigger(true);
  auto* solid = node->AddComponent<physics::CircleCollider2D>();
  solid->SetRadius(0.45f);
  solid->SetMaterial({0.4f, 0.35f});
  auto* coin = node->AddComponent<gameplay::Coin>();
  coin->Picture = picture;
  // The component gets the trigger circle, not the solid one.
  coin->CircleShape = trigger;
  coin->Body = body;
  return node;
}

}  // namespace

std::string BackgroundTemplatePath(int index) {
  return "Prefabs/Backgrounds/Background" + std::to_string(index);
}

// Works with the layer numbers that NameOrAddLayer returns, not with 8 and 9 directly. The
// builders find the layers by name, so this has to run before a ball or coin is built.
void SetUpFieldLayers() {
  const int ball = physics::LayerMask::NameOrAddLayer("Ball", 8);
  const int coin = physics::LayerMask::NameOrAddLayer("Coin", 9);
  physics::Physics2D::IgnoreLayerCollision(ball, ball);
  physics::Physics2D::IgnoreLayerCollision(ball, coin);
  physics::Physics2D::IgnoreLayerCollision(coin, coin);
}

void RegisterFieldContent() {
  SetUpFieldLayers();
  render::SpriteOptions ballOptions;
  ballOptions.PixelsPerUnit = BallPpu;
  // `i` is captured by value, because the generator is stored and outlives the loop.
  for (int i = 0; i < 4; ++i)
    RegisterOnce(
        "Images/Gameplay/Ball/ball_" + std::to_string(i + 1), [i] { return DrawBall(i); }, ballOptions);
  render::SpriteOptions coinOptions;
  coinOptions.PixelsPerUnit = (float)CoinPixels;  // one unit across: radius 0.5
  for (int i = 0; i < 4; ++i)
    RegisterOnce(
        "Images/GamePlay/coin" + std::to_string(i + 1), [i] { return DrawCoin(i); }, coinOptions);
  render::SpriteOptions groundOptions;
  groundOptions.PixelsPerUnit = 96.f;  // one unit tall; stretched across by its node
  // The pivot in the middle of the top edge makes the node's position the top face of the ground,
  // whatever its scale.
  groundOptions.Pivot = {0.5f, 1.f};
  RegisterOnce(GroundSprite, DrawGround, groundOptions);

  render::SpriteOptions backgroundOptions;
  // 768 pixels at this density are 7.9 world units before the node's scale is applied.
  backgroundOptions.PixelsPerUnit = BackgroundPpu;
  for (int i = 0; i < BackgroundCount; ++i) {
    const std::string sprite = "Images/Gameplay/Background/bg_" + std::to_string(i);
    RegisterOnce(
        sprite, [i] { return DrawBackground(i); }, backgroundOptions);
    // Each template keeps its own copy of the index and the sprite path. Templates are registered
    // again on every call; the check for an existing entry covers the sprites only.
    core::Templates::Register(BackgroundTemplatePath(i), [i, sprite](Node* parent) {
      Node* node = core::CreateNode("Background" + std::to_string(i), parent);
      auto* picture = node->AddComponent<render::SpriteRenderer>(Sprites::Get(sprite));
      picture->SortingOrder = BackgroundOrder;
      return node;
    });
  }

  core::Templates::Register(base::DATA_RESOURCES::PREFAB::BALL, BuildBall);
  core::Templates::Register(base::DATA_RESOURCES::PREFAB::COIN, BuildCoin);
}

const char* GroundSpritePath() {
  return GroundSprite;
}

}  // namespace kelvorin::content
