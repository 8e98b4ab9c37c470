#include "content/button_effects_content.hpp"

#include <cmath>
#include <vector>

#include "base/data_resources.hpp"
#include "platform/app/json.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/effect_button.hpp"
#include "presentation/flash_efffect.hpp"
#include "presentation/snow_background.hpp"
#include "ui/ad_button.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace pui = platform::ui;
namespace Mathf = platform::core::Mathf;
using core::Color;
using core::Node;
using core::Vec2;
using platform::render::Image;
using platform::render::SpriteBorder;
using platform::render::SpriteOptions;
using platform::render::Sprites;
using RES = base::DATA_RESOURCES;

namespace {

constexpr Color RippleRim = Color(0.13f, 0.08f, 0.25f, 0.35f);

/// A soft white band: strongest on its middle line, fading to nothing at `half` pixels from it.
float Band(float distance, float half) {
  float t = 1.f - std::fabs(distance) / half;
  return t <= 0.f ? 0.f : t * t * (3.f - 2.f * t);
}

Image DrawCircleRipple() {
  // A white ring with a faint glow inside it, so it reads as light spreading from the button.
  Image image(128, 128);
  const Vec2 c{64.f, 64.f};
  image.FillShape([c](Vec2 p) { return std::fabs(Vec2::Distance(p, c) - 54.f) - 8.f; },
                  Color(1.f, 1.f, 1.f, 0.25f));
  // A faint dark rim keeps the light ring readable over pale skies.
  image.Ring(c, 60.f, 10.f, RippleRim);
  image.Ring(c, 60.f, 6.f, Color::White());
  return image;
}

Image DrawRecRipple() {
  Image image(128, 128);
  image.FillShape(
      [](Vec2 p) {
        // Distance to the outline of a rounded rectangle inset by 10, radius 40.
        Vec2 q{std::fabs(p.x - 64.f) - (54.f - 40.f), std::fabs(p.y - 64.f) - (54.f - 40.f)};
        Vec2 outside{std::fmax(q.x, 0.f), std::fmax(q.y, 0.f)};
        float d = std::sqrt(outside.x * outside.x + outside.y * outside.y) +
                  std::fmin(std::fmax(q.x, q.y), 0.f) - 40.f;
        return std::fabs(d + 6.f) - 8.f;
      },
      Color(1.f, 1.f, 1.f, 0.25f));
  image.StrokeRoundedRect({5.f, 5.f, 118.f, 118.f}, 44.f, 10.f, RippleRim);
  image.StrokeRoundedRect({5.f, 5.f, 118.f, 118.f}, 44.f, 6.f, Color::White());
  return image;
}

Image DrawShine() {
  // A slanted streak of light, brightest along its middle, with a thin second streak beside it.
  const int width = 96;
  const int height = 160;
  Image image(width, height);
  const float slant = 0.35f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float px = (float)x + 0.5f - (float)width * 0.5f + ((float)y + 0.5f - (float)height * 0.5f) * slant;
      float a = 0.75f * Band(px + 8.f, 22.f) + 0.55f * Band(px - 28.f, 7.f);
      if (a > 0.f) image.Blend(x, y, Color(1.f, 1.f, 1.f, Mathf::Min(a, 1.f)));
    }
  return image;
}

Image DrawSnowFlake() {
  // A six-armed crystal in a soft glow; white so that the snow's alpha shows through.
  Image image(40, 40);
  const Vec2 c{20.f, 20.f};
  image.FillRadialGradient(c, 19.f, Color(1.f, 1.f, 1.f, 0.55f), Color(1.f, 1.f, 1.f, 0.f));
  for (int i = 0; i < 6; ++i) {
    float a = (float)i * Mathf::PI / 3.f + Mathf::PI / 2.f;
    Vec2 dir{Mathf::Cos(a), Mathf::Sin(a)};
    Vec2 tip{c.x + dir.x * 15.f, c.y + dir.y * 15.f};
    image.Line(c, tip, 2.4f, Color::White());
    Vec2 mid{c.x + dir.x * 9.f, c.y + dir.y * 9.f};
    for (float side : {-1.f, 1.f}) {
      float b = a + side * Mathf::PI / 4.f;
      image.Line(mid, {mid.x + Mathf::Cos(b) * 5.f, mid.y + Mathf::Sin(b) * 5.f}, 1.8f, Color::White());
    }
  }
  image.FillCircle(c, 3.f, Color::White());
  return image;
}

