/*
 * Draws the effect pictures in code, registers them as sprites, and registers template builders
 * that put those sprites or number texts on nodes with their effect components. Pictures and
 * templates are tied together by path: a builder fetches its sprites by the same constants they
 * were registered under, so the sprites have to be registered before a template is built. The two
 * blasts share one drawing function, which is run for each frame number with its own colours and
 * seed. The effect spawner receives only template paths and creates no effects while it is being
 * set up.
 */
#include "content/presentation_content.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/data_resources.hpp"
#include "content/audio_content.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/world_text.hpp"
#include "presentation/blood_effect.hpp"
#include "presentation/dust_effect.hpp"
#include "presentation/effect_controller.hpp"
#include "presentation/explosive_effect.hpp"
#include "presentation/power_up_effect.hpp"
#include "presentation/sprite_sheet_eff.hpp"
#include "presentation/text_blood.hpp"
#include "presentation/text_coin.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace render = platform::render;
namespace Mathf = platform::core::Mathf;
using core::Color;
using core::Node;
using core::Vec2;
using render::Image;
using render::SpriteRenderer;
using render::Sprites;

namespace {

constexpr const char* RingSprite = "Images/Effect/Ring";
constexpr const char* SparkSprite = "Images/Effect/Spark";
constexpr const char* PuffSprite = "Images/Effect/Puff";
constexpr const char* DropSprite = "Images/Effect/Drop";
constexpr const char* FlashSprite = "Images/Effect/PowerUp";
// The sheets' paths are bases to which a frame number is added, giving "Images/Effect/Rocket/0" up
// to "Images/Effect/Rocket/7".
constexpr const char* RocketSheet = "Images/Effect/Rocket/";
constexpr const char* BombSheet = "Images/Effect/Bomb/";
// The counts serve both the registration of the sheets and the filling of the effects' sprite
// lists, so the two stay in step.
constexpr int RocketFrames = 8;
constexpr int BombFrames = 10;

constexpr Color Outline = Color(0.09f, 0.06f, 0.18f, 1.f);

// The first registration of a path stays, so registering the content again changes nothing.
void RegisterOnce(const std::string& path, render::SpriteGenerator generator, render::SpriteOptions options) {
  if (!Sprites::Has(path)) Sprites::Register(path, std::move(generator), options);
}

// A higher value makes a picture smaller in the world: 128 pixels at 128 per unit are 1 unit,
// while 100 pixels at 256 per unit are about 0.39.
render::SpriteOptions Ppu(float pixelsPerUnit) {
  render::SpriteOptions options;
  options.PixelsPerUnit = pixelsPerUnit;
  return options;
}

// ---- Pictures ---------------------------------------------------------------------------------------------
// Rings, sparks, drops and puffs are white or grey so that the palette colour tints them.

Image DrawRing() {
  Image image(128, 128);
  // The halo's shape function below is negative between the radii 39 and 61: at 45 it gives 5 - 11
  // = -6, at 30 it gives 20 - 11 = 9.
  const Vec2 c{64.f, 64.f};
  // A soft halo inside the band makes the ring read as light rather than as a wire.
  image.FillShape([c](Vec2 p) { return std::fabs(Vec2::Distance(p, c) - 50.f) - 11.f; },
                  Color(1.f, 1.f, 1.f, 0.22f));
  image.Ring(c, 61.f, 9.f, Color::White());
  image.Ring(c, 56.f, 3.f, Color(1.f, 1.f, 1.f, 0.7f));
  return image;
}

Image DrawSpark() {
  Image image(20, 100);
  // Tapered streak: a thin bright core over a wider soft body, long axis vertical.
  image.Line({10.f, 12.f}, {10.f, 88.f}, 7.f, Color(1.f, 1.f, 1.f, 0.5f));
  // The core runs from 6 to 94 and the wider body only from 12 to 88, so the thin line sticks out
  // at both ends and makes the taper.
  image.Line({10.f, 6.f}, {10.f, 94.f}, 3.f, Color::White());
  return image;
}

Image DrawPuff() {
  Image image(64, 64);
  // The gradient reaches zero alpha at radius 31, inside the picture's half width of 32, so no
  // square edge shows.
  image.FillRadialGradient({32.f, 32.f}, 31.f, Color(1.f, 1.f, 1.f, 0.95f), Color(1.f, 1.f, 1.f, 0.f));
  image.FillCircle({32.f, 32.f}, 14.f, Color(1.f, 1.f, 1.f, 0.45f));
  return image;
}

Image DrawDrop() {
  Image image(64, 64);
  const Vec2 c{32.f, 36.f};
  // A round drop with a short tip upwards, light grey so that its tint stays a shade darker than the
  // highlight.
  std::array<Vec2, 3> tip{Vec2{32.f, 4.f}, Vec2{17.f, 30.f}, Vec2{47.f, 30.f}};
  image.FillCircle(c, 18.f, Color(0.86f, 0.86f, 0.86f, 1.f));
  // The tip's base at y = 30 lies inside the disc, whose half width there is about 17 against the
  // base's 15, so the two join without a gap.
  image.FillPolygon(tip, Color(0.86f, 0.86f, 0.86f, 1.f));
  image.ShadeVertical(Color::White(), Color(0.8f, 0.8f, 0.8f, 1.f));
  // Drawn after the shading, so the highlight stays pure white. The outline comes last and follows
  // the joined shape of disc and tip.
  image.FillEllipse({26.f, 31.f}, {5.f, 7.f}, Color::White());
  image.Outline(3.f, Outline);
  return image;
}

Image DrawFlash() {
  Image image(192, 192);
  const Vec2 c{96.f, 96.f};
  // The flash is shown at half opacity at most, so every layer is drawn at full strength.
  image.FillRadialGradient(c, 94.f, Color(1.f, 0.95f, 0.7f, 1.f), Color(1.f, 0.8f, 0.3f, 0.f));
  std::vector<Vec2> star;
  // Sixteen points, 22.5 degrees apart, starting straight up. Odd ones are notches at radius 24;
  // even ones are tips, 94 long on the axes (0, 4, 8, 12) and 72 on the diagonals (2, 6, 10, 14).
  for (int i = 0; i < 16; ++i) {
    const float a = (float)i * Mathf::PI / 8.f - Mathf::PI / 2.f;
    const float r = i % 2 == 0 ? (i % 4 == 0 ? 94.f : 72.f) : 24.f;
    star.push_back({c.x + Mathf::Cos(a) * r, c.y + Mathf::Sin(a) * r});
  }
  image.FillPolygon(star, Color(1.f, 0.98f, 0.85f, 1.f));
  image.StrokePolygon(star, 3.f, Color(1.f, 0.8f, 0.2f, 1.f));
  image.Ring(c, 58.f, 8.f, Color(1.f, 1.f, 0.8f, 1.f));
  image.FillCircle(c, 34.f, Color::White());
  return image;
}

/// A deterministic sequence for placing the blasts' embers (independent of the game's random stream).
struct Scatter {
  uint32_t state;
  float Next() {
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on each
    // platform and run.
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly. Divided by 2^24 the result
    // is at least 0 and stays below 1, with no rounding up to 1.
    return (float)(state >> 8) / 16777216.f;
  }
};

/// One frame of a fireball, drawn flat in layers: a white flash and a shock ring first, then a cloud of
/// overlapping discs (dark rim, hot middle, bright core) that swells, cools towards `cool` and thins into
/// `smoke`, with embers thrown outwards.
Image DrawBlast(int size, int frame, int frames, Color hot, Color cool, Color smoke, uint32_t seed) {
  Image image(size, size);
  const float half = (float)size * 0.5f;
  const Vec2 c{half, half};
  // Runs from 0 on the first frame to 1 on the last, so `frames` has to be at least 2 or this
  // divides by zero. At 1 each layer's alpha has come down to 0, which leaves the last frame fully
  // transparent.
  const float t = (float)frame / (float)(frames - 1);
  // Full strength up to 0.6 and then a straight fall to 0. In a sheet of 8, frame 4 (t about 0.57)
  // is still at 1 and frame 6 (t about 0.86) is at about 0.36.
  const float fade = t < 0.6f ? 1.f : 1.f - (t - 0.6f) / 0.4f;
  // Eases out and reaches 1 at t = 1 / 2.2, about 0.45, so the cloud has its full size before it
  // starts to fade.
  const float grow = Mathf::Sin(Mathf::Min(t * 2.2f, 1.f) * Mathf::PI * 0.5f);
  image.FillRadialGradient(c, half * 0.98f, hot.WithAlpha(0.55f * (1.f - t)), hot.WithAlpha(0.f));
  // The shock ring exists on frames 0 to 2 only: its radius goes through 0.45, 0.7 and 0.95 of the
  // half size while its alpha drops through 0.9, 0.6 and 0.3.
  if (frame < 3)
    image.Ring(c, half * (0.45f + 0.5f * (float)frame / 2.f), half * 0.07f,
               Color(1.f, 1.f, 1.f, 0.9f - 0.3f * (float)frame));

  // The cloud: a ring of bumps around a middle disc, so that its edge is lumpy rather than round.
  Scatter rnd{seed};
  // Grows from 0.32 to 0.66 of the half size, which for a 128 pixel frame is about 20 to 42
  // pixels.
  const float cloudR = half * (0.32f + 0.34f * grow);
  const Color rim = Mathf::Lerp(cool, smoke.WithAlpha(1.f), t).WithAlpha(fade);
  // The body has cooled fully at t of about 0.77. The core below goes from white to `hot` sooner,
  // by about 0.56, and also loses alpha from the start.
  const Color body = Mathf::Lerp(hot, cool, Mathf::Min(1.f, t * 1.3f)).WithAlpha(fade);
  const Color core = Mathf::Lerp(Color::White(), hot, Mathf::Min(1.f, t * 1.8f)).WithAlpha(fade * (1.f - t));
  std::array<Vec2, 7> bumps{};
  std::array<float, 7> radii{};
  // Each bump takes three numbers in a fixed order. As the frames of a sheet share one seed, a
  // bump keeps its angle and proportions from frame to frame; one more call to Next here would
  // shift the numbers after it, the embers' included.
  for (size_t i = 0; i < bumps.size(); ++i) {
    const float a = (float)i * 2.f * Mathf::PI / 7.f + rnd.Next() * 0.6f;
    const float d = cloudR * (0.55f + 0.15f * rnd.Next());
    bumps[i] = {c.x + Mathf::Cos(a) * d, c.y + Mathf::Sin(a) * d};
    radii[i] = cloudR * (0.45f + 0.15f * rnd.Next());
  }
  // The rim discs are all laid down before any body disc. Drawing bump by bump would put dark rims
  // across the middle of the cloud instead of around its edge.
  for (size_t i = 0; i < bumps.size(); ++i) image.FillCircle(bumps[i], radii[i] + half * 0.05f, rim);
  image.FillCircle(c, cloudR * 0.85f + half * 0.05f, rim);
  for (size_t i = 0; i < bumps.size(); ++i) image.FillCircle(bumps[i], radii[i] * 0.8f, body);
  image.FillCircle(c, cloudR * 0.8f, body);
  if (t < 0.85f)
    image.FillCircle({c.x - cloudR * 0.1f, c.y - cloudR * 0.12f}, cloudR * 0.5f * (1.f - t), core);

  // An ember draws the same angle and base distance in each frame, and only the factor from 0.35
  // to 1 changes with t, so it flies straight outwards. At the end it is at most 0.95 of the half
  // size from the centre, still inside the picture.
  for (int i = 0; i < 10; ++i) {
    const float a = rnd.Next() * 2.f * Mathf::PI;
    const float r = half * (0.45f + rnd.Next() * 0.5f) * (0.35f + 0.65f * t);
    const Vec2 p{c.x + Mathf::Cos(a) * r, c.y + Mathf::Sin(a) * r};
    // The added pixel keeps the radius from shrinking to nothing; the fading alpha is what makes
    // the ember vanish.
    image.FillCircle(p, half * 0.06f * (1.f - t) + 1.f,
                     Mathf::Lerp(Color::White(), hot, t).WithAlpha(1.f - t));
  }
  return image;
}

void RegisterSheet(const char* base, int frames, int size, float ppu, Color hot, Color cool, Color smoke,
                   uint32_t seed) {
  // The generator captures by copy, so each one keeps its own frame number and does not depend on
  // this loop's variables.
  for (int i = 0; i < frames; ++i)
    RegisterOnce(
        base + std::to_string(i), [=] { return DrawBlast(size, i, frames, hot, cool, smoke, seed); },
        Ppu(ppu));
}

void RegisterSprites() {
  RegisterOnce(RingSprite, DrawRing, Ppu(128.f));
  RegisterOnce(SparkSprite, DrawSpark, Ppu(256.f));
  RegisterOnce(PuffSprite, DrawPuff, Ppu(64.f));
  RegisterOnce(DropSprite, DrawDrop, Ppu(64.f));
  RegisterOnce(FlashSprite, DrawFlash, Ppu(128.f));
  RegisterSheet(RocketSheet, RocketFrames, 128, 128.f, Color::FromBytes(255, 226, 80),
                Color::FromBytes(240, 76, 30), Color::FromBytes(96, 70, 90), 7u);
  RegisterSheet(BombSheet, BombFrames, 160, 100.f, Color::FromBytes(255, 200, 90),
                Color::FromBytes(220, 40, 110), Color::FromBytes(80, 50, 100), 13u);
}

// ---- Templates --------------------------------------------------------------------------------------------

SpriteRenderer* AddSprite(const char* name, Node* parent, const char* sprite, int order) {
  Node* node = core::CreateNode(name, parent);
  auto* renderer = node->AddComponent<SpriteRenderer>(Sprites::Get(sprite));
  renderer->SortingOrder = order;
  return renderer;
}

Node* BuildExplosion(Node* parent) {
  Node* root = core::CreateNode("ExploEffect", parent);
  auto* effect = root->AddComponent<presentation::ExplosiveEffect>();
  SpriteRenderer* puff = AddSprite("BallBlur", root, PuffSprite, EffectOrder);
  puff->Color = Color(1.f, 1.f, 1.f, 0.75f);
  puff->GetNode()->SetLocalScale({0.35f, 0.35f, 1.f});
  // The puff and the line start inactive and are handed over as nodes, while the three rings stay
  // active and are handed over as renderers.
  puff->GetNode()->SetActive(false);
  effect->BallBlur = puff->GetNode();
  const std::array<const char*, 3> rings{"Circle1", "Circle2", "Circle3"};
  std::array<SpriteRenderer*, 3> made{};
  for (size_t i = 0; i < rings.size(); ++i) {
    made[i] = AddSprite(rings[i], root, RingSprite, EffectOrder + 1);
    made[i]->GetNode()->SetLocalScale({0.4f, 0.4f, 1.f});
  }
  effect->Circle1 = made[0];
  effect->Circle2 = made[1];
  effect->Circle3 = made[2];
  SpriteRenderer* line = AddSprite("Line", root, SparkSprite, EffectOrder + 2);
  line->GetNode()->SetActive(false);
  effect->Line = line->GetNode();
  return root;
}

Node* BuildDust(Node* parent) {
  Node* root = core::CreateNode("DustEffect", parent);
  auto* effect = root->AddComponent<presentation::DustEffect>();
  // One step below EffectOrder, so dust is drawn behind the other effects built here.
  SpriteRenderer* puff = AddSprite("BallBlur", root, PuffSprite, EffectOrder - 1);
  puff->Color = Color::FromBytes(255, 246, 230, 190);
  puff->GetNode()->SetActive(false);
  effect->BallBlur = puff->GetNode();
  return root;
}

Node* BuildBlood(Node* parent) {
  Node* root = core::CreateNode("Blood", parent);
  auto* picture = root->AddComponent<SpriteRenderer>(Sprites::Get(DropSprite));
  picture->SortingOrder = EffectOrder + 3;
  root->AddComponent<presentation::BloodEffect>()->Picture = picture;
  return root;
}

Node* BuildSheet(Node* parent, const char* name, const char* base, int frames) {
  Node* root = core::CreateNode(name, parent);
  // Shows frame 0 from the start. The explicit std::string is needed because two C strings cannot
  // be joined with +.
  auto* picture = root->AddComponent<SpriteRenderer>(Sprites::Get(std::string(base) + "0"));
  picture->SortingOrder = EffectOrder + 5;
  auto* sheet = root->AddComponent<presentation::SpriteSheetEff>();
  sheet->Picture = picture;
  // Filled in playing order, so index i is frame i. `frames` has to match the count the sheet was
  // registered with.
  for (int i = 0; i < frames; ++i) sheet->Sprites.push_back(Sprites::Get(base + std::to_string(i)));
  return root;
}

render::WorldText* AddNumberText(Node* root, int fontSize, float characterSize, Color color) {
  auto* text = root->AddComponent<render::WorldText>();
  text->FontSize = fontSize;
  text->CharacterSize = characterSize;
  text->Color = color;
  text->OutlineWidth = 4.f;
  text->OutlineColor = Outline;
  text->SortingOrder = EffectTextOrder;
  return text;
}

Node* BuildTextBlood(Node* parent) {
  Node* root = core::CreateNode("TextBlood", parent);
  render::WorldText* text = AddNumberText(root, 48, 0.1f, Color::FromBytes(255, 232, 96));
  root->AddComponent<presentation::TextBlood>()->WorldText = text;
  return root;
}

Node* BuildTextCoin(Node* parent) {
  Node* root = core::CreateNode("TextCoin", parent);
  // The coin scales this by its own scale (about 0.3): the text then stands about 0.4 units tall.
  render::WorldText* text = AddNumberText(root, 64, 0.2f, Color::White());
  root->AddComponent<presentation::TextCoin>()->WorldText = text;
  return root;
}

Node* BuildPowerUp(Node* parent) {
  Node* root = core::CreateNode("PowerUp", parent);
  auto* picture = root->AddComponent<SpriteRenderer>(Sprites::Get(FlashSprite));
  picture->SortingOrder = EffectOrder + 4;
  // The flash fades in from nothing.
  picture->Color = Color(1.f, 1.f, 1.f, 0.f);
  root->AddComponent<presentation::PowerUpEffect>()->Picture = picture;
  return root;
}

}  // namespace

