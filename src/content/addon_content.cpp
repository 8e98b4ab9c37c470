/*
 * Builds the cannons' add-ons, rockets or lasers, and the art and templates behind them. AddonOf
 * decides what a model carries, and the pod art, the arm offsets and the attached nodes all follow
 * from it. RegisterAddonContent registers sprite generators and template builders under their
 * paths; the builders fetch those sprites and hand further template paths to the rockets they
 * make. AttachCanonAddon then builds the emitters or beams under a given cannon and stores the
 * resulting plugin in it, so the templates have to be registered before a rocket is launched.
 */
#include "content/addon_content.hpp"

#include <array>
#include <string>

#include "combat/canon.hpp"
#include "combat/laser_hit.hpp"
#include "combat/laze_bullet.hpp"
#include "combat/laze_line.hpp"
#include "combat/rocket_bullet.hpp"
#include "combat/rocket_plugin.hpp"
#include "combat/rocket_ui.hpp"
#include "combat/smoke_puff.hpp"
#include "content/addon_art.hpp"
#include "content/combat_art.hpp"
#include "content/combat_content.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/mathf.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace physics = platform::physics;
namespace render = platform::render;
namespace pui = platform::ui;
namespace art = addon_art;
using core::Color;
using core::Node;
using core::Vec2;
using render::Sprites;