Image DrawAdRing() {
  // A loading arc: a full faint track with a bright arc whose tail fades around three quarters of it.
  const int size = 128;
  Image image(size, size);
  const Vec2 c{64.f, 64.f};
  const float radius = 56.f;
  const float half = 6.f;
  image.Ring(c, radius, half * 2.f, Color(1.f, 1.f, 1.f, 0.25f));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec2 p{(float)x + 0.5f, (float)y + 0.5f};
      float d = std::fabs(Vec2::Distance(p, c) - radius);
      float edge = Mathf::Clamp01(half + 0.5f - d);
      if (edge <= 0.f) continue;
      // Angle from the arc's head, running backwards along the turn (the ring turns clockwise).
      float angle = std::atan2(p.y - c.y, p.x - c.x);
      float along = std::fmod(angle + 2.f * Mathf::PI, 2.f * Mathf::PI) / (2.f * Mathf::PI);
      float tail = along < 0.75f ? 1.f - along / 0.75f : 0.f;
      if (tail > 0.f) image.Blend(x, y, Color::FromBytes(255, 230, 120, 255).WithAlpha(tail), edge);
    }
  image.FillCircle({c.x + radius, c.y}, half + 1.f, Color::White());
  return image;
}

SpriteOptions Sliced(float border) {
  SpriteOptions options;
  options.Border = SpriteBorder{border, border, border, border};
  return options;
}

void RegisterOnce(const char* path, platform::render::SpriteGenerator generator, SpriteOptions options = {}) {
  if (!Sprites::Has(path)) Sprites::Register(path, std::move(generator), options);
}

Node* BuildRipple(Node* parent, const char* name, const char* sprite, bool sliced) {
  pui::RectTransform* rect = pui::CreateRect(name, parent);
  rect->SetSizeDelta({100.f, 100.f});
  Node* node = rect->GetNode();
  auto* image = node->AddComponent<pui::Image>();
  image->Sprite = Sprites::Get(sprite);
  if (sliced) image->ImageType = pui::Image::Type::Sliced;
  image->RaycastTarget = false;
  image->Color = Color(1.f, 1.f, 1.f, 0.f);
  node->AddComponent<presentation::EffectButton>();
  return node;
}

Node* BuildFlake(Node* parent) {
  pui::RectTransform* rect = pui::CreateRect("SnowFlake", parent);
  rect->SetSizeDelta({28.f, 28.f});
  auto* image = rect->GetNode()->AddComponent<pui::Image>();
  image->Sprite = Sprites::Get(SnowFlakeSprite);
  image->RaycastTarget = false;
  return rect->GetNode();
}

}  // namespace

void RegisterButtonEffects() {
  RegisterOnce(CircleRippleSprite, DrawCircleRipple);
  RegisterOnce(RecRippleSprite, DrawRecRipple, Sliced(50.f));
  RegisterOnce(ShineSprite, DrawShine);
  RegisterOnce(SnowFlakeSprite, DrawSnowFlake);
  RegisterOnce(AdRingSprite, DrawAdRing);
  if (!core::Templates::Has(RES::PREFAB::CIRCLE_BUTTON_EFFECT))
    core::Templates::Register(RES::PREFAB::CIRCLE_BUTTON_EFFECT, [](Node* parent) {
      return BuildRipple(parent, "CircleButtonEff", CircleRippleSprite, false);
    });
  if (!core::Templates::Has(RES::PREFAB::REC_BUTTON_EFFECT))
    core::Templates::Register(RES::PREFAB::REC_BUTTON_EFFECT, [](Node* parent) {
      return BuildRipple(parent, "RecButtonEff", RecRippleSprite, true);
    });
  if (!core::Templates::Has(SnowFlakePath)) core::Templates::Register(SnowFlakePath, BuildFlake);
}

presentation::AdditionButton* AddPressFeedback(pui::Button* button, Feedback type) {
  if (!button) return nullptr;
  Node* node = button->GetNode();
  if (auto* existing = node->GetComponent<presentation::AdditionButton>()) return existing;
  // The type is a scene field: it must be set before the component's creation step reads it.
  core::Scene::BuildScope scope;
  auto* feedback = node->AddComponent<presentation::AdditionButton>();
  feedback->EffectType = type;
  return feedback;
}

