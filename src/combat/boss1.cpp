/*
 * Adds sideways movement, bombs and an eye flash to the common boss behaviour. Each fire also
 * starts a routine that takes a bomb from the pool after a short random delay and enters it in the
 * field's list. A hit only restarts the flash state; the update then animates the glow and keeps
 * it on the eye bone.
 */
#include "combat/boss1.hpp"

#include "combat/bomb_boss.hpp"
#include "combat/canon.hpp"
#include "combat/combat_fx.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/random/random.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::combat {

namespace core = platform::core;
namespace routine = platform::routine;
using core::Vec3;

void Boss1::OnCreate() {
  Boss::OnCreate();
  _slotEye = SlotRef::Find(BodyAnimation.Get(), "m2_eye");
}

void Boss1::OnUpdate() {
  // The base returns early outside PLAYING, but only from its own update, so the flash and eye
  // tracking below carry on.
  Boss::OnUpdate();
  platform::render::SpriteRenderer* glow = EyeGlow.Get();
  if (glow && _tween.Phase != Flash::Phase::None) {
    constexpr float kFade = 0.1f;
    _tween.Elapsed += platform::time::Time::deltaTime();
    float to = _tween.Phase == Flash::Phase::In ? 1.f : 0.f;
    float e = platform::tween::Evaluate(platform::tween::Ease::OutQuad, _tween.Elapsed, kFade);
    // Pins the end value exactly when a frame overshoots. Midway through a rise from 0.4, out-quad
    // gives 0.75, so the alpha is 0.4 + 0.6 * 0.75 = 0.85.
    if (_tween.Elapsed >= kFade) e = 1.f;
    glow->Color.a = _tween.From + (to - _tween.From) * e;
    if (_tween.Elapsed >= kFade)
      _tween = _tween.Phase == Flash::Phase::In ? Flash{Flash::Phase::Out, 1.f, 0.f} : Flash{};
  }
  platform::anim::Bone* eye = _slotEye.Bone();
  if (!glow || !eye) return;
  core::Node* node = glow->GetNode();
  Vec3 position = eye->WorldPosition();
  // Takes x and y from the bone but keeps the glow's own z.
  node->SetPosition({position.x, position.y, node->Position().z});
  node->SetLocalScale({eye->WorldScaleX(), eye->WorldScaleY(), 1.f});
}

void Boss1::Fire() {
  Boss::Fire();
  StartRoutine(SpawnBomb());
}

routine::Routine Boss1::SpawnBomb() {
  co_await routine::Wait(platform::random::Random::Range(0.3f, 0.7f));
  // Fetched after the delay, since the field may have changed meanwhile.
  gameplay::FrameGame* field = Field();
  if (!field) co_return;
  core::Node* bomb = presentation::VemoPool::Spawn(BoomBossTemplate, field->GetNode());
  if (!bomb) co_return;
  core::Node* emitter = BombEmitter.Get();
  bomb->SetPosition(emitter ? emitter->Position() : GetNode()->Position());
  // A pooled bomb can still carry rotation and speed from its previous use.
  bomb->SetLocalEulerAngles({});
  if (auto* body = bomb->GetComponent<platform::physics::Rigidbody2D>()) {
    body->SetVelocity({});
    body->SetAngularVelocity(0.f);
  }
  gameplay::PlayController* controller = Controller();
  combat::Canon* canon = controller ? controller->Canon.Get() : nullptr;
  float scale = canon ? canon->CanonScale() : GetNode()->LocalScale().x;
  // Starts at zero so the bomb grows to the cannon's scale, or the boss's own x scale when there
  // is no cannon.
  bomb->SetLocalScale({0.f, 0.f, 0.f});
  platform::tween::Scale(bomb, scale, 0.3f);
  if (auto* component = bomb->GetComponent<combat::BombBoss>()) field->BombBosss.emplace_back(component);
}

void Boss1::StartMove() {
  // A single push towards positive x; nothing here renews it.
  if (platform::physics::Rigidbody2D* body = Body.Get()) body->AddForce({130.f, 0.f});
}

void Boss1::HitEffect() {
  // A hit during the fade back starts a new flash from the glow's current opacity, as one during the rise.
  if (platform::render::SpriteRenderer* glow = EyeGlow.Get()) _tween = {Flash::Phase::In, glow->Color.a, 0.f};
}

}  // namespace kelvorin::combat
