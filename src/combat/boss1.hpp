#pragma once

#include <cstdint>

#include "combat/boss.hpp"
#include "combat/slot_ref.hpp"
#include "platform/core/templates.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace kelvorin::combat {

/// The boss that moves: pushed sideways when it lands, it bounces between the side walls, drops a bomb
/// shortly after every fire, and flashes the glow of its eye (the "m2_eye" slot) when hit.
class Boss1 : public combat::Boss {
 public:
  /// The bomb template handed to the pool.
  platform::core::Template BoomBossTemplate;
  /// Where bombs appear.
  platform::core::Handle<platform::core::Node> BombEmitter;
  /// The eye's glow, kept on the eye bone's position and scale.
  platform::core::Handle<platform::render::SpriteRenderer> EyeGlow;

 private:
  SlotRef _slotEye;
  /// The eye flash: up to full opacity over 0.1 s from wherever it is, then back to transparent over
  /// 0.1 s (game time, out-quad). Run by the boss itself: it restarts on every hit, many times a second.
  struct Flash {
    enum class Phase : uint8_t { None, In, Out } Phase = Phase::None;
    float From = 0.f;
    float Elapsed = 0.f;
  };
  Flash _tween;

 public:
  void OnCreate() override;
  void OnUpdate() override;
  void Fire() override;
  void StartMove() override;
  void HitEffect() override;

 private:
  platform::routine::Routine SpawnBomb();
};

}  // namespace kelvorin::combat