ui::AdButton* AddAdRing(pui::Button* button, pui::Image* icon) {
  if (!button || !icon) return nullptr;
  Node* iconNode = icon->GetNode();
  auto* iconRect = iconNode->GetComponent<pui::RectTransform>();
  Node* parent = iconNode->Parent();
  Vec2 size = iconRect ? iconRect->SizeDelta() : Vec2{64.f, 64.f};
  float ring = Mathf::Max(size.x, size.y) + 22.f;
  pui::RectTransform* rect = pui::CreateRect("Load", parent);
  rect->SetSizeDelta({ring, ring});
  if (iconRect) {
    rect->SetAnchors(iconRect->AnchorMin(), iconRect->AnchorMax());
    rect->SetAnchoredPosition(iconRect->AnchoredPosition());
  }
  // Behind the icon: the ring goes round it.
  rect->GetNode()->SetSiblingIndex(iconNode->SiblingIndex());
  auto* load = rect->GetNode()->AddComponent<pui::Image>();
  load->Sprite = Sprites::Get(AdRingSprite);
  load->RaycastTarget = false;
  core::Scene::BuildScope scope;
  auto* ad = button->GetNode()->AddComponent<ui::AdButton>();
  ad->Button = button;
  ad->Load = load;
  ad->Icon = icon;
  return ad;
}

presentation::FlashEfffect* AddShine(pui::Image* image, float time, float timeDelay) {
  if (!image) return nullptr;
  Node* node = image->GetNode();
  auto* rect = node->GetComponent<pui::RectTransform>();
  Vec2 size = rect ? rect->Size() : Vec2{200.f, 100.f};
  // The shine crosses a clear image laid over this one, first among its children (under its labels),
  // which clips it; inset so that it keeps off rounded corners, and so that a ripple of this node
  // stays unclipped.
  pui::RectTransform* area = pui::CreateRect("Shine", node);
  area->Stretch();
  Vec2 inset{Mathf::Min(24.f, size.x * 0.12f), Mathf::Min(10.f, size.y * 0.1f)};
  area->SetOffsetMin(inset);
  area->SetOffsetMax({-inset.x, -inset.y});
  area->GetNode()->SetSiblingIndex(0);
  area->GetNode()->AddComponent<pui::RectMask>();
  auto* clip = area->GetNode()->AddComponent<pui::Image>();
  clip->Color = Color::Clear();
  clip->RaycastTarget = false;
  pui::RectTransform* shineRect = pui::CreateRect("Flash", area->GetNode());
  float height = size.y - 2.f * inset.y;
  shineRect->SetSizeDelta({height * 0.6f, height * 1.2f});
  auto* shine = shineRect->GetNode()->AddComponent<pui::Image>();
  shine->Sprite = Sprites::Get(ShineSprite);
  shine->RaycastTarget = false;
  shine->Color = Color(1.f, 1.f, 1.f, 0.8f);
  // Start beyond the right edge, so nothing shows before the first sweep.
  shineRect->SetAnchoredPosition({size.x, 0.f});
  core::Scene::BuildScope scope;
  auto* flash = area->GetNode()->AddComponent<presentation::FlashEfffect>();
  flash->Image = clip;
  flash->Flash = shine;
  flash->time = time;
  flash->timeDelay = timeDelay;
  return flash;
}

presentation::SnowBackground* AddSnow(Node* parent) {
  pui::RectTransform* rect = pui::CreateRect("SnowBackground", parent);
  rect->Stretch();
  core::Scene::BuildScope scope;
  auto* snow = rect->GetNode()->AddComponent<presentation::SnowBackground>();
  snow->ImageSnow = SnowFlakePath;
  snow->LayoutRect = rect;
  return snow;
}

void RegisterEffectStates() {
  namespace papp = platform::app;
  papp::StateProviders::Register("fx.ripples",
                                 [] { return papp::Json(presentation::EffectButton::LiveCount()); });
  papp::StateProviders::Register("fx.flakes", [] {
    std::vector<presentation::SnowBackground*> snows;
    core::Scene::Instance().FindObjectsOfType(snows);
    int falling = 0;
    for (presentation::SnowBackground* snow : snows) falling += snow->Falling();
    return papp::Json(falling);
  });
}

}  // namespace kelvorin::content