namespace {

/// Sorting orders beside the combat ones: the smoke under the rockets, the beams under the balls, the end
/// points over them, the emitters over the cannon's pods.
constexpr int SmokeOrder = BulletOrder - 1;
constexpr int BeamGlowOrder = BulletOrder - 1;
constexpr int BeamOrder = BulletOrder;
constexpr int LaserHitOrder = 15;
constexpr int HandOrder = CanonOrder + 2;

const Color SmokeColor1 = Color::FromBytes(255, 214, 90);
const Color SmokeColor2 = Color::FromBytes(176, 164, 176);

/// The laser end point's place when its ray meets nothing is the beam's length out; the beam's trigger
/// covers the same length (template units, before the cannon's scale).
constexpr Vec2 BeamBox{0.14f, combat::LazeLine::Length};
constexpr float LaserHitRadius = 0.3f;

// Registration and PodSpritePath both take the path from here, so they can't drift apart; model 2
// gives "Images/Gameplay/Canon/canon2_addon_pod".
std::string PodPath(int model) {
  return "Images/Gameplay/Canon/canon" + std::to_string(model) + "_addon_pod";
}

// An unknown layer name comes back negative; it falls back to layer 0 so that a node is not given
// a negative layer.
int Layer(const char* name) {
  int layer = physics::LayerMask::NameToLayer(name);
  return layer >= 0 ? layer : 0;
}

void RegisterSprite(const std::string& path, render::SpriteGenerator generator, float ppu,
                    Vec2 pivot = {0.5f, 0.5f}) {
  // The first registration of a path wins, so a picture already registered under it is kept and a
  // repeated call changes nothing.
  if (Sprites::Has(path)) return;
  render::SpriteOptions options;
  options.PixelsPerUnit = ppu;
  options.Pivot = pivot;
  Sprites::Register(path, std::move(generator), options);
}

// The rocket's SpawnDust looks for the SmokePuff added here and hands the puff straight back to
// the pool if it finds none. SmokePuff in turn tints the sprite renderer on the same node, so both
// belong on this node and not on a child.
Node* BuildDust(Node* parent, const char* name, const char* sprite) {
  Node* node = core::CreateNode(name, parent);
  auto* picture = node->AddComponent<render::SpriteRenderer>(Sprites::Get(sprite));
  picture->SortingOrder = SmokeOrder;
  node->AddComponent<combat::SmokePuff>();
  return node;
}

Node* BuildRocket(Node* parent) {
  Node* node = core::CreateNode("Rocket", parent);
  node->Layer = Layer("Bullet");
  auto* body = node->AddComponent<physics::Rigidbody2D>();
  // Kinematic, because RocketBullet sets the position itself each frame and neither gravity nor
  // collisions may push the rocket.
  body->SetBodyType(physics::RigidbodyType2D::Kinematic);
  auto* box = node->AddComponent<physics::BoxCollider2D>();
  // A little smaller than the picture, which at 76 by 212 pixels and 320 pixels per unit is about
  // 0.24 by 0.66 units with its flame and outline.
  box->SetSize({0.2f, 0.58f});
  box->SetIsTrigger(true);
  auto* picture = node->AddComponent<render::SpriteRenderer>(Sprites::Get(RocketSpritePath));
  picture->SortingOrder = BulletOrder;
  auto* rocket = node->AddComponent<combat::RocketBullet>();
  rocket->BoxShape = box;
  // Template paths, not nodes: the puffs are looked up when they are spawned, so the dust
  // templates may be registered after this one.
  rocket->Dust1 = RocketDust1Path;
  rocket->Dust2 = RocketDust2Path;
  rocket->Color1 = SmokeColor1;
  rocket->Color2 = SmokeColor2;
  return node;
}

Node* BuildUIImage(Node* parent, const char* name, const char* sprite, Vec2 size) {
  pui::RectTransform* rect = pui::CreateRect(name, parent);
  rect->SetSizeDelta(size);
  auto* image = rect->GetNode()->AddComponent<pui::Image>();
  image->Sprite = Sprites::Get(sprite);
  // The image is decoration and must not catch taps meant for the controls around it.
  image->RaycastTarget = false;
  return rect->GetNode();
}

Node* BuildRocketUI(Node* parent) {
  // 36 by 100 keeps the proportions of the 76 by 212 pixel picture.
  Node* node = BuildUIImage(parent, "RocketUI", RocketSpritePath, {36.f, 100.f});
  auto* rocket = node->AddComponent<combat::RocketUI>();
  rocket->Dust1 = RocketDustUI1Path;
  rocket->Dust2 = RocketDustUI2Path;
  rocket->Color1 = SmokeColor1;
  rocket->Color2 = SmokeColor2;
  return node;
}

Node* BuildDustUI(Node* parent, const char* name, const char* sprite) {
  Node* node = BuildUIImage(parent, name, sprite, {56.f, 56.f});
  node->AddComponent<combat::SmokePuff>();
  return node;
}

/// A round glow sprite renderer named `name`, tinted `color`, `size` template units across.
render::SpriteRenderer* Glow(Node* parent, const char* name, Color color, float size, int order) {
  Node* node = core::CreateNode(name, parent);
  // The glow picture is 128 pixels at 256 per unit, or 0.5 units across, so a size of 0.36 needs a
  // scale of 0.72.
  const float scale = size / (128.f / art::GlowPpu);
  node->SetLocalScale({scale, scale, 1.f});
  auto* glow = node->AddComponent<render::SpriteRenderer>(Sprites::Get(GlowSpritePath));
  glow->Color = color;
  glow->SortingOrder = order;
  return glow;
}

// Builds one laser side as a chain of nodes: a sweep node at the hand, the beam under it, and the
// end point under the beam. Turning the sweep node therefore swings the line, its trigger and the
// end point together about the hand. LazeLine is added last, when the lines and the end point it
// refers to exist.
combat::LazeLine* BuildBeam(Node* plugin, const char* side, Vec2 at, Color color, combat::Canon& canon,
                            Node* hand) {
  // The sweep turns about the hand's resting place; the beam itself points straight up from there.
  Node* sweep = core::CreateNode(std::string("Sweep") + side, plugin);
  sweep->SetLocalPosition({at.x, at.y, 0.f});
  Node* beamNode = core::CreateNode(std::string(side) + "Laze", sweep);
  beamNode->Layer = Layer("Bullet");
  auto* body = beamNode->AddComponent<physics::Rigidbody2D>();
  body->SetBodyType(physics::RigidbodyType2D::Kinematic);
  auto* box = beamNode->AddComponent<physics::BoxCollider2D>();
  box->SetSize(BeamBox);
  // A box is centred on its offset, so half the length moves it up to reach from the hand to the
  // beam's far end.
  box->SetOffset({0.f, BeamBox.y * 0.5f});
  box->SetIsTrigger(true);
  // Two lines make up the beam: a wide one in the beam's colour and, one order above it, a thin
  // one that is nearly white.
  auto* glow = beamNode->AddComponent<render::LineRenderer>();
  glow->Width = 0.15f;
  glow->Color = color;
  glow->SortingOrder = BeamGlowOrder;
  auto* line = beamNode->AddComponent<render::LineRenderer>();
  line->Width = 0.055f;
  // Three quarters of the way to white: a channel of 80 becomes about 211, so a hint of the colour
  // remains.
  line->Color = core::Mathf::Lerp(color, Color::White(), 0.75f);
  line->SortingOrder = BeamOrder;

  Node* hitNode = core::CreateNode("LaserHit", beamNode);
  hitNode->Layer = Layer("Bullet");
  // Starts at the far end of the beam, the place it has when the ray meets nothing.
  hitNode->SetLocalPosition({0.f, combat::LazeLine::Length, 0.f});
  auto* hitBody = hitNode->AddComponent<physics::Rigidbody2D>();
  hitBody->SetBodyType(physics::RigidbodyType2D::Kinematic);
  auto* circle = hitNode->AddComponent<physics::CircleCollider2D>();
  circle->SetRadius(LaserHitRadius);
  circle->SetIsTrigger(true);
  // LaserHit gets the coloured glow as its picture; the small white core above it is left to
  // follow the node.
  render::SpriteRenderer* picture = Glow(hitNode, "Picture", color, 0.9f, LaserHitOrder);
  Glow(hitNode, "Core", Color::White(), 0.34f, LaserHitOrder + 1);
  auto* hit = hitNode->AddComponent<combat::LaserHit>();
  hit->Picture = picture;
  hit->Canon = &canon;

  auto* beam = beamNode->AddComponent<combat::LazeLine>();
  beam->Canon = &canon;
  beam->BeamLine = line;
  beam->BeamGlow = glow;
  beam->LaserHit = hit;
  beam->Hand = hand;
  return beam;
}

void AttachRockets(Node* canonNode, combat::Canon& canon) {
  Node* node = core::CreateNode("RocketPlugin", canonNode);
  Node* left = core::CreateNode("RocketLEmitter", node);
  left->SetLocalPosition({RocketEmitter.x, RocketEmitter.y, 0.f});
  Node* right = core::CreateNode("RocketREmitter", node);
  // The right side mirrors the left by negating x, so RocketEmitter describes the left emitter.
  right->SetLocalPosition({-RocketEmitter.x, RocketEmitter.y, 0.f});
  auto* plugin = node->AddComponent<combat::RocketPlugin>();
  plugin->Canon = &canon;
  plugin->RocketLEmitter = left;
  plugin->RocketREmitter = right;
  // The plugin holds the path of the template and spawns its copies from the pool, so no rocket is
  // built here.
  plugin->RocketBullet = RocketTemplatePath;
  // A cannon has one plugin handle, shared by both kinds of add-on; attaching another add-on would
  // replace this one.
  canon.CanonPlugin = plugin;
}

void AttachLasers(int model, Node* canonNode, combat::Canon& canon) {
  const Color color = BeamColor(model);
  // ArmOffset is measured from the body bone, while these nodes hang from the cannon's root, so
  // the bone's height is added.
  const Vec2 arm = ArmOffset(model) + Vec2(0.f, CanonBodyBoneY);
  Node* node = core::CreateNode("LazeBullet", canonNode);
  render::SpriteRenderer* handLeft = Glow(node, "HandLeft", color, 0.36f, HandOrder);
  handLeft->GetNode()->SetLocalPosition({arm.x, arm.y, 0.f});
  render::SpriteRenderer* handRight = Glow(node, "HandRight", color, 0.36f, HandOrder);
  handRight->GetNode()->SetLocalPosition({-arm.x, arm.y, 0.f});
  combat::LazeLine* left = BuildBeam(node, "Left", arm, color, canon, handLeft->GetNode());
  // Each beam gets the same point as its hand glow, mirrored for the right side, so that beam and
  // glow start together.
  combat::LazeLine* right = BuildBeam(node, "Right", {-arm.x, arm.y}, color, canon, handRight->GetNode());
  auto* plugin = node->AddComponent<combat::LazeBullet>();
  plugin->Canon = &canon;
  plugin->LeftLaze = left;
  plugin->RightLaze = right;
  plugin->HandLeft = handLeft;
  plugin->HandRight = handRight;
  canon.CanonPlugin = plugin;
}

}  // namespace

