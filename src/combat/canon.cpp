/*
 * Runs the player's cannon: each physics step fires, steers and counts down the invulnerability,
 * and a touching ball or bomb can end the run. OnCreate finds the slots and the controller, fits
 * the scale, and then calls Reset, which loads power and speed from the record. A held pointer
 * drives both Shoot and Movement; Shoot turns the fire rate into volleys, and SpawnBullet takes
 * their bullets from the pool and arms them. A shared handle tells the state provider which cannon
 * is current.
 */
#include "combat/canon.hpp"

#include <cassert>
#include <cmath>

#include "combat/bullet.hpp"
#include "combat/canon_plugin.hpp"
#include "combat/combat_fx.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/camera.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/effect_controller.hpp"
#include "presentation/vemo_pool.hpp"
#include "record/preference.hpp"

namespace kelvorin::combat {

namespace core = platform::core;
namespace Mathf = platform::core::Mathf;
namespace log = platform::log;
using core::Vec2;
using core::Vec3;
using Status = gameplay::PlayController::Game_Status;
using platform::input::Input;
using platform::time::Time;

namespace {

constexpr const char* kProvider = "play.canon";
// The record holds its fields within these; a record changed since it was loaded must not make the
// volley rule absurd either.
constexpr float kMaxFireSpeed = (float)record::DataGame::MaxFireSpeed;
constexpr float kMaxFirePower = record::DataGame::MaxFirePower;

// The cannon created last holds this handle; the provider looks the cannon up through it on each
// call instead of keeping a pointer.
core::Handle<Canon>& CurrentCanon() {
  static core::Handle<Canon> current;
  return current;
}

}  // namespace

void Canon::OnCreate() {
  // Shoot divides by MaxSpeed, both for the volley interval and for the volley size.
  assert(MaxSpeed > 0.f && "a cannon model needs a positive MaxSpeed");
  if (BodyAnimation) {
    LeftWheel = SlotRef::Find(BodyAnimation.Get(), "Wheel_L");
    RightWheel = SlotRef::Find(BodyAnimation.Get(), "Wheel_R");
    LeftArm = SlotRef::Find(BodyAnimation.Get(), "laser_l");
    RightArm = SlotRef::Find(BodyAnimation.Get(), "laser_r");
  }
  if (!PlayController) PlayController = core::Scene::Instance().FindObjectOfType<gameplay::PlayController>();

  float width = BoxShape ? BoxShape->Size().x * Mathf::Abs(GetNode()->LossyScale().x) : 0.f;
  if (width > 0.f) {
    // For a model that starts at scale 1, this makes the body an eighth of the field's full width:
    // a half-width of 2.8 and a body of 1.4 give 2.8 / 5.6 = 0.5, so the body becomes 0.7 of 5.6.
    _canonScale = HorzExtent() / (width * 4.f);
  } else {
    log::Once(log::Level::Error, "canon.width", "Canon: the model has no body width; it keeps its own scale");
    _canonScale = 1.f;
  }
  GetNode()->SetLocalScale({_canonScale, _canonScale, _canonScale});

  CurrentCanon() = this;
  RegisterProvider();
  Reset();
}

void Canon::OnDestroy() {
  // When a new model has already taken the handle, destroying the old one must not remove the new
  // one's provider.
  if (CurrentCanon() == this) {
    platform::app::StateProviders::Unregister(kProvider);
    CurrentCanon().Reset();
  }
}

void Canon::RegisterProvider() {
  platform::app::StateProviders::Register(kProvider, [] {
    using platform::app::Json;
    Canon* canon = CurrentCanon().Get();
    if (!canon) return Json();
    Json value = Json::MakeObject();
    value.Set("id", canon->CanonId);
    value.Set("x", canon->GetNode()->Position().x);
    value.Set("TimeImmortal", canon->TimeImmortal);
    return value;
  });
}

// Tries the play field, then the main camera, then a fixed 2.8125. A field whose extent is not
// positive counts as absent.
float Canon::HorzExtent() const {
  if (const gameplay::PlayController* controller = PlayController.Get())
    if (const gameplay::FrameGame* field = controller->FrameGame.Get())
      if (field->HorzExtent > 0.f) return field->HorzExtent;
  if (const platform::render::Camera* camera = platform::render::Camera::Main()) return camera->HalfWidth();
  return 5.f * 0.5625f;
}

gameplay::PlayController* Canon::Controller() {
  return PlayController.Get();
}

void Canon::Reset() {
  core::Node* node = GetNode();
  platform::tween::LocalMoveX(node, 0.f, 0.2f);
  _destination = node->Position().xy();

  const record::DataGame& data = record::Preference::Instance().DataGame;
  FirePower = data.FirePower;
  FireSpeed = (float)data.FireSpeed;
  // The negated range test also catches NaN, which fails both comparisons. NaN, zero and negative
  // values become 1; larger ones are cut to the maximum.
  if (!(FirePower > 0.f && FirePower <= kMaxFirePower)) {
    log::Once(log::Level::Error, "canon.firepower", "Canon: FirePower out of range in the record; 1 is used");
    FirePower = std::isnan(FirePower) || FirePower <= 0.f ? 1.f : kMaxFirePower;
  }
  if (!(FireSpeed >= 1.f && FireSpeed <= kMaxFireSpeed)) {
    log::Once(log::Level::Error, "canon.firespeed",
              "Canon: FireSpeed out of range in the record; the nearest sound value is used");
    FireSpeed = FireSpeed < 1.f ? 1.f : kMaxFireSpeed;
  }

  _shoot = false;
  SetAnim(IdleName);
  ShowPlugin(false);
}

void Canon::ShowPlugin(bool visible) {
  if (combat::CanonPlugin* plugin = CanonPlugin.Get()) plugin->SetVisible(visible);
}

void Canon::OnFixedUpdate() {
  // Firing comes before steering, so a volley starts from where the cannon stood before this
  // step's move.
  Shoot();
  Movement();

  TimeImmortal -= Time::deltaTime();
  gameplay::PlayController* controller = Controller();
  core::Node* shield = controller ? controller->Shield.Get() : nullptr;
  if (TimeImmortal <= 0.f) {
    TimeImmortal = 0.f;
    if (shield && shield->ActiveSelf()) shield->SetActive(false);
  } else if (shield) {
    if (!shield->ActiveSelf()) shield->SetActive(true);
    // The shield is put back on the cannon at each step, so it follows the steering while
    // invulnerability lasts.
    shield->SetPosition(GetNode()->Position());
  }
}

void Canon::Shoot() {
  gameplay::PlayController* controller = Controller();
  if (!controller || controller->GameStatus != Status::PLAYING) {
    // Clearing the wait lets the first volley fire as soon as play resumes with the pointer held.
    _timeSpawn = 0.f;
    if (_shoot) {
      SetAnim(IdleName);
      ShowPlugin(false);
      _shoot = false;
    }
    return;
  }
  if (Input::GetMouseButton(0)) {
    float now = Time::time();
    if (!(now > _timeSpawn)) return;
    // The volley rate stops growing at MaxSpeed; any fire speed above that goes into more bullets
    // per volley.
    _timeSpawn = now + 1.f / Mathf::Min(FireSpeed, MaxSpeed);
    // With FireSpeed 90 and MaxSpeed 40, 90 / 40 = 2.25 gives 2 bullets and leaves 90 - 80 = 10,
    // so the next volley counts from 100. Below MaxSpeed a volley is one bullet and nothing is
    // carried over.
    int32_t n = Mathf::SaturateToInt(Mathf::Max((_oddSpeed + FireSpeed) / MaxSpeed, 1.f));
    _oddSpeed = Mathf::Max(0.f, _oddSpeed + FireSpeed - MaxSpeed * (float)n);
    core::Node* muzzle = BulletEmiter.Get();
    SpawnBullet(muzzle ? muzzle->Position() : GetNode()->Position(), n);
    // The animation is set on the first volley only, so later volleys do not restart the loop.
    if (!_shoot) {
      SetAnim(AnimName);
      ShowPlugin(true);
    }
    _shoot = true;
  } else if (_shoot) {
    SetAnim(IdleName);
    ShowPlugin(false);
    _shoot = false;
  }
}

void Canon::SpawnBullet(Vec3 position, int32_t num) {
  gameplay::PlayController* controller = Controller();
  gameplay::FrameGame* field = controller ? controller->FrameGame.Get() : nullptr;
  if (!field) {
    log::Once(log::Level::Error, "canon.nofield", "Canon: no play field to fire into");
    return;
  }
  for (int32_t i = 0; i < num; ++i) {
    core::Node* copy = presentation::VemoPool::Spawn(Bullet, field->GetNode());
    if (!copy) return;  // the missing template was logged by the template registry
    combat::Bullet* bullet = copy->GetComponent<combat::Bullet>();
    if (!bullet) {
      log::Once(log::Level::Error, "canon.bullet", "Canon: the bullet template has no Bullet");
      // A copy that cannot act as a bullet goes back to the pool, and the rest of the volley is
      // dropped.
      presentation::VemoPool::Despawn(copy);
      return;
    }
    if (bullet->Picture && controller->BulletSprite) bullet->Picture->Sprite = controller->BulletSprite;
    // Must come before Width, which reads the local scale.
    copy->SetLocalScale({_canonScale, _canonScale, _canonScale});
    float width = bullet->Width();
    // Centres the row on the muzzle: three bullets 0.25 apart around x = 0 stand at -0.25, 0 and
    // 0.25.
    copy->SetPosition(
        {position.x - width * (float)(num - 1) * 0.5f + width * (float)i, position.y, position.z});
    // Comes last because SetInfo takes the x just set as the slot and then moves the bullet to the
    // muzzle.
    bullet->SetInfo(this, field->VertExtent);
  }
}

void Canon::Movement() {
  gameplay::PlayController* controller = Controller();
  if (controller && (controller->GameStatus == Status::PLAYING || controller->GameStatus == Status::WAIT)) {
    core::Node* node = GetNode();
    Vec3 position = node->Position();
    if (Input::GetMouseButton(0)) {
      if (const platform::render::Camera* camera = platform::render::Camera::Main()) {
        Vec2 pointer = Input::Position();
        float x = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.f}).x;
        float extent = HorzExtent();
        // Half the scaled body is kept free on each side so that the cannon's edges stay in the
        // field: an extent of 2.8 and a half body of 0.35 limit x to -2.45 to 2.45.
        float half = _canonScale * (BoxShape ? BoxShape->Size().x : 0.f) * 0.5f;
        x = Mathf::Clamp(x, -extent + half, extent - half);
        _destination = {x, position.y};
      }
    }
    // Covers a share of the remaining distance per step: at 0.02 s the share is 0.6, so a move
    // from 0 to 1 passes 0.6 and then 0.84. The destination outlives the press, so the cannon
    // still glides there after release.
    position.x = Mathf::Lerp(position.x, _destination.x, _speed * Time::deltaTime());
    node->SetPosition(position);
  }
  // The roll is computed from the bone's world x, not added up, so it cannot drift; it also runs
  // outside PLAYING and WAIT, which covers the slide in Reset.
  for (const SlotRef* wheel : {&LeftWheel, &RightWheel})
    if (platform::anim::Bone* bone = wheel->Bone()) bone->SetRotation(bone->WorldX() * -140.f);
}