// The pictures go first, because the template builders fetch them by path when they run.
void RegisterPresentationContent() {
  RegisterSprites();
  core::Templates::Register(ExploEffectPath, BuildExplosion);
  core::Templates::Register(DustEffectPath, BuildDust);
  core::Templates::Register(BloodEffectPath, BuildBlood);
  core::Templates::Register(RocketEffectPath, [](Node* parent) {
    return BuildSheet(parent, "RocketEffect", RocketSheet, RocketFrames);
  });
  core::Templates::Register(
      BombEffectPath, [](Node* parent) { return BuildSheet(parent, "BombEffect", BombSheet, BombFrames); });
  core::Templates::Register(TextBloodPath, BuildTextBlood);
  core::Templates::Register(base::DATA_RESOURCES::PREFAB::TEXT_COIN, BuildTextCoin);
  core::Templates::Register(PowerUpEffectPath, BuildPowerUp);
  RegisterAudioContent();
}

// The fields receive template paths, so the templates need not be built at this point.
// PlayController is left unset; BuildPlayStage links it once the controller exists.
presentation::EffectController* AddEffectController(Node* parent) {
  Node* node = core::CreateNode("EffectController", parent);
  auto* controller = node->AddComponent<presentation::EffectController>();
  controller->PrefabExplo = ExploEffectPath;
  controller->PrefabDust = DustEffectPath;
  controller->Blood = BloodEffectPath;
  controller->RocketEffect = RocketEffectPath;
  controller->TextBlood = TextBloodPath;
  controller->PowerUp = PowerUpEffectPath;
  return controller;
}

}  // namespace kelvorin::content
