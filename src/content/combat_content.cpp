/*
 * Turns the combat pictures into usable game objects: it names the physics layers, registers
 * sprites and skeletons, and builds the node trees of cannons, bullets, bosses and the bomb.
 * RegisterCombatContent is the way in and hands the registries a builder for each path. The pieces
 * find one another by strings, so a sprite path, bone, slot, animation or template name must be
 * spelled alike where it is registered and where it is used. Positions are in template units with
 * y upwards, and several are derived from the pixel layout in combat_art.cpp; art and numbers have
 * to change together.
 */
#include "content/combat_content.hpp"

#include <string>

#include "combat/bomb_boss.hpp"
#include "combat/boss1.hpp"
#include "combat/boss2.hpp"
#include "combat/boss_hit.hpp"
#include "combat/bullet.hpp"
#include "combat/canon.hpp"
#include "content/addon_content.hpp"
#include "content/combat_art.hpp"
#include "content/presentation_content.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/skeleton_data.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace anim = platform::anim;
namespace physics = platform::physics;
namespace render = platform::render;
namespace art = combat_art;
using core::Color;
using core::Node;
using core::Vec2;
using render::Sprites;

namespace {

// These paths are keys: the registration at the end and the fields that refer to a template or
// picture share them.
constexpr const char* BulletTemplate = "Prefabs/Bullet/Bullet";
constexpr const char* BombTemplate = "Prefabs/Boss/BombBoss";
constexpr const char* Boss1Template = "Prefabs/Boss/Boss1";
constexpr const char* Boss2Template = "Prefabs/Boss/Boss2";
constexpr const char* FlashSprite = "Images/Gameplay/Canon/flash";
constexpr const char* BossEyeSprite = "Images/Gameplay/Boss/boss_eye";
constexpr const char* BossEyeClosedSprite = "Images/Gameplay/Boss/boss_eye_closed";
constexpr const char* BossEyeGlowSprite = "Images/Gameplay/Boss/boss_eye_glow";
constexpr const char* BombSprite = "Images/Gameplay/Boss/bomb";

/// The cannon body's collider: one template unit wide, so the fit makes the cannon an eighth of the field.
constexpr Vec2 CanonBox{1.f, 0.8f};
/// The muzzle sits this far above the barrel's base.
constexpr float BarrelBase = 0.54f;

// Builds the key used both to register a part and to put it in a slot: model 3 with "wheel" gives
// "Images/Gameplay/Canon/canon3_wheel".
std::string CanonPart(int model, const char* part) {
  return "Images/Gameplay/Canon/canon" + std::to_string(model) + "_" + part;
}
std::string CanonSkeletonPath(int model) {
  return "Skeletons/Canon" + std::to_string(model);
}
std::string BulletSprite(int index) {
  return "Images/Gameplay/Bullet/bullet_" + std::to_string(index);
}

void RegisterOnce(const std::string& path, render::SpriteGenerator generator, float ppu,
                  Vec2 pivot = {0.5f, 0.5f}) {
  // The first registration of a path wins. A later call with the same path changes neither the
  // picture nor its scale or pivot.
  if (Sprites::Has(path)) return;
  render::SpriteOptions options;
  options.PixelsPerUnit = ppu;
  options.Pivot = pivot;
  Sprites::Register(path, std::move(generator), options);
}

/// The layer's index, or Default when the names were reset since the layers were set up.
int Layer(const char* name) {
  int layer = physics::LayerMask::NameToLayer(name);
  return layer >= 0 ? layer : 0;
}

// The pivots are the points where parts are joined: a barrel is held at its bottom centre and a
// jaw at its top centre, so their bones can sit at the joint. The other parts keep the default
// centre.
void RegisterSprites() {
  for (int i = 0; i < CanonCount; ++i) {
    // The index is captured by value because the generator may run long after this loop has ended.
    RegisterOnce(
        CanonPart(i, "body"), [i] { return art::DrawCanonBody(i); }, art::CanonPpu);
    RegisterOnce(CanonPart(i, "barrel"), [i] { return art::DrawCanonBarrel(i); }, art::CanonPpu, {0.5f, 0.f});
    RegisterOnce(
        CanonPart(i, "wheel"), [i] { return art::DrawCanonWheel(i); }, art::CanonPpu);
  }
  RegisterOnce(FlashSprite, art::DrawMuzzleFlash, art::CanonPpu);
  for (int i = 0; i < BulletSpriteCount; ++i)
    RegisterOnce(
        BulletSprite(i), [i] { return art::DrawBullet(i); }, art::BulletPpu);
  RegisterOnce("Images/Gameplay/Boss/boss1_body", art::DrawBoss1Body, art::BossPpu);
  RegisterOnce("Images/Gameplay/Boss/boss1_jaw", art::DrawBoss1Jaw, art::BossPpu, {0.5f, 1.f});
  RegisterOnce("Images/Gameplay/Boss/boss2_body", art::DrawBoss2Body, art::BossPpu);
  RegisterOnce("Images/Gameplay/Boss/boss2_jaw", art::DrawBoss2Jaw, art::BossPpu, {0.5f, 1.f});
  RegisterOnce(
      BossEyeSprite, [] { return art::DrawBossEye(true); }, art::BossPpu);
  RegisterOnce(
      BossEyeClosedSprite, [] { return art::DrawBossEye(false); }, art::BossPpu);
  RegisterOnce(BossEyeGlowSprite, art::DrawEyeGlow, art::BossPpu);
  RegisterOnce(BombSprite, art::DrawBomb, art::BossPpu);
}

// ---- Cannons ----------------------------------------------------------------------------------------

anim::SkeletonData CanonSkeleton(int model) {
  const art::CanonLook& look = art::Look(model);
  anim::SkeletonData d;
  d.Name = "Canon" + std::to_string(model);
  d.AddBone("root", "");
  d.AddBone("body", "root", 0.f, CanonBodyBoneY);
  // Bone offsets are relative to the parent. Subtracting the body bone's height puts the barrel's
  // base at BarrelBase above the root wherever the body bone is.
  d.AddBone("barrel", "body", 0.f, BarrelBase - CanonBodyBoneY);
  // Just past the muzzle: for model 0 that is 0.54 + 0.62 + 0.02 = 1.18 above the root.
  d.AddBone("flash", "barrel", 0.f, look.BarrelLength + 0.02f);
  const Vec2 arm = ArmOffset(model);
  d.AddBone("arm_l", "body", arm.x, arm.y);
  // The right arm mirrors the left. Both bones exist for all models, with or without an add-on.
  d.AddBone("arm_r", "body", -arm.x, arm.y);
  // Raising the wheel's centre by its radius makes the rim touch the ground line at y 0, whatever
  // the model's wheel size.
  d.AddBone("wheel_l", "root", -0.32f, look.WheelRadius);
  d.AddBone("wheel_r", "root", 0.32f, look.WheelRadius);
  d.AddSlot("Barrel", "barrel", CanonPart(model, "barrel"));
  d.AddSlot("laser_l", "arm_l", PodSpritePath(model));
  d.AddSlot("laser_r", "arm_r", PodSpritePath(model));
  d.AddSlot("Body", "body", CanonPart(model, "body"));
  d.AddSlot("Wheel_L", "wheel_l", CanonPart(model, "wheel"));
  d.AddSlot("Wheel_R", "wheel_r", CanonPart(model, "wheel"));
  d.AddSlot("Flash", "flash", "");

  anim::Animation& idle = d.AddAnimation("idle");
  // Keys are time, x, y. The first and last are equal, so the movement can repeat without a jump.
  idle.BoneKeys("body").Scale = {{0.f, 1.f, 1.f}, {0.6f, 1.015f, 1.03f}, {1.2f, 1.f, 1.f}};
  idle.BoneKeys("barrel").Translate = {{0.f, 0.f, 0.f}, {0.6f, 0.f, 0.015f}, {1.2f, 0.f, 0.f}};

  // One recoil per tenth of a second or so while the finger is down, with the flash at the muzzle.
  anim::Animation& fire = d.AddAnimation("fire");
  // Begins at full recoil and eases back within 0.12 seconds, so a shot shows at once without a
  // wind-up.
  fire.BoneKeys("barrel").Translate = {{0.f, 0.f, -0.07f}, {0.12f, 0.f, 0.f}};
  fire.BoneKeys("body").Scale = {{0.f, 1.04f, 0.96f}, {0.12f, 1.f, 1.f}};
  fire.BoneKeys("flash").Scale = {{0.f, 0.8f, 0.8f}, {0.06f, 1.25f, 1.25f}};
  // The flash is on the slot for 0.06 seconds, the same time in which its bone grows from 0.8 to
  // 1.25.
  fire.SlotKeys("Flash").Attachment = {{0.f, FlashSprite}, {0.06f, ""}};
  if (AddonOf(model) != CanonAddon::None)  // the arms hold the add-on and jolt with each shot
    for (const char* arm : {"arm_l", "arm_r"})
      fire.BoneKeys(arm).Translate = {{0.f, 0.f, -0.025f}, {0.12f, 0.f, 0.f}};
  return d;
}

// Builds one cannon: the trigger box and skeleton on the main node, with the bumper and the muzzle
// as children. The Canon component comes after them because its fields point at these parts, and
// the add-on comes last since it is handed the finished component.
Node* BuildCanon(int model, Node* parent) {
  const art::CanonLook& look = art::Look(model);
  Node* node = core::CreateNode("Canon" + std::to_string(model), parent);
  node->Tag = "canon";
  node->Layer = Layer("Canon");
  auto* body = node->AddComponent<physics::Rigidbody2D>();
  body->SetBodyType(physics::RigidbodyType2D::Kinematic);
  auto* box = node->AddComponent<physics::BoxCollider2D>();
  box->SetSize(CanonBox);
  // Half the height as offset stands the box on the node's origin, from y 0 to 0.8, so the node's
  // position is the cannon's foot.
  box->SetOffset({0.f, CanonBox.y * 0.5f});
  box->SetIsTrigger(true);
  auto* skeleton = node->AddComponent<anim::SkeletonAnimation>(CanonSkeletonPath(model));
  skeleton->SetSortingOrder(CanonOrder);

  // A solid copy of the body that only bombs meet, so they burst on the cannon as on the ground.
  Node* bumper = core::CreateNode("Bumper", node);
  bumper->Tag = "canon";
  // SetUpCombatLayers turns off this layer's contacts with the others except the bombs'. On
  // another layer the solid box would block more than bombs.
  bumper->Layer = Layer("CanonBody");
  auto* bumperBox = bumper->AddComponent<physics::BoxCollider2D>();
  // A tenth narrower than the trigger box and equally high.
  bumperBox->SetSize({CanonBox.x * 0.9f, CanonBox.y});
  bumperBox->SetOffset({0.f, CanonBox.y * 0.5f});

  Node* muzzle = core::CreateNode("BulletEmiter", node);
  // The barrel's base plus its length: 1.16 for model 0. It reads the same table row as the
  // picture, so shots leave from the drawn muzzle.
  muzzle->SetLocalPosition({0.f, BarrelBase + look.BarrelLength, 0.f});

  auto* canon = node->AddComponent<combat::Canon>();
  canon->CanonId = model;
  // These names must match the animations added in CanonSkeleton.
  canon->AnimName = "fire";
  canon->IdleName = "idle";
  canon->BulletVelocity = {0.f, look.BulletSpeed};
  canon->BoxShape = box;
  canon->Bullet = BulletTemplate;
  canon->BulletEmiter = muzzle;
  canon->BodyAnimation = skeleton;
  AttachCanonAddon(model, node, *canon);
  return node;
}

Node* BuildBullet(Node* parent) {
  Node* node = core::CreateNode("Bullet", parent);
  node->Layer = Layer("Bullet");
  auto* body = node->AddComponent<physics::Rigidbody2D>();
  body->SetBodyType(physics::RigidbodyType2D::Kinematic);
  auto* box = node->AddComponent<physics::BoxCollider2D>();
  // Smaller than the picture, which is about 0.37 by 0.68 units, so the faint edge of a shot does
  // not count as a hit.
  box->SetSize({0.2f, 0.4f});
  box->SetIsTrigger(true);
  // Picture 0 is only the starting one; the Bullet component receives the renderer, so it can be
  // given another.
  auto* picture = node->AddComponent<render::SpriteRenderer>(Sprites::Get(BulletSprite(0)));
  picture->SortingOrder = BulletOrder;
  auto* bullet = node->AddComponent<combat::Bullet>();
  bullet->BoxShape = box;
  bullet->Picture = picture;
  return node;
}

// ---- Bosses and the bomb ----------------------------------------------------------------------------

struct BossParts {
  const char* Name;
  const char* Body;
  const char* Jaw;
  /// Offsets from the body's centre, template units.
  float EyeY;
  // Negative, because the jaw hangs below the centre; it is the height of the jaw picture's top
  // edge.
  float JawY;
};

// Builds the skeleton for both bosses. With `eye` false there is no "eye" bone and no "m2_eye"
// slot, so keys for them must stay behind the same flag.
anim::SkeletonData BossSkeleton(const BossParts& parts, bool eye) {
  anim::SkeletonData d;
  d.Name = parts.Name;
  d.AddBone("root", "");
  d.AddBone("body", "root");
  d.AddBone("jaw", "body", 0.f, parts.JawY);
  d.AddSlot("Body", "body", parts.Body);
  d.AddSlot("Jaw", "jaw", parts.Jaw);
  if (eye) {
    d.AddBone("eye", "body", 0.f, parts.EyeY);
    d.AddSlot("m2_eye", "eye", BossEyeSprite);
  }

  anim::Animation& idle = d.AddAnimation("idle");
  idle.BoneKeys("body").Translate = {{0.f, 0.f, 0.f}, {0.8f, 0.f, 0.06f}, {1.6f, 0.f, 0.f}};
  idle.BoneKeys("jaw").Translate = {{0.f, 0.f, 0.f}, {0.8f, 0.f, -0.03f}, {1.6f, 0.f, 0.f}};
  if (eye) idle.BoneKeys("eye").Scale = {{0.f, 1.f, 1.f}, {0.8f, 1.06f, 0.94f}, {1.6f, 1.f, 1.f}};

  anim::Animation& fire = d.AddAnimation("fire");
  // The jaw drops 0.16 within 0.15 seconds, stays open until 0.45 and is shut again at 0.6.
  fire.BoneKeys("jaw").Translate = {
      {0.f, 0.f, 0.f}, {0.15f, 0.f, -0.16f}, {0.45f, 0.f, -0.16f}, {0.6f, 0.f, 0.f}};
  fire.BoneKeys("body").Scale = {{0.f, 1.f, 1.f}, {0.15f, 1.06f, 0.95f}, {0.6f, 1.f, 1.f}};

  anim::Animation& die = d.AddAnimation("die");
  // Rocks to -8, then 6, and ends at -4 degrees. Unlike idle and fire, this animation does not
  // come back to the rest pose: the jaw ends lowered and the colours dimmed.
  die.BoneKeys("body").Rotate = {{0.f, 0.f}, {0.3f, -8.f}, {0.6f, 6.f}, {1.f, -4.f}};
  die.BoneKeys("jaw").Translate = {{0.f, 0.f, 0.f}, {0.3f, 0.f, -0.2f}};
  const Color dim(0.62f, 0.58f, 0.72f, 1.f);
  for (const char* slot : {"Body", "Jaw"}) die.SlotKeys(slot).Color = {{0.f, Color::White()}, {1.f, dim}};
  if (eye) {
    // The lid is shut from the first moment, and only then does the slot dim along with body and
    // jaw.
    die.SlotKeys("m2_eye").Attachment = {{0.f, BossEyeClosedSprite}};
    die.SlotKeys("m2_eye").Color = {{0.f, Color::White()}, {1.f, dim}};
  }
  return d;
}

// Taken from the body picture, whose centre is y 150 at 100 px per unit. The eye socket is painted
// at y 132, 18 px higher, hence 0.18; the jaw's -0.74 is y 224, within the mouth from 208 to 268.
const BossParts Boss1Parts{"Boss1", "Images/Gameplay/Boss/boss1_body", "Images/Gameplay/Boss/boss1_jaw",
                           0.18f, -0.74f};
// The eye height is not read, as this boss is registered without an eye slot; its eyes are part of
// the body picture. The jaw's -0.5 is y 200, just under the mouth's upper edge at 196.
const BossParts Boss2Parts{"Boss2", "Images/Gameplay/Boss/boss2_body", "Images/Gameplay/Boss/boss2_jaw", 0.f,
                           -0.5f};

/// The boss's node, body, skeleton, hit zone and ball exit; `T` is its controller.
template <class T>
T* BuildBossBase(const char* name, const char* skeletonPath, Color blood, Node* parent) {
  // The shared part of both bosses. `T` needs the name, body, hit, skeleton and ball fields set at
  // the end, and the caller adds what only its boss has.
  Node* node = core::CreateNode(name, parent);
  // Below the in-play panel's level bar and percentage.
  node->SetPosition({0.f, 1.9f, 0.f});
  node->Layer = Layer("Boss");
  // Floats without gravity and bounces between the side walls once pushed.
  auto* body = node->AddComponent<physics::Rigidbody2D>();
  body->SetGravityScale(0.f);
  // Keeps the boss upright when it strikes a wall.
  body->SetFreezeRotation(true);
  auto* shape = node->AddComponent<physics::BoxCollider2D>();
  shape->SetSize({2.9f, 2.3f});
  shape->SetMaterial({0.f, 1.f});
  auto* skeleton = node->AddComponent<anim::SkeletonAnimation>(skeletonPath);
  skeleton->SetSortingOrder(BossOrder);

  Node* hitNode = core::CreateNode("BossHit", node);
  hitNode->Tag = "bosshit";
  // On the balls' layer, so that a laser beam's ray stops on the hit zone and its end point ticks there;
  // the ray looks for that layer alone. Balls, bombs and the boss's body pass through it as before.
  hitNode->Layer = Layer("Ball");
  auto* circle = hitNode->AddComponent<physics::CircleCollider2D>();
  // Reaches 1.35 above and below the centre, a little beyond the solid box's 1.15. As a trigger it
  // reports hits without pushing anything.
  circle->SetRadius(1.35f);
  circle->SetIsTrigger(true);
  auto* hit = hitNode->AddComponent<combat::BossHit>();
  hit->BloodColor = blood;
  hit->CircleShape = circle;

  Node* ballPosition = core::CreateNode("BallPosition", node);
  ballPosition->SetLocalPosition({-0.3f, -0.8f, 0.f});

  // Added once its parts exist, since its fields point at them. Boss and hit zone refer to each
  // other: the zone passes hits to the boss through `Boss`, and the boss reaches the zone through
  // `BossHit`.
  auto* boss = node->AddComponent<T>();
  boss->IdleName = "idle";
  boss->FireName = "fire";
  boss->DieName = "die";
  boss->Body = body;
  boss->BossHit = hit;
  boss->BodyAnimation = skeleton;
  boss->BallPosition = ballPosition;
  skeleton->StartingAnimation = "idle";
  hit->Boss = boss;
  return boss;
}

Node* BuildBoss1(Node* parent) {
  auto* boss =
      BuildBossBase<combat::Boss1>("Boss1", "Skeletons/Boss1", Color::FromBytes(214, 70, 255), parent);
  Node* node = boss->GetNode();
  Node* emitter = core::CreateNode("BombEmitter", node);
  emitter->SetLocalPosition({0.f, -1.05f, 0.f});
  Node* glow = core::CreateNode("EyeGlow", node);
  auto* picture = glow->AddComponent<render::SpriteRenderer>(Sprites::Get(BossEyeGlowSprite));
  // Starts fully transparent, so the glow is unseen until its alpha is raised through the boss's
  // EyeGlow field.
  picture->Color = Color(1.f, 1.f, 1.f, 0.f);
  picture->SortingOrder = BossOrder + 5;
  // A path, not a node: the bomb is found through the template registered under this name.
  boss->BoomBossTemplate = BombTemplate;
  boss->BombEmitter = emitter;
  boss->EyeGlow = picture;
  return node;
}

Node* BuildBoss2(Node* parent) {
  // This boss adds nothing to the shared base.
  return BuildBossBase<combat::Boss2>("Boss2", "Skeletons/Boss2", Color::FromBytes(60, 240, 190), parent)
      ->GetNode();
}

Node* BuildBomb(Node* parent) {
  Node* node = core::CreateNode("BombBoss", parent);
  node->Tag = "bomb";
  node->Layer = Layer("Bomb");
  node->AddComponent<physics::Rigidbody2D>();
  auto* circle = node->AddComponent<physics::CircleCollider2D>();
  // Matches the drawn ball, not the whole picture. The ball has a radius of 30 px and its centre
  // is at y 50 of an 88 px picture, 6 px below the middle, which gives 0.3 and -0.06 at 100 px per
  // unit.
  circle->SetRadius(0.3f);
  circle->SetOffset({0.f, -0.06f});
  auto* picture = node->AddComponent<render::SpriteRenderer>(Sprites::Get(BombSprite));
  picture->SortingOrder = BombOrder;
  Node* blast = core::CreateNode("BombEff", node);
  blast->SetLocalPosition({0.f, -0.2f, 0.f});
  auto* bomb = node->AddComponent<combat::BombBoss>();
  bomb->Picture = picture;
  bomb->BombEffect = BombEffectPath;
  bomb->BombEff = blast;
  return node;
}

}  // namespace

