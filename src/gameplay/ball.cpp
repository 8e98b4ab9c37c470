/*
 * Runs one ball of the play field: its entry, bounce, damage, freeze and removal. InitBall fixes
 * the frame, size and hearth, and its longer overload then rolls the ball in by tween; when that
 * ends, StartRig hands the motion over to physics. Damage passes through SetHearth, which
 * refreshes number, colour and pulse or, at zero, asks the frame to split the ball. Bleed and
 * ground bounces act only while the game is PLAYING. Pause and Resume work as a pair on the saved
 * body state and the tweens.
 */
#include "gameplay/ball.hpp"

#include <string>

#include "base/data_resources.hpp"
#include "base/shared_controllers.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_ui.hpp"
#include "platform/core/number_format.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/effect_controller.hpp"
#include "presentation/game_color.hpp"

namespace kelvorin::gameplay {

namespace core = platform::core;
namespace tween = platform::tween;
namespace Mathf = platform::core::Mathf;
using platform::random::Random;
using Game_Status = PlayController::Game_Status;

namespace {

PlayController* ControllerOf(const FrameGame* frame) {
  return frame ? frame->PlayController.Get() : nullptr;
}

bool IsPlaying(const FrameGame* frame) {
  const PlayController* play = ControllerOf(frame);
  return play && play->GameStatus == Game_Status::PLAYING;
}

void PlayOneShot(const char* path) {
  if (presentation::AudioController* audio = base::SharedControllers::AudioController.Get())
    audio->PlayOneShot(path);
}

presentation::EffectController* Effects(const FrameGame* frame) {
  const PlayController* play = ControllerOf(frame);
  return play ? play->EffectController.Get() : nullptr;
}

}  // namespace

// The order matters: SetSize reads the frame's HorzExtent, and OrigilHearth is set before
// SetHearth so that a full ball does not pulse. A hearth below 1 is raised to 1, because zero
// would split the ball at once.
void Ball::InitBall(FrameGame* frameGame, int32_t size, int32_t hearth) {
  _frameGame = frameGame;
  if (const PlayController* play = ControllerOf(frameGame))
    if (play->BallSprite && Picture) Picture->Sprite = play->BallSprite;
  SetSize(size);
  OrigilHearth = hearth < 1 ? 1 : hearth;
  SetHearth((float)OrigilHearth);
}

void Ball::InitBall(FrameGame* frameGame, core::Vec2 position, bool isLeft, float targetX, int32_t size,
                    int32_t hearth) {
  InitBall(frameGame, size, hearth);
  core::Node* node = GetNode();
  const float r = CircleShape ? CircleShape->Radius() : 0.5f;
  const float s = node->LocalScale().x;
  // For a left entry at x = -5 with r = 0.5 and s = 2, the ball starts at -6 and its target is at
  // least -4, so the roll ends a full radius inside the entry point even when targetX lies further
  // out.
  const float outside = isLeft ? position.x - r * s : position.x + r * s;
  node->SetPosition({outside, position.y - r, node->Position().z});

  const float vX = (float)(isLeft ? Random::Range(70, 140) : Random::Range(-140, -70));
  const float inside = isLeft ? position.x + r * s : position.x - r * s;
  const float to = isLeft ? Mathf::Max(targetX, inside) : Mathf::Min(targetX, inside);
  _moveTween = tween::MoveX(node, to, 0.9f).OnComplete([this, vX] {
    StartRig();
    if (Body) Body->AddForce({vX, 0.f});
  });
}

void Ball::StartRig() {
  if (CircleShape) CircleShape->SetIsTrigger(false);
  if (Body) Body->SetGravityScale(_gravity);
  _tween.Kill();
  // A steady spin: every turn the same speed, so the restart of each loop does not show.
  _tween = tween::LocalRotate(GetNode(), {0.f, 0.f, 360.f}, 6.f, tween::RotateMode::FastBeyond360)
               .SetRelative()
               .SetEase(tween::Ease::Linear)
               .SetLoops(-1, tween::LoopType::Restart);
}

void Ball::SetSize(int32_t size) {
  if (size < 0 || size > 3) {
    platform::log::Once(platform::log::Level::Error, "Ball.SetSize.range",
                        "Ball.SetSize: size " + std::to_string(size) + " outside 0-3, taken to the nearest");
    size = Mathf::Clamp(size, 0, 3);
  }
  Size = size;
  const FrameGame* frame = _frameGame.Get();
  const float horz = frame ? frame->HorzExtent : 0.f;
  const float radius = CircleShape ? CircleShape->Radius() : 0.5f;
  const float k = 1.f * _ballSize[(size_t)size];
  // The radius cancels out in world units: with a table value of 0.1, HorzExtent 5 and radius 0.5,
  // the scale is 1 and the world radius 0.5, a tenth of HorzExtent. Without a frame the scale is
  // zero, and SetHearth then skips the pulse.
  _scale = core::Vec2(k * horz / radius, k * horz / radius);
  GetNode()->SetLocalScale({_scale.x, _scale.y, 1.f});
}

// The upper bounds are inclusive and double from 5 to 640, so 40 gives 3 and 40.5 gives 4.
// GAME_COLOR needs at least nine entries for the result.
int Ball::ColorIndex(float h) {
  if (h <= 5.f) return 0;
  if (h <= 10.f) return 1;
  if (h <= 20.f) return 2;
  if (h <= 40.f) return 3;
  if (h <= 80.f) return 4;
  if (h <= 160.f) return 5;
  if (h <= 320.f) return 6;
  if (h <= 640.f) return 7;
  return 8;
}

void Ball::SetHearth(float hearth) {
  Hearth = hearth;
  if (hearth <= 0.f) {
    Hearth = 0.f;
    if (FrameGame* frame = _frameGame.Get()) frame->SplitBall(this, GetNode()->Position());
    return;
  }
  if (platform::render::WorldText* text = WorldText.Get()) {
    const float textScale = hearth >= 10000.f ? 0.12f : (hearth >= 1000.f ? 0.14f : 0.2f);
    text->GetNode()->SetLocalScale({textScale, textScale, textScale});
    // Rounding up keeps a living ball from showing 0: 0.3 left reads 1.
    text->Text = core::FormatFloat(Mathf::Ceil(hearth));
  }
  if (Picture) Picture->Color = presentation::GameColor::GAME_COLOR[(size_t)ColorIndex(hearth)];

  if (!(_scale == core::Vec2()) && Hearth < (float)OrigilHearth) {
    // One pulse per ball, replayed from the start on every hit: hits come up to a hundred a second, and a
    // new sequence each time would allocate.
    if (_tweenScale) {
      _tweenScale.Restart();
    } else {
      core::Node* node = GetNode();
      const core::Vec3 big{_scale.x * 1.15f, _scale.y * 1.15f, 1.f};
      const core::Vec3 normal{_scale.x, _scale.y, 1.f};
      auto set = [node](core::Vec3 v) { node->SetLocalScale(v); };
      // Both getters return fixed scales instead of the current one, so a replay in mid-pulse
      // starts from the normal size and the growth does not add up. Auto-kill is off because the
      // finished sequence must remain for Restart.
      _tweenScale = tween::NewSequence()
                        .Append(tween::To([normal] { return normal; }, set, big, 0.02f))
                        .Append(tween::To([big] { return big; }, set, normal, 0.02f))
                        .SetTarget(*node)
                        .SetAutoKill(false);
    }
  } else {
    _tweenScale.Pause();
  }
}

void Ball::Bleed(float power) {
  FrameGame* frame = _frameGame.Get();
  if (!IsPlaying(frame)) return;
  SetHearth(Hearth - power);
  PlayController* play = ControllerOf(frame);
  if (play && play->SurvivalMode)
    if (PlayUI* hud = play->PlayUI.Get()) hud->AddScore(Mathf::SaturateToInt(Mathf::Min(power, Hearth)));
  if (presentation::EffectController* effects = Effects(frame)) effects->StartBleed(this);
  PlayOneShot(base::DATA_RESOURCES::AUDIO::BALL_BREAK2);
}

// Fades the picture over 0.3 seconds and destroys the node only at the end, while the text copies
// the picture's alpha on each update. A ball without a picture has nothing to fade and goes at
// once.
void Ball::DestroyBall() {
  if (!Picture) {
    core::Destroy(GetNode());
    return;
  }
  platform::render::SpriteRenderer* picture = Picture.Get();
  core::Handle<platform::render::WorldText> text = WorldText;
  core::Node* node = GetNode();
  tween::To([picture] { return picture->Color.a; }, [picture](float a) { picture->Color.a = a; }, 0.f, 0.3f)
      .SetTarget(*picture)
      .OnUpdate([picture, text] {
        if (platform::render::WorldText* t = text.Get())
          t->Color = core::Color(1.f, 1.f, 1.f, picture->Color.a);
      })
      .OnComplete([node] { core::Destroy(node); });
}

void Ball::Pause() {
  // A second freeze must not overwrite the state saved by the first, or Resume would restore a frozen ball.
  if (_paused) return;
  _paused = true;
  if (platform::physics::Rigidbody2D* body = Body.Get()) {
    // Velocity and gravity are read before they are zeroed below, or Resume would bring back a
    // ball at rest.
    _savedVelocity = body->Velocity();
    _saveGravity = body->GravityScale();
    body->SetGravityScale(0.f);
    body->SetVelocity({0.f, 0.f});
    body->SetIsKinematic(true);
  }
  if (platform::physics::CircleCollider2D* shape = CircleShape.Get()) {
    _saveTrigger = shape->IsTrigger();
    shape->SetIsTrigger(true);
  }
  _tween.Pause();
  _moveTween.Pause();
  _tweenScale.Pause();
}

void Ball::Resume() {
  if (!_paused) return;
  _paused = false;
  if (platform::physics::Rigidbody2D* body = Body.Get()) {
    body->SetIsKinematic(false);
    body->SetVelocity({_savedVelocity.x, _savedVelocity.y});
    // The saved gravity comes back, not the value StartRig sets, so a ball frozen during its entry
    // keeps its entry state until the move tween completes.
    body->SetGravityScale(_saveGravity);
  }
  if (platform::physics::CircleCollider2D* shape = CircleShape.Get()) shape->SetIsTrigger(_saveTrigger);
  // Rewinding leaves the spin stopped at its start angle: a ball frozen once no longer spins.
  _tween.Rewind();
  _moveTween.Play();
  _tweenScale.Play();
}

// Uses the stored scale rather than the node's, so the hit pulse does not change the result.
float Ball::WorldRadius() const {
  return _scale.x * (CircleShape ? CircleShape->Radius() : 0.5f);
}

Ball* Ball::OnFieldFrom(const core::Node& node) {
  if (node.Tag != "ball") return nullptr;
  Ball* ball = node.GetComponentInParent<Ball>();
  return ball && ball->OnFrameGame() ? ball : nullptr;
}

bool Ball::OnFrameGame() const {
  const FrameGame* frame = _frameGame.Get();
  if (!frame) return false;
  const float r = WorldRadius();
  const float x = GetNode()->Position().x;
  // With HorzExtent 5 and radius 0.5 the ball counts between -5.5 and 5.5, both ends excluded, so
  // a part still showing at the side is enough. Height plays no part.
  return -frame->HorzExtent - r < x && x < frame->HorzExtent + r;
}

void Ball::OnUpdate() {
  const float y = GetNode()->Position().y;
  // A ball lost above or below the field goes through SetHearth like one shot down, so its frame
  // still gets the SplitBall call.
  if (GetNode()->ActiveInHierarchy() && (y < -30.f || y > 30.f)) SetHearth(0.f);
}

void Ball::OnCollisionEnter(const core::Collision& collision) {
  if (collision.OtherTag() != "ground") return;
  FrameGame* frame = _frameGame.Get();
  if (!IsPlaying(frame)) return;
  if (platform::physics::Rigidbody2D* body = Body.Get()) {
    // Clearing the fall speed first makes the bounce depend on the _yForce entry for the size, not
    // on the height of the drop; the sideways speed carries on.
    body->SetVelocity({body->Velocity().x, 0.f});
    body->AddForce({0.f, _yForce[(size_t)Size]});
  }
  if (presentation::EffectController* effects = Effects(frame)) effects->StartDustEffect(this);
  if (platform::render::Camera* camera = platform::render::Camera::Main())
    tween::ShakePosition(camera->GetNode(), 0.2f, (float)(Size + 1) * 0.02f, 10, 90.f, false, true);
}

}  // namespace kelvorin::gameplay