void Canon::OnTriggerEnter(core::Component& other) {
  if (!GetNode()->ActiveInHierarchy()) return;
  const std::string& tag = other.GetNode()->Tag;
  if (tag != "ball" && tag != "bomb") return;
  gameplay::PlayController* controller = Controller();
  // Contacts count again once 0.1 s or less is left, slightly before the shield disappears at 0.
  if (!controller || controller->GameStatus != Status::PLAYING || TimeImmortal > 0.1f) return;
  controller->GameOver();
  if (presentation::AudioController* audio = fx::Audio()) audio->PlayDeadVibrate();
}

void Canon::SetAnim(const std::string& animName) {
  platform::anim::SkeletonAnimation* body = BodyAnimation.Get();
  if (!body) return;
  if (!body->AnimationState.SetAnimation(0, animName, true)) body->AnimationState.ClearTracks();
}

void Canon::PowerUp() {
  _powerUp.Kill(true);
  _powerUp = platform::tween::ShakeScale(GetNode(), 0.15f, 0.2f, 10, 90.f, true);
  gameplay::PlayController* controller = Controller();
  // The glow needs the controller's effects; without them the shake still plays.
  if (presentation::EffectController* effects = controller ? controller->EffectController.Get() : nullptr)
    effects->StartPowerUpEff(GetNode()->Position());
}

}  // namespace kelvorin::combat