// Models not listed, 0 and 1 among them, carry nothing. Moving a model to another kind also
// changes its pod picture and arm offset, and a new laser model takes the default beam colour
// until BeamColor lists it.
CanonAddon AddonOf(int model) {
  switch (model) {
    case 2:
    case 3:
    case 6:
    case 8:
      return CanonAddon::Rocket;
    case 4:
    case 5:
    case 7:
    case 9:
      return CanonAddon::Laser;
    default:
      return CanonAddon::None;
  }
}

// Gives the left arm, hence the negative x; callers negate x for the right one.
Vec2 ArmOffset(int model) {
  switch (AddonOf(model)) {
    case CanonAddon::Rocket:
      return {-0.5f, 0.14f};
    case CanonAddon::Laser:
      return {-0.56f, 0.2f};
    case CanonAddon::None:
      break;
  }
  // Reached for models without an add-on, whose case breaks out of the switch.
  return {-0.52f, 0.04f};
}

Color BeamColor(int model) {
  switch (model) {
    case 4:
      return Color::FromBytes(255, 110, 236);
    case 5:
      return Color::FromBytes(255, 214, 70);
    case 7:
      return Color::FromBytes(255, 70, 96);
    // Of the laser models, 9 is the one that takes this colour.
    default:
      return Color::FromBytes(80, 220, 255);
  }
}

