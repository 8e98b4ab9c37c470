#pragma once

#include "platform/math/math.hpp"
#include "platform/render/image.hpp"

/// The pictures of the cannons, bullets, bosses and bombs, drawn once at start-up. Sizes are in pixels of
/// the sprites' own pixels-per-unit (see combat_content.cpp, which places them).
namespace kelvorin::content::combat_art {

/// Pixels per template unit of the cannon parts.
inline constexpr float CanonPpu = 200.f;
/// Pixels per template unit of the boss parts and the bomb.
inline constexpr float BossPpu = 100.f;
/// Pixels per template unit of the bullets.
inline constexpr float BulletPpu = 130.f;

/// One cannon model's look.
struct CanonLook {
  /// 0 box, 1 trapezoid, 2 dome, 3 low tank, 4 hexagon, 5 bubble, 6 crystal, 7 crown, 8 flame, 9 ringed.
  int Body;
  platform::core::Color Main;
  platform::core::Color Accent;
  platform::core::Color Barrel;
  int Barrels;
  /// Template units.
  float BarrelWidth;
  float BarrelLength;
  float WheelRadius;
  /// The model's bullet speed, template units per second.
  float BulletSpeed;
};

const CanonLook& Look(int model);

/// The body, about 1.1 × 0.65 units, pivot at its centre.
platform::render::Image DrawCanonBody(int model);
/// The barrel(s), pivot at the bottom centre.
platform::render::Image DrawCanonBarrel(int model);
/// A wheel with spokes, so its turning shows; pivot at its centre.
platform::render::Image DrawCanonWheel(int model);
/// The muzzle flash of the firing animation.
platform::render::Image DrawMuzzleFlash();
/// A small emitter pod on the cannon's shoulder.
platform::render::Image DrawArmPod(int model);

/// Bullet picture 0–10: 0–4 the plain family (1–4 glow for the starry backgrounds, 0–2 outlined for the
/// others), 5–10 those of cannons 7, 8 and 9 (odd ones glow for the starry backgrounds).
platform::render::Image DrawBullet(int index);

/// The moving boss: body with horns, jaw, open and closed eye, and the eye's glow.
platform::render::Image DrawBoss1Body();
platform::render::Image DrawBoss1Jaw();
platform::render::Image DrawBossEye(bool open);
platform::render::Image DrawEyeGlow();
/// The passive boss: a spiked shell with two eyes, and its jaw.
platform::render::Image DrawBoss2Body();
platform::render::Image DrawBoss2Jaw();

/// The boss bomb.
platform::render::Image DrawBomb();

}  // namespace kelvorin::content::combat_art
