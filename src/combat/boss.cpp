/*
 * Runs a boss fight from timed attacks to the death sequence. While the run is PLAYING, the update
 * advances two separate timers, one for the firing animation and one for thrown balls. Hits come
 * in through Bleed, which passes the new health to SetHearth; that updates the progress bar and,
 * at zero, starts the death routine and tells the field the fight is over. The routines keep going
 * across frames, so they look up the controller again after waiting.
 */
#include "combat/boss.hpp"

#include <cmath>

#include "base/data_resources.hpp"
#include "combat/boss_hit.hpp"
#include "combat/canon.hpp"
#include "combat/combat_fx.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_ui.hpp"
#include "platform/core/scene.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/effect_controller.hpp"
#include "record/preference.hpp"

namespace kelvorin::combat {

namespace core = platform::core;
namespace Mathf = platform::core::Mathf;
namespace routine = platform::routine;
using core::Vec3;
using platform::random::Random;
using platform::time::Time;
using Status = gameplay::PlayController::Game_Status;
using AUDIO = base::DATA_RESOURCES::AUDIO;

platform::core::Node* Boss::EffectHitNode() const {
  combat::BossHit* hit = BossHit.Get();
  return hit ? hit->GetNode() : nullptr;
}

void Boss::OnCreate() {
  _spwanCoin = false;
  _playController = core::Scene::Instance().FindObjectOfType<gameplay::PlayController>();
}

gameplay::PlayController* Boss::Controller() {
  // Searches again while the handle is empty, so a subclass whose OnCreate skips the base version
  // still gets its controller on first use.
  if (!_playController)
    _playController = core::Scene::Instance().FindObjectOfType<gameplay::PlayController>();
  return _playController.Get();
}

gameplay::FrameGame* Boss::Field() {
  if (gameplay::FrameGame* field = GetNode()->GetComponentInParent<gameplay::FrameGame>()) return field;
  gameplay::PlayController* controller = Controller();
  return controller ? controller->FrameGame.Get() : nullptr;
}

void Boss::PlaySound(const char* path) {
  fx::PlayOneShot(path);
}

void Boss::OnUpdate() {
  gameplay::PlayController* controller = Controller();
  if (!GetNode()->ActiveInHierarchy() || !controller || controller->GameStatus != Status::PLAYING) return;
  _time += Time::deltaTime();
  // The timer restarts from zero instead of keeping the overshoot, so a long frame causes one
  // fire, not several.
  if (TimeFire <= _time) {
    _time = 0.f;
    Fire();
  }
  _timeSpawnBall += Time::deltaTime();
  if (TimeSpawnBall <= _timeSpawnBall) {
    _timeSpawnBall = 0.f;
    SpawnBall();
  }
}

void Boss::Fire() {
  StartRoutine(_Fire());
}

routine::Routine Boss::_Fire() {
  platform::anim::SkeletonAnimation* body = BodyAnimation.Get();
  if (!body) co_return;
  platform::anim::TrackEntry* entry = body->AnimationState.SetAnimation(0, FireName, false);
  co_await routine::Wait(entry ? entry->Duration() : 0.f);
  gameplay::PlayController* controller = Controller();
  // The run may have ended during the wait; idle would then replace whatever plays on track 0,
  // such as the death animation.
  if (controller && controller->GameStatus == Status::PLAYING)
    if (platform::anim::SkeletonAnimation* again = BodyAnimation.Get())
      again->AnimationState.SetAnimation(0, IdleName, true);
}

void Boss::SpawnBall() {
  gameplay::FrameGame* field = Field();
  // With exactly 6 balls out a seventh is still thrown. The caller has already reset its timer, so
  // a refused throw waits a full interval.
  if (!field || field->BallCount() > 6) return;
  const record::DataGame& data = record::Preference::Instance().DataGame;
  // The level index as the play controller holds it, so a damaged record throws sound balls.
  int64_t level = (int64_t)gameplay::PlayController::CurrentLevelIndex() + 1;
  // Upper bound of the ball's hit points. At level 5 with FirePower and FireSpeed both 1: 25 / 3 +
  // max(0.1, 0.7) * sqrt(5) * 3, about 13.0, so the draw runs from 5 to 13.
  float f = (float)(level * level) / 3.f + Mathf::Max(Mathf::Sqrt(data.FirePower) - 1.f + 0.1f, 0.7f) *
                                               (Mathf::Sqrt((float)(level * data.FireSpeed)) * 3.f);
  // Repeated losses lower the bound. The highest threshold is tested first so that one factor
  // applies: after 12 losses, 13.0 * 0.9 = 11.7 becomes 11.
  int32_t lost = data.NumLose;
  if (lost >= 25)
    f = (float)Mathf::SaturateToInt(f * 0.5f);
  else if (lost >= 20)
    f = (float)Mathf::SaturateToInt(f * 0.7f);
  else if (lost >= 15)
    f = (float)Mathf::SaturateToInt(f * 0.8f);
  else if (lost >= 10)
    f = (float)Mathf::SaturateToInt(f * 0.9f);
  if (std::isnan(f)) f = (float)level;  // a negative FireSpeed in a damaged record
  int32_t hp = Mathf::SaturateToInt(Random::Range((float)level, f));
  // The upper bound is excluded, so sizes are 0, 1 or 2.
  int32_t size = Random::Range(0, 3);
  core::Node* from = BallPosition.Get();
  field->SpawnBallBoss(hp, size, from ? from->Position() : GetNode()->Position());
}

void Boss::SetOrigilHearth(float hearth) {
  // Must be set before SetHearth, which divides by it to get the progress.
  OrigilHearth = Mathf::SaturateToInt(hearth);
  SetHearth(hearth);
}

// The bar receives the share lost: with 200 at the start and 150 left, (1 - 150 / 200) * 100 = 25.
void Boss::SetHearth(float hearth) {
  Hearth = hearth;
  if (hearth <= 0.f) {
    Hearth = 0.f;
    // Hits are ignored once the run has left PLAYING, so this runs once; the flag keeps a direct second
    // call from ending the fight twice.
    if (!_dying) {
      _dying = true;
      StartRoutine(_Die());
      if (gameplay::FrameGame* field = Field()) field->EndBoss();
    }
  }
  // A boss without health (a broken template) shows as fully taken rather than dividing by zero.
  float percent = OrigilHearth > 0 ? (1.f - hearth / (float)OrigilHearth) * 100.f : 100.f;
  gameplay::PlayController* controller = Controller();
  if (gameplay::PlayUI* ui = controller ? controller->PlayUI.Get() : nullptr) ui->UpdateProgress2(percent);
}

void Boss::Bleed(float power) {
  gameplay::PlayController* controller = Controller();
  if (!controller || controller->GameStatus != Status::PLAYING) return;
  SetHearth(Hearth - power);
  _damageHurt += Mathf::Min(power, Hearth);
  PlaySound(AUDIO::BALL_BREAK2);
  presentation::EffectController* effects = controller->EffectController.Get();
  if (effects && BossHit) effects->StartBleed(BossHit.Get());
  HitEffect();
  // Small hits are pooled until they reach one percent of the starting health. With 500 the
  // threshold is 5, so hits of 2 show a single "6" on the third hit.
  if (_damageHurt >= (float)OrigilHearth / 100.f) {
    if (effects) effects->StartTextBlood(Mathf::SaturateToInt(_damageHurt), this);
    _damageHurt = 0.f;
  }
  // Integer halving: a start of 101 gives 50, and health must fall below that. The flag keeps
  // later hits from repeating the shower.
  if (!_spwanCoin && Hearth < (float)(OrigilHearth / 2)) {
    _spwanCoin = true;
    PlaySound(AUDIO::BOSS);
    DropCoins(10, 15);
  }
}

void Boss::DropCoins(int32_t least, int32_t bound) {
  gameplay::FrameGame* field = Field();
  if (!field) return;
  Vec3 position = GetNode()->Position();
  for (int32_t count = 0;; ++count) {
    // The limit is drawn anew on each pass, which favours low counts. For (10, 15) the loop can
    // stop at 10 and must stop at 14, the largest possible draw.
    if (count >= Random::Range(least, bound)) break;
    float dx = Random::Range(-0.5f, 0.5f);
    float dy = Random::Range(-0.5f, 0.5f);
    field->SpawnCoin({position.x + dx, position.y + dy, position.z});
  }
}

routine::Routine Boss::_Die() {
  // Stops the body so that leftover motion does not carry the boss along during its death
  // animation.
  if (platform::physics::Rigidbody2D* body = Body.Get()) {
    body->SetVelocity({});
    body->SetAngularVelocity(0.f);
  }
  if (platform::anim::SkeletonAnimation* animation = BodyAnimation.Get())
    animation->AnimationState.SetAnimation(0, DieName, false);
  PlaySound(AUDIO::BOSS);
  DropCoins(20, 25);
  co_await routine::Wait(1.9f);

  PlaySound(AUDIO::BOSS_DIE);
  gameplay::PlayController* controller = Controller();
  combat::Canon* canon = controller ? controller->Canon.Get() : nullptr;
  float y = canon ? canon->GetNode()->Position().y + 1.5f : GetNode()->Position().y;
  // The 0.5 s move ends well within the 1.8 s wait below, so the node still exists for the landing
  // shake. Destruction comes about 3.7 s after death begins.
  platform::tween::MoveY(GetNode(), y, 0.5f).OnComplete([] { fx::ShakeMainCamera(0.2f, 0.2f); });
  co_await routine::Wait(1.8f);
  core::Destroy(GetNode());
}

}  // namespace kelvorin::combat