const char* PodSpritePath(int model) {
  // Built once, on the first call, and kept until the program ends, so the returned pointer stays
  // valid and callers need not copy the text.
  static const std::array<std::string, CanonCount> paths = [] {
    std::array<std::string, CanonCount> out;
    for (int i = 0; i < CanonCount; ++i) out[(size_t)i] = PodPath(i);
    return out;
  }();
  // An index out of range gets the nearest model's path: -1 reads as 0, and CanonCount as the last
  // one.
  return paths[(size_t)core::Mathf::Clamp(model, 0, CanonCount - 1)].c_str();
}

void RegisterAddonContent() {
  for (int i = 0; i < CanonCount; ++i) {
    const combat_art::CanonLook& look = combat_art::Look(i);
    switch (AddonOf(i)) {
      case CanonAddon::Rocket:
        // The generator keeps its own copy of the look, because it may run after this loop has
        // moved on.
        RegisterSprite(PodPath(i), [look] { return art::DrawRocketPod(look.Main, look.Accent); }, art::PodPpu,
                       {0.5f, 0.25f});
        break;
      case CanonAddon::Laser: {
        const Color beam = BeamColor(i);
        // The pivot sits on the lens, drawn 20 pixels below the top of a 110 pixel picture. Pivots
        // count from the bottom, hence 1 - 20/110, about 0.82.
        RegisterSprite(PodPath(i), [look, beam] { return art::DrawLaserPod(look.Main, look.Accent, beam); },
                       art::PodPpu, {0.5f, 1.f - 20.f / 110.f});
        break;
      }
      case CanonAddon::None:
        RegisterSprite(
            PodPath(i), [i] { return combat_art::DrawArmPod(i); }, combat_art::CanonPpu);
        break;
    }
  }
  RegisterSprite(RocketSpritePath, art::DrawRocket, art::RocketPpu);
  RegisterSprite(
      "Images/Gameplay/Rocket/smoke_0", [] { return art::DrawSmokePuff(0); }, art::PuffPpu);
  RegisterSprite(
      "Images/Gameplay/Rocket/smoke_1", [] { return art::DrawSmokePuff(1); }, art::PuffPpu);
  RegisterSprite(GlowSpritePath, art::DrawGlow, art::GlowPpu);
  // The pivot at the foot lets the beam grow upwards from the point where it is placed.
  RegisterSprite(BeamSpritePath, art::DrawBeam, art::GlowPpu, {0.5f, 0.f});

  core::Templates::Register(RocketTemplatePath, BuildRocket);
  core::Templates::Register(RocketDust1Path, [](Node* parent) {
    return BuildDust(parent, "RocketDust1", "Images/Gameplay/Rocket/smoke_0");
  });
  core::Templates::Register(RocketDust2Path, [](Node* parent) {
    return BuildDust(parent, "RocketDust2", "Images/Gameplay/Rocket/smoke_1");
  });
  core::Templates::Register(RocketUITemplatePath, BuildRocketUI);
  // The interface puffs share the smoke pictures with the ones in play but need templates of their
  // own, since they are drawn by an interface image instead of a sprite renderer.
  core::Templates::Register(RocketDustUI1Path, [](Node* parent) {
    return BuildDustUI(parent, "RocketDustUI1", "Images/Gameplay/Rocket/smoke_0");
  });
  core::Templates::Register(RocketDustUI2Path, [](Node* parent) {
    return BuildDustUI(parent, "RocketDustUI2", "Images/Gameplay/Rocket/smoke_1");
  });
}

void AttachCanonAddon(int model, Node* canonNode, combat::Canon& canon) {
  switch (AddonOf(model)) {
    case CanonAddon::Rocket:
      AttachRockets(canonNode, canon);
      break;
    case CanonAddon::Laser:
      AttachLasers(model, canonNode, canon);
      break;
    // The cannon's plugin handle is left as it was.
    case CanonAddon::None:
      break;
  }
}

}  // namespace kelvorin::content