// Entry n is the template of model n. The strings must stay equal to those registered in
// RegisterCombatContent.
std::vector<std::string> CanonTemplatePaths() {
  std::vector<std::string> paths;
  paths.reserve(CanonCount);
  for (int i = 0; i < CanonCount; ++i) paths.push_back("Prefabs/Canon/Canon" + std::to_string(i));
  return paths;
}

std::vector<std::string> BossTemplatePaths() {
  return {Boss1Template, Boss2Template};
}

// Entry n is the picture that DrawBullet draws for index n.
std::vector<std::string> BulletSpritePaths() {
  std::vector<std::string> paths;
  paths.reserve(BulletSpriteCount);
  for (int i = 0; i < BulletSpriteCount; ++i) paths.push_back(BulletSprite(i));
  return paths;
}

const char* BombTemplatePath() {
  return BombTemplate;
}

// Names the layers and switches off the contacts that are not wanted; pairs not listed stay as
// they were. It has to run before the templates are built, because Layer falls back to 0 for an
// unknown name and the object would then miss these rules.
void SetUpCombatLayers() {
  // The rules use the returned index rather than the number passed in, so they hold even if the
  // name already has another layer.
  const int ball = physics::LayerMask::NameOrAddLayer("Ball", 8);
  const int coin = physics::LayerMask::NameOrAddLayer("Coin", 9);
  const int bullet = physics::LayerMask::NameOrAddLayer("Bullet", 10);
  const int canon = physics::LayerMask::NameOrAddLayer("Canon", 11);
  const int canonBody = physics::LayerMask::NameOrAddLayer("CanonBody", 12);
  const int bomb = physics::LayerMask::NameOrAddLayer("Bomb", 13);
  const int boss = physics::LayerMask::NameOrAddLayer("Boss", 14);
  using physics::Physics2D;
  // Bullets meet only balls and the bosses' hit zones (on the balls' layer).
  for (int other : {bullet, coin, canon, canonBody, bomb, boss})
    Physics2D::IgnoreLayerCollision(bullet, other);
  // The cannon's solid copy exists for the bombs alone.
  for (int l = 0; l < physics::kLayerCount; ++l)
    if (l != bomb) Physics2D::IgnoreLayerCollision(canonBody, l);
  // Bombs fall through balls, coins and each other onto the ground or the cannon.
  for (int other : {ball, coin, bomb, boss}) Physics2D::IgnoreLayerCollision(bomb, other);
  // The boss's body only bounces off the side walls.
  for (int other : {ball, coin, canon, boss}) Physics2D::IgnoreLayerCollision(boss, other);
}

