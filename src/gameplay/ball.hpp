#pragma once

#include <array>
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/world_text.hpp"
#include "platform/tween/tween.hpp"
#include "presentation/effect_ball.hpp"

namespace kelvorin::gameplay {

class FrameGame;

/// The numbered ball: slides in from a side wall, falls, bounces to a fixed height for its size, spins
/// and shows its hit points in a colour band. Bleed is the single way damage reaches it; at zero the
/// play field splits it or turns it into a coin. Made only by the play field from
/// "Prefabs/Components/Ball" (tag "ball", layer "Ball").
class Ball : public platform::core::Component, public presentation::EffectBall {
 private:
  float _gravity = 0.7f;
  /// Radius of each size as a fraction of the field's half-width.
  std::array<float, 4> _ballSize{0.14f, 0.2f, 0.3f, 0.44f};

 public:
  int32_t Size = 0;
  /// Current hit points, never negative.
  float Hearth = 0.f;
  /// Hit points at creation, at least 1.
  int32_t OrigilHearth = 1;
  // Template fields.
  platform::core::Handle<platform::render::SpriteRenderer> Picture;
  platform::core::Handle<platform::render::WorldText> WorldText;

 private:
  /// Upward force of each size at a ground contact.
  std::array<float, 4> _yForce{456.5f, 498.f, 539.5f, 581.f};

 public:
  platform::core::Handle<platform::physics::Rigidbody2D> Body;
  /// Its radius is in the template's own units.
  platform::core::Handle<platform::physics::CircleCollider2D> CircleShape;

 private:
  platform::core::Handle<gameplay::FrameGame> _frameGame;
  platform::tween::Tween _moveTween;
  platform::tween::Tween _tween;
  platform::core::Vec2 _scale;
  platform::tween::Sequence _tweenScale;
  platform::core::Vec3 _savedVelocity;
  bool _saveTrigger = false;
  float _saveGravity = 0.f;

 public:
  /// Sizes the ball, takes the run's ball picture and shows `hearth` (raised to at least 1).
  void InitBall(gameplay::FrameGame* frameGame, int32_t size, int32_t hearth);
  /// As above, then places the ball just outside the side wall at `position` and slides it in towards
  /// `targetX` over 0.9 s; at the end it goes live and gets a sideways push.
  void InitBall(gameplay::FrameGame* frameGame, platform::core::Vec2 position, bool isLeft, float targetX,
                int32_t size, int32_t hearth);
  /// Live: solid collider, gravity 0.7, an endless turn every 6 s.
  void StartRig();
  void SetSize(int32_t size);
  void SetHearth(float hearth);
  /// One hit; ignored unless the play status is PLAYING.
  void Bleed(float power);
  /// Fades out over 0.3 s and destroys the ball, with no split and no coin.
  void DestroyBall();
  void Pause();
  void Resume();
  /// Whether some part of the ball is inside the visible field's width.
  bool OnFrameGame() const;
  /// What a shot met: the ball of `node` (a collider tagged "ball", or a child of the ball's node) while
  /// some part of it is inside the field's width, else nullptr.
  static Ball* OnFieldFrom(const platform::core::Node& node);

  /// World radius: the collider radius times the size scale.
  float WorldRadius() const;
  /// The scale that gives the ball its size (zero until SetSize).
  platform::core::Vec2 SizeScale() const { return _scale; }
  /// Index into the palette of the colour band for `hearth`.
  static int ColorIndex(float hearth);
  /// Whether the ball is frozen by Pause.
  bool IsPaused() const { return _paused; }

  void OnUpdate() override;
  void OnCollisionEnter(const platform::core::Collision& collision) override;

  platform::core::Node* EffectNode() const override { return GetNode(); }
  int32_t EffectSize() const override { return Size; }
  const platform::physics::CircleCollider2D* EffectCircle() const override { return CircleShape.Get(); }
  const platform::render::SpriteRenderer* EffectPicture() const override { return Picture.Get(); }

 private:
  bool _paused = false;
};

}  // namespace kelvorin::gameplay