// Sets up the layers first, then the pictures and the add-ons, and last the skeletons and
// templates that name them.
void RegisterCombatContent() {
  SetUpCombatLayers();
  RegisterSprites();
  RegisterAddonContent();
  for (int i = 0; i < CanonCount; ++i) {
    // The model number is copied into both builders, because they are called after the loop has
    // moved on.
    anim::Skeletons::Register(CanonSkeletonPath(i), [i] { return CanonSkeleton(i); });
    core::Templates::Register("Prefabs/Canon/Canon" + std::to_string(i),
                              [i](Node* parent) { return BuildCanon(i, parent); });
  }
  // The flag decides on the separate eye: the first boss has one that can close, the second has
  // its eyes painted on.
  anim::Skeletons::Register("Skeletons/Boss1", [] { return BossSkeleton(Boss1Parts, true); });
  anim::Skeletons::Register("Skeletons/Boss2", [] { return BossSkeleton(Boss2Parts, false); });
  core::Templates::Register(BulletTemplate, BuildBullet);
  core::Templates::Register(Boss1Template, BuildBoss1);
  core::Templates::Register(Boss2Template, BuildBoss2);
  core::Templates::Register(BombTemplate, BuildBomb);
  // The bosses' pictures (tens of milliseconds to draw) are drawn when a boss first appears, not at start-up.
}

}  // namespace kelvorin::content
